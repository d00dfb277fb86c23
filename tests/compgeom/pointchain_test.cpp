#include "compgeom/pointchain.h"

#include "support/builders.h"

#include <gtest/gtest.h>

namespace {

void expectPoint(const Pnt2D& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

TEST(PointChainTest, ClosestPointSeg)
{
    const std::vector<PntPtr> chain = points({{0, 0}, {2, 0}, {2, 2}});

    // (1, 1) is 1 away from both chords: the earlier one wins.
    const ChainClosestPoint tie = PointChain::closestPointSeg(chain, 1, 1);
    EXPECT_EQ(tie.seg, 0);
    EXPECT_DOUBLE_EQ(tie.distance, 1.0);
    EXPECT_DOUBLE_EQ(tie.s, 1.0);
    expectPoint(*tie.point, 1, 0);

    const ChainClosestPoint later = PointChain::closestPointSeg(chain, 3, 1);
    EXPECT_EQ(later.seg, 1);
    EXPECT_DOUBLE_EQ(later.s, 3.0);
    expectPoint(*later.point, 2, 1);

    // At a vertex the result is a new point, not the chain's own.
    const ChainClosestPoint atStart = PointChain::closestPointSeg(chain, -1, 0);
    EXPECT_NE(atStart.point, chain[0]);
    expectPoint(*atStart.point, 0, 0);
    EXPECT_EQ(atStart.s, 0.0);
}

} // namespace
