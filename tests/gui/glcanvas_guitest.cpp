/*
 * Checks the canvas of the controller fixture: how the world window is fitted, zoomed, panned and
 * bounded, and how raster points map to world coordinates. It also checks which pixels the
 * framebuffer shows for segments, patches, the grid and the drawing overlay. Helpers reduce a
 * world window to its centre and size, count pixels of one exact colour, and match a framebuffer
 * colour against a colour in [0, 1]. Several tests change the model or a selection directly and
 * then call resetViewDisplay. The canvas keeps a picture of the model that pointer moves during
 * drawing and reshaping do not rebuild.
 */
#include "guisupport/controllerfixture.h"

#include "model/drawlist.h"
#include "model/grid.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Centre and extents, so that tests can compare shifts and scale factors rather than corner
// values.
struct WindowShape {
    double cx;
    double cy;
    double width;
    double height;
};

// For example, left -0.2 and right 4.2 give cx 2.0 and width 4.4, the shape the fit test expects
// for a line from x 0 to 4.
WindowShape shapeOf(const WorldWindow& worldWindow)
{
    const WorldWindow::Rect& window = worldWindow.getRect();
    return {(window.left + window.right) / 2.0, (window.bottom + window.top) / 2.0,
            window.right - window.left, window.top - window.bottom};
}

// Only exact matches are counted, so any blended pixel along an edge is left out.
int countPixels(const QImage& image, QColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// Colours are given as doubles in [0, 1]; the framebuffer holds 8-bit channels.
bool closeTo(QColor color, double r, double g, double b)
{
    // A tolerance of one step: 0.75 × 255 = 191.25, so a channel of 191 or 192 matches.
    auto near = [](int channel, double value) { return std::abs(channel - value * 255.0) <= 1.0; };
    return near(color.red(), r) && near(color.green(), g) && near(color.blue(), b);
}

} // namespace

using GLCanvasTest = ControllerFixture;

TEST_F(GLCanvasTest, EmptyModelIsFittedToTheDefaultBoxWithTheViewportsAspect)
{
    auto expectDefaultFit = [&](const char* when) {
        SCOPED_TRACE(when);
        const WindowShape shape = shapeOf(canvas->getWorldWindow());
        EXPECT_DOUBLE_EQ(shape.cx, 5.0);
        EXPECT_DOUBLE_EQ(shape.cy, 5.0);
        // Only the shorter side is 11; the longer one is stretched so that the window keeps the
        // viewport's height-to-width ratio.
        EXPECT_DOUBLE_EQ(std::min(shape.width, shape.height), 11.0);
        EXPECT_NEAR(shape.height / shape.width,
                    static_cast<double>(canvas->QWidget::height()) / canvas->QWidget::width(),
                    1e-12);
    };
    expectDefaultFit("at start");
    // Zooming and panning first makes Fit actually have something to undo.
    controller->actionZoomIn->trigger();
    controller->actionPanUp->trigger();
    controller->actionFit->trigger();
    expectDefaultFit("after Fit");
}

TEST_F(GLCanvasTest, ViewActionsScaleAboutTheCentreAndPanByATenth)
{
    struct Case {
        const char* name;
        std::vector<QAction*> actions;
        double dcx;   // centre shift, in widths
        double dcy;   // centre shift, in heights
        double scale; // new size over old size
    };
    // The combined case shows that scale factors multiply, 0.9 × 1.1 = 0.99, so ZoomOut does not
    // exactly reverse ZoomIn. Pan shifts are a tenth of the size before the pan.
    const Case cases[] = {
        {"ZoomIn", {controller->actionZoomIn}, 0.0, 0.0, 0.9},
        {"ZoomOut", {controller->actionZoomOut}, 0.0, 0.0, 1.1},
        {"ZoomIn then ZoomOut",
         {controller->actionZoomIn, controller->actionZoomOut},
         0.0,
         0.0,
         0.99},
        {"PanLeft", {controller->actionPanLeft}, 0.1, 0.0, 1.0},
        {"PanRight", {controller->actionPanRight}, -0.1, 0.0, 1.0},
        {"PanDown", {controller->actionPanDown}, 0.0, 0.1, 1.0},
        {"PanUp", {controller->actionPanUp}, 0.0, -0.1, 1.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Fit before each case, so every case starts from the same window.
        controller->actionFit->trigger();
        const WindowShape before = shapeOf(canvas->getWorldWindow());
        for (QAction* action : test.actions)
            action->trigger();
        const WindowShape after = shapeOf(canvas->getWorldWindow());
        EXPECT_NEAR(after.cx, before.cx + test.dcx * before.width, 1e-9);
        EXPECT_NEAR(after.cy, before.cy + test.dcy * before.height, 1e-9);
        EXPECT_NEAR(after.width, before.width * test.scale, 1e-9);
        EXPECT_NEAR(after.height, before.height * test.scale, 1e-9);
    }
}

TEST_F(GLCanvasTest, FitFramesTheModelWithAMarginOfFivePercent)
{
    addLine(0.0, 0.0, 4.0, 0.0);
    controller->actionFit->trigger();

    const WindowShape shape = shapeOf(canvas->getWorldWindow());
    // The line spans x 0 to 4: centre 2, and 4 plus 5% of 4 on each side gives 4.4. The height is
    // not checked because it follows the viewport aspect.
    EXPECT_DOUBLE_EQ(shape.cx, 2.0);
    EXPECT_DOUBLE_EQ(shape.cy, 0.0);
    EXPECT_DOUBLE_EQ(shape.width, 4.4);
}

TEST_F(GLCanvasTest, CornerPixelsMapToTheCornersOfTheWorldWindow)
{
    const int width = canvas->QWidget::width();
    const int height = canvas->QWidget::height();
    const WorldWindow::Rect window = canvas->getWorldWindow().getRect();

    // Raster y grows downward, so (0, height) is the bottom-left corner. The corners use width and
    // height, not width − 1.
    const Pnt2D bottomLeft = canvas->convertRasterPtToWorldCoords(QPoint(0, height));
    const Pnt2D topRight = canvas->convertRasterPtToWorldCoords(QPoint(width, 0));
    EXPECT_DOUBLE_EQ(bottomLeft.x, window.left);
    EXPECT_DOUBLE_EQ(bottomLeft.y, window.bottom);
    EXPECT_DOUBLE_EQ(topRight.x, window.right);
    EXPECT_DOUBLE_EQ(topRight.y, window.top);
}

TEST_F(GLCanvasTest, EmptyCanvasShowsTheBackgroundColour)
{
    const QImage image = canvas->grabFramebuffer();
    // Every pixel must be exactly white.
    EXPECT_EQ(countPixels(image, Qt::white), image.width() * image.height());
}

TEST_F(GLCanvasTest, SegmentsAndTheirEndPointsAreDrawnInTheirColours)
{
    const SegmentPtr segment = addLine(2.0, 2.0, 8.0, 2.0);
    EXPECT_TRUE(driver->showsNear(5.0, 2.0, Qt::black));
    // The end point is drawn in its own colour over the line.
    EXPECT_TRUE(driver->showsNear(2.0, 2.0, QColor(0, 0, 128)));

    segment->setSelected(true);
    // Selecting changes the model behind the canvas's back, so its picture is rebuilt before
    // checking for the selected colour.
    canvas->resetViewDisplay();
    EXPECT_TRUE(driver->showsNear(5.0, 2.0, Qt::red));
    EXPECT_FALSE(driver->showsNear(5.0, 2.0, Qt::black));
}

TEST_F(GLCanvasTest, PatchesAreFilledAndTheSelectedOneInItsOwnColour)
{
    // A triangle is drawn directly, a square through the tessellation.
    addRegion({{1.0, 1.0}, {4.0, 1.0}, {1.0, 4.0}});
    addRegion({{5.0, 5.0}, {9.0, 5.0}, {9.0, 9.0}, {5.0, 9.0}})->setSelected(true);
    ASSERT_EQ(model().getPatches().size(), 2u);
    canvas->resetViewDisplay();

    // The unselected patch is grey at 0.75, the selected one pinkish at (1, 0.75, 0.75).
    EXPECT_TRUE(closeTo(driver->colorAt(2.0, 2.0), 0.75, 0.75, 0.75));
    EXPECT_TRUE(closeTo(driver->colorAt(7.0, 7.0), 1.0, 0.75, 0.75));
}

TEST_F(GLCanvasTest, GridOfMoreThan150IntervalsAcrossTheWindowIsNotDrawn)
{
    Grid& grid = *canvas->getGrid();
    // With a spacing of 0.1, a window more than 15 across holds more than 150 intervals, so
    // nothing black may be drawn.
    grid.setGridSpace(0.1, 0.1);
    grid.setDisplayInfo(true);
    canvas->resetGridDisplay();
    auto largerExtent = [&] {
        const WindowShape shape = shapeOf(canvas->getWorldWindow());
        return std::max(shape.width, shape.height);
    };
    ASSERT_GT(largerExtent(), 15.0);
    EXPECT_EQ(countPixels(canvas->grabFramebuffer(), Qt::black), 0);

    // Each zoomIn multiplies the size by 0.9, so the loop ends, and at 15 or less the grid is
    // expected to appear.
    while (largerExtent() > 15.0)
        canvas->zoomIn();
    EXPECT_GT(countPixels(canvas->grabFramebuffer(), Qt::black), 0);

    grid.setDisplayInfo(false);
    canvas->resetGridDisplay();
    EXPECT_EQ(countPixels(canvas->grabFramebuffer(), Qt::black), 0);
}

// However far the wheel turns, the window keeps a size at which clicks give
// distinct, finite world points: a line and a circle drawn at either end of
// the range enter the model sound.
TEST_F(GLCanvasTest, ZoomIsBoundedSoThatDrawnCurvesStaySound)
{
    // 400 turns out and 800 turns in are taken as enough to reach each bound; the larger side must
    // then equal that bound within a relative 1e-9.
    const struct {
        const char* name;
        int wheelDelta;
        int turns;
        double expectedSize;
    } cases[] = {
        {"zoomed out", -120, 400, WorldWindow::MAX_WINDOW_SIZE},
        {"zoomed in", 120, 800, WorldWindow::MIN_WINDOW_SIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int turn = 0; turn < c.turns; ++turn)
            driver->wheel(QPoint(0, c.wheelDelta));
        const WindowShape shape = shapeOf(canvas->getWorldWindow());
        EXPECT_NEAR(std::max(shape.width, shape.height), c.expectedSize, 1e-9 * c.expectedSize);

        const std::size_t before = model().getSegments().size();
        // The clicks lie at fixed fractions of the window: the line spans a third of its width and
        // the circle a radius of an eighth. The points then stay apart at either bound.
        const double x0 = shape.cx - shape.width / 4.0;
        const double y0 = shape.cy;
        controller->actionLine->trigger();
        driver->click(x0, y0);
        driver->click(x0 + shape.width / 3.0, y0 + shape.height / 5.0);
        controller->actionCircle->trigger();
        driver->click(shape.cx, shape.cy);
        driver->click(shape.cx + shape.width / 8.0, shape.cy);
        controller->actionSelect->trigger();

        ASSERT_EQ(model().getSegments().size(), before + 2);
        for (std::size_t s = before; s < before + 2; ++s) {
            const SegmentPtr& segment = model().getSegments()[s];
            const BoundBox box = segment->getBoundBox();
            EXPECT_TRUE(std::isfinite(box.xmin) && std::isfinite(box.xmax) &&
                        std::isfinite(box.ymin) && std::isfinite(box.ymax));
            // A box wider than a tenth of the window shows that the clicked points stayed distinct
            // and did not collapse.
            EXPECT_GT(box.xmax - box.xmin, 0.1 * std::max(shape.width, shape.height));
        }
    }
}

// The grid's loops count their nodes, so a repaint returns even where adding
// a spacing no longer changes a coordinate: first along the user's road to a
// far place, then with the window moved straight to 1e17.
TEST_F(GLCanvasTest, GridIsDrawnInBoundedTimeFarFromTheOrigin)
{
    Grid& grid = *canvas->getGrid();
    grid.setDisplayInfo(true);
    canvas->resetGridDisplay();
    // Zoom far out, pan right, then zoom back in, which leaves a small window far from the origin.
    for (int turn = 0; turn < 380; ++turn)
        driver->wheel(QPoint(0, -120));
    for (int pan = 0; pan < 10; ++pan)
        controller->actionPanRight->trigger();
    for (int turn = 0; turn < 375; ++turn)
        driver->wheel(QPoint(0, 120));
    // The grab forces a repaint; returning from it is the check.
    canvas->grabFramebuffer();
    const WindowShape afar = shapeOf(canvas->getWorldWindow());
    EXPECT_TRUE(std::isfinite(afar.cx) && std::isfinite(afar.width));

    controller->actionFit->trigger();
    // A pan of −1e17 moves the window so that its left edge lies beyond 9e16.
    canvas->panWorldWindow(-1e17, 0.0);
    ASSERT_GT(canvas->getWorldWindow().getRect().left, 9e16);
    canvas->grabFramebuffer();
    SUCCEED() << "the repaint returned";
}

TEST_F(GLCanvasTest, PointerMovesInCollectionAndReshapeRedrawOnlyTheOverlay)
{
    addLine(2.0, 2.0, 8.0, 2.0);
    // A line put into the model without telling the canvas shows only once the
    // model picture is rebuilt.
    auto addUnannouncedLine = [&](double y) {
        model().insertCurve(std::make_shared<Line>(std::make_shared<Pnt2D>(2.0, y),
                                                   std::make_shared<Pnt2D>(8.0, y)),
                            0.01);
    };

    controller->actionLine->trigger();
    ASSERT_TRUE(driver->showsNear(5.0, 2.0, Qt::black));
    addUnannouncedLine(4.0);
    // In line collection these moves redraw only the overlay, so the unannounced line stays unseen
    // until resetViewDisplay.
    driver->move(driver->toPixel(3.0, 9.0));
    driver->move(driver->toPixel(5.0, 8.0));
    EXPECT_FALSE(driver->showsNear(5.0, 4.0, Qt::black));
    canvas->resetViewDisplay();
    EXPECT_TRUE(driver->showsNear(5.0, 4.0, Qt::black));

    controller->actionSelect->trigger();
    driver->doubleClick(5.0, 2.0);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);
    ASSERT_TRUE(driver->showsNear(5.0, 4.0, Qt::black));
    addUnannouncedLine(6.0);
    driver->press(driver->toPixel(8.0, 2.0));
    // During a reshape drag only the overlay is redrawn; the release rebuilds the model picture
    // and shows the unannounced line.
    driver->move(driver->toPixel(8.0, 3.0), Qt::LeftButton);
    EXPECT_FALSE(driver->showsNear(5.0, 6.0, Qt::black));
    driver->release(driver->toPixel(8.0, 3.0));
    EXPECT_TRUE(driver->showsNear(5.0, 6.0, Qt::black));
}

// A pointer move repaints the overlay over the kept picture of the model; the
// screen must then show exactly the pixels of a repaint that draws the model
// afresh, overlay included.
TEST_F(GLCanvasTest, PointerMovesOverTheKeptModelPictureShowTheSamePixelsAsAFreshPaint)
{
    addRegion({{5.0, 5.0}, {9.0, 5.0}, {9.0, 9.0}, {5.0, 9.0}});
    ASSERT_EQ(model().getPatches().size(), 1u);
    for (int k = 0; k < 8; ++k)
        addLine(1.0 + k, 1.0, 2.0 + k, 8.0 - k * 0.5);
    // The grid is turned on so that the kept picture also includes the grid.
    controller->actionGrid->trigger();

    controller->actionLine->trigger();
    // One click starts a line, so the rubber band follows the pointer from (0.5, 0.5).
    driver->click(0.5, 0.5);
    const QPoint rubberBandEnd = driver->toPixel(6.0, 7.0);
    driver->move(rubberBandEnd);
    canvas->resetViewDisplay();
    const QImage fresh = canvas->grabFramebuffer();

    // Moving away and back makes the overlay be redrawn over the kept picture, not painted afresh.
    driver->move(driver->toPixel(3.0, 9.0));
    driver->move(rubberBandEnd);
    const QImage kept = canvas->grabFramebuffer();
    EXPECT_TRUE(kept == fresh);
    const Color collecting = DrawStyle::COLOR_COLLECTING;
    // (3.25, 3.75) is the midpoint of the rubber band from (0.5, 0.5) to (6, 7), so it must show
    // the collecting colour.
    EXPECT_TRUE(driver->showsNear(3.25, 3.75,
                                  QColor::fromRgbF(collecting[0], collecting[1], collecting[2])));
}
