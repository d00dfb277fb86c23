/*
 * Tests the static helpers of the curve base: the kind names, 2x2 inversion, angle normalization
 * and counter-clockwise sweep, recursive polyline generation, and the iterative closest-point and
 * intersection searches. The searches run on straight lines, where the answers are known exactly.
 */
#include "curves/curve.h"

#include "support/builders.h"
#include "support/pointchecks.h"
#include "curves/line.h"
#include "curves/polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(CurveTest, KindNamesInOrder)
{
    const std::vector<std::string> names{"NONE",        "LINE",   "POLYLINE", "QUADBEZIER",
                                         "CUBICBEZIER", "CIRCLE", "CIRCLEARC"};
    ASSERT_EQ(Curve::curveTypes.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(toString(Curve::curveTypes[i]), names[i]);
    }
}

TEST(CurveTest, Invert2x2)
{
    // The determinant 1 * 4 - 2 * 2 is 0, so the result is a failure with an all-zero matrix.
    const InvertResult singular = Curve::invert2x2({{{1, 2}, {2, 4}}});
    EXPECT_FALSE(singular.status);
    EXPECT_EQ(singular.inverse, (Matrix2x2{{{0, 0}, {0, 0}}}));

    EXPECT_EQ(Curve::invert2x2({{{2, 0}, {0, 4}}}).inverse, (Matrix2x2{{{0.5, 0}, {0, 0.25}}}));

    const InvertResult general = Curve::invert2x2({{{1, 2}, {3, 4}}});
    EXPECT_TRUE(general.status);
    // The determinant is -2, so the inverse is [[4, -2], [-3, 1]] / -2.
    EXPECT_EQ(general.inverse, (Matrix2x2{{{-2, 1}, {1.5, -0.5}}}));
}

TEST(CurveTest, NormalizedAngleLiesInZeroToTwoPi)
{
    struct Case {
        double dx, dy, angle;
    };
    const Case cases[] = {
        {1, -1e-9, 0.0},     {-1, 0, M_PI},        {0, -1, 1.5 * M_PI},
        {1, 1, 0.25 * M_PI}, {1, -1, 1.75 * M_PI},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Curve::normalizedAngle(c.dx, c.dy), c.angle) << c.dx << ", " << c.dy;
    }
}

TEST(CurveTest, CounterClockwiseSweep)
{
    EXPECT_DOUBLE_EQ(Curve::ccwSweep(0.0, 0.5 * M_PI), 0.5 * M_PI);
    // From 1.5pi counter-clockwise through 0 to 0.5pi: 0.5pi + 0.5pi = pi.
    EXPECT_DOUBLE_EQ(Curve::ccwSweep(1.5 * M_PI, 0.5 * M_PI), M_PI);
    // Equal angles give a sweep of 0, not 2pi.
    EXPECT_EQ(Curve::ccwSweep(1.0, 1.0), 0.0);
}

TEST(CurveTest, GenEquivPolylineHalvesUntilStraight)
{
    Polyline tent({pnt(0, 0), pnt(1, 1), pnt(2, 0)});
    std::vector<PntPtr> pts{pnt(-5, -5)};
    // Entries already in pts stay, and the tent contributes the starts of its two straight legs,
    // (0, 0) and (1, 1); its end (2, 0) is not appended.
    Curve::genEquivPolyline(tent, pts, 0.1);

    ASSERT_EQ(pts.size(), 3u);
    expectNear(*pts[1], Pnt2D(0, 0));
    expectNear(*pts[2], Pnt2D(1, 1));
    // The start points are copies, not the curve's own points.
    EXPECT_NE(pts[1], tent.getPntInit());
}

TEST(CurveTest, ParamCurveClosestPtConvergesOnLine)
{
    const CurvePtr crv = makeLine(0, 0, 2, 0);
    // The target projects onto x = 1.5, which is t = 0.75 on a line of length 2; the tangent is
    // the derivative (2, 0).
    const ParamClosestPtResult r = Curve::ParamCurveClosestPt(*crv, 1.5, 1, 0.2);
    EXPECT_TRUE(r.status);
    EXPECT_DOUBLE_EQ(r.t, 0.75);
    expectNear(*r.point, Pnt2D(1.5, 0));
    expectNear(r.tangent, Pnt2D(2, 0));
}

TEST(CurveTest, ParamCurveClosestPtFailsOnZeroTangent)
{
    // Both ends coincide, so the tangent is zero; the search fails and leaves t at its start value
    // of 0.3.
    const CurvePtr crv = makeLine(1, 1, 1, 1);
    const ParamClosestPtResult r = Curve::ParamCurveClosestPt(*crv, 3, 3, 0.3);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.t, 0.3);
    expectNear(r.tangent, Pnt2D(0, 0));
}

// From t = 0.5 every shortened step, forward and reversed, leaves [0, 1]:
// the step control gives up instead of halving and reversing for ever.
TEST(CurveTest, ParamCurveClosestPtGivesUpWhenNoStepStaysInRange)
{
    const CurvePtr crv = makeLine(0, 0, 1, 0);
    // The target lies so far along x that the step from t = 0.5 overshoots 1 by far.
    const ParamClosestPtResult r = Curve::ParamCurveClosestPt(*crv, 1e6, 0, 0.5);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.t, 0.5);
    expectNear(*r.point, Pnt2D(0.5, 0));
}

// Start points that agree within COORD_TOL already are refined all the same.
TEST(CurveTest, ParamCurvesIntersectionWithAgreeingStartPoints)
{
    const CurvePtr a = makeLine(0, 0, 2, 2);
    const CurvePtr b = makeLine(0, 2, 2, 0);
    const CurvesIntersectionResult r =
        Curve::paramCurvesIntersection(*a, *b, 0.5 + 1e-6, 0.5 - 1e-6);
    EXPECT_TRUE(r.status);
    EXPECT_NEAR(r.tA, 0.5, 1e-12);
    EXPECT_NEAR(r.tB, 0.5, 1e-12);
    expectNear(*r.point, Pnt2D(1, 1));
}

// Newton iteration on both parameters lands on the crossing itself, where
// halving the gap alone would stall just above COORD_TOL.
TEST(CurveTest, ParamCurvesIntersectionFinishesOnTheCrossing)
{
    const CurvePtr a = makeLine(0, 0, 2, 2);
    const CurvePtr b = makeLine(0, 2, 2, 0);
    const CurvesIntersectionResult r = Curve::paramCurvesIntersection(*a, *b, 0.4, 0.6);
    EXPECT_TRUE(r.status);
    expectNear(*r.point, Pnt2D(1, 1));
    EXPECT_NEAR(r.tA, 0.5, 1e-12);
    EXPECT_NEAR(r.tB, 0.5, 1e-12);
}

} // namespace
