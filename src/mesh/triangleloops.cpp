#include "mesh/triangleloops.h"

#include "compgeom/compgeom.h"
#include "compgeom/polygonedgeindex.h"
#include "compgeom/tesselation.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <set>

// The library's header defines short macro names, so it comes after every
// other header (<cstdlib> included before, as the header pulls in <stdlib.h>).
extern "C" {
#include <triangle.h>
}

namespace TriangleLoops {

namespace {

std::vector<PntPtr> loopPoints(const std::vector<PntPtr>& pts, const LoopRange& loop)
{
    const auto begin = pts.begin() + static_cast<std::ptrdiff_t>(loop.begin);
    return {begin, begin + static_cast<std::ptrdiff_t>(loop.size)};
}

// Whether the three points are certainly not collinear: the bound is the
// worst rounding error of the orientation determinant in double arithmetic,
// and above it the determinant's sign is exact.
bool certainlyNotCollinear(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double epsilon = std::numeric_limits<double>::epsilon() / 2.0;
    const double errorBound = (3.0 + 16.0 * epsilon) * epsilon;
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    return std::abs(left - right) > errorBound * (std::abs(left) + std::abs(right));
}

// Whether some three of the points are certainly not collinear. The library
// fails hard on fewer than three points or on points along one line, so those
// never reach it.
bool spansArea(const std::vector<PntPtr>& pts)
{
    if (pts.size() < 3)
        return false;
    const Pnt2D& a = *pts[0];
    const Pnt2D& b =
        **std::max_element(pts.begin(), pts.end(), [&](const PntPtr& p, const PntPtr& q) {
            return Pnt2D::euclidiandistance(a, *p) < Pnt2D::euclidiandistance(a, *q);
        });
    return std::any_of(pts.begin(), pts.end(),
                       [&](const PntPtr& c) { return certainlyNotCollinear(a, b, *c); });
}

// The boundary points as the library is given them: each place once, in
// the order of the first boundary point there. Of several input vertices at
// one place the library keeps one, of its own choosing, and fails on a
// segment that ends at another; a boundary that touches or retraces itself,
// or loops that touch each other, pass a place more than once.
struct BoundaryPlaces {
    std::vector<REAL> coords;    // x and y of each place
    std::vector<int> placeOf;    // per boundary point, the index of its place
    std::vector<int> firstPoint; // per place, the first boundary point there

    explicit BoundaryPlaces(const std::vector<PntPtr>& pts)
    {
        std::map<std::pair<double, double>, int> placeAt;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto found = placeAt.emplace(std::make_pair(pts[i]->x, pts[i]->y),
                                               static_cast<int>(firstPoint.size()));
            if (found.second) {
                coords.push_back(pts[i]->x);
                coords.push_back(pts[i]->y);
                firstPoint.push_back(static_cast<int>(i));
            }
            placeOf.push_back(found.first->second);
        }
    }

    int count() const { return static_cast<int>(firstPoint.size()); }

    // The closed loops' edges as pairs of place indices, each edge once: an
    // edge within one place and an edge already given in either direction (a
    // retraced one) are left out.
    std::vector<int> segments(const std::vector<LoopRange>& loops) const
    {
        std::set<std::pair<int, int>> given;
        std::vector<int> ends;
        forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) {
            const int from = placeOf[i];
            const int to = placeOf[j];
            if (from != to && given.emplace(std::min(from, to), std::max(from, to)).second) {
                ends.push_back(from);
                ends.push_back(to);
            }
        });
        return ends;
    }
};

// The kept inserted vertices (from `first` on, those with a new index) as
// separate point objects that live in one allocation, which each of them
// keeps alive: a mesh has many nodes, and one heap object per node costs more
// than the library's work.
template <typename VertexAt>
std::vector<PntPtr> pointsInOneBlock(VertexAt vertexAt, const std::vector<int>& newIndex, int first,
                                     int keptCount)
{
    const auto block = std::make_shared<std::vector<Pnt2D>>();
    block->reserve(static_cast<std::size_t>(keptCount));
    std::vector<PntPtr> points;
    points.reserve(static_cast<std::size_t>(keptCount));
    for (std::size_t v = static_cast<std::size_t>(first); v < newIndex.size(); ++v) {
        if (newIndex[v] >= 0) {
            block->push_back(vertexAt(static_cast<int>(v)));
            points.push_back(PntPtr(block, &block->back()));
        }
    }
    return points;
}

// The move and scale that take the boundary's bounding box into the square
// [-1, 1] x [-1, 1] about the origin. The library's exact arithmetic works on
// the coordinates' exponents and fails on very large or very small ones; in
// this frame every boundary has the same size.
struct UnitFrame {
    double cx = 0.0;
    double cy = 0.0;
    double half = 0.0; // the larger half side of the box

    explicit UnitFrame(const std::vector<PntPtr>& pts)
    {
        const auto [xmin, xmax] = std::minmax_element(
            pts.begin(), pts.end(), [](const PntPtr& p, const PntPtr& q) { return p->x < q->x; });
        const auto [ymin, ymax] = std::minmax_element(
            pts.begin(), pts.end(), [](const PntPtr& p, const PntPtr& q) { return p->y < q->y; });
        // Halves first, so that no sum or difference overflows.
        cx = (*xmin)->x / 2.0 + (*xmax)->x / 2.0;
        cy = (*ymin)->y / 2.0 + (*ymax)->y / 2.0;
        half = std::max((*xmax)->x / 2.0 - (*xmin)->x / 2.0, (*ymax)->y / 2.0 - (*ymin)->y / 2.0);
    }

    PntPtr toUnit(const Pnt2D& p) const
    {
        return std::make_shared<Pnt2D>((p.x - cx) / half, (p.y - cy) / half);
    }
    Pnt2D fromUnit(const Pnt2D& p) const { return Pnt2D(cx + p.x * half, cy + p.y * half); }
};

Pnt2D outputVertex(const triangulateio& out, int index)
{
    return Pnt2D(out.pointlist[2 * index], out.pointlist[2 * index + 1]);
}

bool strictlyInsideTriangle(const Pnt2D& p, const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    return CompGeom::signOrient2d(a, b, p) == DetSign::POSITIVE &&
           CompGeom::signOrient2d(b, c, p) == DetSign::POSITIVE &&
           CompGeom::signOrient2d(c, a, p) == DetSign::POSITIVE;
}

struct InteriorPointResult {
    bool status = false;
    Pnt2D point;
};

// A point strictly inside the simple polygon, however non-convex: the
// centroid of a triangle of the polygon's ear-clipping tessellation, the
// largest one whose centroid lies strictly inside it by the exact
// orientation test (an ear lies within the polygon, so a point strictly
// inside an ear is strictly inside the polygon). A polygon that cannot be cut
// into ears with area, such as one whose points lie along a line, gets none.
InteriorPointResult interiorPoint(std::vector<PntPtr> polygon)
{
    if (!CompGeom::isCounterClockwisePolygon(polygon))
        std::reverse(polygon.begin(), polygon.end());
    std::vector<std::array<Pnt2D, 3>> ears;
    for (const TriangleIndices& t : Tesselation::tessellate(polygon))
        ears.push_back({*polygon[t[0]], *polygon[t[1]], *polygon[t[2]]});
    const auto area = [](const std::array<Pnt2D, 3>& t) {
        return CompGeom::valOrient2d(t[0], t[1], t[2]);
    };
    std::sort(ears.begin(), ears.end(),
              [&](const auto& s, const auto& t) { return area(s) > area(t); });
    for (const auto& [a, b, c] : ears) {
        const Pnt2D centroid = (a + b + c) / 3.0;
        if (strictlyInsideTriangle(centroid, a, b, c))
            return {true, centroid};
    }
    return {};
}

// The region between the loops, the outer loop first: inside the outer loop
// and inside no hole, by plain point-in-polygon tests, or within tol of an
// edge of any loop.
class RegionIndex {
  public:
    explicit RegionIndex(const std::vector<std::vector<PntPtr>>& loops)
    {
        for (const std::vector<PntPtr>& loop : loops)
            edges.emplace_back(loop);
    }

    bool isInside(const Pnt2D& p) const
    {
        return edges.front().isInside(p) &&
               std::none_of(edges.begin() + 1, edges.end(),
                            [&](const PolygonEdgeIndex& hole) { return hole.isInside(p); });
    }

    bool isPicked(const Pnt2D& p, double tol) const
    {
        return std::any_of(edges.begin(), edges.end(),
                           [&](const PolygonEdgeIndex& loop) { return loop.isPicked(p, tol); });
    }

  private:
    std::vector<PolygonEdgeIndex> edges;
};

// The holes' edges, as pairs of library vertices in the holes' (clockwise)
// direction, which keeps the region on their left.
class HoleEdges {
  public:
    HoleEdges(const BoundaryPlaces& places, const std::vector<LoopRange>& holes)
    {
        forEachLoopEdge(holes, [&](std::size_t i, std::size_t j) {
            if (places.placeOf[i] != places.placeOf[j])
                directed.emplace(places.placeOf[i], places.placeOf[j]);
        });
    }

    // Whether the library's triangle lies on the region's side of every hole
    // edge among its sides (exact orientation tests), so that it is in no hole
    // that it borders.
    bool isOutsideTheHolesItBorders(const int corner[3], const triangulateio& out) const
    {
        if (directed.empty())
            return true;
        for (int k = 0; k < 3; ++k) {
            const int a = corner[k];
            const int b = corner[(k + 1) % 3];
            const Pnt2D opposite = outputVertex(out, corner[(k + 2) % 3]);
            for (const auto& [from, to] : {std::make_pair(a, b), std::make_pair(b, a)})
                if (directed.count({from, to}) != 0 &&
                    CompGeom::signOrient2d(outputVertex(out, from), outputVertex(out, to),
                                           opposite) != DetSign::POSITIVE)
                    return false;
        }
        return true;
    }

  private:
    std::set<std::pair<int, int>> directed;
};

} // namespace

// The loops in the given points, the outer one first: all the points when
// no sizes are set, none when the points do not add up to the sizes.
std::vector<LoopRange> loopRanges(const std::vector<std::size_t>& loopSizes, std::size_t pointCount)
{
    if (loopSizes.empty())
        return {{0, pointCount}};
    std::vector<LoopRange> loops;
    std::size_t begin = 0;
    for (std::size_t size : loopSizes) {
        loops.push_back({begin, size});
        begin += size;
    }
    if (begin != pointCount)
        return {};
    return loops;
}

double longestEdge(const std::vector<PntPtr>& pts, const std::vector<LoopRange>& loops)
{
    double longest = 0.0;
    forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) {
        longest = std::max(longest, Pnt2D::euclidiandistance(*pts[i], *pts[j]));
    });
    return longest;
}

bool takeLoopSizes(const MeshLoops& loops, std::vector<std::size_t>& loopSizes)
{
    loopSizes.clear();
    if (loops.size() == 1)
        return true;
    for (const std::vector<int>& counts : loops) {
        const bool countsSubdivisions =
            std::all_of(counts.begin(), counts.end(), [](int count) { return count >= 1; });
        const std::size_t size = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
        if (!countsSubdivisions || size < 3) {
            loopSizes.clear();
            return false;
        }
        loopSizes.push_back(size);
    }
    return !loopSizes.empty();
}

namespace {

// Keeps the caller's floating-point environment out of the library's run and
// the run's out of the caller. The library sets the x87 control word for its
// exact arithmetic, unmasking the traps of invalid operations, division by
// zero and overflow, and leaves it so: a flag the caller left raised (long
// double arithmetic in a script's interpreter, say) would trap inside the
// library, and any later x87 operation of the caller could trap. The run
// starts with clear flags and every trap masked; the caller gets its own
// environment back.
class CallerFloatingPointKept {
  public:
    CallerFloatingPointKept() { std::feholdexcept(&caller); }
    ~CallerFloatingPointKept() { std::fesetenv(&caller); }
    CallerFloatingPointKept(const CallerFloatingPointKept&) = delete;
    CallerFloatingPointKept& operator=(const CallerFloatingPointKept&) = delete;

  private:
    std::fenv_t caller;
};

} // namespace

TriangleOutput::TriangleOutput() : record(std::make_unique<triangulateio>()) {}

TriangleOutput::~TriangleOutput()
{
    triangulateio& io = *record;
    for (void* array : {static_cast<void*>(io.pointlist), static_cast<void*>(io.pointattributelist),
                        static_cast<void*>(io.pointmarkerlist), static_cast<void*>(io.trianglelist),
                        static_cast<void*>(io.triangleattributelist),
                        static_cast<void*>(io.neighborlist), static_cast<void*>(io.segmentlist),
                        static_cast<void*>(io.segmentmarkerlist), static_cast<void*>(io.edgelist),
                        static_cast<void*>(io.edgemarkerlist), static_cast<void*>(io.normlist)})
        if (array)
            trifree(array);
}

MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
                           const std::vector<double>& sizes, const LibraryRun& run)
{
    const double edge = longestEdge(bdryPts, loops);
    const int nBdry = static_cast<int>(bdryPts.size());

    // The library removes the triangles it reaches from a point inside each
    // hole without crossing a segment.
    std::vector<std::vector<PntPtr>> loopPolygons;
    std::vector<REAL> holePoints;
    for (const LoopRange& loop : loops) {
        loopPolygons.push_back(loopPoints(bdryPts, loop));
        if (loopPolygons.size() == 1)
            continue;
        const InteriorPointResult inHole = interiorPoint(loopPolygons.back());
        if (!inHole.status)
            return {};
        holePoints.push_back(inHole.point.x);
        holePoints.push_back(inHole.point.y);
    }

    BoundaryPlaces places(bdryPts);
    std::vector<int> segments = places.segments(loops);
    triangulateio in{};
    in.pointlist = places.coords.data();
    in.numberofpoints = places.count();
    in.segmentlist = segments.data();
    in.numberofsegments = static_cast<int>(segments.size() / 2);
    in.holelist = holePoints.data();
    in.numberofholes = static_cast<int>(holePoints.size() / 2);
    std::vector<REAL> placeSizes;
    if (!sizes.empty()) {
        for (int bdryPoint : places.firstPoint)
            placeSizes.push_back(sizes[static_cast<std::size_t>(bdryPoint)]);
        in.pointattributelist = placeSizes.data();
        in.numberofpointattributes = 1;
    }
    TriangleOutput output;
    triangulateio& out = output.io();
    {
        const CallerFloatingPointKept callerEnvironment;
        run(in, out);
    }

    // The mesh vertices before filtering: the boundary points in boundary
    // order, at the coordinates the library gave back for their places, then
    // the vertices the library inserted.
    const int nInserted = out.numberofpoints - places.count();
    const auto vertexAt = [&](int v) {
        return outputVertex(out, v < nBdry ? places.placeOf[v] : places.count() + v - nBdry);
    };
    auto vertexOf = [&](int libraryVertex) {
        return libraryVertex < places.count() ? places.firstPoint[libraryVertex]
                                              : nBdry + libraryVertex - places.count();
    };

    // Boundary vertices keep their indices; an inserted vertex is kept when it
    // lies on a loop or in the region between them. The index answers as
    // pickLoop and isPointInPolygon over each loop would; the inside test, the
    // cheaper one, goes first.
    const double tol = 0.001 * edge;
    const RegionIndex region(loopPolygons);
    std::vector<int> newIndex(static_cast<std::size_t>(nBdry + nInserted), -1);
    int keptCount = 0;
    for (int v = 0; v < nBdry + nInserted; ++v) {
        const Pnt2D p = vertexAt(v);
        if (v < nBdry || region.isInside(p) || region.isPicked(p, tol))
            newIndex[v] = keptCount++;
    }
    // The boundary nodes are the given point objects, in their order.
    std::vector<PntPtr> points = bdryPts;
    const std::vector<PntPtr> inserted =
        pointsInOneBlock(vertexAt, newIndex, nBdry, keptCount - nBdry);
    points.insert(points.end(), inserted.begin(), inserted.end());

    // The loops' edges bound the triangulation, and the library decides its
    // triangles with exact predicates, so it leaves no triangle across a
    // concavity, a run of nearly collinear boundary points or a hole. Still, a
    // triangle that borders a hole from inside is dropped (exact orientation
    // test), and so is a triangle of boundary vertices alone when its centroid
    // is outside the region or when its corners are collinear up to the
    // rounding of the orientation test (it has no area to give); any triangle
    // whose orientation is certain stays, however small.
    const HoleEdges holeEdges(places, std::vector<LoopRange>(loops.begin() + 1, loops.end()));
    std::vector<MeshElement> triangles;
    triangles.reserve(static_cast<std::size_t>(out.numberoftriangles));
    for (int t = 0; t < out.numberoftriangles; ++t) {
        const int* libraryCorner = &out.trianglelist[3 * t];
        const int corner[3] = {vertexOf(libraryCorner[0]), vertexOf(libraryCorner[1]),
                               vertexOf(libraryCorner[2])};
        const bool allKept =
            std::all_of(corner, corner + 3, [&](int v) { return newIndex[v] >= 0; });
        if (!allKept || !holeEdges.isOutsideTheHolesItBorders(libraryCorner, out))
            continue;
        const bool allBoundary = std::all_of(corner, corner + 3, [&](int v) { return v < nBdry; });
        if (allBoundary) {
            const Pnt2D a = vertexAt(corner[0]);
            const Pnt2D b = vertexAt(corner[1]);
            const Pnt2D c = vertexAt(corner[2]);
            if (!region.isInside((a + b + c) / 3.0) || !certainlyNotCollinear(a, b, c))
                continue;
        }
        triangles.push_back({newIndex[corner[0]], newIndex[corner[1]], newIndex[corner[2]]});
    }

    return {true, std::move(points), std::move(triangles), {}};
}

MeshResult meshLoops(const std::vector<PntPtr>& givenPts, const std::vector<std::size_t>& loopSizes,
                     const UnitFrameMesher& mesher)
{
    if (!std::all_of(givenPts.begin(), givenPts.end(),
                     [](const PntPtr& p) { return isFinite(*p); }))
        return {};
    const std::vector<LoopRange> loops = loopRanges(loopSizes, givenPts.size());
    if (loops.empty())
        return {};
    // An outer loop that encloses no area has no triangles: the nodes alone are the mesh.
    if (loops.front().size < 3)
        return {true, givenPts, {}, {}};
    const UnitFrame frame(givenPts);
    if (!(frame.half > 0.0))
        return {true, givenPts, {}, {}};
    std::vector<PntPtr> bdryPts;
    bdryPts.reserve(givenPts.size());
    for (const PntPtr& p : givenPts)
        bdryPts.push_back(frame.toUnit(*p));
    if (!spansArea(loopPoints(bdryPts, loops.front())))
        return {true, givenPts, {}, {}};

    MeshResult unitMesh = mesher(bdryPts, loops, 1.0 / frame.half);
    if (!unitMesh.status)
        return {};
    std::vector<PntPtr>& points = unitMesh.points;
    for (std::size_t v = 0; v < points.size(); ++v) {
        if (v < givenPts.size())
            points[v] = givenPts[v];
        else
            *points[v] = frame.fromUnit(*points[v]);
    }
    return unitMesh;
}

} // namespace TriangleLoops
