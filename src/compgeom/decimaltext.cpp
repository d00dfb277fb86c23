/*
 * Writes doubles in fixed notation through std::to_chars, whose fixed form without a precision is
 * the shortest text that reads back exactly; fromDouble fills a fresh string through append.
 */
#include "compgeom/decimaltext.h"

#include <charconv>
#include <cstring>

std::string DecimalText::fromDouble(double value)
{
    std::string text;
    append(text, value);
    return text;
}

void DecimalText::append(std::string& text, double value)
{
    // Room for the longest positional form of a double (about 330 characters).
    char digits[512];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    text.append(digits, written.ptr);
    // Integral values such as 1.0 come out as "1", with no point, so ".0" is added.
    if (std::memchr(digits, '.', static_cast<std::size_t>(written.ptr - digits)) == nullptr)
        text += ".0";
}
