#ifndef POINTENTRY_H
#define POINTENTRY_H

#include "compgeom/pnt2d.h"

#include <optional>
#include <string>
#include <string_view>

// A point typed as text while a curve is drawn: "x, y" for the point itself,
// "@dx, dy" for the point that far from the previous point of the curve in
// progress. The two numbers are separated by a comma, a semicolon or spaces;
// spaces may surround every part. Numbers are read in the C locale exactly as
// strtod reads them (signs, a decimal point, exponents), so "0.1" is the
// double nearest to 0.1; hexadecimal numbers, infinities and NaNs are refused.
class PointEntry {
  public:
    // Coordinates beyond this size are refused: the model file takes larger
    // ones for a damaged file (ModelFile::MAX_ABS_COORD).
    static constexpr double MAX_ABS_COORD = 1e12;

    struct Parsed {
        bool status = false;
        bool relative = false;
        double x = 0.0;
        double y = 0.0;
        // Why the text was refused; empty when it was not.
        std::string message;
    };

    struct Resolved {
        bool status = false;
        Pnt2D point;
        std::string message;
    };

    static Parsed parse(std::string_view text);

    // The typed point in world coordinates. A relative point needs a previous
    // point: without one it is refused rather than taken from the origin, since
    // the user may not see where "@" would land.
    static Resolved resolve(std::string_view text, const std::optional<Pnt2D>& previous);
};

#endif
