#include "compgeom/decimaltext.h"

#include <charconv>

std::string DecimalText::fromDouble(double value)
{
    // Room for the longest positional form of a double (about 330 characters).
    char digits[512];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    std::string text(digits, written.ptr);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}
