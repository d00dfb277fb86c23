/*
 * Tests CurveReshape, which moves one picked control point of a curve and updates the model's
 * segment for that curve. startReshape and then setCtrlPointId must both succeed before
 * changeCtrlPoint can move anything, and reset ends the session and forgets the handle. The
 * fixture puts a line from (0, 0) to (4, 0) in the model, so the segment's polyline can be
 * compared after each move.
 */
#include "model/curvereshape.h"

#include "model/appmodel.h"
#include "support/modelbuilder.h"
#include "support/recordingmessenger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double TOL = 0.1;

// A line from (0, 0) to (4, 0) held by a segment of the model.
class CurveReshapeTest : public ::testing::Test {
  protected:
    void SetUp() override { segment = addCurve(model, line); }

    std::vector<XY> modelPolyline() const { return xys(segment->getPolylinePts()); }

    RecordingMessenger messenger;
    AppModel model{&messenger, nullptr, nullptr};
    CurveReshape reshape{&model};
    CurvePtr line = makeLine(0.0, 0.0, 4.0, 0.0);
    SegmentPtr segment;
};

TEST_F(CurveReshapeTest, PicksOnlyAnExistingHandleOfACurveWithTwoOrMore)
{
    EXPECT_FALSE(reshape.setCtrlPointId(0)) << "no curve";

    reshape.startReshape(line);
    EXPECT_TRUE(reshape.isReshaping());
    // A line has handles 0 and 1 only, so -1 and 2 are refused.
    const std::vector<std::pair<int, bool>> ids = {{-1, false}, {0, true}, {1, true}, {2, false}};
    for (const auto& [id, accepted] : ids)
        EXPECT_EQ(reshape.setCtrlPointId(id), accepted) << "id " << id;

    CurveReshape oneHandle{&model};
    // Only one point was collected, so even handle 0 is refused.
    const CurvePtr unfinished = collectCurve<Line>({{1.0, 1.0}});
    oneHandle.startReshape(unfinished);
    EXPECT_FALSE(oneHandle.setCtrlPointId(0));
}

TEST_F(CurveReshapeTest, AcceptedMoveChangesTheCurveAndItsSegmentAtOnce)
{
    reshape.startReshape(line);
    ASSERT_TRUE(reshape.setCtrlPointId(1));

    EXPECT_TRUE(reshape.changeCtrlPoint(3.0, 2.0, TOL));

    EXPECT_EQ(xy(line->getPntEnd()), XY(3.0, 2.0));
    EXPECT_EQ(modelPolyline(), (std::vector<XY>{{0.0, 0.0}, {3.0, 2.0}}));
    EXPECT_EQ(model.getCurrTol(), TOL);
}

TEST_F(CurveReshapeTest, RefusedMoveKeepsTheLastAcceptedShape)
{
    reshape.startReshape(line);
    ASSERT_TRUE(reshape.setCtrlPointId(1));
    ASSERT_TRUE(reshape.changeCtrlPoint(3.0, 2.0, TOL));

    // Onto the other end, within the tolerance.
    EXPECT_FALSE(reshape.changeCtrlPoint(0.05, 0.0, 2 * TOL));

    // After the refused move to within 2 * TOL of (0, 0), the end, the polyline and the tolerance
    // still hold the values of the accepted move. A refused call does not store even its
    // tolerance.
    EXPECT_EQ(xy(line->getPntEnd()), XY(3.0, 2.0));
    EXPECT_EQ(modelPolyline(), (std::vector<XY>{{0.0, 0.0}, {3.0, 2.0}}));
    EXPECT_EQ(model.getCurrTol(), TOL);
}

TEST_F(CurveReshapeTest, NothingMovesWithoutAPickedHandle)
{
    reshape.startReshape(line);
    EXPECT_FALSE(reshape.changeCtrlPoint(3.0, 2.0, TOL));

    // A refused pick keeps the handle picked before.
    ASSERT_TRUE(reshape.setCtrlPointId(0));
    ASSERT_FALSE(reshape.setCtrlPointId(7));
    // The move uses handle 0 from the accepted pick, because the refused pick of 7 left it in
    // place.
    ASSERT_TRUE(reshape.changeCtrlPoint(-1.0, 0.0, TOL));
    EXPECT_EQ(xy(line->getPntInit()), XY(-1.0, 0.0));

    reshape.reset();
    EXPECT_FALSE(reshape.isReshaping());
    EXPECT_FALSE(reshape.changeCtrlPoint(-2.0, 0.0, TOL));
    // Starting again does not bring the old handle back.
    reshape.startReshape(line);
    EXPECT_FALSE(reshape.changeCtrlPoint(-2.0, 0.0, TOL));

    // Only the move to (-1, 0) shows, because both later calls to (-2, 0) were refused.
    EXPECT_EQ(modelPolyline(), (std::vector<XY>{{-1.0, 0.0}, {4.0, 0.0}}));
}

} // namespace
