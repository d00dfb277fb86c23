/*
 * Tests the orientation predicates. The exact ones (signOrient2d, isLeftSide, areCollinear) react
 * to any nonzero offset. The tolerant ones (signArea2d, checkCollinearSegments) treat small
 * doubled areas as zero. The tests also cover the counter-clockwise sign convention and the texts
 * of the enum values.
 */
#include "compgeom/compgeom.h"

#include <gtest/gtest.h>

namespace {

TEST(PredicatesTest, ExactFamilyVersusTolerantFamily)
{
    const Pnt2D a(0, 0);
    const Pnt2D b(10, 0);
    const Pnt2D nearlyOn(5, 1e-9); // doubled area 1e-8, below ABSTOL
    EXPECT_EQ(CompGeom::signOrient2d(a, b, nearlyOn), DetSign::POSITIVE);
    EXPECT_TRUE(CompGeom::isLeftSide(a, b, nearlyOn));
    EXPECT_FALSE(CompGeom::areCollinear(a, b, nearlyOn));
    EXPECT_EQ(CompGeom::signArea2d(a, b, nearlyOn), DetSign::ZERO);
    // The far end sits 1e-9 below the line, on the side opposite nearlyOn, and the tolerant check
    // still accepts both segments as collinear.
    EXPECT_TRUE(CompGeom::checkCollinearSegments(a, b, nearlyOn, Pnt2D(20, -1e-9)));
    // At x = 20 an offset of 1e-7 gives a doubled area of 10 * 1e-7 = 1e-6, which is expected to
    // break collinearity.
    EXPECT_FALSE(CompGeom::checkCollinearSegments(a, b, nearlyOn, Pnt2D(20, 1e-7)));
}

TEST(PredicatesTest, SignsFollowCounterClockwiseConvention)
{
    struct Case {
        Pnt2D p1, p2, p3;
        DetSign sign;
    };
    // In the last case the offset of 1e-6 gives a doubled area of 10 * -1e-6 = -1e-5. Even the
    // tolerant signArea2d must report that as NEGATIVE.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, DetSign::POSITIVE},
        {{0, 0}, {0, 1}, {1, 0}, DetSign::NEGATIVE},
        {{0, 0}, {1, 1}, {2, 2}, DetSign::ZERO},
        {{0, 0}, {10, 0}, {5, -1e-6}, DetSign::NEGATIVE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompGeom::signOrient2d(c.p1, c.p2, c.p3), c.sign);
        EXPECT_EQ(CompGeom::signArea2d(c.p1, c.p2, c.p3), c.sign);
        EXPECT_EQ(CompGeom::isLeftSide(c.p1, c.p2, c.p3), c.sign == DetSign::POSITIVE);
        EXPECT_EQ(CompGeom::isRightSide(c.p1, c.p2, c.p3), c.sign == DetSign::NEGATIVE);
        // For these points the exact and tolerant value functions must return the same number.
        EXPECT_EQ(CompGeom::valOrient2d(c.p1, c.p2, c.p3), CompGeom::valArea2d(c.p1, c.p2, c.p3));
    }
    // The six-coordinate form returns an int, and 1 for a counter-clockwise triangle.
    EXPECT_EQ(CompGeom::orient2d(0, 0, 1, 0, 0, 1), 1);
}

TEST(PredicatesTest, NamedValuesHaveTheirTexts)
{
    // Each text is the enumerator's own name.
    EXPECT_EQ(toString(DetSign::POSITIVE), "POSITIVE");
    EXPECT_EQ(toString(DetSign::NEGATIVE), "NEGATIVE");
    EXPECT_EQ(toString(DetSign::ZERO), "ZERO");
    EXPECT_EQ(toString(SegIntersection::DO_NOT_INTERSECT), "DO_NOT_INTERSECT");
    EXPECT_EQ(toString(SegIntersection::COLLINEAR), "COLLINEAR");
    EXPECT_EQ(toString(SegIntersection::TOUCH), "TOUCH");
    EXPECT_EQ(toString(SegIntersection::DO_INTERSECT), "DO_INTERSECT");
    EXPECT_EQ(toString(SegPosition::START_SEG), "START_SEG");
    EXPECT_EQ(toString(SegPosition::END_SEG), "END_SEG");
    EXPECT_EQ(toString(SegPosition::BEFORE_SEG), "BEFORE_SEG");
    EXPECT_EQ(toString(SegPosition::AFTER_SEG), "AFTER_SEG");
    EXPECT_EQ(toString(SegPosition::INSIDE_SEG), "INSIDE_SEG");
}

} // namespace
