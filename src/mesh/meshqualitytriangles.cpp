#include "mesh/meshqualitytriangles.h"

#include "compgeom/compgeom.h"
#include "compgeom/decimaltext.h"
#include "mesh/meshquality.h"
#include "mesh/triangleloops.h"

#include <algorithm>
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

using TriangleLoops::LoopRange;

// The library's quality refinement stops being sure to end a little above
// this smallest angle.
constexpr double LARGEST_MINIMUM_ANGLE = 33.0;

// A triangle's area bound over that of the equilateral triangle whose side
// is the size asked for: the library's triangles fill their bound only in
// part, so a bound of about two such triangles gives sides of about the size.
constexpr double AREA_BOUND_FACTOR = 1.55;

// Sweeps of the interior nodes' moves; the mean radius ratio gains little
// after the fourth.
constexpr int OPTIMISATION_SWEEPS = 4;

// The size asked for at each boundary point: the mean length of its two
// edges along its loop, capped.
std::vector<double> boundarySizes(const std::vector<PntPtr>& pts,
                                  const std::vector<LoopRange>& loops, double cap)
{
    std::vector<double> sizes(pts.size(), 0.0);
    TriangleLoops::forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) {
        const double half = Pnt2D::euclidiandistance(*pts[i], *pts[j]) / 2.0;
        sizes[i] += half;
        sizes[j] += half;
    });
    for (double& size : sizes)
        size = std::min(size, cap);
    return sizes;
}

// "r" refines the given triangulation, "a" bounds each triangle's area by
// the triangles' list and "q" refines to the smallest angle; see MeshDelaunay
// for "pzQY", "Y" above all: no node is added on a loop.
std::string refinementSwitches(double minimumAngle)
{
    std::string options = "rpzQYa";
    if (minimumAngle > 0.0)
        options += "q" + DecimalText::fromDouble(std::min(minimumAngle, LARGEST_MINIMUM_ANGLE));
    return options;
}

// Each triangle's area bound from the mean of its corners' sizes.
std::vector<REAL> areaBounds(const triangulateio& mesh)
{
    std::vector<REAL> bounds(static_cast<std::size_t>(mesh.numberoftriangles));
    for (std::size_t t = 0; t < bounds.size(); ++t) {
        const int* corner = &mesh.trianglelist[3 * t];
        const double size =
            (mesh.pointattributelist[corner[0]] + mesh.pointattributelist[corner[1]] +
             mesh.pointattributelist[corner[2]]) /
            3.0;
        bounds[t] = AREA_BOUND_FACTOR * size * size * std::sqrt(3.0) / 4.0;
    }
    return bounds;
}

// The library's input that refines its own earlier output.
triangulateio refinementInput(triangulateio& mesh, std::vector<REAL>& bounds)
{
    triangulateio in{};
    in.pointlist = mesh.pointlist;
    in.numberofpoints = mesh.numberofpoints;
    in.pointattributelist = mesh.pointattributelist;
    in.numberofpointattributes = mesh.numberofpointattributes;
    in.trianglelist = mesh.trianglelist;
    in.numberoftriangles = mesh.numberoftriangles;
    in.numberofcorners = 3;
    in.trianglearealist = bounds.data();
    in.segmentlist = mesh.segmentlist;
    in.numberofsegments = mesh.numberofsegments;
    return in;
}

// The triangulation of the loops alone, whose nodes are the boundary places
// with their sizes, then its refinement into `out`: each triangle's area is
// bounded by the sizes at its corners, which the library blends linearly
// into the nodes it adds.
void refine(triangulateio& in, triangulateio& out, double minimumAngle)
{
    std::string first = "pzQY";
    std::string again = refinementSwitches(minimumAngle);
    TriangleLoops::TriangleOutput loopsAlone;
    triangulate(first.data(), &in, &loopsAlone.io(), nullptr);
    std::vector<REAL> bounds = areaBounds(loopsAlone.io());
    triangulateio refinement = refinementInput(loopsAlone.io(), bounds);
    triangulate(again.data(), &refinement, &out, nullptr);
}

// The triangles around each node, in one array: those of node v from
// start[v] to start[v + 1].
struct NodeStars {
    std::vector<std::size_t> start;
    std::vector<std::size_t> triangles;

    NodeStars(std::size_t nodeCount, const std::vector<MeshElement>& elements)
        : start(nodeCount + 1, 0)
    {
        for (const MeshElement& e : elements)
            for (int v : e)
                ++start[static_cast<std::size_t>(v) + 1];
        for (std::size_t v = 0; v < nodeCount; ++v)
            start[v + 1] += start[v];
        triangles.resize(start.back());
        std::vector<std::size_t> filled(start.begin(), start.end() - 1);
        for (std::size_t t = 0; t < elements.size(); ++t)
            for (int v : elements[t])
                triangles[filled[static_cast<std::size_t>(v)]++] = t;
    }
};

// The sine of a triangle's smallest angle (at most 60 degrees, where the
// sine grows with the angle): twice the area over the product of the two
// longer sides. Negative when the corners run clockwise.
double smallestAngleSine(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double ab = Pnt2D::euclidiandistance(a, b);
    const double bc = Pnt2D::euclidiandistance(b, c);
    const double ca = Pnt2D::euclidiandistance(c, a);
    const double shortest = std::min({ab, bc, ca});
    return Pnt2D::area2d(a, b, c) * shortest / (ab * bc * ca);
}

// The shape of a set of triangles: their smallest radius ratio and
// smallest-angle sine, and the sum of their radius ratios.
struct Shape {
    double smallestRatio = 1.0;
    double smallestSine = 1.0;
    double ratioSum = 0.0;

    void add(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
    {
        const double ratio = MeshQuality::radiusRatio(a, b, c);
        smallestRatio = std::min(smallestRatio, ratio);
        smallestSine = std::min(smallestSine, smallestAngleSine(a, b, c));
        ratioSum += ratio;
    }
};

// Moves interior nodes to raise the mean radius ratio. A node goes towards
// the mean of its neighbours (the whole way, else half or a quarter of it)
// when that raises its triangles' sum of radius ratios while none of them
// falls below the mesh's smallest radius ratio before the moves, nor below
// the smallest angle asked for unless its star was already below it. So the
// mesh's smallest radius ratio never drops, nor does its smallest angle
// below the one asked for. Plain double arithmetic: a move that would
// invert or flatten a triangle gives it a ratio of zero or less, which is
// always refused.
class StarOptimiser {
  public:
    StarOptimiser(std::vector<PntPtr>& points, const std::vector<MeshElement>& elements,
                  std::size_t boundaryCount, double minimumAngle)
        : points(points), elements(elements), stars(points.size(), elements),
          firstInterior(boundaryCount),
          sineAskedFor(std::sin(std::clamp(minimumAngle, 0.0, 60.0) * M_PI / 180.0))
    {
        Shape mesh;
        for (const MeshElement& e : elements)
            mesh.add(*points[e[0]], *points[e[1]], *points[e[2]]);
        ratioFloor = mesh.smallestRatio;
    }

    void sweep()
    {
        for (std::size_t v = firstInterior; v < points.size(); ++v)
            improve(v);
    }

  private:
    // The triangle's other two corners after node v, counter-clockwise.
    std::pair<const Pnt2D*, const Pnt2D*> outerEdge(std::size_t t, std::size_t v) const
    {
        const MeshElement& e = elements[t];
        const int k = static_cast<std::size_t>(e[0]) == v   ? 0
                      : static_cast<std::size_t>(e[1]) == v ? 1
                                                            : 2;
        return {points[e[(k + 1) % 3]].get(), points[e[(k + 2) % 3]].get()};
    }

    Shape starShape(std::size_t v, const Pnt2D& place) const
    {
        Shape shape;
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i) {
            const auto [a, b] = outerEdge(stars.triangles[i], v);
            shape.add(place, *a, *b);
        }
        return shape;
    }

    // The mean of the neighbours, each counted on both of its star edges.
    Pnt2D neighbourMean(std::size_t v) const
    {
        Pnt2D sum(0.0, 0.0);
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i) {
            const auto [a, b] = outerEdge(stars.triangles[i], v);
            sum = sum + *a + *b;
        }
        return sum / (2.0 * static_cast<double>(stars.start[v + 1] - stars.start[v]));
    }

    void improve(std::size_t v)
    {
        if (stars.start[v] == stars.start[v + 1])
            return;
        const Pnt2D here = *points[v];
        const Shape before = starShape(v, here);
        const double sineFloor = std::min(before.smallestSine, sineAskedFor);
        const Pnt2D step = neighbourMean(v) - here;
        for (double part : {1.0, 0.5, 0.25}) {
            const Pnt2D moved = here + step * part;
            const Shape after = starShape(v, moved);
            if (after.ratioSum > before.ratioSum && after.smallestRatio >= ratioFloor &&
                after.smallestSine >= sineFloor) {
                *points[v] = moved;
                return;
            }
        }
    }

    std::vector<PntPtr>& points;
    const std::vector<MeshElement>& elements;
    const NodeStars stars;
    const std::size_t firstInterior;
    const double sineAskedFor;
    double ratioFloor = 1.0;
};

MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
                           double sizeCap, double minimumAngle)
{
    MeshResult mesh = TriangleLoops::meshInUnitFrame(
        bdryPts, loops, boundarySizes(bdryPts, loops, sizeCap),
        [&](triangulateio& in, triangulateio& out) { refine(in, out, minimumAngle); });
    if (!mesh.status)
        return mesh;
    StarOptimiser optimiser(mesh.points, mesh.elements, bdryPts.size(), minimumAngle);
    for (int sweep = 0; sweep < OPTIMISATION_SWEEPS; ++sweep)
        optimiser.sweep();
    return mesh;
}

} // namespace

MeshQualityTriangles::MeshQualityTriangles(const MeshSettings& settings) : settings(settings) {}

bool MeshQualityTriangles::setLoops(const MeshLoops& loops)
{
    return TriangleLoops::takeLoopSizes(loops, loopSizes);
}

MeshResult MeshQualityTriangles::generateMesh(const std::vector<PntPtr>& givenPts)
{
    return TriangleLoops::meshLoops(
        givenPts, loopSizes,
        [&](const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
            double unitsPerLength) {
            const double cap = settings.elementSize > 0.0 ? settings.elementSize * unitsPerLength
                                                          : std::numeric_limits<double>::infinity();
            return meshInUnitFrame(bdryPts, loops, cap, settings.minimumAngle);
        });
}

std::string MeshQualityTriangles::describeNeeds() const
{
    return "Quality triangles need boundary loops with finite coordinates, each hole enclosing "
           "an area.";
}
