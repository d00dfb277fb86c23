#include "mesh/meshdelaunay.h"

#include "compgeom/compgeom.h"
#include "compgeom/polygonedgeindex.h"
#include "compgeom/decimaltext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>

// The library's header defines short macro names, so it comes after every
// other header (<cstdlib> included before, as the header pulls in <stdlib.h>).
extern "C" {
#include <triangle.h>
}

namespace {

// The library's output arrays, released with the library's own deallocator.
struct TriangleOutput {
    triangulateio io{};

    TriangleOutput() = default;
    TriangleOutput(const TriangleOutput&) = delete;
    TriangleOutput& operator=(const TriangleOutput&) = delete;
    ~TriangleOutput()
    {
        for (void* array :
             {static_cast<void*>(io.pointlist), static_cast<void*>(io.pointattributelist),
              static_cast<void*>(io.pointmarkerlist), static_cast<void*>(io.trianglelist),
              static_cast<void*>(io.triangleattributelist), static_cast<void*>(io.neighborlist),
              static_cast<void*>(io.segmentlist), static_cast<void*>(io.segmentmarkerlist),
              static_cast<void*>(io.edgelist), static_cast<void*>(io.edgemarkerlist),
              static_cast<void*>(io.normlist)})
            if (array)
                trifree(array);
    }
};

double longestEdge(const std::vector<PntPtr>& loop)
{
    double longest = Pnt2D::euclidiandistance(*loop[0], *loop[1]);
    for (std::size_t i = 1; i < loop.size(); ++i)
        longest =
            std::max(longest, Pnt2D::euclidiandistance(*loop[i], *loop[(i + 1) % loop.size()]));
    return longest;
}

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
// segment that ends at another; a boundary that touches or retraces itself
// passes a place more than once.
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

    // The closed polygon's edges as pairs of place indices, edge i from point
    // i to the next, each edge once: an edge within one place and an edge
    // already given in either direction (a retraced one) are left out.
    std::vector<int> segments() const
    {
        std::set<std::pair<int, int>> given;
        std::vector<int> ends;
        for (std::size_t i = 0; i < placeOf.size(); ++i) {
            const int from = placeOf[i];
            const int to = placeOf[(i + 1) % placeOf.size()];
            if (from != to && given.emplace(std::min(from, to), std::max(from, to)).second) {
                ends.push_back(from);
                ends.push_back(to);
            }
        }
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

} // namespace

bool MeshDelaunay::setLoops(const MeshLoops& loops)
{
    return loops.size() == 1;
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
    if (!std::all_of(givenPts.begin(), givenPts.end(),
                     [](const PntPtr& p) { return isFinite(*p); }))
        return {};
    // A boundary that encloses no area has no triangles: its nodes alone are the mesh.
    if (givenPts.size() < 3)
        return {true, givenPts, {}};
    const UnitFrame frame(givenPts);
    if (!(frame.half > 0.0))
        return {true, givenPts, {}};
    std::vector<PntPtr> bdryPts;
    bdryPts.reserve(givenPts.size());
    for (const PntPtr& p : givenPts)
        bdryPts.push_back(frame.toUnit(*p));
    if (!spansArea(bdryPts))
        return {true, givenPts, {}};

    MeshResult unitMesh = meshInUnitFrame(bdryPts);
    // Back to the model's frame: the boundary nodes are the given point
    // objects themselves (a segment's subdivision point is then the same node
    // in every region that the segment bounds), the inserted ones are moved
    // and scaled back in place.
    std::vector<PntPtr>& points = unitMesh.points;
    for (std::size_t v = 0; v < points.size(); ++v) {
        if (v < givenPts.size())
            points[v] = givenPts[v];
        else
            *points[v] = frame.fromUnit(*points[v]);
    }
    return unitMesh;
}

// The boundary here lies in the square [-1, 1] x [-1, 1] and spans an area.
MeshResult MeshDelaunay::meshInUnitFrame(const std::vector<PntPtr>& bdryPts)
{
    const double edge = longestEdge(bdryPts);
    const double maxArea = edge * edge * std::sqrt(3.0) / 4.0;
    const int nBdry = static_cast<int>(bdryPts.size());

    BoundaryPlaces places(bdryPts);
    std::vector<int> segments = places.segments();
    triangulateio in{};
    in.pointlist = places.coords.data();
    in.numberofpoints = places.count();
    in.segmentlist = segments.data();
    in.numberofsegments = static_cast<int>(segments.size() / 2);
    TriangleOutput out;
    std::string options = switches(maxArea);
    triangulate(options.data(), &in, &out.io, nullptr);

    // The mesh vertices before filtering: the boundary points in boundary
    // order, at the coordinates the library gave back for their places, then
    // the vertices the library inserted.
    const int nInserted = out.io.numberofpoints - places.count();
    const auto vertexAt = [&](int v) {
        return outputVertex(out.io, v < nBdry ? places.placeOf[v] : places.count() + v - nBdry);
    };
    auto vertexOf = [&](int libraryVertex) {
        return libraryVertex < places.count() ? places.firstPoint[libraryVertex]
                                              : nBdry + libraryVertex - places.count();
    };

    // Boundary vertices keep their indices; an inserted vertex is kept when it
    // lies on the boundary or inside it. The index answers as pickLoop and
    // isPointInPolygon over the whole boundary would; the inside test, the
    // cheaper one, goes first.
    const double tol = 0.001 * edge;
    const PolygonEdgeIndex boundary(bdryPts);
    std::vector<int> newIndex(static_cast<std::size_t>(nBdry + nInserted), -1);
    int keptCount = 0;
    for (int v = 0; v < nBdry + nInserted; ++v) {
        const Pnt2D p = vertexAt(v);
        if (v < nBdry || boundary.isInside(p) || boundary.isPicked(p, tol))
            newIndex[v] = keptCount++;
    }
    // The boundary nodes are the given point objects, in their order.
    std::vector<PntPtr> points = bdryPts;
    const std::vector<PntPtr> inserted =
        pointsInOneBlock(vertexAt, newIndex, nBdry, keptCount - nBdry);
    points.insert(points.end(), inserted.begin(), inserted.end());

    // The boundary edges bound the triangulation, and the library decides
    // its triangles with exact predicates, so it leaves no triangle across a
    // concavity or a run of nearly collinear boundary points. A triangle of
    // boundary vertices alone is still dropped when its centroid is outside
    // or when its corners are collinear up to the rounding of the orientation
    // test (it has no area to give); any triangle whose orientation is
    // certain stays, however small.
    std::vector<MeshElement> triangles;
    triangles.reserve(static_cast<std::size_t>(out.io.numberoftriangles));
    for (int t = 0; t < out.io.numberoftriangles; ++t) {
        const int* libraryCorner = &out.io.trianglelist[3 * t];
        const int corner[3] = {vertexOf(libraryCorner[0]), vertexOf(libraryCorner[1]),
                               vertexOf(libraryCorner[2])};
        const bool allKept =
            std::all_of(corner, corner + 3, [&](int v) { return newIndex[v] >= 0; });
        if (!allKept)
            continue;
        const bool allBoundary = std::all_of(corner, corner + 3, [&](int v) { return v < nBdry; });
        if (allBoundary) {
            const Pnt2D a = vertexAt(corner[0]);
            const Pnt2D b = vertexAt(corner[1]);
            const Pnt2D c = vertexAt(corner[2]);
            if (!boundary.isInside((a + b + c) / 3.0) || !certainlyNotCollinear(a, b, c))
                continue;
        }
        triangles.push_back({newIndex[corner[0]], newIndex[corner[1]], newIndex[corner[2]]});
    }

    return {true, std::move(points), std::move(triangles)};
}

std::string MeshDelaunay::describeNeeds() const
{
    return "Delaunay triangulation needs one boundary loop with finite coordinates.";
}
