#include "model/grid.h"

#include <cmath>

namespace {

// Nearest multiple of the spacing, an exact half rounding toward zero. A zero
// spacing has no multiples to round to, so the coordinate is kept.
double roundToSpacing(double c, double spacing)
{
    if (spacing == 0.0)
        return c;
    const double f = c / spacing;
    const double i = std::trunc(f);
    const double r = f - i;
    if (r > 0.5)
        return (i + 1.0) * spacing;
    if (r < -0.5)
        return (i - 1.0) * spacing;
    return i * spacing;
}

} // namespace

bool Grid::isShowableSpacing(double spacing)
{
    if (!(spacing >= 0.0 && spacing <= MAX_SPACING))
        return false;
    // The nearest double to a decimal of SPACING_DECIMALS digits is what
    // both the field and the division by its power of ten give.
    const double scale = std::pow(10.0, SPACING_DECIMALS);
    return std::round(spacing * scale) / scale == spacing;
}

void Grid::setGridSpace(double dx, double dy)
{
    gridX = dx;
    gridY = dy;
}

Pnt2D Grid::snapTo(double x, double y) const
{
    return Pnt2D(roundToSpacing(x, gridX), roundToSpacing(y, gridY));
}

void Grid::reset()
{
    *this = Grid();
}
