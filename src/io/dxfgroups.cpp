/*
 * Turns ASCII DXF text into a list of code/value groups and converts single group values to
 * numbers, each failure reported with its line number. fromText skips a UTF-8 byte-order mark,
 * refuses a binary file by its sentinel, splits the rest into lines and takes them two at a time,
 * stopping at the first 0 / EOF group. Callers then apply real and integer to single groups.
 * numberText and parseInteger serve both fromText's code check and integer, so code lines and
 * integer values accept the same spellings.
 */
#include "io/dxfgroups.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

// Compared only at the very start of the text, after any byte-order mark; it is not searched for
// further in.
constexpr const char* BINARY_SENTINEL = "AutoCAD Binary DXF";

// Only spaces and tabs are stripped; an all-blank line gives the empty string, which the number
// parsers then refuse.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string where(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// Splits the text into lines without their "\n" or "\r\n".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // A '\r' right before the '\n' is dropped so that CRLF files give the same lines; a '\r'
        // anywhere else stays in the line.
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        // Text that ends in '\n' gives no empty last line, because the loop stops once start
        // reaches the size: "a\nb\n" gives two lines.
        start = end + 1;
    }
    return lines;
}

// The trimmed text without one leading plus sign, which from_chars does not take.
std::string numberText(const std::string& text)
{
    std::string digits = trimmed(text);
    if (!digits.empty() && digits[0] == '+')
        digits.erase(0, 1);
    return digits;
}

// Succeeds only if the whole trimmed text is a base-10 integer that fits in long; "12abc", an
// empty line or a value out of range fail.
bool parseInteger(const std::string& text, long& value)
{
    const std::string digits = numberText(text);
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    return !digits.empty() && ec == std::errc() && ptr == end;
}

} // namespace

DxfGroups::Reading DxfGroups::fromText(const std::string& text)
{
    // Offset is 3 only when those 3 bytes exist, so it never passes the text's size and the
    // compare below cannot throw.
    std::size_t offset = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.compare(offset, std::char_traits<char>::length(BINARY_SENTINEL), BINARY_SENTINEL) == 0)
        return {false, {}, "This is a binary DXF file; only ASCII DXF files are read."};
    const std::vector<std::string> lines = linesOf(text.substr(offset));
    Reading reading;
    for (std::size_t k = 0; k < lines.size(); k += 2) {
        const int line = static_cast<int>(k) + 1;
        long code = 0;
        // A bad code line fails the whole reading with no groups, so callers never see a partial
        // stream.
        if (!parseInteger(lines[k], code) || code < -5 || code > 1071)
            return {false, {}, where(line) + "a group code is expected, not \"" + lines[k] + "\"."};
        // An odd number of lines leaves the last code with nothing after it.
        if (k + 1 == lines.size())
            return {false,
                    {},
                    where(line) + "group code " + std::to_string(code) + " has no value line."};
        DxfGroup group{static_cast<int>(code), lines[k + 1], line};
        // The value is compared after trimming, so "EOF  " also ends the stream; lines after it
        // are never read.
        const bool isEnd = group.code == 0 && trimmed(group.value) == "EOF";
        reading.groups.push_back(std::move(group));
        // The EOF group itself is kept as the last group.
        if (isEnd) {
            reading.status = true;
            return reading;
        }
    }
    // Reached when the lines run out before 0 / EOF, empty text included, where lines.size() is 0.
    return {false,
            {},
            "The file ends at line " + std::to_string(lines.size()) +
                " without the end-of-file group (0 / EOF): it may be cut off."};
}

DxfGroups::Real DxfGroups::real(const DxfGroup& group)
{
    // Same trimming and plus-sign rule as for integers; from_chars ignores the locale, so the
    // decimal point is always '.'. Out-of-range text fails through ec, and "inf" or "nan", which
    // from_chars accepts, fail the isfinite test.
    const std::string digits = numberText(group.value);
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return {false, 0.0,
                where(group.line) + "group code " + std::to_string(group.code) +
                    " needs a number, not \"" + group.value + "\"."};
    return {true, value, {}};
}

DxfGroups::Integer DxfGroups::integer(const DxfGroup& group)
{
    // Unlike fromText's check of code lines, no range is applied here.
    long value = 0;
    if (!parseInteger(group.value, value))
        return {false, 0,
                where(group.line) + "group code " + std::to_string(group.code) +
                    " needs a whole number, not \"" + group.value + "\"."};
    return {true, value, {}};
}
