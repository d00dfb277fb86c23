/*
 * Tests the cubic Bézier curve: collecting clicks with the ends first and then the inner points,
 * the rubber-band preview, evaluation of point and tangent, straightness and closure, closest
 * points, and flattening of a tiny curve far from the origin. The helpers build curves from plain
 * coordinates or from clicks. The bridge has the control polygon (0, 0), (0, 3), (3, 3), (3, 0),
 * so the expected values follow from the Bernstein form by hand.
 */
#include "curves/cubicbezier.h"

#include "support/builders.h"
#include "support/pointchecks.h"
#include "curves/quadbezier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tolerance for values computed by hand from the control points.
constexpr double EPS = 1e-9;

std::shared_ptr<CubicBezier> cubic(const Pnt2D& p0, const Pnt2D& p1, const Pnt2D& p2,
                                   const Pnt2D& p3)
{
    return std::make_shared<CubicBezier>(pnt(p0.x, p0.y), pnt(p1.x, p1.y), pnt(p2.x, p2.y),
                                         pnt(p3.x, p3.y));
}

// The bridge clicked as (0, 0), (3, 0), (0, 3), (3, 3): start, end, first and
// second inner control point.
std::shared_ptr<CubicBezier> bridge()
{
    return collectCurve<CubicBezier>({{0, 0}, {3, 0}, {0, 3}, {3, 3}});
}

TEST(CubicBezierTest, CollectsEndsFirstThenTheInnerPoints)
{
    auto crv = std::make_shared<CubicBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(3, 0);
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {3, 0}}));
    crv->addCtrlPoint(0, 3);
    // The third click becomes the first inner point, placed between the two ends.
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {0, 3}, {3, 0}}));
}

TEST(CubicBezierTest, RubberBandPreviewsTheNextInnerPoint)
{
    auto crv = std::make_shared<CubicBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(3, 0);

    // With the ends placed the preview is the quadratic curve through the
    // temporary point.
    auto quad = std::make_shared<QuadBezier>(pnt(0, 0), pnt(1.5, 3), pnt(3, 0));
    // The preview's last entry is the curve's own end object, not a copy.
    std::vector<PntPtr> band = crv->getEquivPolylineCollecting(Pnt2D(1.5, 3));
    EXPECT_EQ(coords(band), coords(quad->getEquivPolyline()));
    EXPECT_EQ(band.back(), crv->getPntEnd());
    // A cursor on a placed end gives no preview.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(3, 0)).empty());

    // With the first inner point placed the preview is the cubic curve.
    crv->addCtrlPoint(0, 3);
    band = crv->getEquivPolylineCollecting(Pnt2D(3, 3));
    EXPECT_EQ(coords(band), coords(bridge()->getEquivPolyline()));
    EXPECT_EQ(band.back(), crv->getPntEnd());
    // A cursor on a placed point, or within 0.005 of one, gives no preview.
    for (const Pnt2D& fixed : {Pnt2D(0, 0), Pnt2D(0, 3.005), Pnt2D(3, 0)}) {
        EXPECT_TRUE(crv->getEquivPolylineCollecting(fixed).empty());
    }
}

TEST(CubicBezierTest, EvaluatesPointAndTangent)
{
    auto crv = bridge();
    // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8 = ((0 + 0 + 9 + 3) / 8, (0 + 9 + 9 + 0) / 8) = (1.5,
    // 2.25). B'(0.5) = 3 (0.25 (0, 3) + 0.5 (3, 0) + 0.25 (0, -3)) = (4.5, 0).
    const PointTangent mid = crv->evalPointTangent(0.5);
    expectNear(*mid.point, Pnt2D(1.5, 2.25), EPS);
    expectNear(mid.tangent, Pnt2D(4.5, 0), EPS);
    // B'(0) = 3 (P1 - P0) = (0, 9) and B'(1) = 3 (P3 - P2) = (0, -9).
    expectNear(crv->evalPointTangent(0.0).tangent, Pnt2D(0, 9), EPS);
    expectNear(crv->evalPointTangent(1.0).tangent, Pnt2D(0, -9), EPS);
    expectNear(*crv->evalPoint(1.0), Pnt2D(3, 0), EPS);
    // Outside [0, 1] the polynomial is extrapolated: 8 P0 - 12 P1 + 6 P2 - P3.
    expectNear(*crv->evalPoint(-1.0), Pnt2D(15, -18), EPS);
}

TEST(CubicBezierTest, StraightOnlyWhenTheChordMeetsBothInnerSquares)
{
    // The inner points are 0.05 and 0.1 off the chord y = 0, within tolerance; in the next two
    // cases one inner point is 1 off.
    EXPECT_TRUE(cubic({0, 0}, {1, 0.05}, {2, -0.1}, {3, 0})->isStraight(0.1));
    EXPECT_FALSE(cubic({0, 0}, {1, 0.05}, {2, 1}, {3, 0})->isStraight(0.1));
    EXPECT_FALSE(cubic({0, 0}, {1, 1}, {2, 0.05}, {3, 0})->isStraight(0.1));

    // The start and the end coincide, so the curve is closed whatever its inner points.
    EXPECT_TRUE(cubic({0, 0}, {0, 1}, {1, 1}, {0, 0})->isClosed());
    EXPECT_FALSE(bridge()->isClosed());
}

TEST(CubicBezierTest, ClosestPoints)
{
    auto crv = bridge();
    // The target sits 0.75 straight above B(0.5), where the tangent is horizontal.
    const ClosestPointResult above = crv->closestPoint(1.5, 3);
    EXPECT_TRUE(above.status);
    expectNear(*above.point, Pnt2D(1.5, 2.25), 1e-7);
    EXPECT_NEAR(above.distance, 0.75, 1e-7);
    EXPECT_NEAR(above.t, 0.5, 1e-7);
    expectNear(above.tangent, Pnt2D(4.5, 0), 1e-6);

    // Starting at t = 1, the search stays at the end and returns the end object itself.
    const ClosestPointResult atEnd = crv->closestPointParam(-4, 9, 1.0);
    EXPECT_TRUE(atEnd.status);
    EXPECT_EQ(atEnd.point, crv->getPntEnd());
    EXPECT_EQ(atEnd.t, 1.0);

    const ClosestPointResult inside = crv->closestPointParam(2.5, 1, 0.7);
    EXPECT_TRUE(inside.status);
    const Pnt2D toTarget = *inside.point - Pnt2D(2.5, 1);
    // At a closest point inside the curve the offset to the target is perpendicular to the
    // tangent, and its length is the distance.
    EXPECT_NEAR(Pnt2D::dotprod(toTarget, inside.tangent), 0.0, 1e-6);
    EXPECT_NEAR(inside.distance, Pnt2D::size(toTarget), 1e-12);
}

} // namespace

// Far from the origin rounding keeps a tiny curve's pieces from ever looking
// straight: the halving stops at its depth bound instead of overflowing the stack.
TEST(CubicBezier, FlatteningOfATinyCurveFarFromTheOriginEnds)
{
    CubicBezier curve(
        pnt(-227622.30914018987, 5538983.9514347846), pnt(-227622.30904722124, 5538983.9515347844),
        pnt(-227622.30894722123, 5538983.9515847834), pnt(-227622.30884722123, 5538983.9516840056));
    const std::vector<PntPtr> polyline = curve.getEquivPolyline();
    EXPECT_GE(polyline.size(), 2u);
    // Halving to depth MAX_FLATTENING_DEPTH gives at most 2^depth chords, one more entry than
    // that.
    EXPECT_LE(polyline.size(), (1u << Curve::MAX_FLATTENING_DEPTH) + 1u);
}
