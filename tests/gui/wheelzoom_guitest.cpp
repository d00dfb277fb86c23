#include "guisupport/controllerfixture.h"

#include <cmath>

using WheelZoomTest = ControllerFixture;

// A turn of the wheel anywhere on the canvas keeps the world point under the
// pointer there, for whole notches and the parts of a notch that fine wheels
// send, zooming in and out; the window's size changes by 10 % a notch.
TEST_F(WheelZoomTest, ThePointedWorldPointStaysUnderThePointer)
{
    controller->actionLine->trigger();
    const int width = canvas->QWidget::width();
    const int height = canvas->QWidget::height();
    const QPoint places[] = {{5, 7},
                             {width - 6, height / 2},
                             {width / 3, height - 4},
                             {width / 2, height / 2},
                             {2 * width / 3, height / 5}};
    const int turns[] = {120, -120, 30, -360, 600};
    for (const QPoint place : places)
        for (const int turn : turns) {
            SCOPED_TRACE(::testing::Message()
                         << "at (" << place.x() << ", " << place.y() << "), turned by " << turn);
            const Pnt2D pointed = canvas->convertRasterPtToWorldCoords(place);
            const double widthBefore = canvas->getWorldWindow().getWidth();
            driver->wheelAt(place, QPoint(0, turn));

            const WorldWindow& window = canvas->getWorldWindow();
            const WorldWindow::RasterPt now = window.worldToRaster(pointed.x, pointed.y);
            EXPECT_NEAR(now.x, place.x(), 0.01);
            EXPECT_NEAR(now.y, place.y(), 0.01);
            const double notches = turn / 120.0;
            const double factor = turn > 0 ? std::pow(0.9, notches) : std::pow(1.1, -notches);
            EXPECT_NEAR(window.getWidth(), widthBefore * factor, 1e-9 * widthBefore);
        }
    EXPECT_TRUE(model().isEmpty());
    EXPECT_FALSE(controller->getCollector()->isCollecting());
}

// Sideways turns (the wheel's left and right buttons) pan by a tenth of the
// window's width a notch: turned left, the picture moves right, showing what
// lay left of it. Nothing is zoomed, nothing moves up or down.
TEST_F(WheelZoomTest, ASidewaysTurnPansSideways)
{
    const QPoint place(canvas->QWidget::width() / 4, canvas->QWidget::height() / 3);
    for (const int turn : {120, -120, -240, 60}) {
        SCOPED_TRACE(turn);
        const WorldWindow::Rect before = canvas->getWorldWindow().getRect();
        const double width = before.right - before.left;
        driver->wheelAt(place, QPoint(turn, 0));
        const WorldWindow::Rect after = canvas->getWorldWindow().getRect();
        const double shift = -turn / 120.0 * 0.1 * width;
        EXPECT_NEAR(after.left, before.left + shift, 1e-12 * width);
        EXPECT_NEAR(after.right, before.right + shift, 1e-12 * width);
        EXPECT_EQ(after.bottom, before.bottom);
        EXPECT_EQ(after.top, before.top);
    }
}
