#include "compgeom/measure.h"

#include <cmath>

Measure::Result Measure::between(const Pnt2D& from, const Pnt2D& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (dx == 0.0 && dy == 0.0)
        return {false, 0.0, 0.0, 0.0, 0.0};
    const double degrees = std::atan2(dy, dx) * (180.0 / M_PI);
    // atan2 gives -180 for a direction along the negative x axis reached from
    // below (dy = -0); the same direction is +180 from above.
    const double angle = degrees == -180.0 ? 180.0 : degrees;
    return {true, std::hypot(dx, dy), angle, dx, dy};
}
