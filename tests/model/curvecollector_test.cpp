/*
 * Tests CurveCollector, which gathers control points click by click into a curve of a chosen type
 * and hands the curve to the model. The fixture sends every click through insertCtrlPoint with the
 * same TOL, and startCurve must run first because it sets the type and starts a collection. The
 * tests cover when each kind counts as finished, refusal of clicks too close to the previous
 * point, the temporary point that follows the pointer, the hand-over on endCollection, reset, and
 * snapping onto the curve being drawn. A RecordingMessenger keeps what the model reports, so a
 * test can check that nothing was sent.
 */
#include "model/curvecollector.h"

#include "model/appmodel.h"
#include "support/modelbuilder.h"
#include "support/recordingmessenger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double TOL = 0.1;

class CurveCollectorTest : public ::testing::Test {
  protected:
    // The type must be set before startCollection, since without it the collector stays inactive,
    // as NoCurveWithoutACurveType shows.
    void startCurve(CurveType type)
    {
        collector.setCurveType(type);
        collector.startCollection();
        ASSERT_TRUE(collector.isActive());
    }

    void click(double x, double y) { collector.insertCtrlPoint(x, y, TOL); }

    // Reads the count through the collected curve, so call it only after startCurve.
    int pointCount() const { return collector.getCurveCollected()->getNumberOfCtrlPoints(); }

    RecordingMessenger messenger;
    AppModel model{&messenger, nullptr, nullptr};
    CurveCollector collector{&model};
};

struct KindCase {
    CurveType type;
    std::vector<Pnt2D> clicks; // the clicks that complete the curve
    // True only for POLYLINE, the one kind that can take more points after it counts as finished.
    bool unlimited;
};

TEST_F(CurveCollectorTest, EachKindIsCompleteAfterItsClicks)
{
    const KindCase cases[] = {
        {CurveType::LINE, {{0, 0}, {4, 0}}, false},
        {CurveType::POLYLINE, {{0, 0}, {4, 0}}, true},
        {CurveType::QUADBEZIER, {{0, 0}, {4, 0}, {2, 3}}, false},
        {CurveType::CUBICBEZIER, {{0, 0}, {4, 0}, {1, 3}, {3, 3}}, false},
        {CurveType::CIRCLE, {{0, 0}, {2, 0}}, false},
        {CurveType::CIRCLEARC, {{0, 0}, {2, 0}, {0, 2}}, false},
    };
    // For each kind, hasFinished stays false until the last listed click, and isCollecting turns
    // true with the first click. POLYLINE counts as finished after two clicks even though it is
    // unlimited.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(toString(c.type));
        startCurve(c.type);
        EXPECT_EQ(collector.getCurveCollected()->getType(), c.type);
        EXPECT_EQ(collector.isUnlimited(), c.unlimited);
        EXPECT_FALSE(collector.isCollecting());

        for (const Pnt2D& p : c.clicks) {
            EXPECT_FALSE(collector.hasFinished());
            click(p.x, p.y);
            EXPECT_TRUE(collector.isCollecting());
        }
        EXPECT_TRUE(collector.hasFinished());
        EXPECT_EQ(pointCount(), static_cast<int>(c.clicks.size()));
    }
}

TEST_F(CurveCollectorTest, NoCurveWithoutACurveType)
{
    collector.startCollection();

    EXPECT_FALSE(collector.isActive());
    EXPECT_FALSE(collector.isCollecting());
    EXPECT_FALSE(collector.hasFinished());
    EXPECT_FALSE(collector.isUnlimited());
    EXPECT_FALSE(collector.getBoundBox().has_value());
    click(1.0, 1.0);
    EXPECT_TRUE(collector.getCtrlPoints().empty());
}

// A click is refused inside the square of half-side TOL around the previous
// point, corners included, and accepted just outside it.
TEST_F(CurveCollectorTest, ClickNearThePreviousPointIsRefused)
{
    struct Offset {
        double dx, dy;
        bool accepted;
    };
    // Offsets from the previous click at (0, 0): (TOL, TOL) lies on a corner of the square and is
    // refused, while 1.01 * TOL along one axis is just outside and accepted.
    const Offset offsets[] = {
        {0.0, 0.0, false},       {TOL, TOL, false},        {-TOL, TOL, false}, {TOL, -TOL, false},
        {1.01 * TOL, 0.0, true}, {0.0, -1.01 * TOL, true}, {0.5, 0.05, true},
    };
    for (const Offset& o : offsets) {
        SCOPED_TRACE(testing::Message() << "offset " << o.dx << ", " << o.dy);
        startCurve(CurveType::LINE);
        click(0.0, 0.0);
        // A temporary point set before the click shows whether the click consumed it.
        collector.addTempCtrlPoint(5.0, 5.0);

        click(o.dx, o.dy);

        EXPECT_EQ(pointCount(), o.accepted ? 2 : 1);
        // The temporary point goes with an accepted click only.
        EXPECT_EQ(collector.getDrawPoints().empty(), o.accepted);
    }
}

TEST_F(CurveCollectorTest, EndCollectionHandsTheCurveToTheModelAndChainsTheNext)
{
    startCurve(CurveType::LINE);
    click(0.0, 0.0);
    click(4.0, 0.0);
    const CurvePtr line = collector.getCurveCollected();
    collector.addTempCtrlPoint(4.0, 0.0);

    // The same TOL ends up as the model's current tolerance.
    collector.endCollection(TOL);

    ASSERT_EQ(model.getSegments().size(), 1u);
    EXPECT_EQ(model.getSegments()[0]->getCurve(), line);
    EXPECT_EQ(model.getCurrTol(), TOL);
    EXPECT_FALSE(collector.isActive());
    EXPECT_TRUE(collector.getCtrlPoints().empty());

    // The first click of the next line may start on the previous line's end;
    // its second click may not fall there.
    startCurve(CurveType::LINE);
    // A new collection starts at the old end (4, 0) without refusal. The repeat click there is
    // refused as too close, and neither outcome sends a message.
    click(4.0, 0.0);
    EXPECT_EQ(pointCount(), 1);
    click(4.0, 0.0);
    EXPECT_EQ(pointCount(), 1);
    EXPECT_TRUE(messenger.messages.empty());
}

TEST_F(CurveCollectorTest, ResetDropsTheCurveButKeepsTheTemporaryAndPreviousPoints)
{
    startCurve(CurveType::POLYLINE);
    click(1.0, 1.0);
    collector.addTempCtrlPoint(3.0, 2.0);

    // After reset the only control point is the temporary position (3, 2), not the clicked (1, 1),
    // and no curve reaches the model.
    collector.reset();

    EXPECT_FALSE(collector.isActive());
    EXPECT_TRUE(collector.getDrawPoints().empty());
    EXPECT_EQ(xys(collector.getCtrlPoints()), (std::vector<XY>{{3.0, 2.0}}));
    EXPECT_TRUE(model.isEmpty());

    startCurve(CurveType::POLYLINE);
    click(1.0, 1.0);
    // Half of TOL from the first click falls inside the refusal square, so the count stays 1.
    click(1.0 + TOL / 2, 1.0);
    EXPECT_EQ(pointCount(), 1);
}

TEST_F(CurveCollectorTest, RubberBandAndControlPointsFollowTheTemporaryPoint)
{
    startCurve(CurveType::LINE);
    click(0.0, 0.0);
    EXPECT_TRUE(collector.getDrawPoints().empty());
    EXPECT_EQ(xys(collector.getCtrlPoints()), (std::vector<XY>{{0.0, 0.0}}));

    collector.addTempCtrlPoint(2.0, 1.0);
    // Only the latest temporary point counts. The rubber band runs from the last accepted point
    // (0, 0) to (3, 1), and the control points end with it.
    collector.addTempCtrlPoint(3.0, 1.0);

    EXPECT_EQ(xys(collector.getDrawPoints()), (std::vector<XY>{{0.0, 0.0}, {3.0, 1.0}}));
    EXPECT_EQ(xys(collector.getCtrlPoints()), (std::vector<XY>{{0.0, 0.0}, {3.0, 1.0}}));
}

TEST_F(CurveCollectorTest, SnapsOnlyToAPolylineOfThreeOrMoreVertices)
{
    struct SnapCase {
        const char* what;
        double x, y;
        bool snapped;
        double expectedX, expectedY;
    };
    // Vertices (0, 0), (4, 0), (4, 3), (0.1, 0.1).
    const SnapCase cases[] = {
        {"near the first vertex", 0.03, -0.02, true, 0.0, 0.0},
        {"nearer the last vertex", 0.06, 0.05, true, 0.1, 0.1},
        {"near an edge", 2.0, 0.06, true, 2.0, 0.0},
        {"near no vertex or edge", 2.0, 1.0, false, 2.0, 1.0},
    };
    // Traces: (0.06, 0.05) is about 0.078 from (0, 0) and 0.064 from (0.1, 0.1), so the nearer
    // last vertex wins. (2, 0.06) is 0.06 above the first edge and projects to (2, 0).
    startCurve(CurveType::POLYLINE);
    click(0.0, 0.0);
    click(4.0, 0.0);
    // With only two vertices there is no snap, even right on the edge.
    EXPECT_FALSE(collector.snapToCurrentCurve(2.0, 0.01, TOL).status);
    click(4.0, 3.0);
    click(0.1, 0.1);

    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CurveCollector::SnapResult snap = collector.snapToCurrentCurve(c.x, c.y, TOL);
        EXPECT_EQ(snap.status, c.snapped);
        EXPECT_NEAR(snap.x, c.expectedX, 1e-12);
        EXPECT_NEAR(snap.y, c.expectedY, 1e-12);
    }

    startCurve(CurveType::CUBICBEZIER);
    click(0.0, 0.0);
    click(4.0, 0.0);
    click(4.0, 3.0);
    // A Bezier under construction offers no snap, even 0.01 from its first point.
    EXPECT_FALSE(collector.snapToCurrentCurve(0.01, 0.0, TOL).status);
}

} // namespace
