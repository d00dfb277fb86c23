/*
 * Drives the canvas with simulated clicks, drags, wheel turns and keys, and checks the model, the
 * selection and what is drawn. It covers drawing each curve kind, refusing repeated points, ending
 * or abandoning a curve, joining near-miss endpoints, telling a pick from a fence, selecting with
 * Shift, deleting with the Delete key, reshaping by dragging handles, snapping with Control, the
 * pick tolerance at different zooms, switching commands partway through a curve, and wheel zoom
 * and middle-button pan. CanvasInputTest adds helpers to ControllerFixture. Clicks are given in
 * world coordinates and land on the nearest pixel, so points are compared within one pixel's size
 * in the world. Loops clear the model between cases, because it carries over from one iteration to
 * the next.
 */
#include "guisupport/controllerfixture.h"

#include "model/curvereshape.h"
#include "model/grid.h"
#include "guisupport/messageboxcatcher.h"
#include "support/modelbuilder.h"

#include <QCursor>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A world position used both for clicks and for expected points.
struct WorldPt {
    double x;
    double y;
};

} // namespace

class CanvasInputTest : public ControllerFixture {
  protected:
    // Sends one separate click per point, in order.
    void clickAll(const std::vector<WorldPt>& points) const
    {
        for (const WorldPt& point : points)
            driver->click(point.x, point.y);
    }

    // Within the world size of one pixel: clicks land on the nearest pixel.
    void expectNear(const PntPtr& point, WorldPt expected) const
    {
        // ASSERT here only returns from the helper. The calling test goes on, and the failure is
        // still recorded.
        ASSERT_NE(point, nullptr);
        // pixelSize is the world size of one pixel at the current view, the most a nearest-pixel
        // click can be off by.
        EXPECT_NEAR(point->x, expected.x, driver->pixelSize());
        EXPECT_NEAR(point->y, expected.y, driver->pixelSize());
    }

    // Lists the curve types in model order, so a whole model can be compared with one expected
    // vector.
    std::vector<CurveType> segmentTypes() const
    {
        std::vector<CurveType> types;
        for (const SegmentPtr& segment : model().getSegments())
            types.push_back(segment->getCurve()->getType());
        return types;
    }

    // Selects every segment and deletes them through the view, leaving an empty model for the next
    // case.
    void clearModel() const
    {
        for (const SegmentPtr& segment : model().getSegments())
            segment->setSelected(true);
        view().delSelectEntities();
    }

    // The index follows model order; callers only pass indexes of segments they have added.
    bool isSelected(size_t index) const { return model().getSegments()[index]->isSelected(); }
};

TEST_F(CanvasInputTest, EachCurveKindIsDrawnByItsClicks)
{
    // The clicks for one curve, whether a right click ends it, and where it should start and end.
    struct Case {
        CurveType type;
        std::vector<WorldPt> clicks;
        bool endedByRightClick;
        WorldPt start;
        WorldPt end;
    };
    // For the circle, (5, 5) is the centre and (7, 5) the point on it, so the curve starts and
    // ends there. For the arc, the radius is 2 and the third click (5, 8) only gives the end
    // direction. The end is therefore 2 from (5, 5) toward it, at (5, 7).
    const Case cases[] = {
        {CurveType::LINE, {{2, 2}, {8, 6}}, false, {2, 2}, {8, 6}},
        {CurveType::POLYLINE, {{2, 2}, {5, 6}, {8, 2}}, true, {2, 2}, {8, 2}},
        {CurveType::QUADBEZIER, {{2, 2}, {8, 2}, {5, 6}}, false, {2, 2}, {8, 2}},
        {CurveType::CUBICBEZIER, {{2, 2}, {8, 2}, {4, 6}, {6, 6}}, false, {2, 2}, {8, 2}},
        {CurveType::CIRCLE, {{5, 5}, {7, 5}}, false, {7, 5}, {7, 5}},
        {CurveType::CIRCLEARC, {{5, 5}, {7, 5}, {5, 8}}, false, {7, 5}, {5, 7}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(toString(test.type));
        controller->curveAction(test.type)->trigger();
        clickAll(test.clicks);
        if (test.endedByRightClick) {
            // A polyline stays out of the model after its clicks until a right click ends it. That
            // right click adds no point, so it still has 3.
            EXPECT_TRUE(model().isEmpty());
            driver->click(5.0, 9.0, Qt::RightButton);
        }
        ASSERT_EQ(segmentTypes(), std::vector<CurveType>{test.type});
        const CurvePtr& curve = model().getSegments().front()->getCurve();
        // Every click is a control point, including Bezier inner points and the circle centre.
        EXPECT_EQ(curve->getNumberOfCtrlPoints(), static_cast<int>(test.clicks.size()));
        expectNear(curve->getPntInit(), test.start);
        expectNear(curve->getPntEnd(), test.end);
        // Finishing a curve keeps collection on, ready for the next one.
        EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::COLLECTION);
        clearModel();
    }
}

TEST_F(CanvasInputTest, ClickOnThePreviousPointIsRefusedButANewCurveMayStartThere)
{
    controller->actionLine->trigger();
    // The second click at (2, 2) repeats the pending point and is refused, so nothing is added.
    // Then (8, 6) ends the first line. The next (8, 6) is allowed because it starts a new line,
    // and (8, 2) ends that one.
    clickAll({{2, 2}, {2, 2}});
    EXPECT_TRUE(model().isEmpty());
    clickAll({{8, 6}, {8, 6}, {8, 2}});

    ASSERT_EQ(segmentTypes(), (std::vector<CurveType>{CurveType::LINE, CurveType::LINE}));
    const CurvePtr& first = model().getSegments()[0]->getCurve();
    const CurvePtr& second = model().getSegments()[1]->getCurve();
    expectNear(first->getPntInit(), {2, 2});
    expectNear(first->getPntEnd(), {8, 6});
    expectNear(second->getPntInit(), {8, 6});
    expectNear(second->getPntEnd(), {8, 2});
}

TEST_F(CanvasInputTest, RubberBandFollowsThePointerInCollectionMode)
{
    controller->actionLine->trigger();
    driver->click(2.0, 2.0);
    driver->move(driver->toPixel(8.0, 2.0));
    // While one point is pending, the rubber band is drawn in red between it and the pointer, here
    // through (5, 2). Nothing enters the model before the second click.
    EXPECT_TRUE(driver->showsNear(5.0, 2.0, Qt::red));
    EXPECT_TRUE(model().isEmpty());
}

TEST_F(CanvasInputTest, PolylineEndsWithItsClickedPointsOnRightClickOrEscape)
{
    // Both endings happen with the pointer at (9, 9), yet neither adds that position. The polyline
    // keeps exactly its three clicked points.
    const std::function<void(CanvasDriver&)> endings[] = {
        [](CanvasDriver& driver) { driver.click(9.0, 9.0, Qt::RightButton); },
        [](CanvasDriver& driver) {
            driver.move(driver.toPixel(9.0, 9.0));
            driver.keyClick(Qt::Key_Escape);
        },
    };
    for (const auto& end : endings) {
        controller->actionPolyLine->trigger();
        clickAll({{1, 1}, {3, 4}, {6, 1}});
        end(*driver);
        ASSERT_EQ(segmentTypes(), std::vector<CurveType>{CurveType::POLYLINE});
        const auto points = model().getSegments().front()->getCurve()->getCtrlPoints();
        ASSERT_EQ(points.size(), 3u);
        expectNear(points[2], {6, 1});
        clearModel();
    }
}

TEST_F(CanvasInputTest, AbandoningACurveDropsItAndASecondTimeLeavesCollection)
{
    const std::function<void(CanvasDriver&)> abandons[] = {
        [](CanvasDriver& driver) { driver.click(9.0, 9.0, Qt::RightButton); },
        [](CanvasDriver& driver) { driver.keyClick(Qt::Key_Escape); },
    };
    for (const auto& abandon : abandons) {
        controller->actionLine->trigger();
        driver->click(2.0, 2.0);
        // The first right click or Escape drops the half-made line but stays in collection with
        // Line checked. The second leaves for selection and checks Select.
        abandon(*driver);
        EXPECT_FALSE(controller->getCollector()->isActive());
        EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::COLLECTION);
        EXPECT_TRUE(controller->actionLine->isChecked());

        abandon(*driver);
        EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::SELECTION);
        EXPECT_TRUE(controller->actionSelect->isChecked());
        EXPECT_FALSE(controller->actionLine->isChecked());
        EXPECT_TRUE(model().isEmpty());
    }
}

TEST_F(CanvasInputTest, QuickSecondClickOnTheEndOfALineStartsTheNextLine)
{
    controller->actionLine->trigger();
    driver->click(2.0, 2.0);
    // The double-click's first click ends the line. Its quick second click on the same point
    // starts the next line there. The two points are compared exactly, not within a pixel.
    driver->doubleClick(8.0, 6.0);
    driver->click(8.0, 2.0);

    ASSERT_EQ(segmentTypes(), (std::vector<CurveType>{CurveType::LINE, CurveType::LINE}));
    const CurvePtr& first = model().getSegments()[0]->getCurve();
    const CurvePtr& second = model().getSegments()[1]->getCurve();
    expectNear(first->getPntEnd(), {8, 6});
    EXPECT_EQ(xy(second->getPntInit()), xy(first->getPntEnd()));
    expectNear(second->getPntEnd(), {8, 2});
}

// Each line starts a few pixels inside the corner it should start from, and
// the last one ends a few pixels inside the first corner.
TEST_F(CanvasInputTest, CornersMissedByAFewPixelsCloseTheSquare)
{
    // The square's corners. inside holds pixel offsets that move each corner a few pixels into the
    // square.
    const WorldPt corners[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    const QPoint inside[] = {{2, -3}, {-3, -2}, {-2, 3}, {3, 2}};
    controller->actionLine->trigger();
    driver->click(2.0, 2.0);
    for (int side = 0; side < 4; ++side) {
        const WorldPt& to = corners[(side + 1) % 4];
        // Side 0 starts from the click already made at (2, 2). Later sides start a few pixels off
        // their corner.
        if (side > 0)
            driver->clickPixel(driver->toPixel(corners[side].x, corners[side].y) + inside[side]);
        // Sides 0 to 2 end exactly on the next corner. Side 3 ends a few pixels off (2, 2).
        if (side < 3)
            driver->click(to.x, to.y);
        else
            driver->clickPixel(driver->toPixel(to.x, to.y) + inside[0]);
    }

    const std::vector<SegmentPtr> sides = model().getSegments();
    ASSERT_EQ(sides.size(), 4u);
    // Each end must equal the next start exactly, which holds only if the near-miss clicks were
    // joined onto the existing endpoints.
    for (size_t side = 0; side < 4; ++side)
        EXPECT_EQ(xy(sides[side]->getCurve()->getPntEnd()),
                  xy(sides[(side + 1) % 4]->getCurve()->getPntInit()))
            << side;

    controller->actionSelect->trigger();
    for (const SegmentPtr& segment : sides)
        segment->setSelected(true);
    MessageBoxCatcher catcher;
    controller->actionCreateRegion->trigger();
    // The four sides close the square, so region creation raises no box and adds one patch.
    EXPECT_TRUE(catcher.getBoxes().empty());
    EXPECT_EQ(model().getPatches().size(), 1u);
}

TEST_F(CanvasInputTest, DoubleClickInCollectionAddsOnePoint)
{
    controller->actionPolyLine->trigger();
    driver->click(2.0, 2.0);
    // The double-click adds one point, not two, so with the start the polyline has 2 points.
    driver->doubleClick(8.0, 6.0);
    driver->click(9.0, 9.0, Qt::RightButton);

    ASSERT_EQ(segmentTypes(), std::vector<CurveType>{CurveType::POLYLINE});
    EXPECT_EQ(model().getSegments().front()->getCurve()->getNumberOfCtrlPoints(), 2);
}

TEST_F(CanvasInputTest, SwitchingCurveTypeMidCurveAppliesToTheNextCurve)
{
    controller->actionLine->trigger();
    driver->click(2.0, 2.0);
    // The pending line keeps its type. It ends as a LINE, and the curve drawn after it is a
    // polyline.
    controller->actionPolyLine->trigger();
    clickAll({{8, 2}, {2, 8}, {8, 8}});
    driver->click(9.0, 9.0, Qt::RightButton);

    EXPECT_EQ(segmentTypes(), (std::vector<CurveType>{CurveType::LINE, CurveType::POLYLINE}));
}

TEST_F(CanvasInputTest, ReleaseWithinTwoPixelsIsAPickAndFartherAFence)
{
    addLine(2.0, 2.0, 8.0, 2.0);
    struct Case {
        QPoint offset;
        bool picked;
    };
    // Releasing 2 pixels off on each axis still counts as a pick of the line. 3 pixels on either
    // axis makes a fence, and so small a fence encloses nothing.
    const Case cases[] = {{{2, 2}, true}, {{-2, 2}, true}, {{3, 0}, false}, {{0, -3}, false}};
    for (const Case& test : cases) {
        view().unselectAll();
        const QPoint onLine = driver->toPixel(5.0, 2.0);
        driver->drag(onLine, onLine + test.offset);
        EXPECT_EQ(isSelected(0), test.picked) << test.offset.x() << ", " << test.offset.y();
    }
}

TEST_F(CanvasInputTest, FenceSelectsWhatItEnclosesInEitherDirection)
{
    addLine(2.0, 2.0, 8.0, 2.0);
    addLine(2.0, 6.0, 8.0, 6.0);
    const QPoint topLeft = driver->toPixel(1.0, 3.0);
    const QPoint bottomRight = driver->toPixel(9.0, 1.0);
    // The fence from (1, 3) to (9, 1) encloses only the line at y 2, whichever corner the drag
    // starts from.
    for (const auto& [from, to] : {std::pair{topLeft, bottomRight}, {bottomRight, topLeft}}) {
        view().unselectAll();
        driver->drag(from, to);
        EXPECT_TRUE(isSelected(0));
        EXPECT_FALSE(isSelected(1));
    }
}

TEST_F(CanvasInputTest, ShiftAddsToTheSelectionUntilAnotherKeyIsPressed)
{
    addLine(2.0, 2.0, 8.0, 2.0);
    addLine(2.0, 6.0, 8.0, 6.0);

    driver->click(5.0, 2.0);
    driver->keyPress(Qt::Key_Shift);
    driver->click(5.0, 6.0);
    EXPECT_TRUE(isSelected(0));
    EXPECT_TRUE(isSelected(1));

    // After another key, the same click no longer adds, and both lines end up unselected.
    driver->keyPress(Qt::Key_A);
    driver->click(5.0, 2.0);
    EXPECT_FALSE(isSelected(0));
    EXPECT_FALSE(isSelected(1));
}

TEST_F(CanvasInputTest, DeleteKeyDeletesTheSelectionOnRelease)
{
    addLine(2.0, 2.0, 8.0, 2.0)->setSelected(true);
    addLine(2.0, 6.0, 8.0, 6.0);

    // Pressing the key alone deletes nothing; the release deletes the selected line. The line at y
    // 6 remains, and the canvas stops drawing at (5, 2).
    driver->keyPress(Qt::Key_Delete);
    EXPECT_EQ(model().getSegments().size(), 2u);
    driver->keyRelease(Qt::Key_Delete);
    ASSERT_EQ(model().getSegments().size(), 1u);
    EXPECT_DOUBLE_EQ(model().getSegments().front()->getCurve()->getYinit(), 6.0);
    EXPECT_FALSE(driver->showsNear(5.0, 2.0, Qt::black));
}

TEST_F(CanvasInputTest, DoubleClickedCurveIsReshapedByDraggingItsHandles)
{
    const SegmentPtr segment = addLine(2.0, 2.0, 8.0, 6.0);

    // A double-click on the line's middle enters reshape, clears its selection, keeps Select
    // checked and draws the curve in red.
    driver->doubleClick(5.0, 4.0);
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);
    EXPECT_FALSE(segment->isSelected());
    EXPECT_TRUE(controller->actionSelect->isChecked());
    EXPECT_TRUE(driver->showsNear(5.0, 4.0, Qt::red));

    // Drag the end point down; the model follows at once.
    driver->press(driver->toPixel(8.0, 6.0));
    driver->move(driver->toPixel(8.0, 2.0), Qt::LeftButton);
    driver->release(driver->toPixel(8.0, 2.0));
    expectNear(segment->getCurve()->getPntEnd(), {8, 2});
    // The drawn points follow the control point too.
    expectNear(segment->getPolylinePts().back(), {8, 2});

    // Dropping the end point on the start point is refused.
    driver->press(driver->toPixel(8.0, 2.0));
    driver->move(driver->toPixel(2.0, 2.0), Qt::LeftButton);
    driver->release(driver->toPixel(2.0, 2.0));
    expectNear(segment->getCurve()->getPntEnd(), {8, 2});

    // A press away from every handle grabs none, so the drag after it moves nothing.
    driver->press(driver->toPixel(5.0, 8.0));
    driver->move(driver->toPixel(3.0, 8.0), Qt::LeftButton);
    driver->release(driver->toPixel(3.0, 8.0));
    expectNear(segment->getCurve()->getPntEnd(), {8, 2});

    // Escape ends the reshape, returns to selection and removes the red drawing.
    driver->keyClick(Qt::Key_Escape);
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::SELECTION);
    EXPECT_FALSE(controller->getReshape()->isReshaping());
    EXPECT_FALSE(driver->showsNear(5.0, 2.0, Qt::red));
}

TEST_F(CanvasInputTest, RightClickEndsTheReshape)
{
    addLine(2.0, 2.0, 8.0, 6.0);
    driver->doubleClick(5.0, 4.0);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);

    // A right click anywhere also ends the reshape.
    driver->click(1.0, 9.0, Qt::RightButton);
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::SELECTION);
    EXPECT_FALSE(controller->getReshape()->isReshaping());
}

TEST_F(CanvasInputTest, DoubleClickAwayFromCurvesStaysInSelection)
{
    addLine(2.0, 2.0, 8.0, 6.0);
    // (2, 8) is off the line, so no curve is taken up for reshaping.
    driver->doubleClick(2.0, 8.0);
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::SELECTION);
}

TEST_F(CanvasInputTest, ControlInvertsGridSnappingOnlyWhileTheGridIsShown)
{
    // Shows the grid with snapping off. Then a plain move keeps (2.3, 3.6), and Control snaps it
    // to (2, 4).
    controller->actionGrid->trigger();
    ASSERT_TRUE(canvas->getGrid()->getDisplayInfo());
    ASSERT_FALSE(canvas->getGrid()->getSnapInfo());
    controller->actionLine->trigger();
    auto tempPointAfterMoveTo = [&](double x, double y) {
        driver->move(driver->toPixel(x, y));
        // The collector's last control point is the temporary point that follows the pointer.
        return controller->getCollector()->getCtrlPoints().back();
    };

    expectNear(tempPointAfterMoveTo(2.3, 3.6), {2.3, 3.6});
    driver->keyPress(Qt::Key_Control);
    const PntPtr snapped = tempPointAfterMoveTo(2.3, 3.6);
    EXPECT_DOUBLE_EQ(snapped->x, 2.0);
    EXPECT_DOUBLE_EQ(snapped->y, 4.0);
    driver->keyRelease(Qt::Key_Control);

    controller->actionGrid->trigger();
    ASSERT_FALSE(canvas->getGrid()->getDisplayInfo());
    driver->keyPress(Qt::Key_Control);
    expectNear(tempPointAfterMoveTo(2.3, 3.6), {2.3, 3.6});
}

TEST_F(CanvasInputTest, PickToleranceFollowsTheViewInEveryMode)
{
    // Expected tolerance: 1.5 percent of the longer side of the world window. For example, a side
    // of 10 gives 0.15.
    auto expectedTol = [&] {
        const WorldWindow::Rect window = canvas->getWorldWindow().getRect();
        return std::max(window.right - window.left, window.top - window.bottom) * 0.015;
    };
    // How far, in pixels, the pick tolerance reaches now.
    auto tolInPixels = [&] { return canvas->getPickTol() / driver->pixelSize(); };
    const SegmentPtr line = addLine(2.0, 5.0, 8.0, 5.0);

    EXPECT_DOUBLE_EQ(canvas->getPickTol(), expectedTol());
    // A press 3 pixels off the line still picks it.
    driver->clickPixel(driver->toPixel(5.0, 5.0) + QPoint(0, 3));
    EXPECT_TRUE(line->isSelected()) << "a pick before any drawing click";

    // A drawing click at this zoom, then a closer view: the reach in pixels
    // stays the same, it does not grow with the zoom.
    controller->actionLine->trigger();
    driver->click(5.0, 9.0, Qt::RightButton);
    const double reach = tolInPixels();
    // Each notch zooms to 0.9 of the width, so ten notches leave about 0.35 of it. The tolerance
    // shrinks with the view and keeps its reach within a pixel.
    for (int step = 0; step < 10; ++step)
        driver->wheel(QPoint(0, 120));
    EXPECT_DOUBLE_EQ(canvas->getPickTol(), expectedTol());
    EXPECT_NEAR(tolInPixels(), reach, 1.0);

    view().unselectAll();
    // 3 pixels beyond the reach misses the line, and 3 pixels within it picks it.
    driver->clickPixel(driver->toPixel(5.0, 5.0) + QPoint(0, static_cast<int>(reach) + 3));
    EXPECT_FALSE(line->isSelected());
    driver->clickPixel(driver->toPixel(5.0, 5.0) + QPoint(0, static_cast<int>(reach) - 3));
    EXPECT_TRUE(line->isSelected());
}

TEST_F(CanvasInputTest, PolylineWithItsPointsIsKeptWhenAnotherCommandIsPicked)
{
    // The clicks made before a double-click, the command picked next, the segments expected to
    // remain and whether the collector is still active.
    struct Case {
        const char* what;
        QAction* next;
        int clicks;
        std::vector<CurveType> kept;
        bool stillCollecting;
    };
    const Case cases[] = {
        {"Select after a double-click", controller->actionSelect, 3, {CurveType::POLYLINE}, false},
        {"Line after a double-click", controller->actionLine, 3, {CurveType::POLYLINE}, false},
        {"Select with one point", controller->actionSelect, 0, {}, false},
        {"PolyLine again", controller->actionPolyLine, 3, {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        controller->actionPolyLine->trigger();
        std::vector<WorldPt> clicks = {{1, 1}, {3, 4}, {6, 1}};
        // Keeps the first clicks of the three. With 0, the double-click alone gives one point, and
        // Select drops it.
        clicks.resize(test.clicks);
        clickAll(clicks);
        driver->doubleClick(8.0, 5.0);
        test.next->trigger();

        EXPECT_EQ(segmentTypes(), test.kept);
        if (!test.kept.empty()) {
            // The double-click added one point to the clicks, hence clicks + 1.
            EXPECT_EQ(model().getSegments().front()->getCurve()->getNumberOfCtrlPoints(),
                      test.clicks + 1);
        }
        EXPECT_EQ(controller->getCollector()->isActive(), test.stillCollecting);
        // Clears any pending points so the next case starts clean.
        controller->getCollector()->reset();
        clearModel();
    }
}

TEST_F(CanvasInputTest, WheelAtTheWindowCentreZoomsAboutIt)
{
    struct Case {
        QPoint angleDelta;
        double scale;
    };
    // One notch of 120 narrows the window to 0.9 of its width, and -120 widens it to 1.1. Equal
    // sums of opposite edges show the centre did not move.
    const Case cases[] = {{{0, 120}, 0.9}, {{0, -120}, 1.1}};
    for (const Case& test : cases) {
        const WorldWindow::Rect before = canvas->getWorldWindow().getRect();
        driver->wheel(test.angleDelta);
        const WorldWindow::Rect after = canvas->getWorldWindow().getRect();
        EXPECT_NEAR(after.left + after.right, before.left + before.right, 1e-9);
        EXPECT_NEAR(after.bottom + after.top, before.bottom + before.top, 1e-9);
        EXPECT_NEAR(after.right - after.left, (before.right - before.left) * test.scale, 1e-9);
    }
}

TEST_F(CanvasInputTest, MiddleButtonDragPansInEveryModeWithoutOtherEffects)
{
    controller->actionLine->trigger();
    const QPoint from = driver->toPixel(5.0, 5.0);
    // 40 pixels across and 30 the other way. The world point first grabbed must stay under the
    // pointer.
    const QPoint to = from + QPoint(40, -30);
    const Pnt2D grabbed = canvas->convertRasterPtToWorldCoords(from);

    driver->press(from, Qt::MiddleButton);
    // The cursor changes while panning and goes back to the arrow on release.
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeAllCursor);
    driver->move(to, Qt::MiddleButton);
    const Pnt2D underPointer = canvas->convertRasterPtToWorldCoords(to);
    EXPECT_NEAR(underPointer.x, grabbed.x, 1e-9);
    EXPECT_NEAR(underPointer.y, grabbed.y, 1e-9);
    driver->release(to, Qt::LeftButton);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);

    // The middle press adds no point and leaves collection mode unchanged.
    EXPECT_FALSE(controller->getCollector()->isActive());
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::COLLECTION);
}
