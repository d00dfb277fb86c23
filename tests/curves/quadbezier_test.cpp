#include "curves/quadbezier.h"

#include "support/builders.h"
#include "support/pointchecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double EPS = 1e-9;

std::shared_ptr<QuadBezier> quad(const Pnt2D& p0, const Pnt2D& p1, const Pnt2D& p2)
{
    return std::make_shared<QuadBezier>(pnt(p0.x, p0.y), pnt(p1.x, p1.y), pnt(p2.x, p2.y));
}

// The arch clicked as (0, 0), (2, 0), (1, 2): start, end, middle control point.
std::shared_ptr<QuadBezier> arch()
{
    return collectCurve<QuadBezier>({{0, 0}, {2, 0}, {1, 2}});
}

TEST(QuadBezierTest, CollectsEndsFirstThenTheMiddlePoint)
{
    auto crv = std::make_shared<QuadBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(2, 0);
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {2, 0}}));
    const BoundBox clicked = crv->getBoundBox();
    EXPECT_EQ((std::vector<double>{clicked.xmin, clicked.xmax, clicked.ymin, clicked.ymax}),
              (std::vector<double>{0, 2, 0, 0}));
}

TEST(QuadBezierTest, RubberBandPreviewsTheTemporaryPointAsMiddlePoint)
{
    auto crv = std::make_shared<QuadBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(2, 0);

    const std::vector<PntPtr> band = crv->getEquivPolylineCollecting(Pnt2D(1, 2));
    EXPECT_EQ(coords(band), coords(arch()->getEquivPolyline()));
    EXPECT_EQ(band.back(), crv->getCtrlPoints().back());

    // Within the preview's flattening tolerance of an end nothing is drawn.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(0, 0)).empty());
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(2.001, 0)).empty());
    EXPECT_FALSE(crv->getEquivPolylineCollecting(Pnt2D(2.01, 0)).empty());
}

TEST(QuadBezierTest, EvaluatesPointAndTangent)
{
    auto crv = arch();
    const PointTangent mid = crv->evalPointTangent(0.5);
    expectNear(*mid.point, Pnt2D(1, 1), EPS);
    expectNear(mid.tangent, Pnt2D(2, 0), EPS);
    expectNear(*crv->evalPoint(0.0), Pnt2D(0, 0), EPS);
    expectNear(*crv->evalPoint(1.0), Pnt2D(2, 0), EPS);
    expectNear(crv->evalPointTangent(0.0).tangent, Pnt2D(2, 4), EPS);
    // Outside [0, 1] the polynomial is extrapolated.
    expectNear(*crv->evalPoint(-1.0), Pnt2D(-2, -8), EPS);
}

// The length is that of the polyline, a little shorter than the arc.
TEST(QuadBezierTest, LengthIsThePolylinesShorterThanTheArc)
{
    auto crv = arch();
    const double arcLength = (std::sqrt(20.0) + std::log(2.0 + std::sqrt(5.0))) / 2.0;
    EXPECT_LT(crv->length(), arcLength);
}

TEST(QuadBezierTest, StraightWhenTheChordMeetsTheMiddlePointSquare)
{
    EXPECT_TRUE(quad({0, 0}, {1, 0.1}, {2, 0})->isStraight(0.1));
    EXPECT_FALSE(quad({0, 0}, {1, 0.1}, {2, 0})->isStraight(0.09));
    EXPECT_FALSE(arch()->isStraight(0.5));
    EXPECT_FALSE(std::make_shared<QuadBezier>()->isStraight(1.0));

    EXPECT_TRUE(quad({0, 0}, {1, 1}, {0, 0})->isClosed());
    EXPECT_FALSE(quad({0, 0}, {1, 1}, {1e-12, 0})->isClosed());
}

TEST(QuadBezierTest, ClosestPoints)
{
    auto crv = arch();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();

    const ClosestPointResult onTop = crv->closestPoint(1, 2);
    EXPECT_TRUE(onTop.status);
    expectNear(*onTop.point, Pnt2D(1, 1), 1e-7);
    EXPECT_NEAR(onTop.distance, 1.0, 1e-7);
    EXPECT_NEAR(onTop.t, 0.5, 1e-7);
    expectNear(onTop.tangent, Pnt2D(2, 0), 1e-6);

    // Beyond the start: the start of the polyline, without Newton refinement.
    const ClosestPointResult beforeStart = crv->closestPoint(-1, -1);
    EXPECT_TRUE(beforeStart.status);
    EXPECT_EQ(beforeStart.point, poly.front());
    EXPECT_DOUBLE_EQ(beforeStart.distance, std::sqrt(2.0));
    EXPECT_EQ(beforeStart.t, 0.0);
    EXPECT_EQ(beforeStart.tangent, *poly[1] - *poly[0]);

    const ClosestPointResult beyondEnd = crv->closestPoint(3, -1);
    EXPECT_EQ(beyondEnd.point, crv->getPntEnd());
    EXPECT_EQ(beyondEnd.t, 1.0);

    // At the centre of curvature of the apex Newton creeps too slowly and
    // fails; the search without derivatives finds the apex all the same.
    const ClosestPointResult atCentre = crv->closestPoint(1, 0.5);
    EXPECT_TRUE(atCentre.status);
    EXPECT_NEAR(atCentre.distance, 0.5, Curve::COORD_TOL);
    EXPECT_DOUBLE_EQ(Pnt2D::euclidiandistance(*atCentre.point, Pnt2D(1, 0.5)), atCentre.distance);
    EXPECT_DOUBLE_EQ(atCentre.point->y, 4 * atCentre.t * (1 - atCentre.t));

    // Just below it the apex is farthest: Newton settles on the left one of
    // the two nearest points, on the side of the chord picked first.
    const ClosestPointResult belowCentre = crv->closestPoint(1, 0.4);
    EXPECT_TRUE(belowCentre.status);
    EXPECT_LT(belowCentre.t, 0.5);
    EXPECT_LT(belowCentre.distance, 0.6);
    const Pnt2D toTarget = *belowCentre.point - Pnt2D(1, 0.4);
    EXPECT_NEAR(Pnt2D::dotprod(toTarget, belowCentre.tangent), 0.0, 1e-6);
}

TEST(QuadBezierTest, ClosestPointFromAStartParameter)
{
    auto crv = arch();
    const ClosestPointResult atStart = crv->closestPointParam(5, 5, 0.0);
    EXPECT_TRUE(atStart.status);
    EXPECT_EQ(*atStart.point, Pnt2D(0, 0));
    EXPECT_EQ(atStart.t, 0.0);

    const ClosestPointResult newton = crv->closestPointParam(1, 0.9, 0.4);
    EXPECT_TRUE(newton.status);
    EXPECT_NEAR(newton.t, 0.5, 1e-7);
    expectNear(*newton.point, Pnt2D(1, 1), 1e-7);
    EXPECT_NEAR(newton.distance, 0.1, 1e-7);

    EXPECT_FALSE(std::make_shared<QuadBezier>()->closestPoint(0, 0).status);
}

} // namespace
