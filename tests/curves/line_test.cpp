/*
 * Tests Line on its own: building by clicks, keeping the point objects it is given, evaluation and
 * closest point, moving control points, splitting, and joining with lines and polylines. Lines are
 * made with makeLine and pnt. Point lists are compared by value through coords, or by pointer
 * where a test checks which objects a curve keeps.
 */
#include "curves/line.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(LineTest, CollectsTwoClicks)
{
    auto crv = std::make_shared<Line>();
    // With no click there is nothing to draw. After one click the preview runs from that click to
    // the cursor, while the finished polyline stays empty.
    EXPECT_TRUE(crv->getEquivPolylineCollecting(Pnt2D(5, 5)).empty());

    crv->addCtrlPoint(0, 0);
    EXPECT_FALSE(crv->isPossible());
    EXPECT_EQ(coords(crv->getEquivPolylineCollecting(Pnt2D(5, 5))),
              (std::vector<Pnt2D>{{0, 0}, {5, 5}}));
    EXPECT_TRUE(crv->getEquivPolyline().empty());

    crv->addCtrlPoint(2, 0);
    // A third click is ignored: the count stays 2 and the points are the first two.
    crv->addCtrlPoint(9, 9);
    EXPECT_TRUE(crv->isPossible());
    EXPECT_EQ(crv->getNumberOfCtrlPoints(), 2);
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {2, 0}}));
    // A complete line previews its own control-point objects and ignores the cursor.
    EXPECT_EQ(crv->getEquivPolylineCollecting(Pnt2D(5, 5)), crv->getCtrlPoints());
}

TEST(LineTest, OwnPointsAreShared)
{
    const PntPtr a = pnt(0, 0);
    const PntPtr b = pnt(2, 0);
    Line crv(a, b);
    EXPECT_EQ(crv.getPntInit(), a);
    EXPECT_EQ(crv.getPntEnd(), b);
    EXPECT_EQ(crv.getEquivPolyline(), (std::vector<PntPtr>{a, b}));

    // Moving an own point in place moves the curve.
    a->setCoords(1, 1);
    EXPECT_EQ(crv.getXinit(), 1.0);
    // The length runs from the moved start (1, 1) to the untouched end (2, 0).
    EXPECT_DOUBLE_EQ(crv.length(), std::sqrt(2.0));
}

TEST(LineTest, EvalPointClampsToEnds)
{
    const auto crv = makeLine(0, 0, 4, 0);
    struct Case {
        double t;
        Pnt2D expected;
    };
    // t is clamped to [0, 1], so -0.5 gives the start and 2.0 gives the end. The tangent is always
    // the whole chord, (4, 0), not a unit vector.
    const Case cases[] = {{-0.5, {0, 0}}, {0.25, {1, 0}}, {1.0, {4, 0}}, {2.0, {4, 0}}};
    for (const Case& c : cases) {
        const PointTangent pt = crv->evalPointTangent(c.t);
        EXPECT_EQ(*pt.point, c.expected) << "t = " << c.t;
        EXPECT_EQ(pt.tangent, Pnt2D(4, 0));
    }
    // A clamped evaluation still returns a new point object, not the curve's own start.
    EXPECT_NE(crv->evalPoint(-0.5), crv->getPntInit());
}

TEST(LineTest, ClosestPoint)
{
    const auto crv = makeLine(0, 0, 2, 0);
    struct Case {
        double x, y;
        Pnt2D point;
        double distance, t;
    };
    // (3, 1) lies past the end, so the answer clamps to (2, 0) at t = 1, at distance sqrt(2). (1,
    // 1) drops straight onto (1, 0) at t = 0.5.
    const Case cases[] = {{3, 1, {2, 0}, std::sqrt(2.0), 1.0}, {1, 1, {1, 0}, 1.0, 0.5}};
    for (const Case& c : cases) {
        const ClosestPointResult r = crv->closestPoint(c.x, c.y);
        EXPECT_TRUE(r.status);
        EXPECT_EQ(*r.point, c.point);
        EXPECT_DOUBLE_EQ(r.distance, c.distance);
        EXPECT_EQ(r.t, c.t);
        EXPECT_EQ(r.tangent, Pnt2D(2, 0));
    }
}

TEST(LineTest, SetCtrlPointRefusals)
{
    const auto crv = makeLine(0, 0, 2, 0);
    EXPECT_FALSE(crv->setCtrlPoint(0, 2, 0.5, 0.5)); // exactly tol from the end point
    // Moving the end to (0.1, 0) would bring it within tol of the start, and indexes 2 and -1 are
    // out of range. Every refusal leaves both points where they were.
    EXPECT_FALSE(crv->setCtrlPoint(1, 0.1, 0, 0.5));
    EXPECT_FALSE(crv->setCtrlPoint(2, 5, 5, 0.5));
    EXPECT_FALSE(crv->setCtrlPoint(-1, 5, 5, 0.5));
    EXPECT_EQ(coords(crv->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {2, 0}}));

    Line incomplete;
    incomplete.addCtrlPoint(0, 0);
    // An incomplete line refuses any move and keeps its one point.
    EXPECT_FALSE(incomplete.setCtrlPoint(0, 5, 5, 0.5));
    EXPECT_EQ(*incomplete.getPntInit(), Pnt2D(0, 0));
}

TEST(LineTest, SetCtrlPointMovesOwnPointInPlace)
{
    const auto crv = makeLine(0, 0, 2, 0);
    const PntPtr end = crv->getPntEnd();
    EXPECT_TRUE(crv->setCtrlPoint(1, 3, 4, 0.5));
    // An accepted move writes into the existing end object, so anyone holding it sees the new
    // place.
    EXPECT_EQ(crv->getPntEnd(), end);
    EXPECT_EQ(*end, Pnt2D(3, 4));
}

TEST(LineTest, SplitInMiddle)
{
    const auto crv = makeLine(0, 0, 4, 0);
    // A quarter of (0, 0) to (4, 0) is (1, 0). The outer ends keep the original objects, and each
    // piece gets its own object at the cut.
    const SplitResult pieces = crv->split(0.25);
    ASSERT_TRUE(pieces.left && pieces.right);
    EXPECT_EQ(pieces.left->getPntInit(), crv->getPntInit());
    EXPECT_EQ(pieces.right->getPntEnd(), crv->getPntEnd());
    EXPECT_EQ(*pieces.left->getPntEnd(), Pnt2D(1, 0));
    EXPECT_EQ(*pieces.right->getPntInit(), Pnt2D(1, 0));
    EXPECT_NE(pieces.left->getPntEnd(), pieces.right->getPntInit());
}

TEST(LineTest, BoundBoxAndIncompleteLength)
{
    // The box is the min and max of the two ends, whatever their order. A line with one point has
    // length 0.
    const BoundBox box = makeLine(3, -1, 1, 2)->getBoundBox();
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 3);
    EXPECT_EQ(box.ymin, -1);
    EXPECT_EQ(box.ymax, 2);
    EXPECT_EQ(Line(pnt(1, 1)).length(), 0.0);
}

// type is the kind the join must produce, and expected holds its control points in order.
struct JoinCase {
    const char* name;
    std::shared_ptr<Line> self;
    CurvePtr other;
    CurveType type;
    std::vector<Pnt2D> expected;
};

TEST(LineTest, JoinWithLinesAndPolylines)
{
    // The result runs from self's far end through the joint (1, 0) to other's far end, whichever
    // way each input points. Collinear lines merge into one LINE and a bend gives a POLYLINE. An
    // inner vertex on a straight run, as (2, 1) between (1, 0) and (3, 2), is dropped, while the
    // bend at the joint stays.
    const JoinCase cases[] = {
        {"collinear lines",
         makeLine(0, 0, 1, 0),
         makeLine(1, 0, 2, 0),
         CurveType::LINE,
         {{0, 0}, {2, 0}}},
        {"bent lines",
         makeLine(0, 0, 1, 0),
         makeLine(1, 0, 1, 1),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"both start at the joint",
         makeLine(1, 0, 0, 0),
         makeLine(1, 0, 1, 1),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"both end at the joint",
         makeLine(0, 0, 1, 0),
         makeLine(1, 1, 1, 0),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"this starts, other ends at the joint",
         makeLine(1, 0, 0, 0),
         makeLine(2, 0, 1, 0),
         CurveType::LINE,
         {{0, 0}, {2, 0}}},
        {"polyline ending at the joint",
         makeLine(0, 0, 1, 0),
         makePolyline({{3, 0}, {2, 1}, {1, 0}}),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {2, 1}, {3, 0}}},
        {"polyline starting at the joint",
         makeLine(0, 0, 1, 0),
         makePolyline({{1, 0}, {2, 1}, {3, 0}}),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {2, 1}, {3, 0}}},
        {"straight polyline drops its inner vertices",
         makeLine(0, 0, 1, 0),
         makePolyline({{1, 0}, {2, 1}, {3, 2}}),
         CurveType::POLYLINE,
         {{0, 0}, {1, 0}, {3, 2}}},
    };
    for (const JoinCase& c : cases) {
        const JoinResult r = c.self->join(*c.other, Pnt2D(1, 0), 0.001);
        ASSERT_TRUE(r.status) << c.name;
        EXPECT_EQ(r.curve->getType(), c.type) << c.name;
        EXPECT_EQ(coords(r.curve->getCtrlPoints()), c.expected) << c.name;
        EXPECT_TRUE(r.message.empty()) << c.name;
    }
}

TEST(LineTest, JoinIntoLineSharesTheFarEnds)
{
    const auto a = makeLine(0, 0, 1, 0);
    const auto b = makeLine(1, 0, 2, 0);
    const JoinResult r = a->join(*b, Pnt2D(1, 0), 0.001);
    // The merged line reuses the far-end objects of both inputs.
    EXPECT_EQ(r.curve->getPntInit(), a->getPntInit());
    EXPECT_EQ(r.curve->getPntEnd(), b->getPntEnd());
}

} // namespace
