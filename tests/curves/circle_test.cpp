/*
 * Checks Circle: collecting a centre and then a point on the circle with a full-turn preview, and
 * a closed polyline of 64 steps. It also covers counter-clockwise evaluation from the start point,
 * closest-point queries including one at the centre, three reshape handles, refused reshapes, and
 * splitting into two CIRCLEARC pieces. The UnitCircle fixture keeps the centre and start pointers,
 * so tests can see the circle move the very points it was built from.
 */
#include "curves/circle.h"

#include "support/builders.h"
#include "support/pointchecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double EPS = 1e-12;

// Every entry but the repeated first one lies on the circle, one step of
// pi/32 further counter-clockwise than the one before.
void expectFullTurn(const std::vector<PntPtr>& poly, const Pnt2D& center, double radius,
                    double angInit)
{
    // A full turn of 2 pi in steps of pi/32 gives 64 points, plus the repeated first one.
    ASSERT_EQ(poly.size(), 65u);
    // The last entry is the same pointer as the first, not only an equal point.
    EXPECT_EQ(poly.front(), poly.back());
    for (size_t k = 0; k < 64; ++k) {
        const double ang = angInit + k * Circle::deltaAng;
        expectNear(*poly[k], center + Pnt2D(std::cos(ang), std::sin(ang)) * radius);
    }
}

class UnitCircle : public ::testing::Test {
  protected:
    PntPtr center = pnt(0, 0);
    PntPtr start = pnt(1, 0);
    // Members initialise in order, so the circle is built from the fixture's own centre and start.
    std::shared_ptr<Circle> circle = std::make_shared<Circle>(center, start);
};

TEST(CircleTest, CollectsCentreThenPointOnCircle)
{
    auto crv = std::make_shared<Circle>();
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(1, 1)).empty());

    crv->addCtrlPoint(1, 2);
    EXPECT_FALSE(crv->isPossible());
    EXPECT_TRUE(crv->getEquivPolyline().empty());
    // A cursor on the centre gives radius 0 and no preview.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(1, 2)).empty());
    const std::vector<PntPtr> preview = crv->getEquivPolylineCollecting(Pnt2D(1, 5));
    // Centre (1, 2) and cursor (1, 5) give radius 3, starting straight above, at pi/2.
    expectFullTurn(preview, Pnt2D(1, 2), 3, M_PI / 2);
    expectNear(*preview.front(), Pnt2D(1, 5));

    crv->addCtrlPoint(4, 6);
    // The third click is ignored, so only two control points remain.
    crv->addCtrlPoint(9, 9);
    EXPECT_TRUE(crv->isPossible());
    EXPECT_TRUE(crv->isClosed());
    ASSERT_EQ(crv->getCtrlPoints().size(), 2u);
    expectNear(*crv->getCtrlPoints()[0], Pnt2D(1, 2));
    expectNear(*crv->getCtrlPoints()[1], Pnt2D(4, 6));
    // Once the circle is complete, the collecting preview is empty.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(1, 5)).empty());
    // The radius from (1, 2) to (4, 6) is 5, so the length is 10 pi and the box is the centre plus
    // or minus 5.
    EXPECT_DOUBLE_EQ(crv->length(), 10 * M_PI);
    const BoundBox box = crv->getBoundBox();
    EXPECT_DOUBLE_EQ(box.xmin, -4);
    EXPECT_DOUBLE_EQ(box.xmax, 6);
    EXPECT_DOUBLE_EQ(box.ymin, -3);
    EXPECT_DOUBLE_EQ(box.ymax, 7);
}

TEST(CircleTest, SecondClickOnCentreGivesEmptyPolyline)
{
    Circle crv;
    crv.addCtrlPoint(2, 2);
    // A zero radius still counts as possible, but it gives no polyline and length 0.
    crv.addCtrlPoint(2, 2);
    EXPECT_TRUE(crv.isPossible());
    EXPECT_TRUE(crv.getEquivPolyline().empty());
    EXPECT_EQ(crv.length(), 0.0);
}

TEST_F(UnitCircle, PolylineStartsAndEndsAtOwnPoint)
{
    const std::vector<PntPtr> poly = circle->getEquivPolyline();
    expectFullTurn(poly, Pnt2D(0, 0), 1, 0);
    // The start pointer serves as the polyline's first entry and as both ends, so the circle is
    // closed.
    EXPECT_EQ(poly.front(), start);
    EXPECT_EQ(circle->getPntInit(), start);
    EXPECT_EQ(circle->getPntEnd(), start);
}

TEST(CircleTest, EvaluatesCounterClockwiseFromStart)
{
    // Starting at (0, -1), t = 0.25 is a quarter turn on to (1, 0), and t = 1.25 wraps to the same
    // point instead of stopping at the end.
    const Circle crv(pnt(0, 0), pnt(0, -1));
    struct Case {
        double t;
        Pnt2D point;
        Pnt2D tangent;
    };
    const Case cases[] = {
        {0.0, {0, -1}, {1, 0}},
        {0.25, {1, 0}, {0, 1}},
        {0.5, {0, 1}, {-1, 0}},
        {1.25, {1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const PointTangent pt = crv.evalPointTangent(c.t);
        expectNear(*pt.point, c.point);
        expectNear(pt.tangent, c.tangent);
    }
}

TEST(CircleTest, ClosestPoint)
{
    // The start (0, 1) is at angle pi/2, so (1, 0) at angle 0 is three quarters of a
    // counter-clockwise turn, t = 0.75, and (-1, 0) is t = 0.25.
    Circle crv(pnt(0, 0), pnt(0, 1));
    struct Case {
        Pnt2D target;
        Pnt2D point;
        double distance;
        double t;
        Pnt2D tangent;
    };
    const Case cases[] = {
        {{2, 0}, {1, 0}, 1, 0.75, {0, 1}},
        {{0, 0.5}, {0, 1}, 0.5, 0.0, {-1, 0}},
        {{-3, 0}, {-1, 0}, 2, 0.25, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const ClosestPointResult r = crv.closestPoint(c.target.x, c.target.y);
        EXPECT_TRUE(r.status);
        expectNear(*r.point, c.point);
        EXPECT_NEAR(r.distance, c.distance, EPS);
        EXPECT_NEAR(r.t, c.t, EPS);
        expectNear(r.tangent, c.tangent);
    }

    // Every circle point is equally far from the centre, so the query fails and reports the target
    // itself.
    const ClosestPointResult atCentre = crv.closestPoint(0, 0);
    EXPECT_FALSE(atCentre.status);
    EXPECT_EQ(*atCentre.point, Pnt2D(0, 0));
    EXPECT_FALSE(crv.closestPointParam(0, 0, 0.5).status);
}

TEST_F(UnitCircle, ReshapeHandles)
{
    // Handles are the centre, the start, and a third point diametrically opposite the start.
    const std::vector<PntPtr> handles = circle->getReshapeCtrlPoints();
    ASSERT_EQ(circle->getNumberOfReshapeCtrlPoints(), 3);
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0], center);
    EXPECT_EQ(handles[1], start);
    expectNear(*handles[2], Pnt2D(-1, 0));

    // The opposite handle puts the start point across the centre.
    ASSERT_TRUE(circle->setCtrlPoint(2, 0, -2, 0.1));
    expectNear(*start, Pnt2D(0, 2));
    EXPECT_DOUBLE_EQ(circle->length(), 4 * M_PI);
    expectNear(*circle->evalPoint(0.25), Pnt2D(-2, 0));

    // The centre handle carries the whole circle along, polyline included.
    ASSERT_TRUE(circle->setCtrlPoint(0, 5, 5, 0.1));
    expectNear(*center, Pnt2D(5, 5));
    expectNear(*start, Pnt2D(5, 7));
    expectFullTurn(circle->getEquivPolyline(), Pnt2D(5, 5), 2, M_PI / 2);

    // (8, 5) is 3 right of the centre, so the radius becomes 3 and the start angle 0.
    ASSERT_TRUE(circle->setCtrlPoint(1, 8, 5, 0.1));
    expectNear(*start, Pnt2D(8, 5));
    expectFullTurn(circle->getEquivPolyline(), Pnt2D(5, 5), 3, 0);
}

TEST_F(UnitCircle, RefusedReshapeChangesNothing)
{
    struct Case {
        int id;
        Pnt2D to;
    };
    const Case cases[] = {
        {1, {0.5, 0}}, // exactly tol from the centre
        {2, {0, -0.25}},
        {3, {4, 4}},
        {-1, {4, 4}},
    };
    const std::vector<PntPtr> poly = circle->getEquivPolyline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(circle->setCtrlPoint(c.id, c.to.x, c.to.y, 0.5));
        EXPECT_EQ(*start, Pnt2D(1, 0));
        EXPECT_EQ(*center, Pnt2D(0, 0));
        // The polyline keeps the same point pointers after each refusal.
        EXPECT_EQ(circle->getEquivPolyline(), poly);
    }

    Circle incomplete;
    incomplete.addCtrlPoint(0, 0);
    // A circle with only its centre refuses any reshape.
    EXPECT_FALSE(incomplete.setCtrlPoint(0, 1, 1, 0.5));
}

TEST_F(UnitCircle, SplitsIntoTwoArcs)
{
    // Splitting at t = 0.25 from (1, 0) cuts a quarter arc of 16 steps (17 points) and a
    // three-quarter arc of 48 steps (49 points).
    const SplitResult pieces = circle->split(0.25);
    ASSERT_TRUE(pieces.left && pieces.right);
    EXPECT_EQ(pieces.left->getType(), CurveType::CIRCLEARC);
    EXPECT_EQ(pieces.right->getType(), CurveType::CIRCLEARC);

    expectNear(*pieces.left->getPntInit(), Pnt2D(1, 0));
    expectNear(*pieces.left->getPntEnd(), Pnt2D(0, 1));
    EXPECT_NEAR(pieces.left->length(), M_PI / 2, EPS);
    EXPECT_EQ(pieces.left->getEquivPolyline().size(), 17u);

    expectNear(*pieces.right->getPntInit(), Pnt2D(0, 1));
    expectNear(*pieces.right->getPntEnd(), Pnt2D(1, 0));
    EXPECT_NEAR(pieces.right->length(), 3 * M_PI / 2, EPS);
    EXPECT_EQ(pieces.right->getEquivPolyline().size(), 49u);
    // The right arc spans 3 pi/2 from pi/2, so t = 1/3 reaches angle pi.
    expectNear(*pieces.right->evalPoint(1.0 / 3), Pnt2D(-1, 0));

    // Each piece has its own point objects, even at the shared (0, 1).
    std::set<PntPtr> leftPoints;
    for (const PntPtr& p : pieces.left->getCtrlPoints()) {
        leftPoints.insert(p);
    }
    for (const PntPtr& p : pieces.right->getCtrlPoints()) {
        EXPECT_EQ(leftPoints.count(p), 0u);
    }

    // Splitting at t = 0 gives no left piece and returns the circle itself as the right.
    const SplitResult whole = circle->split(0);
    EXPECT_EQ(whole.left, nullptr);
    EXPECT_EQ(whole.right, circle);
}

} // namespace
