#include "io/jsontext.h"

#include "compgeom/decimaltext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the value of the events, as the library's own builder does, but
// makes room for four members in each new object at once: an object's
// members lie in a vector, whose growth copies the members (their names are
// constant) with all they hold. Most records of a model file have four
// members or fewer; more room would cost a file of many small records more
// memory than its text.
class DomBuilder {
  public:
    static constexpr std::size_t MEMBERS_AT_START = 4;

    explicit DomBuilder(JsonValue& root) : root(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(JsonValue::number_integer_t n) { return add(n); }
    bool number_unsigned(JsonValue::number_unsigned_t n) { return add(n); }
    bool number_float(JsonValue::number_float_t x, const std::string&) { return add(x); }
    bool string(std::string& text) { return add(std::move(text)); }
    bool binary(JsonValue::binary_t& bytes) { return add(std::move(bytes)); }

    bool start_object(std::size_t)
    {
        JsonValue* object = place(JsonValue::object());
        object->get_ref<JsonValue::object_t&>().reserve(MEMBERS_AT_START);
        open.push_back(object);
        return true;
    }

    bool key(const std::string& name)
    {
        member = &(*open.back())[name];
        return true;
    }

    bool end_object()
    {
        open.pop_back();
        return true;
    }

    bool start_array(std::size_t)
    {
        open.push_back(place(JsonValue::array()));
        return true;
    }

    bool end_array()
    {
        open.pop_back();
        return true;
    }

  private:
    template <typename Value> bool add(Value&& value)
    {
        place(JsonValue(std::forward<Value>(value)));
        return true;
    }

    // Puts the value where the next one goes: the root, the open list's
    // end, or the open object's member last named.
    JsonValue* place(JsonValue value)
    {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        if (open.back()->is_array()) {
            open.back()->push_back(std::move(value));
            return &open.back()->back();
        }
        *member = std::move(value);
        return member;
    }

    JsonValue& root;
    std::vector<JsonValue*> open;
    JsonValue* member = nullptr;
};

// How a packed list lies in its binary value: the subtype names the kind of
// its numbers and its row width; rows shorter than the width end in fillers.
constexpr std::uint64_t PACKED_WHOLE = 0x100;
constexpr std::uint64_t PACKED_REAL = 0x200;
constexpr std::int32_t WHOLE_FILLER = -1;

std::size_t slotBytes(bool whole)
{
    return whole ? sizeof(std::int32_t) : sizeof(double);
}

// The number in a slot of a packed list, as the parser read it (a whole
// number unsigned), or null for a filler.
JsonValue slotNumber(const Bytes& bytes, bool whole, std::size_t slot)
{
    const std::uint8_t* at = bytes.data() + slot * slotBytes(whole);
    if (whole) {
        std::int32_t n = 0;
        std::memcpy(&n, at, sizeof n);
        return n == WHOLE_FILLER ? JsonValue() : JsonValue(static_cast<std::uint64_t>(n));
    }
    double x = 0.0;
    std::memcpy(&x, at, sizeof x);
    return std::isnan(x) ? JsonValue() : JsonValue(x);
}

// Gathers the numbers of one list while they fit its packing.
class ListPacker {
  public:
    explicit ListPacker(const JsonText::Packing& packing) : packing(packing) {}

    bool inRow() const { return rowOpen; }

    // Each of these is false when the event does not fit the packing, which
    // then gathers nothing more.
    bool startRow()
    {
        if (packing.rowMax == 0 || rowOpen)
            return false;
        rowOpen = true;
        rowLength = 0;
        return true;
    }

    bool endRow()
    {
        if (rowLength < packing.rowMin)
            return false;
        for (; rowLength < packing.rowMax; ++rowLength)
            packing.whole ? appendWhole(WHOLE_FILLER)
                          : append(std::numeric_limits<double>::quiet_NaN());
        rowOpen = false;
        return true;
    }

    template <typename Number> bool number(Number value)
    {
        const bool inPlace = packing.rowMax == 0 ? !rowOpen : rowOpen && rowLength < packing.rowMax;
        if (!inPlace)
            return false;
        if (packing.whole) {
            if (!isWhole(value))
                return false;
            appendWhole(static_cast<std::int32_t>(value));
        } else {
            const auto x = static_cast<double>(value);
            if (!(std::abs(x) <= packing.maxAbs))
                return false;
            append(x);
        }
        ++rowLength;
        return true;
    }

    // The list, at its end.
    JsonValue::binary_t take()
    {
        bytes.shrink_to_fit();
        const std::uint64_t kind = packing.whole ? PACKED_WHOLE : PACKED_REAL;
        return JsonValue::binary_t(std::move(bytes), kind | packing.rowMax);
    }

    // Hands the events of the list so far to the value builder: the start of
    // the list, its numbers or rows, and the start and numbers of an open row.
    void replay(DomBuilder& dom) const
    {
        dom.start_array(static_cast<std::size_t>(-1));
        const std::size_t slots = bytes.size() / slotBytes(packing.whole);
        const std::size_t closed = rowOpen ? slots - rowLength : slots;
        if (packing.rowMax == 0)
            replaySlots(dom, 0, slots);
        for (std::size_t row = 0; packing.rowMax > 0 && row < closed; row += packing.rowMax) {
            dom.start_array(static_cast<std::size_t>(-1));
            replaySlots(dom, row, row + packing.rowMax);
            dom.end_array();
        }
        if (rowOpen) {
            dom.start_array(static_cast<std::size_t>(-1));
            replaySlots(dom, closed, slots);
        }
    }

  private:
    template <typename Number> static bool isWhole(Number value)
    {
        if constexpr (std::is_floating_point_v<Number>)
            return false;
        else if constexpr (std::is_signed_v<Number>)
            return value >= 0 && value <= JsonText::MAX_WHOLE;
        else
            return value <= static_cast<std::uint64_t>(JsonText::MAX_WHOLE);
    }

    // The numbers of the slots from first to end, fillers left out.
    void replaySlots(DomBuilder& dom, std::size_t first, std::size_t end) const
    {
        for (std::size_t slot = first; slot < end; ++slot) {
            const JsonValue n = slotNumber(bytes, packing.whole, slot);
            if (n.is_number_unsigned())
                dom.number_unsigned(n.get<std::uint64_t>());
            else if (n.is_number_float())
                dom.number_float(n.get<double>(), "");
        }
    }

    void appendWhole(std::int32_t n)
    {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&n);
        bytes.insert(bytes.end(), raw, raw + sizeof n);
    }

    void append(double x)
    {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&x);
        bytes.insert(bytes.end(), raw, raw + sizeof x);
    }

    const JsonText::Packing& packing;
    Bytes bytes;
    bool rowOpen = false;
    std::size_t rowLength = 0;
};

// Builds the value as the library's own parser does, but keeps the syntax
// error as text instead of throwing it, and stops at lists and objects
// nested deeper than MAX_DEPTH: the library's parser does not recurse, but
// copying, comparing and writing a value do, once per level. Lists at the
// places of the packings are packed while they fit.
class ErrorKeepingParser : public nlohmann::json_sax<JsonValue> {
  public:
    ErrorKeepingParser(JsonValue& result, const std::vector<JsonText::Packing>& packings)
        : dom(result), packings(packings)
    {
    }

    bool null() override
    {
        unpack();
        return dom.null();
    }
    bool boolean(bool val) override
    {
        unpack();
        return dom.boolean(val);
    }
    bool number_integer(number_integer_t val) override
    {
        return packed(val) || dom.number_integer(val);
    }
    bool number_unsigned(number_unsigned_t val) override
    {
        return packed(val) || dom.number_unsigned(val);
    }
    bool number_float(number_float_t val, const string_t& s) override
    {
        return packed(val) || dom.number_float(val, s);
    }
    bool string(string_t& val) override
    {
        unpack();
        return dom.string(val);
    }
    bool binary(binary_t& val) override
    {
        unpack();
        return dom.binary(val);
    }
    bool start_object(std::size_t elements) override
    {
        if (!enter())
            return false;
        unpack();
        openFrame("");
        return dom.start_object(elements);
    }
    bool key(string_t& val) override
    {
        if (tracksPaths()) {
            path.resize(frames.back());
            path += '/';
            path += val;
        }
        return dom.key(val);
    }
    bool end_object() override
    {
        --depth;
        closeFrame();
        return dom.end_object();
    }
    bool start_array(std::size_t elements) override
    {
        if (!enter())
            return false;
        if (packer && packer->startRow())
            return true;
        unpack();
        const JsonText::Packing* packing = packingHere();
        openFrame("/*");
        if (packing) {
            packer.emplace(*packing);
            return true;
        }
        return dom.start_array(elements);
    }
    bool end_array() override
    {
        --depth;
        if (packer && packer->inRow() && packer->endRow())
            return true;
        if (packer && !packer->inRow()) {
            JsonValue::binary_t list = packer->take();
            packer.reset();
            closeFrame();
            return dom.binary(list);
        }
        unpack();
        closeFrame();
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

    bool tracksPaths() const { return !packings.empty(); }

    // The packing of a list that starts at the current place, if any.
    const JsonText::Packing* packingHere() const
    {
        for (const JsonText::Packing& packing : packings)
            if (packing.path == path)
                return &packing;
        return nullptr;
    }

    // Whether the list being packed takes the number; if it does not, the
    // list is no longer packed.
    template <typename Number> bool packed(Number value)
    {
        if (packer && packer->number(value))
            return true;
        unpack();
        return false;
    }

    // Ends the packing of the list being packed, if any, handing its events
    // so far to the value builder: it goes on as a list value.
    void unpack()
    {
        if (!packer)
            return;
        packer->replay(dom);
        if (packer->inRow())
            openFrame("/*");
        packer.reset();
    }

    // Opens the place of a list's or object's items; an object's member
    // takes its place with its key.
    void openFrame(const char* items)
    {
        if (!tracksPaths())
            return;
        frames.push_back(path.size());
        path += items;
    }

    void closeFrame()
    {
        if (!tracksPaths())
            return;
        path.resize(frames.back());
        frames.pop_back();
    }

    DomBuilder dom;
    int depth = 0;
    const std::vector<JsonText::Packing>& packings;
    std::optional<ListPacker> packer;
    // The place of the current value, as member names and "*", and where the
    // place of each open list or object ends in it.
    std::string path;
    std::vector<std::size_t> frames;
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
    return parse(text, {});
}

namespace {

template <typename Iterator>
JsonText::Parsed parseRange(Iterator first, Iterator last,
                            const std::vector<JsonText::Packing>& packings)
{
    JsonText::Parsed parsed;
    ErrorKeepingParser parser(parsed.value, packings);
    parsed.status = JsonValue::sax_parse(first, last, &parser);
    if (!parsed.status) {
        parsed.value = JsonValue();
        parsed.message = parser.error;
    }
    return parsed;
}

} // namespace

JsonText::Parsed JsonText::parse(const std::string& text, const std::vector<Packing>& packings)
{
    return parseRange(text.begin(), text.end(), packings);
}

JsonText::Parsed JsonText::parse(BlockReader& input, const std::vector<Packing>& packings)
{
    return parseRange(input.begin(), input.end(), packings);
}

std::string JsonText::toText(const JsonValue& value)
{
    std::string out;
    write(value, 0, out);
    out += '\n';
    return out;
}

JsonList::JsonList(const JsonValue& value) : value(value)
{
    if (!value.is_binary() || !value.get_binary().has_subtype())
        return;
    const JsonValue::binary_t& packed = value.get_binary();
    const std::uint64_t kind = packed.subtype() & ~std::uint64_t{0xff};
    const std::size_t rowWidth = packed.subtype() & 0xff;
    if ((kind != PACKED_WHOLE && kind != PACKED_REAL) || rowWidth > JsonText::MAX_ROW)
        return;
    whole = kind == PACKED_WHOLE;
    const std::size_t itemBytes = std::max<std::size_t>(rowWidth, 1) * slotBytes(whole);
    if (packed.size() % itemBytes != 0)
        return;
    packedBytes = &packed;
    width = rowWidth;
    count = packed.size() / itemBytes;
}

std::size_t JsonList::size() const
{
    return packedBytes ? count : value.size();
}

JsonValue JsonList::item(std::size_t i) const
{
    if (!packedBytes)
        return value[i];
    if (width == 0)
        return packedNumber(i);
    JsonValue row = JsonValue::array();
    for (std::size_t k = 0; k < rowSize(i); ++k)
        row.push_back(rowItem(i, k));
    return row;
}

std::size_t JsonList::rowSize(std::size_t i) const
{
    if (!packedBytes) {
        const JsonValue& item = value[i];
        return item.is_array() ? item.size() : 0;
    }
    std::size_t k = 0;
    while (k < width && !packedNumber(i * width + k).is_null())
        ++k;
    return k;
}

JsonValue JsonList::rowItem(std::size_t i, std::size_t k) const
{
    return packedBytes ? packedNumber(i * width + k) : value[i][k];
}

JsonValue JsonList::packedNumber(std::size_t slot) const
{
    return slotNumber(*packedBytes, whole, slot);
}
