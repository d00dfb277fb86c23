/*
 * Tests Tesselation's ear cutting. tessellate is checked against exact triangle lists, against the
 * area of random star polygons, and against tessellateAllVertices over many lattice, star, ring
 * and lobed polygons, including their reversals and copies with a repeated vertex. Separate tests
 * check ear_Q, the closed triangle predicates, and tessellateWithHoles through
 * coversTheAreaBetweenTheLoops.
 */
#include "compgeom/tesselation.h"

#include "compgeom/compgeom.h"
#include "support/builders.h"
#include "compgeom/randompolygons.h"
#include "support/holechecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(TessellateTest, Examples)
{
    struct Case {
        std::string name;
        std::vector<Pnt2D> polygon;
        std::vector<TriangleIndices> triangles;
    };
    const std::vector<Pnt2D> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Triangles are index triples into the input. Clockwise, collinear and degenerate inputs are
    // expected to give no triangles at all.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0, 1}, {3, 1, 2}}},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{2, 0, 1}}},
        {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, {}},
        // Vertex 0 is no ear: the reflex vertex (1, 1) lies on its triangle's edge.
        {"L-shape", lShape, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}},
        {"clockwise L-shape", {lShape.rbegin(), lShape.rend()}, {}},
        {"square with side midpoints",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         {{7, 0, 1}, {7, 1, 2}, {7, 2, 3}, {7, 3, 4}, {7, 4, 5}, {7, 5, 6}}},
        {"empty", {}, {}},
        {"one point", {{1, 1}}, {}},
        {"two points", {{0, 0}, {1, 0}}, {}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PntPtr> polygon;
        for (const Pnt2D& p : c.polygon) {
            // Each vertex becomes its own object, so no two entries share a pointer.
            polygon.push_back(pnt(p.x, p.y));
        }
        EXPECT_EQ(Tesselation::tessellate(polygon), c.triangles) << c.name;
    }
}

TEST(TessellateTest, StarPolygonsSplitIntoCounterClockwiseTrianglesCoveringTheArea)
{
    // The fixed seed makes all 200 trials repeat exactly.
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial) {
        const std::vector<PntPtr> polygon = randomStarPolygon(random);
        const int n = static_cast<int>(polygon.size());
        const std::vector<TriangleIndices> triangles = Tesselation::tessellate(polygon);
        // A simple polygon with n vertices splits into n - 2 triangles.
        ASSERT_EQ(static_cast<int>(triangles.size()), n - 2) << "trial " << trial;
        double areaSum = 0.0;
        for (const TriangleIndices& t : triangles) {
            for (int index : t) {
                ASSERT_GE(index, 0);
                ASSERT_LT(index, n);
            }
            const double area = Pnt2D::area2d(*polygon[t[0]], *polygon[t[1]], *polygon[t[2]]);
            // A positive area shows that each triangle runs counter-clockwise.
            EXPECT_GT(area, 0.0) << "trial " << trial;
            areaSum += area;
        }
        const double polygonArea = signedArea2(polygon);
        // The sum is allowed a relative error of 1e-9 against the polygon's area.
        EXPECT_NEAR(areaSum, polygonArea, 1e-9 * polygonArea) << "trial " << trial;
    }
}

// Polygons on a small lattice, so that vertices often lie on the edges of
// ear candidates and three vertices often lie on one line: star-shaped ones
// (simple), and ones whose vertices come in random order (mostly not simple).
std::vector<PntPtr> latticePolygon(std::mt19937& random, bool starShaped)
{
    std::uniform_int_distribution<int> count(3, 40);
    std::uniform_int_distribution<int> coordinate(-6, 6);
    const int n = count(random);
    std::vector<std::pair<double, Pnt2D>> vertices;
    for (int k = 0; k < n; ++k) {
        const Pnt2D p(coordinate(random), coordinate(random));
        // Lattice points have integer coordinates, so none coincides with (0.375, 0.25) and atan2
        // always gets a nonzero vector. For random order the key is 0, and the drawn order stays.
        vertices.push_back({starShaped ? std::atan2(p.y - 0.25, p.x - 0.375) : 0.0, p});
    }
    if (starShaped) {
        // stable_sort keeps equal-angle points in the order they were drawn.
        std::stable_sort(vertices.begin(), vertices.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<PntPtr> polygon;
    for (const auto& vertex : vertices) {
        polygon.push_back(pnt(vertex.second.x, vertex.second.y));
    }
    return polygon;
}

// A ring cut open by a narrow gap, whose outer side is serrated: every other
// vertex of it is reflex.
std::vector<PntPtr> serratedRing(int teeth)
{
    // The outer arc has 2 * teeth + 1 vertices alternating between radius 10 and 8 and runs
    // counter-clockwise. The inner arc then runs back at radius 4 with teeth + 1 vertices, and the
    // loop closes across the gap. serratedRing(50) has 101 + 51 = 152 vertices.
    const double gap = 0.01;
    std::vector<PntPtr> polygon;
    for (int k = 0; k <= 2 * teeth; ++k) {
        const double angle = gap + (2 * M_PI - 2 * gap) * k / (2 * teeth);
        const double radius = k % 2 == 0 ? 10.0 : 8.0;
        polygon.push_back(pnt(radius * std::cos(angle), radius * std::sin(angle)));
    }
    for (int k = teeth; k >= 0; --k) {
        const double angle = gap + (2 * M_PI - 2 * gap) * k / teeth;
        polygon.push_back(pnt(4.0 * std::cos(angle), 4.0 * std::sin(angle)));
    }
    return polygon;
}

// A star with seven rounded lobes: long runs of convex and of reflex vertices.
std::vector<PntPtr> lobedStar(int n)
{
    std::vector<PntPtr> polygon;
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * M_PI * k / n;
        // The radius swings between 6 and 14 seven times around the loop.
        const double radius = 10.0 + 4.0 * std::sin(7.0 * angle);
        polygon.push_back(pnt(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return polygon;
}

TEST(TessellateTest, EqualsTheEarTestOverEveryVertex)
{
    // 400 trials give 800 polygons, plus the ring and the star makes 802. With their reversed and
    // repeated copies the total is 2406.
    std::mt19937 random(1303);
    std::vector<std::vector<PntPtr>> polygons;
    for (int trial = 0; trial < 400; ++trial) {
        polygons.push_back(latticePolygon(random, trial % 2 == 0));
        polygons.push_back(randomStarPolygon(random));
    }
    polygons.push_back(serratedRing(50));
    polygons.push_back(lobedStar(400));
    // Iterates over a copy, because appending to polygons while looping over it would invalidate
    // the loop's iterators.
    for (const auto& polygon : std::vector<std::vector<PntPtr>>(polygons)) {
        // the same loops clockwise, and with one vertex repeated
        polygons.push_back({polygon.rbegin(), polygon.rend()});
        std::vector<PntPtr> repeated = polygon;
        // Repeats the middle vertex in place, so the polygon gains a zero-length edge.
        repeated.insert(repeated.begin() + repeated.size() / 2, repeated[repeated.size() / 2]);
        polygons.push_back(repeated);
    }
    int fullyCut = 0;
    for (size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<TriangleIndices> triangles = Tesselation::tessellate(polygons[k]);
        // Both functions must return exactly the same triangles, in the same order.
        EXPECT_EQ(triangles, Tesselation::tessellateAllVertices(polygons[k])) << "polygon " << k;
        fullyCut += !triangles.empty();
    }
    // Not every shape ends without triangles (a third of them run clockwise).
    EXPECT_GT(fullyCut, static_cast<int>(polygons.size()) / 6);
}

TEST(TessellateTest, EarTestIgnoresCutVerticesAndCornerDuplicates)
{
    // (0.5, 0.2) lies inside the triangle (0, 0), (1, 0), (0, 1).
    const std::vector<PntPtr> polygon = points({{0, 0}, {1, 0}, {0, 1}, {0.5, 0.2}, {0, 0}});
    // The last argument flags which vertices still take part. Vertex 3 lies inside the triangle
    // and blocks the ear while it is flagged.
    EXPECT_FALSE(Tesselation::ear_Q(0, 1, 2, polygon, {true, true, true, true, true}));
    // With vertex 3 flagged off, the triangle is an ear, and vertex 4, equal to corner 0, does not
    // block it.
    EXPECT_TRUE(Tesselation::ear_Q(0, 1, 2, polygon, {true, true, true, false, true}));
    // The same corners in the order 2, 1, 0 run clockwise and are not an ear.
    EXPECT_FALSE(Tesselation::ear_Q(2, 1, 0, polygon, {true, true, true, false, true}));
}

TEST(TessellateTest, TrianglePredicatesAreClosed)
{
    const std::array<Pnt2D, 3> triangle = {Pnt2D(0, 0), Pnt2D(2, 0), Pnt2D(0, 2)};
    EXPECT_TRUE(Tesselation::point_in_triangle(Pnt2D(0.5, 0.5), triangle));
    // (1, 1) lies on the hypotenuse and (0, 0) is a corner. Both count as inside.
    EXPECT_TRUE(Tesselation::point_in_triangle(Pnt2D(1, 1), triangle));
    EXPECT_TRUE(Tesselation::point_in_triangle(Pnt2D(0, 0), triangle));
    EXPECT_FALSE(Tesselation::point_in_triangle(Pnt2D(1.5, 1), triangle));

    // cw also holds for three collinear points.
    EXPECT_TRUE(Tesselation::cw(Pnt2D(0, 0), Pnt2D(1, 0), Pnt2D(2, 0)));
    EXPECT_TRUE(Tesselation::cw(Pnt2D(0, 0), Pnt2D(1, 0), Pnt2D(0, -1)));
    EXPECT_FALSE(Tesselation::cw(Pnt2D(0, 0), Pnt2D(1, 0), Pnt2D(0, 1)));
}

// The vertices of a regular polygon about (cx, cy), clockwise when asked.
std::vector<Pnt2D> ring(double cx, double cy, double r, int n, bool clockwise)
{
    std::vector<Pnt2D> corners;
    for (int k = 0; k < n; ++k) {
        // Negating k steps the angle the other way, giving the clockwise order.
        const double a = 2.0 * M_PI * (clockwise ? -k : k) / n;
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return corners;
}

std::vector<Pnt2D> clockwiseBox(double x0, double y0, double x1, double y1)
{
    // For x0 < x1 and y0 < y1 this order runs clockwise.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

TEST(TessellateWithHolesTest, CoversTheAreaBetweenTheLoopsAndLeavesEveryHoleOpen)
{
    const std::vector<Pnt2D> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A comb whose teeth hide places that the holes' rightmost vertices
    // cannot see straight to the right.
    const std::vector<Pnt2D> comb = {{0, 0}, {10, 0}, {10, 10}, {8, 10},
                                     {8, 2}, {6, 2},  {6, 10},  {0, 10}};
    // A 3 by 3 grid of unit boxes with lower corners at 1, 4 and 7 on each axis.
    std::vector<std::vector<Pnt2D>> grid;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            grid.push_back(clockwiseBox(1 + 3 * i, 1 + 3 * j, 2 + 3 * i, 2 + 3 * j));
    const struct {
        const char* name;
        std::vector<Pnt2D> outer;
        std::vector<std::vector<Pnt2D>> holes;
    } cases[] = {
        {"one square hole", square, {clockwiseBox(4, 4, 6, 6)}},
        {"a round hole", square, {ring(5, 5, 2, 64, true)}},
        {"holes whose rightmost vertices share x",
         square,
         {clockwiseBox(2, 2, 4, 4), clockwiseBox(2, 6, 4, 8), clockwiseBox(6, 4, 8, 6)}},
        {"a grid of holes", square, grid},
        {"holes behind the comb's tooth",
         comb,
         {clockwiseBox(1, 3, 2, 4), clockwiseBox(3, 6, 5, 8), ring(9, 1, 0.5, 12, true)}},
        {"a hole inside a round outer loop", ring(0, 0, 10, 96, false), {ring(3, 0, 6, 40, true)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PntPtr> outer = points(c.outer);
        std::vector<std::vector<PntPtr>> holes;
        // all lists the outer vertices followed by each hole's in the given order, and is handed
        // to the coverage check together with the triangles.
        std::vector<PntPtr> all = outer;
        for (const std::vector<Pnt2D>& hole : c.holes) {
            holes.push_back(points(hole));
            all.insert(all.end(), holes.back().begin(), holes.back().end());
        }
        const std::vector<TriangleIndices> triangles =
            Tesselation::tessellateWithHoles(outer, holes);
        EXPECT_TRUE(coversTheAreaBetweenTheLoops(outer, holes, all, triangles));
    }
}

TEST(TessellateWithHolesTest, WithoutHolesIsThePlainTessellation)
{
    const std::vector<PntPtr> polygon = points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // With an empty hole list the result must equal tessellate's exactly.
    EXPECT_EQ(Tesselation::tessellateWithHoles(polygon, {}), Tesselation::tessellate(polygon));
}

} // namespace
