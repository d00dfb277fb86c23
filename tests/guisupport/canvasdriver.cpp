/*
 * Maps world coordinates to canvas pixels through the current world window, then delivers
 * synthetic mouse, wheel and key events straight to the canvas with QApplication::sendEvent, so
 * each event is handled before the call returns. Clicks, double-clicks and drags are built from
 * press, release and move, and all of these pass through sendMouse. colorAt and showsNear read
 * pixels back from a grabbed framebuffer image.
 */
#include "guisupport/canvasdriver.h"

#include "gui/glcanvas.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

QPoint CanvasDriver::toPixel(double x, double y) const
{
    const WorldWindow::Rect window = canvas->getWorldWindow().getRect();
    // The x offset is scaled by pixels per world unit: with left 0, right 20 and width 200, x = 5
    // gives px 50.
    const double px = (x - window.left) * canvas->QWidget::width() / (window.right - window.left);
    // Pixel rows grow downward while world y grows upward, so y is flipped: with bottom 0, top 10
    // and height 100, y = 10 gives py 0 and y = 0 gives py 100.
    const double py = canvas->QWidget::height() - (y - window.bottom) * canvas->QWidget::height() /
                                                      (window.top - window.bottom);
    // lround takes halves away from zero, so a point exactly between two pixels lands on the one
    // farther from zero.
    return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
}

double CanvasDriver::pixelSize() const
{
    const WorldWindow::Rect window = canvas->getWorldWindow().getRect();
    // Only the x extent is used, so this matches the y pixel size only when the window's aspect
    // equals the widget's.
    return (window.right - window.left) / canvas->QWidget::width();
}

void CanvasDriver::click(double x, double y, Qt::MouseButton button)
{
    clickPixel(toPixel(x, y), button);
}

void CanvasDriver::clickPixel(QPoint pixel, Qt::MouseButton button)
{
    move(pixel);
    press(pixel, button);
    release(pixel, button);
}

void CanvasDriver::doubleClick(double x, double y)
{
    const QPoint pixel = toPixel(x, y);
    move(pixel);
    press(pixel);
    release(pixel);
    // Qt's order for a double-click: the second press arrives as MouseButtonDblClick, followed by
    // a release.
    sendMouse(QEvent::MouseButtonDblClick, pixel, Qt::LeftButton, Qt::LeftButton);
    release(pixel);
}

void CanvasDriver::drag(QPoint from, QPoint to, Qt::MouseButton button)
{
    press(from, button);
    // The halfway move gives the canvas a motion event with the button held before the final
    // position.
    move((from + to) / 2, button);
    move(to, button);
    release(to, button);
}

void CanvasDriver::press(QPoint pixel, Qt::MouseButton button)
{
    sendMouse(QEvent::MouseButtonPress, pixel, button, button);
}

void CanvasDriver::release(QPoint pixel, Qt::MouseButton button)
{
    sendMouse(QEvent::MouseButtonRelease, pixel, button, Qt::NoButton);
}

void CanvasDriver::move(QPoint pixel, Qt::MouseButtons held)
{
    sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, held);
}

void CanvasDriver::wheel(QPoint angleDelta)
{
    wheelAt(QPointF(canvas->QWidget::width() / 2.0, canvas->QWidget::height() / 2.0), angleDelta);
}

void CanvasDriver::wheelAt(QPointF place, QPoint angleDelta)
{
    // The empty pixel delta leaves angleDelta as the only measure of the turn; in the tests 120 is
    // one notch.
    QWheelEvent event(place, canvas->mapToGlobal(place.toPoint()), QPoint(), angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

void CanvasDriver::keyPress(Qt::Key key)
{
    sendKey(QEvent::KeyPress, key);
}

void CanvasDriver::keyRelease(Qt::Key key)
{
    sendKey(QEvent::KeyRelease, key);
}

void CanvasDriver::keyClick(Qt::Key key)
{
    keyPress(key);
    keyRelease(key);
}

QColor CanvasDriver::colorAt(double x, double y) const
{
    const QImage image = canvas->grabFramebuffer();
    return image.pixelColor(toPixel(x, y));
}

bool CanvasDriver::showsNear(double x, double y, QColor color, int radius) const
{
    const QImage image = canvas->grabFramebuffer();
    const QPoint centre = toPixel(x, y);
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy) {
            const QPoint pixel = centre + QPoint(dx, dy);
            // valid() skips offsets beyond the image, so a point near the canvas edge never reads
            // outside it.
            if (image.valid(pixel) && image.pixelColor(pixel) == color)
                return true;
        }
    return false;
}

void CanvasDriver::sendMouse(QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                             Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pixel, canvas->mapToGlobal(pixel), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

void CanvasDriver::sendKey(QEvent::Type type, Qt::Key key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}
