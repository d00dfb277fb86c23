#include "io/jsontext.h"

#include "compgeom/decimaltext.h"

#include <algorithm>
#include <cstdint>

namespace {

using DomParser = nlohmann::detail::json_sax_dom_parser<JsonValue>;

// Builds the value as the library's own parser does, but keeps the syntax
// error as text instead of throwing it, and stops at lists and objects
// nested deeper than MAX_DEPTH: the library's parser does not recurse, but
// copying, comparing and writing a value do, once per level.
class ErrorKeepingParser : public nlohmann::json_sax<JsonValue> {
  public:
    explicit ErrorKeepingParser(JsonValue& result) : dom(result, false) {}

    bool null() override { return dom.null(); }
    bool boolean(bool val) override { return dom.boolean(val); }
    bool number_integer(number_integer_t val) override { return dom.number_integer(val); }
    bool number_unsigned(number_unsigned_t val) override { return dom.number_unsigned(val); }
    bool number_float(number_float_t val, const string_t& s) override
    {
        return dom.number_float(val, s);
    }
    bool string(string_t& val) override { return dom.string(val); }
    bool binary(binary_t& val) override { return dom.binary(val); }
    bool start_object(std::size_t elements) override
    {
        return enter() && dom.start_object(elements);
    }
    bool key(string_t& val) override { return dom.key(val); }
    bool end_object() override
    {
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t elements) override { return enter() && dom.start_array(elements); }
    bool end_array() override
    {
        --depth;
        return dom.end_array();
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override
    {
        // The library's text starts with its own error code in brackets.
        const std::string what = ex.what();
        const std::size_t codeEnd = what.find("] ");
        error = codeEnd == std::string::npos ? what : what.substr(codeEnd + 2);
        return false;
    }

    std::string error;

  private:
    bool enter()
    {
        if (++depth <= JsonText::MAX_DEPTH)
            return true;
        error = "lists and objects are nested more than " + std::to_string(JsonText::MAX_DEPTH) +
                " deep";
        return false;
    }

    DomParser dom;
    int depth = 0;
};

bool isPlain(const JsonValue& value)
{
    return !value.is_array() && !value.is_object();
}

bool isPlainList(const JsonValue& value)
{
    return value.is_array() && std::all_of(value.begin(), value.end(), isPlain);
}

// Small enough for one line: a plain value, a list of plain values, or an
// object of those two.
bool isFlat(const JsonValue& value)
{
    if (value.is_object())
        return std::all_of(value.begin(), value.end(), [](const JsonValue& member) {
            return isPlain(member) || isPlainList(member);
        });
    return isPlain(value) || isPlainList(value);
}

std::string scalarText(const JsonValue& value)
{
    if (value.is_number_float())
        return DecimalText::fromDouble(value.get<double>());
    if (value.is_number_unsigned())
        return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

void write(const JsonValue& value, int depth, std::string& out);

void writeIndent(int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(2 * depth), ' ');
}

void writeArray(const JsonValue& array, int depth, std::string& out)
{
    if (isPlainList(array)) {
        out += '[';
        for (auto item = array.begin(); item != array.end(); ++item) {
            if (item != array.begin())
                out += ", ";
            out += scalarText(*item);
        }
        out += ']';
        return;
    }
    out += "[\n";
    for (auto item = array.begin(); item != array.end(); ++item) {
        writeIndent(depth + 1, out);
        write(*item, depth + 1, out);
        out += std::next(item) == array.end() ? "\n" : ",\n";
    }
    writeIndent(depth, out);
    out += ']';
}

void writeObject(const JsonValue& object, int depth, std::string& out)
{
    if (object.empty()) {
        out += "{}";
        return;
    }
    if (isFlat(object)) {
        out += '{';
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member != object.begin())
                out += ", ";
            out += scalarText(JsonValue(member.key())) + ": ";
            write(member.value(), depth, out);
        }
        out += '}';
        return;
    }
    out += "{\n";
    for (auto member = object.begin(); member != object.end(); ++member) {
        writeIndent(depth + 1, out);
        out += scalarText(JsonValue(member.key()));
        out += ": ";
        write(member.value(), depth + 1, out);
        out += std::next(member) == object.end() ? "\n" : ",\n";
    }
    writeIndent(depth, out);
    out += '}';
}

void write(const JsonValue& value, int depth, std::string& out)
{
    if (value.is_array())
        writeArray(value, depth, out);
    else if (value.is_object())
        writeObject(value, depth, out);
    else
        out += scalarText(value);
}

} // namespace

JsonText::Parsed JsonText::parse(const std::string& text)
{
    Parsed parsed;
    ErrorKeepingParser parser(parsed.value);
    parsed.status = JsonValue::sax_parse(text, &parser);
    if (!parsed.status) {
        parsed.value = JsonValue();
        parsed.message = parser.error;
    }
    return parsed;
}

std::string JsonText::toText(const JsonValue& value)
{
    std::string out;
    write(value, 0, out);
    out += '\n';
    return out;
}
