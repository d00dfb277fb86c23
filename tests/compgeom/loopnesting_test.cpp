/*
 * Checks LoopNesting::sideOf, which classes a point as INSIDE, OUTSIDE or ON a loop, and
 * LoopNesting::loopsMeet, which tells whether two loops cross or touch anywhere. The cases sit
 * exactly on edges and vertices or a hair off them, so only exact decisions pass.
 */
#include "compgeom/loopnesting.h"

#include "support/builders.h"

#include <gtest/gtest.h>

namespace {

using Side = LoopNesting::Side;

TEST(LoopNestingTest, SideOfAPointIsExactOnEdgesAndVertices)
{
    // An L whose edges and vertices lie on the rays of the points below.
    const std::vector<PntPtr> lShape = points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // The last two cases straddle the vertical edge x = 1 between heights 1 and 2: 1 + 1e-15 is a
    // double just right of it, and 1 - 1e-16 rounds to the double just below 1, so it is still
    // inside.
    const struct {
        Pnt2D p;
        Side side;
    } cases[] = {
        {{0.5, 0.5}, Side::INSIDE},
        {{1.5, 1.5}, Side::OUTSIDE},
        {{0.5, 1}, Side::INSIDE},
        {{-1, 1}, Side::OUTSIDE},
        {{-1, 0}, Side::OUTSIDE},
        {{1.5, 1}, Side::ON},
        {{1, 1}, Side::ON},
        {{0, 2}, Side::ON},
        {{3, 0.5}, Side::OUTSIDE},
        {{0.5, 2}, Side::ON},
        {{0.5, 1.5}, Side::INSIDE},
        {{1 + 1e-15, 1.5}, Side::OUTSIDE},
        {{1 - 1e-16, 1.5}, Side::INSIDE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(LoopNesting::sideOf(c.p, lShape), c.side);
    }
}

TEST(LoopNestingTest, LoopsMeetWhenTheyCrossOrTouchAnywhere)
{
    const std::vector<PntPtr> square = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // In the last case 4 - 1e-15 is a double distinct from 4, so that vertex lies strictly inside
    // the square and the loops do not meet.
    const struct {
        const char* name;
        std::vector<Pnt2D> other;
        bool meet;
    } cases[] = {
        {"inside", {{1, 1}, {2, 1}, {2, 2}}, false},
        {"outside", {{5, 5}, {6, 5}, {6, 6}}, false},
        {"around", {{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}, false},
        {"crossing an edge", {{3, 1}, {5, 1}, {5, 2}}, true},
        {"a vertex on an edge", {{4, 2}, {3, 1}, {3, 3}}, true},
        {"sharing a vertex", {{4, 4}, {3, 2}, {2, 3}}, true},
        {"along a stretch of an edge", {{1, 0}, {2, 0}, {2, 1}}, true},
        {"a hair inside the edge", {{4 - 1e-15, 2}, {3, 1}, {3, 3}}, false},
    };
    // Each pair is tried in both argument orders, and the expected answer is the same either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoopNesting::loopsMeet(square, points(c.other)), c.meet);
        EXPECT_EQ(LoopNesting::loopsMeet(points(c.other), square), c.meet);
    }
}

} // namespace
