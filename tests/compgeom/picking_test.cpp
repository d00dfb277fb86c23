#include "compgeom/compgeom.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PickCodeTest, FlagsLeftRightBelowAbove)
{
    EXPECT_EQ(CompGeom::pickCode(-2, 5, -1, 1, -1, 1), (PickCode{true, false, false, true}));
    EXPECT_EQ(CompGeom::pickCode(2, -5, -1, 1, -1, 1), (PickCode{false, true, true, false}));
    EXPECT_EQ(CompGeom::pickCode(1, -1, -1, 1, -1, 1), (PickCode{false, false, false, false}));
}

TEST(PickLineTest, SegmentAgainstSquareWindow)
{
    struct Case {
        Pnt2D pt0;
        Pnt2D pt1;
        Pnt2D pick;
        double tol;
        bool picked;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 0.5}, 0.5, true},     // on the border
        {{0, 0}, {10, 0}, {5, 0.5}, 0.4, false},    // just beyond it
        {{-2, 0}, {0, 2.5}, {0, 0}, 1, false},      // passes above the upper left corner
        {{0, 2.5}, {-2, 0}, {0, 0}, 1, false},      // the same, ends swapped
        {{-2, 0}, {0, 1.5}, {0, 0}, 1, true},       // cuts the upper left corner
        {{-5, 0.2}, {5, -0.2}, {0, 0}, 1, true},    // crosses from left to right
        {{0, -5}, {0.5, 5}, {0, 0}, 1, true},       // crosses from below to above
        {{1, -5}, {1, 5}, {0, 0}, 1, true},         // runs along the right border
        {{-3, -2}, {-2, 5}, {0, 0}, 1, false},      // both ends left of the window
        {{0.2, 0.3}, {0.4, -0.1}, {0, 0}, 1, true}, // wholly inside
        {{-5, -5}, {5, 5}, {2, -2}, 1, false},      // misses the window diagonally
        {{0.5, 0.5}, {0.5, 0.5}, {0, 0}, 1, true},  // a single point inside
        {{2, 0}, {2, 0}, {0, 0}, 1, false},         // a single point outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompGeom::pickLine(c.pt0, c.pt1, c.pick, c.tol), c.picked)
            << "(" << c.pt0.x << "," << c.pt0.y << ")-(" << c.pt1.x << "," << c.pt1.y << ") tol "
            << c.tol;
    }
}

TEST(ClosestPointSegmentTest, InteriorPointIsNew)
{
    const PntPtr p1 = pnt(0, 0);
    const PntPtr p2 = pnt(10, 0);
    const ClosestPointSegmentResult r = CompGeom::getClosestPointSegment(p1, p2, Pnt2D(5, 3));
    EXPECT_EQ(r.distance, 3);
    EXPECT_EQ(*r.point, Pnt2D(5, 0));
    EXPECT_NE(r.point, p1);
    EXPECT_NE(r.point, p2);
    EXPECT_EQ(r.t, 0.5);
}

TEST(ClosestPointSegmentTest, EndsAreTheEndObjectsWithExactParameters)
{
    const PntPtr p1 = pnt(0, 0);
    const PntPtr p2 = pnt(10, 0);
    struct Case {
        Pnt2D p;
        bool atStart;
        double distance;
    };
    const Case cases[] = {
        {{-1, 2}, true, std::sqrt(5.0)},
        {{5e-7, 3}, true, std::sqrt(9 + 25e-14)}, // t = 5e-8 is within ABSTOL of 0
        {{10 - 5e-7, 1}, false, std::sqrt(1 + 25e-14)},
        {{20, 0}, false, 10},
    };
    for (const Case& c : cases) {
        const ClosestPointSegmentResult r = CompGeom::getClosestPointSegment(p1, p2, c.p);
        EXPECT_EQ(r.point, c.atStart ? p1 : p2) << c.p.x;
        EXPECT_EQ(r.t, c.atStart ? 0.0 : 1.0) << c.p.x;
        EXPECT_DOUBLE_EQ(r.distance, c.distance) << c.p.x;
    }
}

TEST(ClosestPointSegmentTest, ZeroLengthSegmentIsItsFirstEnd)
{
    const PntPtr p1 = pnt(1, 1);
    const PntPtr p2 = pnt(1, 1);
    const ClosestPointSegmentResult r = CompGeom::getClosestPointSegment(p1, p2, Pnt2D(4, 5));
    EXPECT_EQ(r.point, p1);
    EXPECT_EQ(r.t, 0.0);
    EXPECT_EQ(r.distance, 5);
}

} // namespace
