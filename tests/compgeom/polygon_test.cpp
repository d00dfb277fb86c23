/*
 * Checks CompGeom::isCounterClockwisePolygon and CompGeom::isPointInPolygon on small fixed
 * polygons, on degenerate ones, and on random star polygons whose answers are compared with a
 * winding number computed here. Points on the boundary follow the crossing-number rule: the cases
 * below expect left and lower edges to count as inside and right and upper ones as outside.
 */
#include "compgeom/compgeom.h"

#include "support/builders.h"
#include "compgeom/randompolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(CounterClockwisePolygonTest, SignOfTheArea)
{
    const std::vector<PntPtr> square = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(CompGeom::isCounterClockwisePolygon(square));
    EXPECT_FALSE(CompGeom::isCounterClockwisePolygon({square.rbegin(), square.rend()}));
    // Collinear points enclose zero area, which does not count as counterclockwise.
    EXPECT_FALSE(CompGeom::isCounterClockwisePolygon(points({{0, 0}, {1, 0}, {2, 0}})));
    // A repeated first vertex adds a zero-length edge and changes nothing.
    EXPECT_TRUE(
        CompGeom::isCounterClockwisePolygon(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})));
    // An empty polygon and one of two points have no area and are not counterclockwise either.
    EXPECT_FALSE(CompGeom::isCounterClockwisePolygon({}));
    EXPECT_FALSE(CompGeom::isCounterClockwisePolygon(points({{0, 0}, {1, 0}})));
}

TEST(PointInPolygonTest, CrossingNumberRule)
{
    const std::vector<PntPtr> square = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const std::vector<PntPtr> diamond = points({{1, 0}, {2, 1}, {1, 2}, {0, 1}});
    struct Case {
        const std::vector<PntPtr>& polygon;
        Pnt2D point;
        bool inside;
    };
    // For the diamond the horizontal ray from (-1, 1) runs through the vertices (0, 1) and (2, 1),
    // and from (1, -0.5) it would only graze the bottom vertex; both must come out outside.
    const Case cases[] = {
        {square, {0.5, 0.5}, true},  {square, {1.5, 0.5}, false},
        {square, {0, 0.5}, true},  // left edge
        {square, {0.5, 0}, true},  // lower edge
        {square, {1, 0.5}, false}, // right edge
        {square, {0.5, 1}, false}, // upper edge
        {diamond, {-1, 1}, false}, // the ray passes through two vertices
        {diamond, {0.5, 1}, true},   {diamond, {1.5, 1}, true},
        {diamond, {1, -0.5}, false}, // the ray would only touch a bottom vertex
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompGeom::isPointInPolygon(c.polygon, c.point), c.inside)
            << c.point.x << "," << c.point.y;
    }
}

TEST(PointInPolygonTest, DegeneratePolygonsContainNothing)
{
    // Polygons with no area, whether empty, a single point, collinear or two points, contain no
    // point, even one lying on them.
    EXPECT_FALSE(CompGeom::isPointInPolygon({}, Pnt2D(0, 0)));
    EXPECT_FALSE(CompGeom::isPointInPolygon(points({{0, 0}}), Pnt2D(0, 0)));
    EXPECT_FALSE(CompGeom::isPointInPolygon(points({{0, 0}, {2, 0}, {4, 0}}), Pnt2D(1, 0)));
    EXPECT_FALSE(CompGeom::isPointInPolygon(points({{0, -1}, {0, 1}}), Pnt2D(-1, 0)));
}

// Sums the signed angle each edge subtends at p, from atan2 of cross and dot products, and rounds
// the total turns; the edge from the last vertex back to the first is included. At the centre of a
// square each of the four edges subtends pi/2, so the sum 2 pi gives 1.
int windingNumber(const std::vector<PntPtr>& polygon, const Pnt2D& p)
{
    double turn = 0.0;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Pnt2D a = *polygon[k] - p;
        const Pnt2D b = *polygon[(k + 1) % polygon.size()] - p;
        turn += std::atan2(Pnt2D::crossprod(a, b), Pnt2D::dotprod(a, b));
    }
    return static_cast<int>(std::lround(turn / (2 * M_PI)));
}

// Smallest distance from p to any edge, closing edge included.
double distanceToBoundary(const std::vector<PntPtr>& polygon, const Pnt2D& p)
{
    double nearest = INFINITY;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const ClosestPointSegmentResult r =
            CompGeom::getClosestPointSegment(polygon[k], polygon[(k + 1) % polygon.size()], p);
        nearest = std::min(nearest, r.distance);
    }
    return nearest;
}

TEST(PointInPolygonTest, AgreesWithWindingNumberAwayFromTheBoundary)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(-2.0, 2.0);
    int insideCount = 0;
    for (int trial = 0; trial < 100; ++trial) {
        std::vector<PntPtr> polygon = randomStarPolygon(random);
        // Every other polygon is reversed so both orientations are tried.
        if (trial % 2 == 1) {
            std::reverse(polygon.begin(), polygon.end());
        }
        for (int k = 0; k < 50; ++k) {
            // Around the first vertex, which lies within 1.5 of the centre.
            const Pnt2D p = *polygon[0] + Pnt2D(offset(random), offset(random));
            // Points within 1e-9 of an edge are skipped, since there the boundary rule rather than
            // the winding number decides.
            if (distanceToBoundary(polygon, p) < 1e-9) {
                continue;
            }
            const bool inside = windingNumber(polygon, p) != 0;
            EXPECT_EQ(CompGeom::isPointInPolygon(polygon, p), inside)
                << "trial " << trial << " point " << p.x << "," << p.y;
            insideCount += inside ? 1 : 0;
        }
    }
    // Ensures enough samples land inside that both answers are exercised.
    EXPECT_GT(insideCount, 100);
}

} // namespace
