#ifndef LOOPNESTING_H
#define LOOPNESTING_H

#include "compgeom/pnt2d.h"

#include <vector>

// Where closed polygons (first point not repeated) lie with respect to each
// other, for regions bounded by several loops. Every predicate here is exact:
// built on the exact orientation sign, with no tolerance.
class LoopNesting {
  public:
    enum class Side { INSIDE, OUTSIDE, ON };

    // Where the point lies with respect to the polygon: on one of its edges
    // (closed), or else inside or outside it by the parity of the edges a
    // ray from it crosses.
    static Side sideOf(const Pnt2D& p, const std::vector<PntPtr>& polygon);

    // Whether the closed segments ab and cd have a point in common.
    static bool segmentsMeet(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d);

    // Whether an edge of one polygon has a point in common with an edge of
    // the other: they cross or touch. Each pair of edges whose boxes meet is
    // tested, the edges of b sorted by their lowest x so that each edge of a
    // looks only at those that may reach it.
    static bool loopsMeet(const std::vector<PntPtr>& a, const std::vector<PntPtr>& b);

    // Twice the signed area of the polygon, positive counter-clockwise, in
    // floating-point arithmetic.
    static double signedArea2(const std::vector<PntPtr>& polygon);
};

#endif
