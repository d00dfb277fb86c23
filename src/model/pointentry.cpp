/*
 * Parses a typed point such as "3, 4" or "@ -1.5;2" into coordinates, and resolves a relative one
 * against the previous point. parse consumes a string_view from the front: an optional '@', a
 * number, a separator, a number, then nothing but spaces. Each reader shortens the view by what it
 * took, so the order of the calls is the grammar. Every refusal returns a message naming what was
 * expected and the text left at that place, with status false.
 */
#include "model/pointentry.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

struct NumberRead {
    bool status = false;
    double value = 0.0;
    std::string message;
};

bool isSpace(char c)
{
    // Only spaces and tabs count; any other whitespace is taken as unexpected text.
    return c == ' ' || c == '\t';
}

void skipSpaces(std::string_view& text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// std::from_chars reads as strtod does in the C locale, but takes no plus sign
// and also takes "inf" and "nan", which are refused here.
NumberRead readNumber(std::string_view& text, const char* which)
{
    // Works on a copy, so that text is left untouched when the number is refused.
    std::string_view rest = text;
    const bool plus = !rest.empty() && rest.front() == '+';
    if (plus)
        rest.remove_prefix(1);
    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // from_chars would read "-5" after a "+", so "+-5" is refused here.
    const bool signedTwice = plus && !rest.empty() && rest.front() == '-';
    if (read.ec == std::errc::invalid_argument || signedTwice || rest.empty())
        return {false, 0.0,
                std::string("Expected a number for ") + which + " at " +
                    (text.empty() ? std::string("the end") : quoted(text))};
    // The characters from_chars consumed, plus the plus sign if there was one; for "+2.5, 1" this
    // is "+2.5".
    const std::string_view number = text.substr(0, (read.ptr - rest.data()) + (plus ? 1 : 0));
    if (read.ec == std::errc::result_out_of_range)
        return {false, 0.0, quoted(number) + " is out of the range of numbers"};
    // from_chars reads "inf" and "nan", so they are refused here rather than by the parse.
    if (!std::isfinite(value))
        return {false, 0.0, quoted(number) + " is not a finite number"};
    // The bound is inclusive: exactly 1e12 is accepted.
    if (std::abs(value) > PointEntry::MAX_ABS_COORD)
        return {false, 0.0, quoted(number) + " is beyond the largest coordinate, 1e12"};
    text.remove_prefix(number.size());
    return {true, value, {}};
}

// A comma or a semicolon with spaces around it, or spaces alone.
bool skipSeparator(std::string_view& text)
{
    const std::size_t before = text.size();
    skipSpaces(text);
    // At most one comma or semicolon; in "3,,4" the second comma makes the y read fail.
    if (!text.empty() && (text.front() == ',' || text.front() == ';')) {
        text.remove_prefix(1);
        skipSpaces(text);
    }
    // True when anything at all was consumed, spaces alone included.
    return text.size() < before;
}

} // namespace

PointEntry::Parsed PointEntry::parse(std::string_view text)
{
    Parsed parsed;
    skipSpaces(text);
    if (text.empty()) {
        parsed.message = "Type a point as x, y or as @dx, dy from the previous point";
        return parsed;
    }
    parsed.relative = text.front() == '@';
    if (parsed.relative) {
        text.remove_prefix(1);
        skipSpaces(text);
    }
    const NumberRead x = readNumber(text, parsed.relative ? "dx" : "x");
    if (!x.status) {
        parsed.message = x.message;
        return parsed;
    }
    const char* yName = parsed.relative ? "dy" : "y";
    // A missing separator is allowed only at the end of the text, where the y read then reports
    // "the end". "3x" or "3-4" is refused here.
    if (!skipSeparator(text) && !text.empty()) {
        parsed.message = std::string("Expected a comma, a semicolon or a space before ") + yName +
                         " at " + quoted(text);
        return parsed;
    }
    const NumberRead y = readNumber(text, yName);
    if (!y.status) {
        parsed.message = y.message;
        return parsed;
    }
    // Trailing spaces are allowed; anything else after y is refused.
    skipSpaces(text);
    if (!text.empty()) {
        parsed.message = "Unexpected " + quoted(text) + " after the point";
        return parsed;
    }
    parsed.status = true;
    parsed.x = x.value;
    parsed.y = y.value;
    return parsed;
}

PointEntry::Resolved PointEntry::resolve(std::string_view text,
                                         const std::optional<Pnt2D>& previous)
{
    const Parsed parsed = parse(text);
    if (!parsed.status)
        return {false, {}, parsed.message};
    if (!parsed.relative)
        return {true, Pnt2D(parsed.x, parsed.y), {}};
    if (!previous)
        return {false, {}, "A point with @ needs a previous point: type the first point as x, y"};
    const Pnt2D point(previous->x + parsed.x, previous->y + parsed.y);
    // Both parts may be within the bound while their sum is not; e.g. previous x 9e11 plus dx 2e11
    // gives 1.1e12, which is refused.
    if (std::abs(point.x) > MAX_ABS_COORD || std::abs(point.y) > MAX_ABS_COORD)
        return {false, {}, "The point lands farther than 1e12 from the origin"};
    return {true, point, {}};
}
