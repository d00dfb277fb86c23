#include "mesh/meshdelaunay.h"

#include "compgeom/compgeom.h"
#include "support/meshinvariants.h"
#include "support/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

double longestEdge(const std::vector<PntPtr>& loop)
{
    double longest = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        longest =
            std::max(longest, Pnt2D::euclidiandistance(*loop[i], *loop[(i + 1) % loop.size()]));
    return longest;
}

double triangleArea(const MeshResult& mesh, const MeshElement& triangle)
{
    return Pnt2D::area2d(*mesh.points[triangle[0]], *mesh.points[triangle[1]],
                         *mesh.points[triangle[2]]) /
           2.0;
}

// The boundary nodes are the given point objects themselves, in their order.
void expectBoundaryNodesFirst(const MeshResult& mesh, const std::vector<PntPtr>& boundary)
{
    ASSERT_GE(mesh.points.size(), boundary.size());
    for (std::size_t b = 0; b < boundary.size(); ++b)
        EXPECT_EQ(mesh.points[b], boundary[b]) << "boundary point " << b;
}

} // namespace

// One loop is taken whatever its counts; of several loops each needs counts
// of at least one that add up to three points or more, enough to enclose an
// area.
TEST(MeshDelaunay, AcceptsOneLoopOfAnyLengthAndLoopsThatCanEncloseAnArea)
{
    const struct {
        MeshLoops loops;
        bool accepted;
    } cases[] = {
        {{{1}}, true},
        {{{3, 1, 4, 1, 5}}, true},
        {{}, false},
        {{{1, 1, 1}, {1, 1, 1}}, true},
        {{{4}, {3}, {2, 2}, {1, 1, 1}}, true},
        {{{4}, {2}}, false},
        {{{4}, {1, 1}}, false},
        {{{2}, {3}}, false},
        {{{4}, {3, 0}}, false},
        {{{4}, {-1, 5}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
        EXPECT_EQ(MeshDelaunay().setLoops(c.loops), c.accepted);
    }
}

// Every shared region, evenly or gradedly subdivided: the mesh fills each of
// them soundly.
TEST(MeshDelaunay, MeshesTheSharedRegionsSoundly)
{
    expectSoundMeshes<MeshDelaunay>({
        {"square", regions::square, 1, 1.0},
        {"skewed quadrilateral in graded thirds", regions::skewedQuad, 3, 2.0},
        {"right triangle in quarters", regions::rightTriangle, 4, 1.0},
        {"slanted triangle in graded fifths", regions::slantedTriangle, 5, 0.5},
        {"L-shape in thirds", regions::lShape, 3, 1.0},
    });
}

// A convex region is covered by the whole refined hull triangulation. The
// divisions fall on exact binary fractions, so every side stays straight.
TEST(MeshDelaunay, ConvexRegionIsCoveredWithinTheAreaBound)
{
    const struct {
        std::vector<Pnt2D> corners;
        int parts;
    } cases[] = {
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 4},
        {{{0, 0}, {8, 2}, {6, 6}, {2, 4}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.corners.size() << " corners, " << c.parts << " parts");
        const auto boundary = dividedPolygon(c.corners, c.parts);
        const double edge = longestEdge(boundary);
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, boundary);
        EXPECT_TRUE(isSoundMesh(mesh, boundary));
        for (const MeshElement& triangle : mesh.elements)
            EXPECT_LE(triangleArea(mesh, triangle), edge * edge * std::sqrt(3.0) / 4.0);
    }
}

// The inserted nodes share one allocation: each is still its own point
// object, and each keeps the others' storage alive after the mesh itself is
// gone.
TEST(MeshDelaunay, InsertedNodesAreSeparateObjectsThatOutliveTheMesh)
{
    const auto boundary = dividedPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 4);
    PntPtr first;
    PntPtr last;
    Pnt2D lastPlace;
    {
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);
        ASSERT_GT(mesh.points.size(), boundary.size() + 1);
        first = mesh.points[boundary.size()];
        last = mesh.points.back();
        lastPlace = *last;
        first->setCoords(-1, -1);
        EXPECT_NE(*mesh.points[boundary.size() + 1], Pnt2D(-1, -1));
    }
    EXPECT_EQ(*first, Pnt2D(-1, -1));
    EXPECT_EQ(*last, lastPlace);
}

TEST(MeshDelaunay, FinerSubdivisionGivesSmallerTriangles)
{
    const std::vector<Pnt2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const MeshResult coarse = MeshDelaunay().generateMesh(dividedPolygon(square, 1));
    const MeshResult fine = MeshDelaunay().generateMesh(dividedPolygon(square, 4));

    auto largest = [](const MeshResult& mesh) {
        double area = 0.0;
        for (const MeshElement& triangle : mesh.elements)
            area = std::max(area, triangleArea(mesh, triangle));
        return area;
    };
    EXPECT_GT(fine.elements.size(), coarse.elements.size());
    EXPECT_LE(largest(fine), std::sqrt(3.0) / 4.0);
    EXPECT_GT(largest(coarse), std::sqrt(3.0) / 4.0);
}

// The hull triangulation of the L's corners puts one triangle across the
// notch; its centroid lies outside, so it goes.
TEST(MeshDelaunay, DropsTheBoundaryTriangleAcrossANotch)
{
    const auto boundary = dividedPolygon(regions::lShape, 1);
    const MeshResult mesh = MeshDelaunay().generateMesh(boundary);

    ASSERT_TRUE(mesh.status);
    expectBoundaryNodesFirst(mesh, boundary);
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

// No node lies outside, whether the library inserts vertices (refined) or
// not, and the triangles cover the whole region up to its notch (they once
// left holes there, where vertices inserted in the notch went with their
// triangles or triangles across the boundary were dropped).
TEST(MeshDelaunay, CoversARefinedNonConvexRegionAndNothingOutside)
{
    const std::vector<Pnt2D> thinL = {{0, 0}, {5, 0}, {5, 0.5}, {0.5, 0.5}, {0.5, 5}, {0, 5}};
    const std::vector<Pnt2D> notched = {{0, 0}, {4, 0}, {2, 0.5}, {4, 4}, {0, 4}};
    const struct {
        std::string name;
        std::vector<PntPtr> boundary;
        bool refined;
    } cases[] = {
        {"L-shape in quarters", dividedPolygon(regions::lShape, 4), true},
        {"thin L-shape in graded quarters", subdividedPolygon(thinL, 4, 3.0), false},
        {"notched square in fifths", dividedPolygon(notched, 5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double tol = 0.001 * longestEdge(c.boundary);
        const MeshResult mesh = MeshDelaunay().generateMesh(c.boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, c.boundary);
        if (c.refined) {
            EXPECT_GT(mesh.points.size(), c.boundary.size());
        }
        for (std::size_t p = c.boundary.size(); p < mesh.points.size(); ++p)
            EXPECT_TRUE(MeshDelaunay::pickLoop(c.boundary, *mesh.points[p], tol) ||
                        CompGeom::isPointInPolygon(c.boundary, *mesh.points[p]))
                << "node " << p << " lies outside";
        EXPECT_TRUE(isSoundMesh(mesh, c.boundary));
    }
}

// Parts of a graded side far shorter than 0.001 of the longest side make
// small, thin triangles near the boundary; they are part of the region.
TEST(MeshDelaunay, CoversRegionsWithPartsFarShorterThanTheLongestSide)
{
    const struct {
        std::string name;
        std::vector<Pnt2D> corners;
        std::vector<Division> divisions;
    } cases[] = {
        {"triangle, short side graded",
         {{0, 0}, {10, 0}, {10, 1}},
         {{1, 1.0}, {99, 9.99}, {1, 1.0}}},
        {"L-shape, short sides graded",
         {{0, 0}, {20, 0}, {20, 1}, {1, 1}, {1, 20}, {0, 20}},
         {{1, 1.0}, {99, 9.99}, {1, 1.0}, {1, 1.0}, {99, 9.99}, {1, 1.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boundary = subdividedPolygon(c.corners, c.divisions);
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, boundary);
        EXPECT_TRUE(isSoundMesh(mesh, boundary));
    }
}

// The library cannot triangulate fewer than three points or points along
// one line; such a boundary gives its nodes and no triangle.
TEST(MeshDelaunay, BoundaryWithoutAreaGivesNodesOnly)
{
    const std::vector<std::vector<PntPtr>> boundaries = {
        points({{1, 1}}),
        points({{0, 0}, {3, 1}}),
        points({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
        points({{0, 0}, {1, 1}, {2, 2}, {1, 1}}),
        points({{2, 2}, {2, 2}, {2, 2}}),
    };
    for (const auto& boundary : boundaries) {
        SCOPED_TRACE(::testing::Message() << "case " << &boundary - boundaries.data());
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);
        EXPECT_TRUE(mesh.status);
        ASSERT_EQ(mesh.points.size(), boundary.size());
        expectBoundaryNodesFirst(mesh, boundary);
        EXPECT_TRUE(mesh.elements.empty());
    }
}

TEST(MeshDelaunay, PickLoopFindsPointsNearAnyEdgeOfTheClosedLoop)
{
    const auto square = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const struct {
        Pnt2D point;
        bool picked;
    } cases[] = {
        {{2, 0.05}, true},  // near the first edge
        {{4.05, 2}, true},  // just outside the right edge
        {{2, 4}, true},     // on the top edge
        {{-0.05, 2}, true}, // near the closing edge
        {{2, 2}, false},    // inside, far from every edge
        {{2, 4.2}, false},  // outside, beyond the tolerance
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeshDelaunay::pickLoop(square, c.point, 0.1), c.picked)
            << "(" << c.point.x << ", " << c.point.y << ")";
}

// Nearly collinear boundary points along slanted sides once made the library
// split hull edges until it ran out of precision and ended the process, or
// left flat triangles along the sides.
TEST(MeshDelaunay, SlantedSubdividedSidesGiveNoFlatTriangles)
{
    const std::vector<Pnt2D> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        std::string name;
        std::vector<Pnt2D> corners;
        int parts;
        double ratio;
    } cases[] = {
        {"square turned by 30 degrees, 3 parts", rotated(square, 30.0), 3, 1.0},
        {"square turned by 30 degrees, 7 parts", rotated(square, 30.0), 7, 1.0},
        {"square turned by 17 degrees, 10 parts", rotated(square, 17.0), 10, 1.0},
        {"square turned by 45 degrees, graded", rotated(square, 45.0), 7, 10.0},
        {"triangle", {{0, 0}, {3, 0.3}, {1.2, 2.1}}, 7, 1.0},
        {"L-shape turned by 17 degrees", rotated(regions::lShape, 17.0), 5, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boundary = subdividedPolygon(c.corners, c.parts, c.ratio);
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, boundary);
        EXPECT_TRUE(isSoundMesh(mesh, boundary));
    }
}

// Boundaries that retrace or touch themselves, as regions made of curves
// that run back over each other give: the mesh comes back with the boundary
// nodes first and sound elements, and the process goes on. Where the
// boundary only touches itself or retraces a spike, the elements cover the
// region exactly; where its two runs cross each other, they cover the
// slivers between the runs.
TEST(MeshDelaunay, SurvivesBoundariesThatRetraceOrTouchThemselves)
{
    const Pnt2D from(0.0, 0.0);
    const Pnt2D to(1.0, 0.3);
    std::vector<PntPtr> lineThereAndBack = subdividedPolygon({from, to}, {{3, 1.0}, {4, 2.0}});

    std::vector<PntPtr> arcThereAndBack;
    for (int i = 0; i < 3; ++i)
        arcThereAndBack.push_back(
            std::make_shared<Pnt2D>(std::cos(i * M_PI / 6.0), std::sin(i * M_PI / 6.0)));
    for (int i = 4; i > 0; --i)
        arcThereAndBack.push_back(
            std::make_shared<Pnt2D>(std::cos(i * M_PI / 8.0), std::sin(i * M_PI / 8.0)));

    const struct {
        std::string name;
        std::vector<PntPtr> boundary;
        bool coversRegion;
    } cases[] = {
        {"slanted line there and back", lineThereAndBack, false},
        {"arc there and back", arcThereAndBack, false},
        // Two triangles meeting at (1, 1), which the loop passes twice.
        {"loop touching itself", points({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}), true},
        {"triangle with a retraced spike", points({{0, 0}, {2, 0}, {3, 0}, {2, 0}, {0, 2}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshResult mesh = MeshDelaunay().generateMesh(c.boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, c.boundary);
        if (c.coversRegion)
            EXPECT_TRUE(isSoundMesh(mesh, c.boundary));
        else
            EXPECT_TRUE(isValidMesh(mesh.points, mesh.elements));
    }
}

// The library sees the boundary moved and scaled into a unit square, so no
// size or place of the region reaches the limits of its exact arithmetic; the
// boundary nodes come back exactly as given.
TEST(MeshDelaunay, MeshesRegionsOfAnySizeAndPlace)
{
    const struct {
        double side;
        Pnt2D corner;
    } cases[] = {
        {1e78, {0, 0}},   {1e150, {-1e150, 0}}, {1e-83, {0, 0}},
        {1e-150, {0, 0}}, {1e-6, {1, -1}},      {3.0, {-2.5, 7.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "side " << c.side << " at (" << c.corner.x << ", " << c.corner.y << ")");
        const Pnt2D& o = c.corner;
        const double a = c.side;
        const auto boundary =
            subdividedPolygon({o, o + Pnt2D(a, 0), o + Pnt2D(a, a), o + Pnt2D(0, a)}, 4, 1.0);
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);

        ASSERT_TRUE(mesh.status);
        expectBoundaryNodesFirst(mesh, boundary);
        EXPECT_FALSE(mesh.elements.empty());
        for (const PntPtr& p : mesh.points)
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
        EXPECT_TRUE(isValidMesh(mesh.points, mesh.elements));
    }
}

TEST(MeshDelaunay, RefusesANonFiniteBoundaryAndMeshesOneStartingWithARepeatedPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& boundary :
         {points({{0, 0}, {4, 0}, {nan, 4}, {0, 4}}), points({{0, 0}, {4, 0}, {4, inf}, {0, 4}})}) {
        const MeshResult mesh = MeshDelaunay().generateMesh(boundary);
        EXPECT_FALSE(mesh.status);
        EXPECT_TRUE(mesh.points.empty());
        EXPECT_TRUE(mesh.elements.empty());
    }

    const auto repeated = points({{0, 0}, {0, 0}, {4, 0}, {4, 4}, {2, 5}, {0, 4}});
    const MeshResult mesh = MeshDelaunay().generateMesh(repeated);
    ASSERT_TRUE(mesh.status);
    expectBoundaryNodesFirst(mesh, repeated);
    EXPECT_TRUE(isSoundMesh(mesh, repeated));
}

namespace {

// Exactly on the closed segment ab: collinear by the exact orientation test
// and within the segment's box.
bool onSegment(const Pnt2D& a, const Pnt2D& b, const Pnt2D& p)
{
    return CompGeom::signOrient2d(a, b, p) == DetSign::ZERO && std::min(a.x, b.x) <= p.x &&
           p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool onPolygon(const std::vector<PntPtr>& polygon, const Pnt2D& p)
{
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (onSegment(*polygon[i], *polygon[(i + 1) % polygon.size()], p))
            return true;
    return false;
}

// Exact point-in-polygon, either orientation: the even-odd count of the
// edges that cross the ray from p towards increasing x, each edge spanning
// the ray's height half-open and decided by the exact orientation test. A
// point on an edge is not strictly inside.
bool strictlyInside(const std::vector<PntPtr>& polygon, const Pnt2D& p)
{
    if (onPolygon(polygon, p))
        return false;
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Pnt2D& a = *polygon[i];
        const Pnt2D& b = *polygon[(i + 1) % polygon.size()];
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const bool upward = b.y > a.y;
        if ((CompGeom::signOrient2d(a, b, p) == DetSign::POSITIVE) == upward)
            inside = !inside;
    }
    return inside;
}

// The area the closed polygon encloses, positive when counter-clockwise,
// summed about its first vertex so that the polygon's place costs no
// precision.
long double polygonArea(const std::vector<PntPtr>& polygon)
{
    long double area2 = 0.0L;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        area2 += Pnt2D::crossprod(*polygon[i] - *polygon[0], *polygon[i + 1] - *polygon[0]);
    return area2 / 2.0L;
}

std::vector<PntPtr> concatenated(const std::vector<std::vector<PntPtr>>& loops)
{
    std::vector<PntPtr> all;
    for (const auto& loop : loops)
        all.insert(all.end(), loop.begin(), loop.end());
    return all;
}

// Each point of a loop is a segment end of its own.
MeshLoops eachPointASegment(const std::vector<std::vector<PntPtr>>& loops)
{
    MeshLoops counts;
    for (const auto& loop : loops)
        counts.push_back(std::vector<int>(loop.size(), 1));
    return counts;
}

MeshResult meshBetween(const std::vector<std::vector<PntPtr>>& loops)
{
    MeshDelaunay generator;
    EXPECT_TRUE(generator.setLoops(eachPointASegment(loops)));
    return generator.generateMesh(concatenated(loops));
}

// Every loop edge, from a point to the next of its loop, is the side of
// exactly one element, running along it the loop's way (so no node was
// inserted on it and no element lies beyond it); every other element side is
// the side of exactly one other element, running the other way. Nodes are
// told apart by index, the loops' points being the first nodes.
void expectConformsToLoops(const MeshResult& mesh, const std::vector<std::vector<PntPtr>>& loops)
{
    std::set<std::pair<int, int>> loopEdges;
    int begin = 0;
    for (const auto& loop : loops) {
        const int n = static_cast<int>(loop.size());
        for (int i = 0; i < n; ++i)
            loopEdges.emplace(begin + i, begin + (i + 1) % n);
        begin += n;
    }
    std::map<std::pair<int, int>, int> sides;
    for (const MeshElement& element : mesh.elements)
        for (std::size_t k = 0; k < element.size(); ++k)
            ++sides[{element[k], element[(k + 1) % element.size()]}];
    for (const auto& [side, count] : sides) {
        EXPECT_EQ(count, 1) << "side " << side.first << "-" << side.second;
        const bool onLoop = loopEdges.count(side) != 0;
        const bool paired = sides.count({side.second, side.first}) != 0;
        EXPECT_NE(onLoop, paired) << "side " << side.first << "-" << side.second;
    }
    for (const auto& edge : loopEdges)
        EXPECT_EQ(sides.count(edge), 1u) << "loop edge " << edge.first << "-" << edge.second;
}

// The mesh of the area between the loops, the outer one first: checked
// against the loops' polygons with exact predicates and against their areas.
void expectMeshBetweenLoops(const MeshResult& mesh, const std::vector<std::vector<PntPtr>>& loops)
{
    ASSERT_TRUE(mesh.status);
    EXPECT_TRUE(isValidMesh(mesh.points, mesh.elements));
    expectBoundaryNodesFirst(mesh, concatenated(loops));
    expectConformsToLoops(mesh, loops);

    const std::vector<PntPtr>& outer = loops.front();
    const auto inAHole = [&](const Pnt2D& p) {
        return std::any_of(loops.begin() + 1, loops.end(),
                           [&](const auto& hole) { return strictlyInside(hole, p); });
    };
    for (std::size_t n = 0; n < mesh.points.size(); ++n) {
        const Pnt2D& p = *mesh.points[n];
        EXPECT_TRUE(strictlyInside(outer, p) || onPolygon(outer, p)) << "node " << n;
        EXPECT_FALSE(inAHole(p)) << "node " << n;
    }
    long double elementsArea = 0.0L;
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        const MeshElement& t = mesh.elements[e];
        const Pnt2D centroid = (*mesh.points[t[0]] + *mesh.points[t[1]] + *mesh.points[t[2]]) / 3.0;
        EXPECT_TRUE(strictlyInside(outer, centroid)) << "element " << e;
        EXPECT_FALSE(inAHole(centroid)) << "element " << e;
        elementsArea += triangleArea(mesh, t);
    }
    long double regionArea = polygonArea(outer);
    for (auto hole = loops.begin() + 1; hole != loops.end(); ++hole)
        regionArea += polygonArea(*hole); // clockwise: negative
    EXPECT_LE(std::abs(elementsArea - regionArea), 1e-12L * regionArea)
        << "elements " << static_cast<double>(elementsArea) << ", region "
        << static_cast<double>(regionArea);
}

std::vector<Pnt2D> circle(const Pnt2D& centre, double radius, int n)
{
    std::vector<Pnt2D> pts;
    for (int k = 0; k < n; ++k)
        pts.push_back(centre +
                      Pnt2D(std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n)) * radius);
    return pts;
}

// A cubic Bézier arch from (7.5, 2) to (9.5, 2) sampled at n parts, closed by
// its chord in three parts, counter-clockwise.
std::vector<Pnt2D> bezierArch(int n)
{
    const Pnt2D p0(9.5, 2), p1(9.5, 5.5), p2(7.5, 5.5), p3(7.5, 2);
    std::vector<Pnt2D> pts;
    for (int k = 0; k < n; ++k) {
        const double t = double(k) / n;
        const double s = 1 - t;
        pts.push_back(p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) +
                      p3 * (t * t * t));
    }
    for (int k = 0; k < 3; ++k)
        pts.push_back(p3 + (p0 - p3) * (k / 3.0));
    return pts;
}

// Holes in the plate [0, 10] x [0, 6], counter-clockwise as drawn.
const std::vector<Pnt2D> circleHole = circle({2.5, 3}, 1.2, 24);
// A U open upwards: the middle of its box lies in the notch, outside it.
const std::vector<Pnt2D> uHole = {{5, 1.5}, {6.5, 1.5}, {6.5, 4.5}, {6, 4.5},
                                  {6, 2},   {5.5, 2},   {5.5, 4.5}, {5, 4.5}};
const std::vector<Pnt2D> archHole = bezierArch(16);

// The plate and its holes moved and scaled, the plate's sides in `parts`
// parts, the holes turned clockwise.
std::vector<std::vector<PntPtr>> plate(const std::vector<std::vector<Pnt2D>>& holes, int parts,
                                       double scale, const Pnt2D& offset)
{
    const auto placed = [&](std::vector<Pnt2D> pts) {
        for (Pnt2D& p : pts)
            p = offset + p * scale;
        return pts;
    };
    std::vector<std::vector<PntPtr>> loops = {
        dividedPolygon(placed({{0, 0}, {10, 0}, {10, 6}, {0, 6}}), parts)};
    for (const auto& hole : holes) {
        std::vector<Pnt2D> clockwise = placed(hole);
        std::reverse(clockwise.begin(), clockwise.end());
        loops.push_back(points(clockwise));
    }
    return loops;
}

} // namespace

// Plates with one and with three holes (a circle, a non-convex polyline and
// a sampled Bézier arch), coarsely and finely subdivided, at sizes and places
// far apart: the mesh fills the area between the loops and nothing else.
TEST(MeshDelaunay, MeshesPlatesWithHolesBetweenTheLoops)
{
    const struct {
        double scale;
        Pnt2D offset;
    } places[] = {
        {1.0, {0, 0}}, {1e-3, {-0.5, 2}}, {1e5, {-3e5, 4e5}}, {1e-60, {0, 0}}, {1e60, {0, 0}}};
    const struct {
        std::string name;
        std::vector<std::vector<Pnt2D>> holes;
    } plates[] = {
        {"one hole", {circleHole}},
        {"three holes", {circleHole, uHole, archHole}},
    };
    for (const auto& p : plates)
        for (const auto& place : places)
            for (int parts : {1, 5}) {
                SCOPED_TRACE(::testing::Message()
                             << p.name << ", scale " << place.scale << ", " << parts << " parts");
                const auto loops = plate(p.holes, parts, place.scale, place.offset);
                const MeshResult mesh = meshBetween(loops);
                expectMeshBetweenLoops(mesh, loops);

                double longest = 0.0;
                for (const auto& loop : loops)
                    longest = std::max(longest, longestEdge(loop));
                // Moving the nodes to and from the unit frame rounds their areas.
                for (const MeshElement& triangle : mesh.elements)
                    EXPECT_LE(triangleArea(mesh, triangle),
                              (1 + 1e-12) * longest * longest * std::sqrt(3.0) / 4.0);
            }
}

// The area bound comes from the longest edge of any loop: around a hole with
// long sides in a finely divided plate the elements are on average larger
// than the plate's edges alone would allow, so some of them are.
TEST(MeshDelaunay, AreaBoundComesFromTheLongestEdgeOfAnyLoop)
{
    const std::vector<std::vector<PntPtr>> loops = {
        dividedPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 16),
        points({{1, 1}, {1, 3}, {3, 3}, {3, 1}}),
    };
    const MeshResult mesh = meshBetween(loops);
    expectMeshBetweenLoops(mesh, loops);

    const double holeBound = 2.0 * 2.0 * std::sqrt(3.0) / 4.0;
    const double plateBound = 0.25 * 0.25 * std::sqrt(3.0) / 4.0;
    for (const MeshElement& triangle : mesh.elements)
        EXPECT_LE(triangleArea(mesh, triangle), holeBound);
    EXPECT_LT(static_cast<double>(mesh.elements.size()) * plateBound, 12.0);
}

// Points that do not add up to the loops, and holes that enclose no area,
// are refused; loops given later replace those given before.
TEST(MeshDelaunay, RefusesPointsOffTheLoopsAndHolesWithoutArea)
{
    const auto square = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    const struct {
        std::string name;
        std::vector<Pnt2D> hole;
    } cases[] = {
        {"one point too few", {{1, 1}, {1, 2}}},
        {"one point too many", {{1, 1}, {1, 2}, {2, 2}, {2, 1}}},
        {"collinear hole", {{1, 1}, {2, 2}, {3, 3}}},
        {"hole at one place", {{1, 1}, {1, 1}, {1, 1}}},
        {"hole retracing a line", {{1, 1}, {2, 2}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshDelaunay generator;
        ASSERT_TRUE(generator.setLoops({{1, 1, 1, 1}, {3}}));
        std::vector<PntPtr> all = square;
        for (const PntPtr& p : points(c.hole))
            all.push_back(p);
        const MeshResult mesh = generator.generateMesh(all);
        EXPECT_FALSE(mesh.status);
        EXPECT_TRUE(mesh.points.empty());
        EXPECT_TRUE(mesh.elements.empty());
    }

    MeshDelaunay generator;
    ASSERT_TRUE(generator.setLoops({{4}, {4}}));
    ASSERT_TRUE(generator.setLoops({{2, 2}}));
    const auto boundary = dividedPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2);
    const MeshResult mesh = generator.generateMesh(boundary);
    ASSERT_TRUE(mesh.status);
    expectBoundaryNodesFirst(mesh, boundary);
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}
