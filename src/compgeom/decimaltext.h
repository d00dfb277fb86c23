#ifndef DECIMALTEXT_H
#define DECIMALTEXT_H

#include <string>

// How numbers are written wherever they are shown or handed on as text.
class DecimalText {
  public:
    // The shortest positional text that reads back as the same double, with at
    // least one digit after the point: 1.0 is "1.0", never "1"; no exponent.
    static std::string fromDouble(double value);
    // fromDouble's text appended to the text, for writers of many numbers.
    static void append(std::string& text, double value);
};

#endif
