/*
 * Tests the segment predicates of CompGeom. computeSegmentSegmentIntersection is checked for kind,
 * point, parameters and which object is returned. The checks run across scales and on a point's
 * position relative to a segment. Every collinear arrangement of computeLineLineIntersection is
 * checked as well. Input points go into a five-slot array with slot 0 null, so a Who value indexes
 * its expected object directly. Pointer equality tells a reused end apart from a newly made point.
 */
#include "compgeom/compgeom.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Which object a reported point must be: one of the four given ends, or a new point.
enum Who { NONE = 0, P1 = 1, P2 = 2, P3 = 3, P4 = 4, NEW = 5 };

TEST(SegmentSegmentIntersectionTest, KindsPointsAndParameters)
{
    // t12 and t34 are the place's parameters along 12 and 34, counted from the first end. For
    // example, (0, 0)-(4, 0) crossed at x = 1 gives t12 = 0.25.
    struct Case {
        Pnt2D p1, p2, p3, p4;
        SegIntersection kind;
        Who who;
        Pnt2D point;
        double t12;
        double t34;
    };
    const SegIntersection NO = SegIntersection::DO_NOT_INTERSECT;
    const SegIntersection COLLINEAR = SegIntersection::COLLINEAR;
    const SegIntersection TOUCH = SegIntersection::TOUCH;
    const SegIntersection CROSS = SegIntersection::DO_INTERSECT;
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, CROSS, NEW, {1, 1}, 0.5, 0.5},
        {{0, 0}, {4, 0}, {1, -1}, {1, 1}, CROSS, NEW, {1, 0}, 0.25, 0.5},
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, TOUCH, P3, {1, 0}, 0.5, 0.0},
        {{0, 0}, {2, 0}, {1, 1}, {1, 0}, TOUCH, P4, {1, 0}, 0.5, 1.0},
        {{1, 0}, {1, 1}, {0, 0}, {2, 0}, TOUCH, P1, {1, 0}, 0.0, 0.5},
        {{1, -1}, {1, 0}, {0, 0}, {2, 0}, TOUCH, P2, {1, 0}, 1.0, 0.5},
        // Both segments have an end on the other's line: the end of 12 wins.
        {{0, 0}, {1, 0}, {1, 0}, {2, 1}, TOUCH, P2, {1, 0}, 1.0, 0.0},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, NO, NONE, {}, 0, 0},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, COLLINEAR, NONE, {}, 0, 0},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, NO, NONE, {}, 0, 0},
        {{0, 0}, {1, 1}, {3, 0}, {0, 3}, NO, NONE, {}, 0, 0},
        // Extents overlap within ABSTOL, but p1 and p2 lie on one side of 34.
        {{0, 0}, {1, 0}, {1 + 8e-8, -1}, {1 + 8e-8, 1}, NO, NONE, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Slot 0 stays null, so given[P1] through given[P4] line up with the Who values.
        const std::array<PntPtr, 5> given = {nullptr, pnt(c.p1.x, c.p1.y), pnt(c.p2.x, c.p2.y),
                                             pnt(c.p3.x, c.p3.y), pnt(c.p4.x, c.p4.y)};
        const SegSegIntersectionResult r =
            CompGeom::computeSegmentSegmentIntersection(given[1], given[2], given[3], given[4]);
        SCOPED_TRACE(toString(c.kind) + " case at (" + std::to_string(c.p3.x) + "," +
                     std::to_string(c.p3.y) + ")");
        EXPECT_EQ(r.kind, c.kind);
        // When no point is expected, the result must hold a null pointer, and its parameters are
        // not checked.
        if (c.who == NONE) {
            EXPECT_EQ(r.ptInters, nullptr);
            continue;
        }
        ASSERT_NE(r.ptInters, nullptr);
        EXPECT_EQ(*r.ptInters, c.point);
        // A new point must equal the expected coordinates and still be a different object from all
        // four inputs.
        if (c.who == NEW) {
            for (int k = 1; k <= 4; ++k) {
                EXPECT_NE(r.ptInters, given[k]);
            }
        } else {
            // Otherwise the result must be the very object of the expected end.
            EXPECT_EQ(r.ptInters, given[c.who]);
        }
        EXPECT_DOUBLE_EQ(r.t12, c.t12);
        EXPECT_DOUBLE_EQ(r.t34, c.t34);
    }
}

// The same figures at every scale: an X always crosses at its centre, and a
// stretch that lies along another one within 1e-10 of its length is always
// collinear with it.
TEST(SegmentSegmentIntersectionTest, ClassificationDoesNotDependOnScale)
{
    // The figure shrinks from side 10 to 1e-9 while its corner stays at (5, 5), so absolute
    // coordinates stay near 5 and only the relative size changes.
    for (double side : {10.0, 1.0, 1e-3, 3e-4, 1e-6, 1e-9}) {
        SCOPED_TRACE("side " + std::to_string(side));
        const double x0 = 5;
        const double y0 = 5;
        const SegSegIntersectionResult cross = CompGeom::computeSegmentSegmentIntersection(
            pnt(x0, y0), pnt(x0 + side, y0 + side), pnt(x0, y0 + side), pnt(x0 + side, y0));
        EXPECT_EQ(cross.kind, SegIntersection::DO_INTERSECT);
        ASSERT_NE(cross.ptInters, nullptr);
        // 1e-15 * x0 allows for rounding of coordinates near 5, and 1e-9 * side scales with the
        // figure. At side 1e-9 the allowance is about 5e-15.
        EXPECT_NEAR(cross.ptInters->x, x0 + side / 2, 1e-15 * x0 + 1e-9 * side);
        EXPECT_NEAR(cross.ptInters->y, y0 + side / 2, 1e-15 * y0 + 1e-9 * side);
        EXPECT_NEAR(cross.t12, 0.5, 1e-6);
        EXPECT_NEAR(cross.t34, 0.5, 1e-6);

        // The second segment starts at the first one's midpoint, skew above it, and ends half a
        // side beyond it, skew below. At side 1e-9 the skew is only 1e-19, and COLLINEAR is still
        // expected.
        const double skew = 1e-10 * side;
        const SegSegIntersectionResult along = CompGeom::computeSegmentSegmentIntersection(
            pnt(x0, y0), pnt(x0 + side, y0), pnt(x0 + side / 2, y0 + skew),
            pnt(x0 + 1.5 * side, y0 - skew));
        EXPECT_EQ(along.kind, SegIntersection::COLLINEAR);
    }
}

// t is the plain projection parameter and is not snapped to an end. p at x = 5e-7 on a segment of
// length 10 gives t = 5e-8 yet counts as START_SEG. The distance from the line, 3 or 100, does not
// change the position.
TEST(PtPosWrtSegmentTest, PositionsAndUnroundedParameters)
{
    struct Case {
        Pnt2D p1, p2, p;
        SegPosition position;
        double t;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5e-7, 3}, SegPosition::START_SEG, 5e-8},
        {{0, 0}, {10, 0}, {10 + 5e-7, -2}, SegPosition::END_SEG, 1 + 5e-8},
        {{0, 0}, {10, 0}, {5, 100}, SegPosition::INSIDE_SEG, 0.5},
        {{0, 0}, {10, 0}, {11, 0}, SegPosition::AFTER_SEG, 1.1},
        {{0, 0}, {10, 0}, {-1, 0}, SegPosition::BEFORE_SEG, -0.1},
        // A zero-length segment: its own point is at its start, any other before it.
        {{1, 1}, {1, 1}, {1, 1}, SegPosition::START_SEG, 0.0},
        {{1, 1}, {1, 1}, {2, 1}, SegPosition::BEFORE_SEG, 0.0},
    };
    for (const Case& c : cases) {
        const PtPosWrtSegmentResult r = CompGeom::getPtPosWrtSegment(c.p1, c.p2, c.p);
        EXPECT_EQ(r.position, c.position) << c.p.x;
        EXPECT_DOUBLE_EQ(r.t, c.t) << c.p.x;
    }
}

// One reported point: the given object it must be and its parameters on 12 and 34.
struct Expected {
    Who who;
    double tA;
    double tB;
};

// Compares pointers, so every reported point must be one of the four given objects. Sizes are
// asserted before the loop indexes expected.
void expectLineLine(const LineLineIntersectionResult& r, const std::array<PntPtr, 5>& given,
                    const std::vector<Expected>& expected)
{
    EXPECT_EQ(r.status, !expected.empty());
    ASSERT_EQ(r.pts.size(), expected.size());
    ASSERT_EQ(r.paramA.size(), expected.size());
    ASSERT_EQ(r.paramB.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(r.pts[k], given[expected[k].who]) << "point " << k;
        EXPECT_DOUBLE_EQ(r.paramA[k], expected[k].tA) << "point " << k;
        EXPECT_DOUBLE_EQ(r.paramB[k], expected[k].tB) << "point " << k;
    }
}

// Segment 12 is (0, 0)-(4, 0); segment 34 runs along the x axis from x3 to x4.
TEST(LineLineIntersectionTest, EveryCollinearConfiguration)
{
    // config names where p3 and then p4 fall relative to 12. Points are expected in ascending
    // order along 12. In "BEFORE INSIDE" (x3 = -2, x4 = 2), p1 at x = 0 sits (0 + 2) / 4 = 0.5
    // along 34, and p4 sits 2 / 4 = 0.5 along 12.
    struct Case {
        const char* config;
        double x3;
        double x4;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"BEFORE BEFORE", -2, -1, {}},
        {"AFTER AFTER", 5, 6, {}},
        {"START START", 0, 5e-8, {}},
        {"END END", 4, 4 + 5e-8, {}},
        {"BEFORE START", -2, 0, {{P1, 0, 1}}},
        {"START BEFORE", 0, -2, {{P1, 0, 0}}},
        {"END AFTER", 4, 6, {{P2, 1, 0}}},
        {"AFTER END", 6, 4, {{P2, 1, 1}}},
        {"START END", 0, 4, {{P1, 0, 0}, {P2, 1, 1}}},
        {"END START", 4, 0, {{P1, 0, 1}, {P2, 1, 0}}},
        {"BEFORE INSIDE", -2, 2, {{P1, 0, 0.5}, {P4, 0.5, 1}}},
        {"INSIDE BEFORE", 2, -2, {{P1, 0, 0.5}, {P3, 0.5, 0}}},
        {"BEFORE END", -4, 4, {{P1, 0, 0.5}, {P2, 1, 1}}},
        {"END BEFORE", 4, -4, {{P1, 0, 0.5}, {P2, 1, 0}}},
        {"START INSIDE", 0, 2, {{P1, 0, 0}, {P4, 0.5, 1}}},
        {"INSIDE START", 2, 0, {{P1, 0, 1}, {P3, 0.5, 0}}},
        {"INSIDE INSIDE ascending", 1, 3, {{P3, 0.25, 0}, {P4, 0.75, 1}}},
        {"INSIDE INSIDE descending", 3, 1, {{P4, 0.25, 1}, {P3, 0.75, 0}}},
        {"BEFORE AFTER", -2, 6, {{P1, 0, 0.25}, {P2, 1, 0.75}}},
        {"AFTER BEFORE", 6, -2, {{P1, 0, 0.75}, {P2, 1, 0.25}}},
        {"INSIDE END", 2, 4, {{P3, 0.5, 0}, {P2, 1, 1}}},
        {"END INSIDE", 4, 2, {{P4, 0.5, 1}, {P2, 1, 0}}},
        {"START AFTER", 0, 8, {{P1, 0, 0}, {P2, 1, 0.5}}},
        {"AFTER START", 8, 0, {{P1, 0, 1}, {P2, 1, 0.5}}},
        {"INSIDE AFTER", 2, 6, {{P3, 0.5, 0}, {P2, 1, 0.5}}},
        {"AFTER INSIDE", 6, 2, {{P4, 0.5, 1}, {P2, 1, 0.5}}},
        // Within ABSTOL of the end: an end contact reported at p2 itself.
        {"END AFTER within tolerance", 4 + 5e-8, 6, {{P2, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Slot 0 is null, so the Who values in expected index these objects directly.
        const std::array<PntPtr, 5> given = {nullptr, pnt(0, 0), pnt(4, 0), pnt(c.x3, 0),
                                             pnt(c.x4, 0)};
        expectLineLine(
            CompGeom::computeLineLineIntersection(given[1], given[2], given[3], given[4]), given,
            c.expected);
    }
}

TEST(LineLineIntersectionTest, NonCollinearPairs)
{
    const PntPtr a = pnt(0, 0);
    const PntPtr b = pnt(2, 2);
    const LineLineIntersectionResult cross =
        CompGeom::computeLineLineIntersection(a, b, pnt(0, 2), pnt(2, 0));
    ASSERT_TRUE(cross.status);
    ASSERT_EQ(cross.pts.size(), 1u);
    // A proper crossing yields a point equal to (1, 1), with both parameter vectors exactly {0.5}.
    EXPECT_EQ(*cross.pts[0], Pnt2D(1, 1));
    EXPECT_EQ(cross.paramA, std::vector<double>{0.5});
    EXPECT_EQ(cross.paramB, std::vector<double>{0.5});

    const PntPtr end = pnt(1, 0);
    const LineLineIntersectionResult touch =
        CompGeom::computeLineLineIntersection(pnt(0, 0), pnt(2, 0), end, pnt(1, 1));
    ASSERT_EQ(touch.pts.size(), 1u);
    // A touching end is returned as the caller's own object.
    EXPECT_EQ(touch.pts[0], end);

    // Parallel with overlapping extents, but not on one line.
    EXPECT_FALSE(
        CompGeom::computeLineLineIntersection(pnt(0, 0), pnt(4, 4), pnt(1, 0), pnt(5, 4)).status);
}

// A zero-length segment in either position, or in both, yields nothing, even though p lies on the
// other segment.
TEST(LineLineIntersectionTest, ZeroLengthSegmentMeetsNothing)
{
    const PntPtr p = pnt(1, 0);
    for (const auto& r : {CompGeom::computeLineLineIntersection(p, p, pnt(0, 0), pnt(2, 0)),
                          CompGeom::computeLineLineIntersection(pnt(0, 0), pnt(2, 0), p, p),
                          CompGeom::computeLineLineIntersection(p, p, p, p)}) {
        EXPECT_FALSE(r.status);
        EXPECT_TRUE(r.pts.empty());
        EXPECT_TRUE(r.paramA.empty());
        EXPECT_TRUE(r.paramB.empty());
    }
}

} // namespace
