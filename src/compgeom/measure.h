#ifndef MEASURE_H
#define MEASURE_H

#include "compgeom/pnt2d.h"

// The distance between two points and the direction from the first to the
// second, as the Measure command reports them. Plain floating-point
// arithmetic: the differences and the distance are rounded once each, the
// angle comes from atan2.
class Measure {
  public:
    struct Result {
        // False when the points coincide: the distance is then 0 and the
        // direction, undefined, is given as 0.
        bool status = false;
        double distance = 0.0;
        // The angle of the line from the first point to the second against the
        // positive x axis, counter-clockwise, in degrees in (-180, 180].
        double angle = 0.0;
        // The second point minus the first.
        double dx = 0.0;
        double dy = 0.0;
    };

    static Result between(const Pnt2D& from, const Pnt2D& to);
};

#endif
