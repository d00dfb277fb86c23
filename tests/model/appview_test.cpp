/*
 * Tests AppView's queries, snapping and selection over an AppModel built in each test. The query
 * tests check the default answers of an empty model, the order of points, and finding a curve's
 * segment by pointer. The snap tests walk a table of pointer positions through the order end
 * point, grid node, curve point. The selection tests use a fixture of three lines and two
 * overlapping square patches and read back the flags. Views made without a CurveReshape show the
 * reshape queries answering nothing.
 */
#include "model/appview.h"

#include "model/appmodel.h"
#include "model/curvereshape.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Flattens a box as xmin, xmax, ymin, ymax, the order used by the expected vectors below.
std::vector<double> extent(const BoundBox& box)
{
    return {box.xmin, box.xmax, box.ymin, box.ymax};
}

TEST(AppViewQueryTest, EmptyModelAndMissingModel)
{
    AppModel model(nullptr, nullptr, nullptr);
    // A view over an empty model and a view over no model must answer alike, both with the default
    // box from 0 to 10 on each axis.
    for (AppView view : {AppView(&model, nullptr), AppView(nullptr, nullptr)}) {
        EXPECT_TRUE(view.isEmpty());
        EXPECT_TRUE(view.getPoints().empty());
        EXPECT_TRUE(view.getSegments().empty());
        EXPECT_EQ(extent(view.getBoundBox()), (std::vector<double>{0, 10, 0, 10}));
    }
    EXPECT_TRUE(model.isEmpty());
}

TEST(AppViewQueryTest, PointsBoundsAndCurveOwners)
{
    AppModel model(nullptr, nullptr, nullptr);
    const AppView view(&model, nullptr);
    const CurvePtr first = makeLine(0, 0, 4, 2);
    addCurve(model, first);
    EXPECT_FALSE(view.isEmpty());
    EXPECT_EQ(extent(view.getBoundBox()), (std::vector<double>{0, 4, 0, 2}));

    const CurvePtr second = makeLine(4, 2, -1, 3);
    addCurve(model, second);
    // Points come curve by curve, start then end, so the shared corner (4, 2) appears twice as two
    // separate points.
    EXPECT_EQ(view.getPoints(), (std::vector<PntPtr>{first->getPntInit(), first->getPntEnd(),
                                                     second->getPntInit(), second->getPntEnd()}));
    EXPECT_EQ(xys(view.getPoints()), (std::vector<XY>{{0, 0}, {4, 2}, {4, 2}, {-1, 3}}));
    EXPECT_EQ(extent(view.getBoundBox()), (std::vector<double>{-1, 4, 0, 3}));

    EXPECT_EQ(view.getCurveSegment(second), model.getSegments()[1]);
    // An equal-shaped new curve finds no segment, because the owner is looked up by the curve
    // pointer, not by its coordinates.
    EXPECT_EQ(view.getCurveSegment(makeLine(4, 2, -1, 3)), nullptr);
}

TEST(AppViewQueryTest, PickAndSnapQueriesLeaveTheirToleranceInTheModel)
{
    AppModel model(nullptr, nullptr, nullptr);
    CurveReshape reshape(&model);
    AppView view(&model, &reshape);
    const CurvePtr line = makeLine(0, 0, 1, 0);
    const std::function<void(double)> queries[] = {
        [&](double tol) { view.selectPick(5, 5, tol, false); },
        [&](double tol) { view.selectReshapeCurve(5, 5, tol); },
        [&](double tol) { view.pickReshapeCurveCtrlPoint(line, 5, 5, tol); },
        [&](double tol) { view.snapToSegment(5, 5, tol); },
        [&](double tol) { view.snapToPoint(5, 5, tol); },
        [&](double tol) { view.snapPlacedPoint(5, 5, tol, std::nullopt); },
    };
    // Each query raises tol by 0.25, reaching 1.5 after the sixth, so a stale value left by an
    // earlier query cannot pass the check.
    double tol = 0.0;
    for (const auto& query : queries) {
        tol += 0.25;
        query(tol);
        EXPECT_EQ(model.getCurrTol(), tol);
    }
    view.selectFence(0, 10, 0, 10, false);
    view.unselectAll();
    EXPECT_EQ(model.getCurrTol(), tol);
}

// A corner of two lines at the origin and a short line away from it.
TEST(AppViewSnapTest, EndPointsThenGridNodeThenCurvePointsWithinTolerance)
{
    AppModel model(nullptr, nullptr, nullptr);
    AppView view(&model, nullptr);
    addCurve(model, makeLine(4, 0, 0, 0));
    addCurve(model, makeLine(0, 0, 0, 4));
    addCurve(model, makeLine(10, 0, 10.08, 0));
    const double tol = 0.1;

    struct Case {
        const char* what;
        XY pointer;
        std::optional<Pnt2D> gridNode;
        bool snapped;
        XY expected;
    };
    // Traces: the corner case is about 0.054 from (0, 0), inside tol. At (0.1, 0) the end point is
    // exactly tol away and is not taken, so the point on the first line, the pointer itself, is
    // taken instead. At (10.05, 0.01) the two ends lie about 0.051 and 0.032 away, so 10.08 wins.
    const Case cases[] = {
        {"corner missed by a few pixels", {0.05, 0.02}, std::nullopt, true, {0, 0}},
        {"end point at exactly tol", {0.1, 0}, std::nullopt, true, {0.1, 0}},
        {"nearer of two end points", {10.05, 0.01}, std::nullopt, true, {10.08, 0}},
        {"along a curve", {2, 0.05}, std::nullopt, true, {2, 0}},
        {"nothing within tol", {2, 0.2}, std::nullopt, false, {2, 0.2}},
        {"end point before grid node", {0.03, 0.03}, Pnt2D(0, 0.1), true, {0, 0}},
        {"grid node before curve point", {2, 0.04}, Pnt2D(2, 0.1), true, {2, 0.1}},
        {"curve point before a far grid node", {2.4, 0.05}, Pnt2D(2, 0), true, {2.4, 0}},
        {"far grid node when nothing is near", {2.4, 0.6}, Pnt2D(2, 1), true, {2, 1}},
    };
    // Grid cases: the node (2, 0.1) is 0.06 away and beats the curve point 0.04 away. The node (2,
    // 0) is about 0.40 away, outside tol, so the curve point wins. With nothing within tol, even
    // the node (2, 1), about 0.57 away, is taken.
    for (const Case& c : cases) {
        const AppView::SnapResult result =
            view.snapPlacedPoint(c.pointer.first, c.pointer.second, tol, c.gridNode);
        EXPECT_EQ(result.snapped, c.snapped) << c.what;
        EXPECT_NEAR(result.x, c.expected.first, 1e-12) << c.what;
        EXPECT_NEAR(result.y, c.expected.second, 1e-12) << c.what;
    }

    AppModel empty(nullptr, nullptr, nullptr);
    const AppView::SnapResult onGrid =
        AppView(&empty, nullptr).snapPlacedPoint(0.3, 0.4, tol, Pnt2D(0, 0));
    EXPECT_EQ(XY(onGrid.x, onGrid.y), XY(0, 0));
}

// Two parallel lines one unit apart on either side of y = 1, a line inside
// the first square, and two overlapping square patches.
class AppViewSelectTest : public ::testing::Test {
  protected:
    AppViewSelectTest()
    {
        lower = addCurve(model, makeLine(10, 0, 14, 0));
        upper = addCurve(model, makeLine(10, 2, 14, 2));
        inner = addCurve(model, makeLine(1, 1, 3, 1));
        first = addSquare(0, 0);
        second = addSquare(2, 2);
    }

    // Adds the four sides counter-clockwise from (x, y), each selected so createPatch takes them,
    // and returns the newest patch. The squares at (0, 0) and (2, 2) overlap on [2, 4] x [2, 4],
    // and segments run lower, upper, inner, then four sides per square.
    PatchPtr addSquare(double x, double y)
    {
        for (const auto& side : {makeLine(x, y, x + 4, y), makeLine(x + 4, y, x + 4, y + 4),
                                 makeLine(x + 4, y + 4, x, y + 4), makeLine(x, y + 4, x, y)})
            addCurve(model, side)->setSelected(true);
        model.createPatch();
        return model.getPatches().back();
    }

    std::vector<bool> patchFlags() const { return {first->isSelected(), second->isSelected()}; }

    std::vector<bool> lineFlags() const
    {
        return {lower->isSelected(), upper->isSelected(), inner->isSelected()};
    }

    AppModel model{nullptr, nullptr, nullptr};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    SegmentPtr lower, upper, inner;
    PatchPtr first, second;
};

TEST_F(AppViewSelectTest, NearestSegmentTiesToTheEarlierAndNeedsToBeStrictlyWithinTolerance)
{
    // (12, 1) lies exactly 1 from both lower and upper. With tol 1.5 the tie goes to lower, the
    // earlier segment, and the snap lands on (12, 0).
    view.selectPick(12, 1, 1.5, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, false, false}));
    const AppView::SnapResult snapped = view.snapToSegment(12, 1, 1.5);
    EXPECT_TRUE(snapped.snapped);
    EXPECT_EQ(XY(snapped.x, snapped.y), XY(12, 0));

    view.unselectAll();
    // At tol 1.0 the distance equals tol, which is not strictly within, so nothing is picked and
    // the snap returns the pointer unchanged.
    view.selectPick(12, 1, 1.0, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{false, false, false}));
    const AppView::SnapResult missed = view.snapToSegment(12, 1, 1.0);
    EXPECT_FALSE(missed.snapped);
    EXPECT_EQ(XY(missed.x, missed.y), XY(12, 1));
}

TEST_F(AppViewSelectTest, ClickOnASegmentReplacesTheSegmentSelectionOnly)
{
    upper->setSelected(true);
    first->setSelected(true);

    // A plain click on lower replaces the segment selection and drops upper, but patch first keeps
    // its flag. The click with true below adds upper instead.
    view.selectPick(12, 0.1, 0.5, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{true, false}));

    view.selectPick(12, 2.1, 0.5, true);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, true, false}));
}

TEST_F(AppViewSelectTest, ClickOnASelectedSegmentGoesOnToThePatches)
{
    inner->setSelected(true);
    lower->setSelected(true);
    second->setSelected(true);

    // The click lands on inner, which is already selected, so selection moves to the patches. All
    // segment flags clear, first (which contains (2, 1.1)) is selected, and second, which does not
    // contain it, is cleared.
    view.selectPick(2, 1.1, 0.5, false);

    EXPECT_EQ(lineFlags(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{true, false}));
}

TEST_F(AppViewSelectTest, ClickInsideOverlappingPatchesTogglesTheEarlierOne)
{
    // (3, 3) lies in both squares, but the same click toggles only the earlier patch, first, on
    // and then off.
    view.selectPick(3, 3, 0.5, false);
    EXPECT_EQ(patchFlags(), (std::vector<bool>{true, false}));
    view.selectPick(3, 3, 0.5, false);
    EXPECT_EQ(patchFlags(), (std::vector<bool>{false, false}));
}

TEST_F(AppViewSelectTest, ClickOnNothingDeselectsEverything)
{
    lower->setSelected(true);
    first->setSelected(true);
    second->setSelected(true);

    view.selectPick(20, 20, 0.5, false);

    EXPECT_EQ(selectionFlags(model), std::vector<bool>(model.getSegments().size(), false));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{false, false}));
}

TEST_F(AppViewSelectTest, FenceTakesWhatLiesWhollyInsideBoundsIncluded)
{
    inner->setSelected(true);
    second->setSelected(true);

    // lower, at y = 0, lies on the fence's top edge and still counts as inside. The plain fence
    // clears inner and second, which were selected before.
    view.selectFence(10, 14, -1, 0, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{false, false}));

    view.selectFence(9, 15, 1, 3, true);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, true, false}));

    // The fence [-1, 5] holds inner and the whole first square, but not second, which reaches 6.
    view.selectFence(-1, 5, -1, 5, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{true, false}));

    // Crossing a segment does not take it.
    view.selectFence(11, 13, -1, 3, false);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{false, false, false}));
}

TEST_F(AppViewSelectTest, UnselectAllClearsSegmentsAndPatches)
{
    lower->setSelected(true);
    first->setSelected(true);
    view.unselectAll();
    EXPECT_EQ(lineFlags(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(patchFlags(), (std::vector<bool>{false, false}));
}

TEST_F(AppViewSelectTest, ReshapePickSelectsOnlyThePickedSegment)
{
    upper->setSelected(true);
    // Picking near lower clears upper's flag, leaving only the picked segment selected. A miss
    // returns nullptr and leaves the flags alone, and a view without a CurveReshape returns
    // nullptr even on a hit.
    EXPECT_EQ(view.selectReshapeCurve(12, 0.2, 0.5), lower->getCurve());
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, false, false}));

    EXPECT_EQ(view.selectReshapeCurve(20, 20, 0.5), nullptr);
    EXPECT_EQ(lineFlags(), (std::vector<bool>{true, false, false}));

    EXPECT_EQ(AppView(&model, nullptr).selectReshapeCurve(12, 0.2, 0.5), nullptr);
}

TEST_F(AppViewSelectTest, ControlPointPickTakesTheHighestIndexWithinTolerance)
{
    const CurvePtr curve = makePolyline({{0, 0}, {1, 0}, {2, 0}});
    const struct {
        double x;
        double tol;
        int id;
    } cases[] = {{0.5, 0.5, 1}, {0.2, 0.5, 0}, {1.6, 0.5, 2}, {5.0, 0.5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(view.pickReshapeCurveCtrlPoint(curve, c.x, 0, c.tol), c.id) << "x = " << c.x;
    EXPECT_EQ(AppView(&model, nullptr).pickReshapeCurveCtrlPoint(curve, 0, 0, 0.5), -1);
}

TEST_F(AppViewSelectTest, DeleteRemovesSelectedSegmentsWithTheirPatchesAndSelectedPatches)
{
    const std::vector<SegmentPtr> firstSides = first->getSegments();
    firstSides[0]->setSelected(true);
    lower->setSelected(true);
    second->setSelected(true);

    // lower and firstSides[0] go. first goes because one of its sides did, and second goes because
    // it was selected. second's sides stay, leaving 9 of 11 segments, with upper first and
    // firstSides[1] third.
    view.delSelectEntities();

    EXPECT_TRUE(model.getPatches().empty());
    EXPECT_EQ(model.getSegments().size(), 9u);
    EXPECT_EQ(model.getSegments()[0], upper);
    EXPECT_EQ(model.getSegments()[2], firstSides[1]);
}

} // namespace
