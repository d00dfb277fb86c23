/*
 * Tests the circle arc curve through its public interface: building it by clicks (centre, start,
 * end direction) or by constructor, its polyline, evaluation, closest point, bound box, reshaping,
 * splitting and joining. The helpers build arcs on the unit circle from angles, so every expected
 * point follows from cos and sin. The QuarterArc fixture gives each of its tests a fresh
 * counter-clockwise quarter from (1, 0) to (0, 1). Expected polylines step by M_PI / 32 per chord,
 * so the entry counts below follow from the sweep. EXPECT_EQ on PntPtr checks that two entries are
 * the same object, while expectNear checks only coordinates.
 */
#include "curves/circlearc.h"

#include "support/builders.h"
#include "support/pointchecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// EPS is the tolerance for values known in closed form: coordinates, lengths, distances and
// parameters.
constexpr double EPS = 1e-12;
// Distance tolerance handed to join, as the model uses it between places.
constexpr double DIST_TOL = 0.001;
// cos(pi/4) = sin(pi/4): both coordinates of the unit-circle point at 45 degrees, such as the
// quarter arc's midpoint.
const double H = std::sqrt(2.0) / 2;

Pnt2D onUnitCircle(double ang)
{
    return Pnt2D(std::cos(ang), std::sin(ang));
}

// The arc of the unit circle around the origin from angle a1 to angle a2.
std::shared_ptr<CircleArc> unitArc(double a1, double a2)
{
    const Pnt2D p1 = onUnitCircle(a1);
    const Pnt2D p2 = onUnitCircle(a2);
    // Both ends already lie on the circle of radius 1, so the arc runs counter-clockwise from a1
    // to a2 with its end where the caller asked.
    return std::make_shared<CircleArc>(pnt(0, 0), pnt(p1.x, p1.y), pnt(p2.x, p2.y));
}

// Each side is checked separately, so a failure names the side that is off.
void expectBox(const BoundBox& box, double xmin, double xmax, double ymin, double ymax)
{
    EXPECT_NEAR(box.xmin, xmin, EPS);
    EXPECT_NEAR(box.xmax, xmax, EPS);
    EXPECT_NEAR(box.ymin, ymin, EPS);
    EXPECT_NEAR(box.ymax, ymax, EPS);
}

// Clicked as centre (0, 0), start (1, 0) and end direction (0, 5).
class QuarterArc : public ::testing::Test {
  protected:
    // The third click at (0, 5) gives only a direction: the end lands on the radius-1 circle at
    // (0, 1).
    QuarterArc()
    {
        arc->addCtrlPoint(0, 0);
        arc->addCtrlPoint(1, 0);
        arc->addCtrlPoint(0, 5);
    }
    std::shared_ptr<CircleArc> arc = std::make_shared<CircleArc>();
};

TEST(CircleArcTest, CollectsCentreStartAndEndDirection)
{
    CircleArc crv;
    // With no control points there is nothing to preview.
    EXPECT_TRUE(crv.getEquivPolylineCollecting(Pnt2D(1, 1)).empty());

    crv.addCtrlPoint(0, 0);
    // The centre is already at (0, 0), so this start would give radius 0; it is dropped and the
    // count stays at 1.
    crv.addCtrlPoint(0, 0); // a start on the centre is not taken
    EXPECT_EQ(crv.getNumberOfCtrlPoints(), 1);
    // With only the centre placed, the preview is the radius line from the stored centre object to
    // the cursor.
    const std::vector<PntPtr> radiusLine = crv.getEquivPolylineCollecting(Pnt2D(2, 0));
    ASSERT_EQ(radiusLine.size(), 2u);
    EXPECT_EQ(radiusLine[0], crv.getCtrlPoints()[0]);
    EXPECT_EQ(*radiusLine[1], Pnt2D(2, 0));

    crv.addCtrlPoint(2, 0);
    EXPECT_EQ(crv.getNumberOfCtrlPoints(), 2);
    // The cursor at (0, -7) points straight down: the sweep runs counter-clockwise from 0 to 3pi/2
    // on the radius-2 circle, 48 chords of pi/32 and so 49 entries, the last one projected to (0,
    // -2).
    const std::vector<PntPtr> preview = crv.getEquivPolylineCollecting(Pnt2D(0, -7));
    ASSERT_EQ(preview.size(), 49u);
    EXPECT_EQ(preview.front(), crv.getPntInit());
    expectNear(*preview[1], onUnitCircle(M_PI / 32) * 2);
    expectNear(*preview.back(), Pnt2D(0, -2));
    // A cursor on the centre gives no direction, so no preview.
    EXPECT_TRUE(crv.getEquivPolylineCollecting(Pnt2D(0, 0)).empty());

    // Neither the centre, nor the start point, nor any other point in the
    // start direction can end the arc.
    for (const Pnt2D& ignored : {Pnt2D(0, 0), Pnt2D(2, 0), Pnt2D(5, 0)}) {
        // Each refused click leaves the arc still incomplete.
        crv.addCtrlPoint(ignored.x, ignored.y);
        EXPECT_FALSE(crv.isPossible());
    }

    crv.addCtrlPoint(0, -7);
    // The arc is complete after (0, -7), so this click is ignored and three control points remain.
    crv.addCtrlPoint(-3, 0);
    EXPECT_TRUE(crv.isPossible());
    ASSERT_EQ(crv.getCtrlPoints().size(), 3u);
    expectNear(*crv.getPntEnd(), Pnt2D(0, -2));
    // Radius 2 times a sweep of 3pi/2 gives 3pi.
    EXPECT_NEAR(crv.length(), 3 * M_PI, EPS);
    // A complete arc collects nothing more, so it gives no preview.
    EXPECT_TRUE(crv.getEquivPolylineCollecting(Pnt2D(1, 1)).empty());
}

TEST_F(QuarterArc, ShapeOfTheQuarter)
{
    // The end is the direction click (0, 5) projected onto radius 1.
    expectNear(*arc->getPntEnd(), Pnt2D(0, 1));
    EXPECT_NEAR(arc->length(), M_PI / 2, EPS);
    // A quarter in the first quadrant is bounded by its two ends and the origin corner: [0, 1] by
    // [0, 1].
    expectBox(arc->getBoundBox(), 0, 1, 0, 1);
    EXPECT_FALSE(arc->isClosed());
    // Even a huge tolerance does not make an arc count as straight.
    EXPECT_FALSE(arc->isStraight(1e9));

    const std::vector<PntPtr> poly = arc->getEquivPolyline();
    // A sweep of pi/2 is 16 chords of pi/32, so 17 entries, whose first and last are the arc's own
    // end objects.
    ASSERT_EQ(poly.size(), 17u);
    EXPECT_EQ(poly.front(), arc->getPntInit());
    EXPECT_EQ(poly.back(), arc->getPntEnd());
    for (size_t k = 1; k < 16; ++k) {
        expectNear(*poly[k], onUnitCircle(k * M_PI / 32));
    }

    // Reshape handles are the three control points followed by a fourth at the middle of the
    // sweep, here angle pi/4.
    const std::vector<PntPtr> handles = arc->getReshapeCtrlPoints();
    ASSERT_EQ(arc->getNumberOfReshapeCtrlPoints(), 4);
    ASSERT_EQ(handles.size(), 4u);
    const std::vector<PntPtr> ctrl = arc->getCtrlPoints();
    EXPECT_EQ(std::vector<PntPtr>(handles.begin(), handles.begin() + 3), ctrl);
    expectNear(*handles[3], Pnt2D(H, H));
}

TEST(CircleArcTest, ConstructorProjectsEndPointInPlace)
{
    const PntPtr end = pnt(0, 5);
    // The end object itself is moved onto the radius-2 circle, from (0, 5) to (0, 2).
    const CircleArc crv(pnt(0, 0), pnt(2, 0), end);
    EXPECT_EQ(crv.getPntEnd(), end);
    expectNear(*end, Pnt2D(0, 2));
    EXPECT_TRUE(crv.isPossible());

    // A start on the centre means radius 0: only the centre is kept.
    const CircleArc noRadius(pnt(0, 0), pnt(0, 0), pnt(1, 1));
    EXPECT_EQ(noRadius.getNumberOfCtrlPoints(), 1);
    EXPECT_EQ(*noRadius.getCtrlPoints()[0], Pnt2D(0, 0));
}

TEST(CircleArcTest, PolylineChordsStepByDeltaAngle)
{
    struct Case {
        double a1;
        double a2;
        size_t entries;
    };
    // A sweep of pi from 3pi/2 past angle 0 to pi/2 is 32 chords, so 33 entries.
    const Case cases[] = {
        {0, 3 * M_PI / 2, 49},           // 48 chords
        {0, M_PI / 64, 2},               // below one step: just the two ends
        {0.1, 0.1 + 1.5 * M_PI / 32, 2}, // the last chord spans up to two steps
        {3 * M_PI / 2, M_PI / 2, 33},    // across angle 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a2);
        const auto crv = unitArc(c.a1, c.a2);
        const std::vector<PntPtr> poly = crv->getEquivPolyline();
        ASSERT_EQ(poly.size(), c.entries);
        EXPECT_EQ(poly.back(), crv->getPntEnd());
        // Every entry but the last lies at a whole number of pi/32 steps from a1; the last is the
        // end object, checked above.
        for (size_t k = 0; k + 1 < poly.size(); ++k) {
            expectNear(*poly[k], onUnitCircle(c.a1 + k * M_PI / 32));
        }
    }
}

TEST(CircleArcTest, EvaluatesWithinTheSweepOnly)
{
    // Sweep of pi from the bottom (0, -1) to the top (0, 1); t maps linearly onto angle, so t =
    // 0.5 is angle 2pi, the point (1, 0), and t = 0.75 is pi/4, the point (H, H).
    const auto crv = unitArc(3 * M_PI / 2, M_PI / 2); // through (1, 0)
    struct Case {
        double t;
        Pnt2D point;
    };
    // Values of t below 0 or above 1 give the nearer end, as t = -1 and t = 2 show.
    const Case cases[] = {{-1, {0, -1}}, {0, {0, -1}}, {0.5, {1, 0}}, {0.75, {H, H}}, {2, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const PointTangent pt = crv->evalPointTangent(c.t);
        expectNear(*pt.point, c.point);
        // On the unit circle the counter-clockwise tangent is the point turned a quarter turn:
        // (-y, x).
        expectNear(pt.tangent, Pnt2D(-c.point.y, c.point.x));
        // Evaluation gives new point objects, even at the ends of the sweep.
        EXPECT_NE(pt.point, crv->getPntInit());
        EXPECT_NE(pt.point, crv->getPntEnd());
    }
}

TEST_F(QuarterArc, ClosestPoint)
{
    struct Case {
        Pnt2D target;
        Pnt2D point;
        double distance;
        double t;
    };
    // (1, -1) is at angle -pi/4, outside the sweep, so the start wins at distance 1. (-1, -1) is
    // at 5pi/4, 3pi/4 from each end, and the end (0, 1) is sqrt(1 + 4) away. (2, 2) projects
    // radially to (H, H), at distance 2 sqrt(2) - 1 and t = 0.5. (0.5, 0), inside the circle,
    // projects out to (1, 0).
    const Case cases[] = {
        {{1, -1}, {1, 0}, 1, 0},               // before the start
        {{-1, 1}, {0, 1}, 1, 1},               // past the end
        {{-1, -1}, {0, 1}, std::sqrt(5.0), 1}, // as far from both ends by angle: the end
        {{2, 2}, {H, H}, 2 * std::sqrt(2.0) - 1, 0.5},
        {{0.5, 0}, {1, 0}, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y);
        const ClosestPointResult r = arc->closestPoint(c.target.x, c.target.y);
        EXPECT_TRUE(r.status);
        expectNear(*r.point, c.point);
        EXPECT_NEAR(r.distance, c.distance, EPS);
        EXPECT_NEAR(r.t, c.t, EPS);
        expectNear(r.tangent, Pnt2D(-c.point.y, c.point.x));
    }
    // The centre gives no direction to project along, so both searches report failure.
    EXPECT_FALSE(arc->closestPoint(0, 0).status);
    EXPECT_FALSE(arc->closestPointParam(0, 0, 0.5).status);
}

TEST(CircleArcTest, BoundBoxReachesTheQuadrantsEntered)
{
    // Coordinates of the unit-circle point at pi/8, an end in the first case below.
    const double s8 = std::sin(M_PI / 8);
    const double c8 = std::cos(M_PI / 8);
    struct Case {
        double a1;
        double a2;
        BoundBox box;
    };
    const Case cases[] = {
        {M_PI / 8, M_PI / 4, {H, c8, s8, H}},     // one quadrant: the two ends
        {M_PI / 4, M_PI / 8, {-1, 1, -1, 1}},     // round the long way: the whole circle
        {M_PI / 4, M_PI, {-1, H, 0, 1}},          // I to III: top and left
        {7 * M_PI / 4, M_PI / 4, {H, 1, -H, H}},  // IV to I: right
        {3 * M_PI / 4, M_PI / 4, {-1, 1, -1, H}}, // II to I: all but the top
        {0, 3 * M_PI / 2, {-1, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " to " << c.a2);
        expectBox(unitArc(c.a1, c.a2)->getBoundBox(), c.box.xmin, c.box.xmax, c.box.ymin,
                  c.box.ymax);
    }
}

TEST_F(QuarterArc, ReshapeMovesOwnPointsInPlace)
{
    const std::vector<PntPtr> ctrl = arc->getCtrlPoints();

    // Handle 3, the midpoint, dragged to (0, 2) sets the radius to 2; the start and end keep their
    // directions, giving (2, 0), (0, 2) and length 2 * pi/2 = pi.
    ASSERT_TRUE(arc->setCtrlPoint(3, 0, 2, 0.1));
    // Reshaping moves the existing point objects and does not replace them.
    EXPECT_EQ(arc->getCtrlPoints(), ctrl);
    expectNear(*ctrl[1], Pnt2D(2, 0));
    expectNear(*ctrl[2], Pnt2D(0, 2));
    EXPECT_NEAR(arc->length(), M_PI, EPS);

    // Moving the centre (handle 0) to (1, 1) carries the start and end along by the same offset.
    ASSERT_TRUE(arc->setCtrlPoint(0, 1, 1, 0.1));
    expectNear(*ctrl[0], Pnt2D(1, 1));
    expectNear(*ctrl[1], Pnt2D(3, 1));
    expectNear(*ctrl[2], Pnt2D(1, 3));

    // The start follows the direction of the new position, on the same circle.
    ASSERT_TRUE(arc->setCtrlPoint(1, 1, -5, 0.1));
    // The direction from (1, 1) to (1, -5) is straight down, and radius 2 puts the start at (1,
    // -1). The sweep from 3pi/2 counter-clockwise to pi/2 is pi, so the length is 2pi, the
    // polyline has 33 entries and entry 16, at angle 0, is (3, 1).
    expectNear(*ctrl[1], Pnt2D(1, -1));
    EXPECT_NEAR(arc->length(), 2 * M_PI, EPS);
    const std::vector<PntPtr> poly = arc->getEquivPolyline();
    EXPECT_EQ(poly.size(), 33u);
    expectNear(*poly[16], Pnt2D(3, 1));

    ASSERT_TRUE(arc->setCtrlPoint(2, -9, 1, 0.1));
    // The direction to (-9, 1) is left, so the end is (-1, 1); the sweep from 3pi/2 to pi is
    // 3pi/2, so the length is 3pi.
    expectNear(*ctrl[2], Pnt2D(-1, 1));
    EXPECT_NEAR(arc->length(), 3 * M_PI, EPS);
}

TEST_F(QuarterArc, RefusedReshapeChangesNothing)
{
    struct Case {
        int id;
        Pnt2D to;
    };
    const Case cases[] = {
        {1, {0, 1}},                                // onto the end point
        {1, {0, 0}},                                // onto the centre
        {1, {0, 3}},                                // in the direction of the end: no sweep left
        {2, {1.05, 0}},                             // within tol of the start point
        {2, {0, 0}},    {2, {4, 0}}, {3, {0.1, 0}}, // within tol of the centre
        {4, {5, 5}},
    };
    // EXPECT_EQ on the vectors compares pointers, so every refusal must leave the very same point
    // objects in the polyline.
    const std::vector<PntPtr> poly = arc->getEquivPolyline();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ": " << c.to.x << ", " << c.to.y);
        EXPECT_FALSE(arc->setCtrlPoint(c.id, c.to.x, c.to.y, 0.1));
        EXPECT_EQ(*arc->getPntInit(), Pnt2D(1, 0));
        expectNear(*arc->getPntEnd(), Pnt2D(0, 1));
        EXPECT_NEAR(arc->length(), M_PI / 2, EPS);
        EXPECT_EQ(arc->getEquivPolyline(), poly);
    }
}

TEST_F(QuarterArc, SplitAndJoinGiveTheArcBack)
{
    // Splitting the quarter at t = 0.5 gives two eighths of pi/4, each 8 chords and so 9 entries.
    const SplitResult pieces = arc->split(0.5);
    ASSERT_TRUE(pieces.left && pieces.right);
    expectNear(*pieces.left->getPntEnd(), Pnt2D(H, H));
    expectNear(*pieces.right->getPntInit(), Pnt2D(H, H));
    EXPECT_EQ(pieces.left->getEquivPolyline().size(), 9u);
    EXPECT_EQ(pieces.right->getEquivPolyline().size(), 9u);

    // The two pieces must not share any control-point object.
    std::set<PntPtr> leftPoints;
    for (const PntPtr& p : pieces.left->getCtrlPoints()) {
        leftPoints.insert(p);
    }
    for (const PntPtr& p : pieces.right->getCtrlPoints()) {
        EXPECT_EQ(leftPoints.count(p), 0u);
    }

    // Either piece may ask, and the joint may be either piece's own point.
    const struct {
        Curve& asking;
        Curve& other;
    } orders[] = {{*pieces.left, *pieces.right}, {*pieces.right, *pieces.left}};
    for (const auto& order : orders) {
        // Joining at the split point gives back the quarter: the same ends, length pi/2 and 17
        // polyline entries.
        const JoinResult joined = order.asking.join(order.other, Pnt2D(H, H), DIST_TOL);
        ASSERT_TRUE(joined.status);
        EXPECT_EQ(joined.message, "");
        ASSERT_EQ(joined.curve->getType(), CurveType::CIRCLEARC);
        expectNear(*joined.curve->getPntInit(), Pnt2D(1, 0));
        expectNear(*joined.curve->getPntEnd(), Pnt2D(0, 1));
        EXPECT_NEAR(joined.curve->length(), M_PI / 2, EPS);
        EXPECT_EQ(joined.curve->getEquivPolyline().size(), 17u);
    }
}

TEST(CircleArcTest, JoinRefusals)
{
    // (0.25, sqrt(15)/4) is 1 from both (0, 0) and (0.5, 0), so both arcs have radius 1 and meet
    // there, yet their centres lie 0.5 apart.
    const double yc = std::sqrt(15.0) / 4;
    const Pnt2D joint(0.25, yc);
    const auto unit = std::make_shared<CircleArc>(pnt(0, 0), pnt(1, 0), pnt(joint.x, joint.y));
    const auto shifted =
        std::make_shared<CircleArc>(pnt(0.5, 0), pnt(joint.x, joint.y), pnt(-0.5, 0));
    // Centres 0.0009 apart and ends 0.0006 apart at (-1, 0), but radii 1 and 1.0015.
    const auto upperHalf = unitArc(0, M_PI);
    const auto wider =
        std::make_shared<CircleArc>(pnt(0.0009, 0), pnt(-1.0006, 0), pnt(0.0009, -1.0015));
    struct Case {
        Curve& asking;
        Curve& other;
        Pnt2D joint;
        std::string message;
    };
    const Case cases[] = {
        {*unit, *shifted, joint,
         "Cannot join segments:\n The two circle arcs must have centers in the same location."},
        {*upperHalf, *wider, Pnt2D(-1, 0),
         "Cannot join segments:\n The two circle arcs must have the same radius."},
    };
    for (const Case& c : cases) {
        // A refused join gives no curve and explains why in its message.
        const JoinResult r = c.asking.join(c.other, c.joint, DIST_TOL);
        EXPECT_FALSE(r.status);
        EXPECT_EQ(r.curve, nullptr);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(CircleArcTest, JoinOfTwoHalvesMakesTheCircle)
{
    // From angle pi counter-clockwise to 0: the lower half, from (-1, 0) to (1, 0).
    const auto lower = unitArc(M_PI, 0);
    // The end lies just above (-1, 0), so the upper half closes the circle to within DIST_TOL.
    const auto upper = std::make_shared<CircleArc>(pnt(0, 0), pnt(1, 0), pnt(-1, 1e-9));
    const JoinResult r = lower->join(*upper, Pnt2D(1, 0), DIST_TOL);
    ASSERT_TRUE(r.status);
    // Two halves that close up join into a full circle, not an arc; it starts at the asking arc's
    // own start object, and its 64 chords give 65 entries.
    ASSERT_EQ(r.curve->getType(), CurveType::CIRCLE);
    EXPECT_EQ(r.curve->getPntInit(), lower->getPntInit());
    EXPECT_NEAR(r.curve->length(), 2 * M_PI, EPS);
    EXPECT_EQ(r.curve->getEquivPolyline().size(), 65u);
}

TEST(CircleArcTest, JoinOfOverlappingArcsKeepsTheLongerOne)
{
    struct Case {
        std::shared_ptr<CircleArc> a;
        std::shared_ptr<CircleArc> b;
        Pnt2D joint;
        Pnt2D start;
        Pnt2D end;
    };
    // In each case one half-circle contains a quarter that shares the end at the joint; the join
    // gives the half of length pi, whichever arc asks.
    const Case cases[] = {
        {unitArc(0, M_PI / 2), unitArc(0, M_PI), {1, 0}, {1, 0}, {-1, 0}},
        {unitArc(0, M_PI), unitArc(0, M_PI / 2), {1, 0}, {1, 0}, {-1, 0}},
        {unitArc(M_PI / 2, M_PI), unitArc(0, M_PI), {-1, 0}, {1, 0}, {-1, 0}},
        {unitArc(0, M_PI), unitArc(M_PI / 2, M_PI), {-1, 0}, {1, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        const JoinResult r = c.a->join(*c.b, c.joint, DIST_TOL);
        ASSERT_TRUE(r.status);
        expectNear(*r.curve->getPntInit(), c.start);
        expectNear(*r.curve->getPntEnd(), c.end);
        EXPECT_NEAR(r.curve->length(), M_PI, EPS);
    }
}

TEST(CircleArcTest, ArcWithoutSweepIsAPoint)
{
    // The end direction (3, 0) is the start direction, so the sweep is 0.
    CircleArc crv(pnt(0, 0), pnt(1, 0), pnt(3, 0));
    EXPECT_EQ(crv.length(), 0.0);
    EXPECT_EQ(crv.getEquivPolyline().size(), 2u);
    const ClosestPointResult r = crv.closestPoint(0, 2);
    EXPECT_TRUE(r.status);
    expectNear(*r.point, Pnt2D(1, 0));
    // With a zero sweep the parameter is still a number, not NaN.
    EXPECT_FALSE(std::isnan(r.t));
}

} // namespace
