#include "mesh/meshdelaunay.h"

#include "compgeom/compgeom.h"
#include "compgeom/decimaltext.h"
#include "mesh/triangleloops.h"

#include <cmath>
#include <cstdlib>
#include <string>

// The library's header defines short macro names, so it comes after every
// other header (<cstdlib> included before, as the header pulls in <stdlib.h>).
extern "C" {
#include <triangle.h>
}

namespace {

// "a" and the area in plain positional notation (the library reads only
// digits and the point after the switch letter), the shortest text that reads
// back as the same double, with at least one digit after the point. "p" makes
// the boundary polygon's edges segments of the triangulation, and the library
// removes what lies outside them. "z" asks for zero-based indices and "Q" for
// silence. "Y" keeps the library from inserting vertices on the boundary, so
// the first output vertices stay exactly the boundary points: where rounding
// leaves boundary points a hair off a straight side, it would split the side
// ever closer to them and may end the whole process when it runs out of
// precision.
std::string switches(double maxArea)
{
    return "pzQYa" + DecimalText::fromDouble(maxArea);
}

// The library's triangulation of the loops refined with an area bound from
// the longest edge of any loop.
MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts,
                           const std::vector<TriangleLoops::LoopRange>& loops)
{
    const double edge = TriangleLoops::longestEdge(bdryPts, loops);
    std::string options = switches(edge * edge * std::sqrt(3.0) / 4.0);
    return TriangleLoops::meshInUnitFrame(bdryPts, loops, {},
                                          [&](triangulateio& in, triangulateio& out) {
                                              triangulate(options.data(), &in, &out, nullptr);
                                          });
}

} // namespace

// One loop is taken as it is, whatever its counts, and then every point
// given to generateMesh lies on it. Of several loops each must have at least
// three points, so that it can enclose an area.
bool MeshDelaunay::setLoops(const MeshLoops& loops)
{
    return TriangleLoops::takeLoopSizes(loops, loopSizes);
}

bool MeshDelaunay::pickLoop(const std::vector<PntPtr>& loopPts, const Pnt2D& pnt, double tol)
{
    for (std::size_t i = 0; i < loopPts.size(); ++i)
        if (CompGeom::pickLine(*loopPts[i], *loopPts[(i + 1) % loopPts.size()], pnt, tol))
            return true;
    return false;
}

MeshResult MeshDelaunay::generateMesh(const std::vector<PntPtr>& givenPts)
{
    return TriangleLoops::meshLoops(givenPts, loopSizes,
                                    [](const std::vector<PntPtr>& bdryPts,
                                       const std::vector<TriangleLoops::LoopRange>& loops,
                                       double) { return meshInUnitFrame(bdryPts, loops); });
}

std::string MeshDelaunay::describeNeeds() const
{
    return "Delaunay triangulation needs boundary loops with finite coordinates, each hole "
           "enclosing an area.";
}
