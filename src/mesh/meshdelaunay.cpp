#include "mesh/meshdelaunay.h"

#include "compgeom/compgeom.h"
#include "compgeom/polygonedgeindex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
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
// back as the same double, with at least one digit after the point. "z" asks
// for zero-based indices and "Q" for silence. "Y" keeps the library from
// inserting vertices on the edges of the hull: where rounding leaves boundary
// points a hair inside a straight side, it would split the hull edge there
// ever closer to them, making flat triangles, and may end the whole process
// when it runs out of precision.
std::string switches(double maxArea)
{
    char digits[512];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, maxArea, std::chars_format::fixed);
    std::string area(digits, written.ptr);
    if (area.find('.') == std::string::npos)
        area += ".0";
    return "zQYa" + area;
}

// Whether some three of the points are certainly not collinear. The library
// fails hard on fewer than three points or on points along one line, so those
// never reach it. The bound is the worst rounding error of the orientation
// determinant in double arithmetic: above it, the determinant's sign is exact.
bool spansArea(const std::vector<PntPtr>& pts)
{
    if (pts.size() < 3)
        return false;
    const Pnt2D& a = *pts[0];
    const Pnt2D& b =
        **std::max_element(pts.begin(), pts.end(), [&](const PntPtr& p, const PntPtr& q) {
            return Pnt2D::euclidiandistance(a, *p) < Pnt2D::euclidiandistance(a, *q);
        });
    const double epsilon = std::numeric_limits<double>::epsilon() / 2.0;
    const double errorBound = (3.0 + 16.0 * epsilon) * epsilon;
    return std::any_of(pts.begin(), pts.end(), [&](const PntPtr& c) {
        const double left = (a.x - c->x) * (b.y - c->y);
        const double right = (a.y - c->y) * (b.x - c->x);
        return std::abs(left - right) > errorBound * (std::abs(left) + std::abs(right));
    });
}

std::vector<PntPtr> copyPoints(const std::vector<PntPtr>& pts)
{
    std::vector<PntPtr> copies;
    copies.reserve(pts.size());
    for (const PntPtr& p : pts)
        copies.push_back(std::make_shared<Pnt2D>(*p));
    return copies;
}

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

MeshResult MeshDelaunay::generateMesh(const std::vector<PntPtr>& bdryPts)
{
    // A boundary that encloses no area has no triangles: its nodes alone are the mesh.
    if (!spansArea(bdryPts))
        return {true, copyPoints(bdryPts), {}};

    const double edge = longestEdge(bdryPts);
    const double maxArea = edge * edge * std::sqrt(3.0) / 4.0;
    const int nBdry = static_cast<int>(bdryPts.size());

    std::vector<REAL> coords;
    coords.reserve(2 * bdryPts.size());
    for (const PntPtr& p : bdryPts) {
        coords.push_back(p->x);
        coords.push_back(p->y);
    }
    triangulateio in{};
    in.pointlist = coords.data();
    in.numberofpoints = nBdry;
    TriangleOutput out;
    std::string options = switches(maxArea);
    triangulate(options.data(), &in, &out.io, nullptr);

    // Boundary vertices keep their indices; an inserted vertex is kept when it
    // lies on the boundary or inside it. The index answers as pickLoop and
    // isPointInPolygon over the whole boundary would.
    const double tol = 0.001 * edge;
    const PolygonEdgeIndex boundary(bdryPts);
    std::vector<PntPtr> points;
    points.reserve(static_cast<std::size_t>(out.io.numberofpoints));
    std::vector<int> newIndex(static_cast<std::size_t>(out.io.numberofpoints), -1);
    for (int v = 0; v < out.io.numberofpoints; ++v) {
        const Pnt2D p = outputVertex(out.io, v);
        const bool keep = v < nBdry || boundary.isPicked(p, tol) || boundary.isInside(p);
        if (keep) {
            newIndex[v] = static_cast<int>(points.size());
            points.push_back(std::make_shared<Pnt2D>(p));
        }
    }

    // The hull triangulation also spans concavities of the boundary, and
    // boundary points that rounding leaves a hair off a straight side make
    // flat triangles along it: a triangle of boundary vertices alone is kept
    // only when its centroid is inside and not within tol of the boundary,
    // where the centroid of a triangle spanning nearly collinear boundary
    // points lies.
    std::vector<MeshElement> triangles;
    triangles.reserve(static_cast<std::size_t>(out.io.numberoftriangles));
    for (int t = 0; t < out.io.numberoftriangles; ++t) {
        const int* corner = &out.io.trianglelist[3 * t];
        const bool allKept =
            std::all_of(corner, corner + 3, [&](int v) { return newIndex[v] >= 0; });
        if (!allKept)
            continue;
        const bool allBoundary = std::all_of(corner, corner + 3, [&](int v) { return v < nBdry; });
        if (allBoundary) {
            const Pnt2D centroid =
                (outputVertex(out.io, corner[0]) + outputVertex(out.io, corner[1]) +
                 outputVertex(out.io, corner[2])) /
                3.0;
            if (!boundary.isInside(centroid) || boundary.isPicked(centroid, tol))
                continue;
        }
        triangles.push_back({newIndex[corner[0]], newIndex[corner[1]], newIndex[corner[2]]});
    }

    return {true, std::move(points), std::move(triangles)};
}
