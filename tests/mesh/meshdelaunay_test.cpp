#include "mesh/meshdelaunay.h"

#include "compgeom/compgeom.h"
#include "support/meshinvariants.h"
#include "support/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

TEST(MeshDelaunay, AcceptsExactlyOneLoopOfAnyLength)
{
    MeshDelaunay generator;
    EXPECT_TRUE(generator.setLoops({{1}}));
    EXPECT_TRUE(generator.setLoops({{3, 1, 4, 1, 5}}));
    EXPECT_FALSE(generator.setLoops({}));
    EXPECT_FALSE(generator.setLoops({{1, 1, 1}, {1, 1, 1}}));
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
