/*
 * Checks the names given to curves and regions. fromText strips spaces and tabs from both ends,
 * then refusal tests the trimmed text in a fixed order: UTF-8 decoding, control characters, quotes
 * and backslashes, length in characters, then the export-name pattern. The message of the first
 * failed test becomes the reason. isValid runs fromText and also requires that trimming changed
 * nothing.
 */
#include "model/entityname.h"

#include <utility>

namespace {

// The number of characters of UTF-8 text; none when the text is not UTF-8
// (a malformed or overlong sequence, a surrogate, or beyond U+10FFFF).
bool countUtf8(const std::string& text, std::size_t& count)
{
    count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Example: "é" is 0xC3 0xA9. Lead 0xC3 gives length 2, so code starts as 0xC3 & 0x1F =
        // 0x03, and the next step gives (0x03 << 6) | 0x29 = 0xE9, which counts as one character.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Bytes 0x80–0xC1 are continuation bytes or leads of overlong two-byte forms; a lead above
        // 0xF4 would decode beyond U+10FFFF.
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size())
            return false;
        unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // The smallest code for each length rejects overlong encodings: 0xE0 0x80 0x80 decodes to
        // 0, which is below 0x800.
        const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// "segment_<k>" or "region_<k>" with k one or more digits.
bool isExportName(const std::string& name)
{
    // At least one character must follow the prefix, and all of them must be digits: "segment_"
    // alone and "segment_1a" are both allowed as names.
    for (const std::string prefix : {"segment_", "region_"}) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            return true;
    }
    return false;
}

// Why the trimmed name cannot be a name; empty when it can.
std::string refusal(const std::string& name)
{
    std::size_t length = 0;
    if (!countUtf8(name, length))
        return "The name is not valid UTF-8 text.";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // This runs after the UTF-8 check, so only ASCII control bytes and DEL can match; no byte
        // of a multibyte sequence falls in this range.
        if (byte < 0x20 || byte == 0x7F)
            return "A name cannot hold a line break, a tab or another control character.";
        if (c == '"' || c == '\\')
            return "A name cannot hold a double quote (\") or a backslash (\\).";
    }
    // length counts characters, not bytes, so 64 two-byte characters pass.
    if (length > EntityName::MAX_LENGTH)
        return "A name has at most " + std::to_string(EntityName::MAX_LENGTH) + " characters.";
    if (isExportName(name))
        return "The names segment_<k> and region_<k> are those the exports give to unnamed "
               "curves and regions.";
    return {};
}

} // namespace

EntityName::Check EntityName::fromText(const std::string& text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    std::string name = text.substr(first, end - first);
    std::string message = refusal(name);
    if (!message.empty())
        return {false, {}, std::move(message)};
    return {true, std::move(name), {}};
}

bool EntityName::isValid(const std::string& name)
{
    const Check check = fromText(name);
    // Example: "  a " trims to "a" and passes, but it differs from the input, so it is not valid.
    return check.status && check.name == name;
}
