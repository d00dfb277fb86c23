#include "model/worldwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct Viewport {
    int width;
    int height;
};

WorldWindow fittedWindow(Viewport viewport, BoundBox box)
{
    WorldWindow window;
    window.setViewport(viewport.width, viewport.height);
    window.fitTo(box);
    return window;
}

double largerSide(const WorldWindow& window)
{
    return std::max(window.getWidth(), window.getHeight());
}

double aspectOf(Viewport viewport)
{
    return static_cast<double>(viewport.height) / viewport.width;
}

void expectCentre(const WorldWindow& window, double cx, double cy, double tol)
{
    const WorldWindow::Rect& rect = window.getRect();
    EXPECT_NEAR((rect.left + rect.right) / 2.0, cx, tol);
    EXPECT_NEAR((rect.bottom + rect.top) / 2.0, cy, tol);
}

// A box is grown by 10 % about its centre and then widened along one axis to
// the viewport's aspect; a box of no width is taken as 1 wide. In closed form:
// width = max(w', h' / a) and height = a * width, with w' = 1.1 w (1 when
// w = 0), h' = 1.1 h and a the viewport's height over its width.
TEST(WorldWindowFit, FramesTheBoxWithTheViewportsAspectDegenerateBoxesIncluded)
{
    struct Case {
        const char* name;
        BoundBox box;
        Viewport viewport;
        double width;
    };
    const Case cases[] = {
        {"square box, wide viewport", {0.0, 10.0, 0.0, 10.0}, {400, 300}, 11.0 / 0.75},
        {"square box, tall viewport", {0.0, 10.0, 0.0, 10.0}, {300, 600}, 11.0},
        {"wide box, wide viewport", {-8.0, 8.0, 1.0, 3.0}, {400, 300}, 17.6},
        {"a point", {3.0, 3.0, 4.0, 4.0}, {400, 300}, 1.0},
        {"a point, tall viewport", {3.0, 3.0, 4.0, 4.0}, {300, 600}, 1.0},
        {"a horizontal line", {0.0, 4.0, 2.0, 2.0}, {400, 300}, 4.4},
        {"a vertical line", {1.0, 1.0, 0.0, 6.0}, {400, 300}, 6.6 / 0.75},
        {"a vertical line shorter than its unit width", {1.0, 1.0, 0.0, 0.5}, {400, 300}, 1.0},
        {"the origin", {0.0, 0.0, 0.0, 0.0}, {640, 480}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldWindow window = fittedWindow(c.viewport, c.box);
        const double a = aspectOf(c.viewport);
        expectCentre(window, (c.box.xmin + c.box.xmax) / 2.0, (c.box.ymin + c.box.ymax) / 2.0,
                     1e-12);
        EXPECT_NEAR(window.getWidth(), c.width, 1e-12 * c.width);
        EXPECT_NEAR(window.getHeight(), a * c.width, 1e-12 * c.width);
        EXPECT_GE(window.getWidth(), 1.1 * (c.box.xmax - c.box.xmin) - 1e-12);
        EXPECT_GE(window.getHeight(), 1.1 * (c.box.ymax - c.box.ymin) - 1e-12);
        EXPECT_DOUBLE_EQ(window.getPickTol(), 0.015 * std::max(c.width, a * c.width));
    }
}

// Far from the origin, the fitted window of a point is as wide as the
// relative bound allows, and no narrower.
TEST(WorldWindowFit, APointFarFromTheOriginGetsTheRelativeLeastSize)
{
    const Viewport viewport{400, 300};
    const WorldWindow window = fittedWindow(viewport, {-1e12, -1e12, 2e11, 2e11});
    EXPECT_DOUBLE_EQ(window.getWidth(), 1e12 * WorldWindow::MIN_RELATIVE_WINDOW_SIZE);
    EXPECT_DOUBLE_EQ(window.getHeight(), 0.75 * window.getWidth());
    expectCentre(window, -1e12, 2e11, 1e-3);
}

// However far a window is scaled, its larger side ends at the bound that
// holds at its centre, the centre stays where it was and the sides keep the
// viewport's aspect.
TEST(WorldWindowScale, ZoomStopsAtTheSizeBoundsAboutAFixedCentre)
{
    struct Case {
        const char* name;
        BoundBox start;
        double factor;
        double expectedLargerSide;
    };
    const double far = 3e13;
    const Case cases[] = {
        {"zoomed in at the origin", {-1.0, 1.0, -1.0, 1.0}, 1e-9, WorldWindow::MIN_WINDOW_SIZE},
        {"zoomed out at the origin", {-1.0, 1.0, -1.0, 1.0}, 1e12, WorldWindow::MAX_WINDOW_SIZE},
        {"zoomed in far out on x",
         {far, far + 2.0, 5.0, 7.0},
         1e-9,
         WorldWindow::MIN_RELATIVE_WINDOW_SIZE * far},
        {"zoomed in far out on y",
         {5.0, 7.0, -far - 2.0, -far},
         1e-9,
         WorldWindow::MIN_RELATIVE_WINDOW_SIZE * far},
        {"zoomed out far out",
         {far, far + 2.0, far, far + 2.0},
         1e12,
         WorldWindow::MAX_WINDOW_SIZE},
        // The relative bound would ask for more than the largest window.
        {"zoomed in too far out", {4e18, 4e18 + 1e9, 0.0, 1e9}, 1e-9, WorldWindow::MAX_WINDOW_SIZE},
    };
    for (const Viewport viewport : {Viewport{400, 300}, Viewport{300, 600}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", viewport " + std::to_string(viewport.width) +
                         " x " + std::to_string(viewport.height));
            WorldWindow window = fittedWindow(viewport, c.start);
            const double cx = (c.start.xmin + c.start.xmax) / 2.0;
            const double cy = (c.start.ymin + c.start.ymax) / 2.0;
            for (int step = 0; step < 3; ++step)
                window.scale(std::cbrt(c.factor));

            // The sides' ends are rounded at the centre's magnitude.
            const double rounding =
                4.0 * std::numeric_limits<double>::epsilon() * std::max(std::abs(cx), std::abs(cy));
            const double aspect = aspectOf(viewport);
            EXPECT_NEAR(largerSide(window), c.expectedLargerSide,
                        1e-9 * c.expectedLargerSide + rounding);
            EXPECT_NEAR(window.getHeight(), aspect * window.getWidth(),
                        1e-12 * window.getWidth() + (1.0 + aspect) * rounding);
            expectCentre(window, cx, cy, rounding);
        }
    }
}

// A raster point taken to the world and back lands on itself: exactly at the
// corners, and within a thousandth of a pixel anywhere in windows at the size
// bounds, so that neighbouring pixels stay distinct world points.
TEST(WorldWindowRaster, RasterToWorldToRasterComesBackToTheSamePixel)
{
    struct Case {
        const char* name;
        BoundBox box;
        double zoom;
    };
    const Case cases[] = {
        {"the default box", {0.0, 10.0, 0.0, 10.0}, 1.0},
        {"off centre", {-37.5, -12.0, 100.0, 140.0}, 1.0},
        {"smallest at the origin", {-1.0, 1.0, -1.0, 1.0}, 1e-9},
        {"largest", {-1.0, 1.0, -1.0, 1.0}, 1e12},
        {"smallest far from the origin", {-4e14, -4e14 + 1.0, 6e13, 6e13 + 1.0}, 1e-9},
    };
    const Viewport viewport{750, 421};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldWindow window = fittedWindow(viewport, c.box);
        window.scale(c.zoom);
        const WorldWindow::Rect& rect = window.getRect();

        const Pnt2D bottomLeft = window.rasterToWorld(0.0, viewport.height);
        const Pnt2D topRight = window.rasterToWorld(viewport.width, 0.0);
        EXPECT_DOUBLE_EQ(bottomLeft.x, rect.left);
        EXPECT_DOUBLE_EQ(bottomLeft.y, rect.bottom);
        EXPECT_DOUBLE_EQ(topRight.x, rect.right);
        EXPECT_DOUBLE_EQ(topRight.y, rect.top);

        for (int px = 0; px <= viewport.width; px += 25) {
            for (int py = 0; py <= viewport.height; py += 20) {
                const Pnt2D world = window.rasterToWorld(px, py);
                EXPECT_NEAR(world.x,
                            rect.right - window.getWidth() * (viewport.width - px) / viewport.width,
                            1e-15 * std::abs(rect.right) + 1e-12 * window.getWidth());
                EXPECT_NEAR(world.y, rect.top - window.getHeight() * py / viewport.height,
                            1e-15 * std::abs(rect.top) + 1e-12 * window.getHeight());
                const WorldWindow::RasterPt back = window.worldToRaster(world.x, world.y);
                ASSERT_NEAR(back.x, px, 1e-3) << "row " << py;
                ASSERT_NEAR(back.y, py, 1e-3) << "column " << px;
            }
        }
    }
}

// A viewport not laid out yet has no pixels; its conversions stay finite.
TEST(WorldWindowRaster, AnEmptyViewportCountsAsOnePixel)
{
    WorldWindow window;
    window.setViewport(0, 0);
    EXPECT_EQ(window.getViewportWidth(), 1);
    EXPECT_EQ(window.getViewportHeight(), 1);
    window.fitTo({0.0, 10.0, 0.0, 10.0});
    const Pnt2D world = window.rasterToWorld(0.5, 0.5);
    EXPECT_DOUBLE_EQ(world.x, 5.0);
    EXPECT_DOUBLE_EQ(world.y, 5.0);
}

// Panning moves the picture: the world point under a pixel moves by the pan,
// and the window keeps its size.
TEST(WorldWindowPan, PanShiftsTheWorldUnderEveryPixelAndKeepsTheSize)
{
    const struct {
        double dx;
        double dy;
    } pans[] = {{2.5, 0.0}, {0.0, -1.25}, {-3.0, 7.0}};
    for (const auto& pan : pans) {
        WorldWindow window = fittedWindow({400, 300}, {0.0, 10.0, 0.0, 10.0});
        const double width = window.getWidth();
        const double height = window.getHeight();
        const Pnt2D before = window.rasterToWorld(120.0, 80.0);
        window.pan(pan.dx, pan.dy);
        const Pnt2D after = window.rasterToWorld(120.0, 80.0);
        EXPECT_NEAR(after.x, before.x - pan.dx, 1e-12);
        EXPECT_NEAR(after.y, before.y - pan.dy, 1e-12);
        EXPECT_NEAR(window.getWidth(), width, 1e-12);
        EXPECT_NEAR(window.getHeight(), height, 1e-12);
    }
}

// Zooming about a point keeps the point's share of the width and of the
// height: the sides change as scale() changes them (a window off the
// viewport's aspect is widened first), and the window is placed about the
// point. All numbers here are exact in binary.
TEST(WorldWindowZoomAbout, PlacesTheScaledWindowAboutThePoint)
{
    const struct {
        const char* name;
        Viewport viewport;
        Pnt2D fixed;
        double factor;
        WorldWindow::Rect expected;
    } cases[] = {
        {"zoomed in off centre", {100, 100}, {5.0, -2.5}, 0.5, {-2.5, 7.5, -6.25, 3.75}},
        {"zoomed out about a corner", {100, 100}, {-10.0, 10.0}, 2.0, {-10.0, 30.0, -30.0, 10.0}},
        {"zoomed in about the centre", {100, 100}, {0.0, 0.0}, 0.5, {-5.0, 5.0, -5.0, 5.0}},
        {"widened to the viewport about the right edge",
         {200, 100},
         {10.0, 0.0},
         1.0,
         {-30.0, 10.0, -10.0, 10.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldWindow window; // [-10, 10] both ways
        window.setViewport(c.viewport.width, c.viewport.height);
        window.zoomAbout(c.fixed, c.factor);
        const WorldWindow::Rect& rect = window.getRect();
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        EXPECT_EQ(rect.top, c.expected.top);
    }
}

// Whatever the factor, the size bounds included, the world point at a raster
// position is still there after the zoom, to a small share of a pixel.
TEST(WorldWindowZoomAbout, ThePointStaysAtItsRasterPosition)
{
    const WorldWindow::RasterPt places[] = {
        {0.0, 0.0}, {399.0, 299.0}, {200.0, 150.0}, {17.5, 260.25}, {350.0, 3.0}};
    const double factors[] = {0.9, 1.1, std::pow(0.9, 0.25), 1e-12, 1e12};
    for (const BoundBox start :
         {BoundBox{0.0, 10.0, 0.0, 10.0}, BoundBox{3e6, 3e6 + 4.0, -7.0, -5.0}})
        for (const WorldWindow::RasterPt place : places)
            for (const double factor : factors) {
                SCOPED_TRACE(::testing::Message()
                             << "at (" << place.x << ", " << place.y << "), factor " << factor);
                WorldWindow window = fittedWindow({400, 300}, start);
                const Pnt2D fixed = window.rasterToWorld(place.x, place.y);
                window.zoomAbout(fixed, factor);
                const WorldWindow::RasterPt after = window.worldToRaster(fixed.x, fixed.y);
                EXPECT_NEAR(after.x, place.x, 1e-3);
                EXPECT_NEAR(after.y, place.y, 1e-3);
                const double larger = largerSide(window);
                // The bounds hold up to the rounding of the placed sides.
                EXPECT_LE(larger, WorldWindow::MAX_WINDOW_SIZE * (1.0 + 1e-12));
                EXPECT_GE(larger, WorldWindow::MIN_WINDOW_SIZE * (1.0 - 1e-9));
            }
}

} // namespace
