#ifndef LOOPCROSSINGS_H
#define LOOPCROSSINGS_H

#include "compgeom/pnt2d.h"

#include <vector>

// Whether two edges of the closed loops (each a chain of points whose last
// point is joined back to its first) cross at a point inside both: each edge
// has the ends of the other strictly on opposite sides, by the exact
// orientation test. Edges that only touch, at a vertex or along a stretch
// they share, do not cross, so a loop may pass a place twice and loops may
// touch each other. Edges are filed in the grid cells they cross, and only
// edges that share a cell are tested against each other.
bool loopsCrossProperly(const std::vector<std::vector<PntPtr>>& loops);

#endif
