/*
 * Tests for the quadratic Bezier curve. They cover how it collects clicks (both ends first, the
 * middle point last), its rubber-band preview, evaluation, flattening into a polyline, reshaping,
 * straightness, splitting, refused joins and the closest-point search. Most cases use the arch
 * built by clicks, whose control points in curve order are (0, 0), (1, 2), (2, 0). Pointer
 * comparisons with EXPECT_EQ on PntPtr check which point objects the curve shares, and value
 * comparisons go through coords.
 */
#include "geometry/curves/quadbezier.h"

#include "curvetesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double EPS = 1e-9;

// Unlike arch, this takes the points in curve order: start, middle, end.
std::shared_ptr<QuadBezier> quad(const Pnt2D& p0, const Pnt2D& p1, const Pnt2D& p2)
{
    return std::make_shared<QuadBezier>(pnt(p0.x, p0.y), pnt(p1.x, p1.y), pnt(p2.x, p2.y));
}

// The arch clicked as (0, 0), (2, 0), (1, 2): start, end, middle control point.
std::shared_ptr<QuadBezier> arch()
{
    auto crv = std::make_shared<QuadBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(2, 0);
    crv->addCtrlPoint(1, 2);
    return crv;
}

TEST(QuadBezierTest, CollectsEndsFirstThenTheMiddlePoint)
{
    auto crv = std::make_shared<QuadBezier>();
    crv->addCtrlPoint(0, 0);
    // With only the start collected, the preview is the straight segment to the temporary point.
    EXPECT_EQ(coords(crv->getEquivPolylineCollecting(Pnt2D(5, 5))),
              (std::vector<Pnt2D>{{0, 0}, {5, 5}}));
    crv->addCtrlPoint(2, 0);
    EXPECT_FALSE(crv->isPossible());
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {2, 0}}));
    EXPECT_TRUE(crv->getEquivPolyline().empty());
    const BoundBox clicked = crv->getBoundBox();
    EXPECT_EQ((std::vector<double>{clicked.xmin, clicked.xmax, clicked.ymin, clicked.ymax}),
              (std::vector<double>{0, 2, 0, 0}));

    crv->addCtrlPoint(1, 2);
    // A fourth click is ignored: the count stays 3 and (7, 7) never appears.
    crv->addCtrlPoint(7, 7);
    EXPECT_TRUE(crv->isPossible());
    EXPECT_EQ(crv->getNumberOfCtrlPoints(), 3);
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {1, 2}, {2, 0}}));
    // The vectors hold shared pointers, so this checks that the same point objects are offered for
    // reshaping.
    EXPECT_EQ(crv->getReshapeCtrlPoints(), crv->getCtrlPoints());
}

TEST(QuadBezierTest, RubberBandPreviewsTheTemporaryPointAsMiddlePoint)
{
    auto crv = std::make_shared<QuadBezier>();
    crv->addCtrlPoint(0, 0);
    crv->addCtrlPoint(2, 0);

    const std::vector<PntPtr> band = crv->getEquivPolylineCollecting(Pnt2D(1, 2));
    EXPECT_EQ(coords(band), coords(arch()->getEquivPolyline()));
    // The preview's last vertex is the collected end point object itself, not a copy.
    EXPECT_EQ(band.back(), crv->getCtrlPoints().back());

    // Within the preview's flattening tolerance of an end nothing is drawn.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(0, 0)).empty());
    // At 0.001 from the end the preview is empty; at 0.01 it is drawn.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(2.001, 0)).empty());
    EXPECT_FALSE(crv->getEquivPolylineCollecting(Pnt2D(2.01, 0)).empty());
}

TEST(QuadBezierTest, EvaluatesPointAndTangent)
{
    auto crv = arch();
    // For P0 (0, 0), P1 (1, 2), P2 (2, 0), B(0.5) = 0.25·P0 + 0.5·P1 + 0.25·P2 = (1, 1), and B'(t)
    // = 2(1−t)(P1−P0) + 2t(P2−P1) gives (1, 2) + (1, −2) = (2, 0).
    const PointTangent mid = crv->evalPointTangent(0.5);
    expectNear(*mid.point, Pnt2D(1, 1), EPS);
    expectNear(mid.tangent, Pnt2D(2, 0), EPS);
    expectNear(*crv->evalPoint(0.0), Pnt2D(0, 0), EPS);
    expectNear(*crv->evalPoint(1.0), Pnt2D(2, 0), EPS);
    expectNear(crv->evalPointTangent(0.0).tangent, Pnt2D(2, 4), EPS);
    // Outside [0, 1] the polynomial is extrapolated.
    expectNear(*crv->evalPoint(-1.0), Pnt2D(-2, -8), EPS);
}

TEST(QuadBezierTest, FlattensByRecursiveHalving)
{
    auto crv = arch();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();
    ASSERT_EQ(poly.size(), 23u);
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
    // The first vertex is a copy of the start point, while the last one is the end point object
    // itself.
    EXPECT_NE(poly.front(), crv->getPntInit());
    EXPECT_EQ(poly.back(), crv->getPntEnd());

    // Every vertex lies on the curve and within the flattening tolerance of it.
    const double tol = 0.001 * 2.0 * std::sqrt(5.0);
    // The last vertex only closes the final chord, so the loop stops one short of it.
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        const ClosestPointResult onCurve = crv->closestPoint(poly[i]->x, poly[i]->y);
        EXPECT_LT(onCurve.distance, 1e-6);
        const Pnt2D chordMid = (*poly[i] + *poly[i + 1]) * 0.5;
        EXPECT_LT(crv->closestPoint(chordMid.x, chordMid.y).distance, tol);
    }

    const BoundBox box = crv->getBoundBox();
    EXPECT_DOUBLE_EQ(box.xmin, 0.0);
    EXPECT_DOUBLE_EQ(box.xmax, 2.0);
    EXPECT_DOUBLE_EQ(box.ymin, 0.0);
    // The box bounds the curve, whose apex is at y = 1, not the middle control point at y = 2.
    EXPECT_DOUBLE_EQ(box.ymax, 1.0);
    // The length is that of the polyline, a little shorter than the arc.
    double chords = 0.0;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        chords += Pnt2D::euclidiandistance(*poly[i], *poly[i + 1]);
    }
    // The exact arc length of y = 2x − x² over [0, 2], about 2.958, since x = 2t and y = 4t(1−t).
    const double arcLength = (std::sqrt(20.0) + std::log(2.0 + std::sqrt(5.0))) / 2.0;
    // The length is the sum of the chords, and an inscribed polyline is shorter than the arc it
    // follows.
    EXPECT_DOUBLE_EQ(crv->length(), chords);
    EXPECT_LT(crv->length(), arcLength);
}

TEST(QuadBezierTest, MovingTheOwnEndPointMovesThePolylineEnd)
{
    auto crv = arch();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();
    // The polyline's last vertex is the end point object, so it follows the move.
    crv->getPntEnd()->setCoords(3, 0);
    EXPECT_EQ(*poly.back(), Pnt2D(3, 0));
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
    crv->getPntInit()->setCoords(-1, 0);
    // The first vertex is a copy, so moving the start point leaves it where it was.
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
}

TEST(QuadBezierTest, ReshapesUnlessTooCloseToAnotherControlPoint)
{
    struct Case {
        int id;
        Pnt2D to;
        bool moved;
    };
    const double tol = 0.5;
    // With tol 0.5 a move is refused when it lands within tol of another control point, tol itself
    // included. For example, (2, 0.4) is 0.4 from the end and (0.3, 0.3) is about 0.42 from the
    // start. Ids outside 0..2 are refused too.
    const Case cases[] = {
        {0, {-1, 0}, true},   {1, {1, 3}, true},
        {2, {3, 1}, true},    {0, {1, 1.5}, false}, // exactly tol from the middle point
        {1, {2, 0.4}, false}, {2, {0.3, 0.3}, false},
        {3, {5, 5}, false},   {-1, {5, 5}, false},
    };
    for (const Case& c : cases) {
        auto crv = arch();
        const std::vector<Pnt2D> before = coords(crv->getCtrlPoints());
        const std::vector<PntPtr> polyBefore = crv->getEquivPolyline();
        // The control point is only fetched for a valid id, so ids 3 and −1 never index the list.
        const PntPtr own = c.id >= 0 && c.id < 3 ? crv->getCtrlPoints()[c.id] : nullptr;
        EXPECT_EQ(crv->setCtrlPoint(c.id, c.to.x, c.to.y, tol), c.moved) << "id " << c.id;
        if (c.moved) {
            EXPECT_EQ(*own, c.to);
            // A move changes the coordinates of the existing point object rather than replacing
            // it.
            EXPECT_EQ(crv->getCtrlPoints()[c.id], own);
            EXPECT_NE(coords(crv->getEquivPolyline()), coords(polyBefore));
        } else {
            EXPECT_EQ(coords(crv->getCtrlPoints()), before);
        }
    }

    auto incomplete = std::make_shared<QuadBezier>();
    incomplete->addCtrlPoint(0, 0);
    incomplete->addCtrlPoint(2, 0);
    // A curve still missing its middle point refuses any reshape.
    EXPECT_FALSE(incomplete->setCtrlPoint(0, 5, 5, tol));
}

TEST(QuadBezierTest, StraightWhenTheChordMeetsTheMiddlePointSquare)
{
    // The middle point lies 0.1 from the chord (0, 0)–(2, 0), while the curve strays only 0.05.
    // The cut-off falls between 0.09 and 0.1, so it follows the middle point's distance.
    EXPECT_TRUE(quad({0, 0}, {1, 0.1}, {2, 0})->isStraight(0.1));
    EXPECT_FALSE(quad({0, 0}, {1, 0.1}, {2, 0})->isStraight(0.09));
    EXPECT_FALSE(arch()->isStraight(0.5));
    // An empty curve is never straight.
    EXPECT_FALSE(std::make_shared<QuadBezier>()->isStraight(1.0));

    EXPECT_TRUE(quad({0, 0}, {1, 1}, {0, 0})->isClosed());
    // An end gap of only 1e-12 already makes the curve open.
    EXPECT_FALSE(quad({0, 0}, {1, 1}, {1e-12, 0})->isClosed());
}

TEST(QuadBezierTest, SplitsByDeCasteljau)
{
    auto crv = arch();
    // de Casteljau at 0.5: the leg midpoints are (0.5, 1) and (1.5, 1), and their midpoint (1, 1)
    // is the joint.
    const SplitResult halves = crv->splitRaw(0.5);
    ASSERT_TRUE(halves.left && halves.right);
    expectCtrlPoints(*halves.left, {{0, 0}, {0.5, 1}, {1, 1}}, EPS);
    expectCtrlPoints(*halves.right, {{1, 1}, {1.5, 1}, {2, 0}}, EPS);
    EXPECT_EQ(halves.left->getPntInit(), crv->getPntInit());
    EXPECT_EQ(halves.right->getPntEnd(), crv->getPntEnd());
    // Each half keeps one original end object, but the joint is a separate object in each half.
    EXPECT_NE(halves.left->getPntEnd(), halves.right->getPntInit());

    const SplitResult pieces = crv->split(0.3);
    ASSERT_TRUE(pieces.left && pieces.right);
    expectNear(*pieces.left->getPntEnd(), *crv->evalPoint(0.3), EPS);
    EXPECT_EQ(pieces.left->getEquivPolyline().back(), pieces.left->getPntEnd());
}

TEST(QuadBezierTest, JoinRefusals)
{
    const std::string straight =
        "Cannot join segments:\n A quadratic Bezier curve to be joined is straight.";
    const std::string incompatible =
        "Cannot join segments:\n Incompatible control points of quadratic Bezier curves.";
    struct Case {
        const char* name;
        CurvePtr other;
        std::string message;
    };
    // This curve ends at the joint (2, 0) with the tangent (1, -1).
    auto self = quad({0, 0}, {1, 1}, {2, 0});
    const Case cases[] = {
        {"straight", quad({2, 0}, {3, -1.0005}, {4, -2}), straight},
        {"kink", quad({2, 0}, {3, 1}, {4, 0}), incompatible},
        // The start tangent of this curve and the end tangent of the other
        // are parallel: no middle point exists.
        {"parallel tangents", quad({2, 0}, {3, -1}, {4, 0}), incompatible},
        // The other's end lies on this curve's start tangent line.
        {"end on start tangent", quad({2, 0}, {3, -1}, {4, 4}), incompatible},
    };
    for (const Case& c : cases) {
        const JoinResult joined = self->join(*c.other, Pnt2D(2, 0), 0.001);
        EXPECT_FALSE(joined.status) << c.name;
        EXPECT_EQ(joined.curve, nullptr) << c.name;
        EXPECT_EQ(joined.message, c.message) << c.name;
    }
    // This curve straight within tol is refused as well.
    auto flat = quad({-2, 2}, {-1, 1.0005}, {0, 0});
    EXPECT_EQ(flat->join(*self, Pnt2D(0, 0), 0.001).message, straight);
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
    // Past the end, the result is the end point object itself.
    EXPECT_EQ(beyondEnd.point, crv->getPntEnd());
    EXPECT_EQ(beyondEnd.t, 1.0);

    // At the centre of curvature of the apex Newton creeps too slowly and
    // fails; the search without derivatives finds the apex all the same.
    const ClosestPointResult atCentre = crv->closestPoint(1, 0.5);
    EXPECT_TRUE(atCentre.status);
    EXPECT_NEAR(atCentre.distance, 0.5, Curve::COORD_TOL);
    EXPECT_DOUBLE_EQ(Pnt2D::euclidiandistance(*atCentre.point, Pnt2D(1, 0.5)), atCentre.distance);
    // The found point lies on the arch y = 4t(1−t) at the parameter it reports.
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
    // Starting at t = 0, the search for (5, 5) returns the start exactly, with t exactly 0.
    const ClosestPointResult atStart = crv->closestPointParam(5, 5, 0.0);
    EXPECT_TRUE(atStart.status);
    EXPECT_EQ(*atStart.point, Pnt2D(0, 0));
    EXPECT_EQ(atStart.t, 0.0);

    // From t = 0.4, Newton reaches the apex, which is 0.1 below (1, 0.9).
    const ClosestPointResult newton = crv->closestPointParam(1, 0.9, 0.4);
    EXPECT_TRUE(newton.status);
    EXPECT_NEAR(newton.t, 0.5, 1e-7);
    expectNear(*newton.point, Pnt2D(1, 1), 1e-7);
    EXPECT_NEAR(newton.distance, 0.1, 1e-7);

    // An empty curve has nothing to search, so the status is false.
    EXPECT_FALSE(std::make_shared<QuadBezier>()->closestPoint(0, 0).status);
}

} // namespace
