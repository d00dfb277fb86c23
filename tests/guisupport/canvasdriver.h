#ifndef CANVASDRIVER_H
#define CANVASDRIVER_H

#include <QColor>
#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <Qt>

class GLCanvas;

// Sends the canvas the mouse, wheel and key events a user produces, addressed
// in world coordinates, and reads back what the canvas shows.
class CanvasDriver {
  public:
    explicit CanvasDriver(GLCanvas* canvas) : canvas(canvas) {}

    // The pixel nearest to the world point, in the current world window.
    QPoint toPixel(double x, double y) const;
    // The size of one pixel in world units along x.
    double pixelSize() const;

    // A pointer move with no button held, then a press and release there.
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton);
    void clickPixel(QPoint pixel, Qt::MouseButton button = Qt::LeftButton);
    // The event sequence of a double-click: press, release, double-click, release.
    void doubleClick(double x, double y);
    // A press at one pixel, moves to the other with the button held, a release there.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton);

    void press(QPoint pixel, Qt::MouseButton button = Qt::LeftButton);
    void release(QPoint pixel, Qt::MouseButton button = Qt::LeftButton);
    void move(QPoint pixel, Qt::MouseButtons held = Qt::NoButton);
    // A wheel turn with the pointer at the canvas's centre, or at the place.
    void wheel(QPoint angleDelta);
    void wheelAt(QPointF place, QPoint angleDelta);
    void keyPress(Qt::Key key);
    void keyRelease(Qt::Key key);
    void keyClick(Qt::Key key);

    // The colour the canvas shows at the world point after a repaint.
    QColor colorAt(double x, double y) const;
    // Whether the canvas shows the colour within radius pixels of the world
    // point: thin lines may fall on a neighbouring pixel.
    bool showsNear(double x, double y, QColor color, int radius = 2) const;

  private:
    void sendMouse(QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                   Qt::MouseButtons buttons);
    void sendKey(QEvent::Type type, Qt::Key key);

    GLCanvas* canvas;
};

#endif
