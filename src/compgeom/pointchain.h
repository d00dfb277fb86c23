#ifndef POINTCHAIN_H
#define POINTCHAIN_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"

#include <vector>

// Closest point on a chain of points: the point (new), its distance, the index
// of the chord that holds it and the arc length from the chain's first point.
struct ChainClosestPoint {
    PntPtr point;
    double distance = 0.0;
    int seg = 0;
    double s = 0.0;
};

// Measures and searches on a chain of points Q0 ... Qm, the straight chords
// from each point to the next: a polyline's vertices or a curve's equivalent
// polyline.
namespace PointChain {

// Closest point to (x, y) on the chain (m >= 1); on a tie the earlier chord wins.
ChainClosestPoint closestPointSeg(const std::vector<PntPtr>& chain, double x, double y);

// The parameter at the arc length s along a chain whose vertex k lies at the
// parameter params[k], interpolated along the chord that holds it.
double paramAt(const std::vector<PntPtr>& chain, const std::vector<double>& params, double s);

// Sum of the chord lengths (0 for fewer than two points).
double length(const std::vector<PntPtr>& chain);

// Smallest and largest x and y over a non-empty chain.
BoundBox boundBox(const std::vector<PntPtr>& chain);

} // namespace PointChain

#endif
