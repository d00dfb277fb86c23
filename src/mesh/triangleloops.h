#ifndef TRIANGLELOOPS_H
#define TRIANGLELOOPS_H

#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// The library's input and output record; its header defines short macro
// names, so only the sources that call the library include it.
struct triangulateio;

// What the generators built on the Triangle library share: the boundary
// loops moved into a unit frame, given to the library as places and
// segments with a point inside each hole, and the library's triangles
// filtered down to the region between the loops.
namespace TriangleLoops {

// Where a loop's points lie in the concatenated boundary points.
struct LoopRange {
    std::size_t begin = 0;
    std::size_t size = 0;

    // The index of the point after point i along the closed loop.
    std::size_t next(std::size_t i) const { return i + 1 < begin + size ? i + 1 : begin; }
};

// Calls edge(i, j) for each edge of each closed loop, from point i to point j.
template <typename Edge> void forEachLoopEdge(const std::vector<LoopRange>& loops, Edge edge)
{
    for (const LoopRange& loop : loops)
        for (std::size_t i = loop.begin; i < loop.begin + loop.size; ++i)
            edge(i, loop.next(i));
}

double longestEdge(const std::vector<PntPtr>& pts, const std::vector<LoopRange>& loops);

// The loops in the given points, the outer one first: all the points when
// no sizes are set, none when the points do not add up to the sizes.
std::vector<LoopRange> loopRanges(const std::vector<std::size_t>& loopSizes,
                                  std::size_t pointCount);

// Points per loop of the subdivision counts, into loopSizes: one loop is
// taken as it is, whatever its counts, and leaves loopSizes empty (all the
// points given are then its points); of several loops each must have counts
// of at least one adding up to three points or more, so that it can enclose
// an area. False, with loopSizes empty, when the loops are refused.
bool takeLoopSizes(const MeshLoops& loops, std::vector<std::size_t>& loopSizes);

// The library's output record, released with the library's own deallocator.
class TriangleOutput {
  public:
    TriangleOutput();
    TriangleOutput(const TriangleOutput&) = delete;
    TriangleOutput& operator=(const TriangleOutput&) = delete;
    ~TriangleOutput();

    triangulateio& io() { return *record; }

  private:
    std::unique_ptr<triangulateio> record;
};

// The library's work on the loops: `in` holds each boundary place once, the
// loops' edges as segments, a point inside each hole and, when sizes were
// given, one point attribute per place; the triangulation of the region,
// whose first vertices are the input's places in their order and whose
// other vertices lie off the loops, goes to `out`.
using LibraryRun = std::function<void(triangulateio& in, triangulateio& out)>;

// The mesh of the loops by the library's run, with the boundary here in the
// square [-1, 1] x [-1, 1] and its outer loop spanning an area, and `sizes`
// empty or one per boundary point (passed as the attribute of its place).
// The mesh's first nodes are the boundary points in their order; fails when
// a hole encloses no area.
MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
                           const std::vector<double>& sizes, const LibraryRun& run);

// The work on the boundary in the unit frame: its points there, the loops,
// and the scale from the model's frame to the unit one.
using UnitFrameMesher =
    std::function<MeshResult(const std::vector<PntPtr>& bdryPts,
                             const std::vector<LoopRange>& loops, double unitsPerLength)>;

// The mesh of the given boundary points, loops of loopSizes (all the points
// when empty): a boundary with a non-finite coordinate, or whose points do
// not add up to the loops, is refused; an outer loop that encloses no area
// gives the nodes alone. Otherwise the mesher works in the unit frame, and
// its mesh is moved back: its first nodes are then the given point objects
// themselves (a segment's subdivision point is the same node in every region
// that the segment bounds), the inserted ones moved and scaled back in place.
MeshResult meshLoops(const std::vector<PntPtr>& givenPts, const std::vector<std::size_t>& loopSizes,
                     const UnitFrameMesher& mesher);

} // namespace TriangleLoops

#endif
