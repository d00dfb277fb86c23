#ifndef GLCANVAS_H
#define GLCANVAS_H

#include "compgeom/pnt2d.h"
#include "geometry/curves/curve.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QPoint>

#include <memory>

class AppController;
class AppView;
class CurveCollector;
class CurveReshape;
class Grid;

// The OpenGL drawing area. Keeps the world window (the rectangle of world
// coordinates mapped onto the whole widget), draws the model, the background
// grid and the overlay of the current mouse mode, and turns mouse and key
// events into selection, curve collection and reshape operations.
class GLCanvas : public QOpenGLWidget {
    Q_OBJECT

  public:
    enum class MouseAction { SELECTION, COLLECTION, RESHAPE };

    // Bounds of the larger side of the world window, in world units, and in
    // units of the distance of the window's centre from the axes.
    static constexpr double MIN_WINDOW_SIZE = 1e-3;
    static constexpr double MAX_WINDOW_SIZE = 1e9;
    static constexpr double MIN_RELATIVE_WINDOW_SIZE = 1e-9;

    struct WorldWindow {
        double left;
        double right;
        double bottom;
        double top;
    };

    GLCanvas(AppController* controller, AppView* view, CurveCollector* collector,
             CurveReshape* reshape);
    ~GLCanvas() override;

    void setController(AppController* newController) { controller = newController; }
    AppController* getController() const { return controller; }
    void setView(AppView* newView) { view = newView; }
    AppView* getView() const { return view; }
    void setGrid(Grid* newGrid)
    {
        grid = newGrid;
        modelPictureStale = true;
    }
    Grid* getGrid() const { return grid; }

    WorldWindow getWorldWindow() const { return {left, right, bottom, top}; }
    // The pick and snap distance: 1.5 % of the larger side of the world
    // window as it is now.
    double getPickTol() const;
    MouseAction getMouseAction() const { return curMouseAction; }
    // The world point under the pointer as a left click there would give it:
    // snapped while drawing or reshaping.
    Pnt2D getPointerPt() const { return pointerPt; }
    // Grid snapping applies: the grid is shown and its snap setting is on,
    // inverted while Control is held.
    bool isGridSnapOn() const;

    // Marks the model picture stale and asks for a repaint.
    void resetViewDisplay();
    // Marks the grid picture stale and asks for a repaint.
    void resetGridDisplay();

    // A change of mode ends a polyline that has the points it needs and
    // drops any other curve under collection.
    // Leaving the reshape mode records the reshape as an undo step.
    void setMouseAction(MouseAction mode);
    // A curve of another type ends a polyline that has the points it needs;
    // any other curve under collection goes on.
    void setCurveType(CurveType type);
    // Ends a curve under collection or a reshape as Escape does; otherwise
    // does nothing.
    void endOperation();

    Pnt2D snapPtToGridOrEntity(const Pnt2D& point);
    Pnt2D convertRasterPtToWorldCoords(const QPoint& point) const;

    // Zooms about the centre; the window's size stays within the bounds above.
    void scaleWorldWindow(double factor);
    void panWorldWindow(double dx, double dy);

  signals:
    // The pointer, the mode or the grid snapping may have changed.
    void statusChanged();

  public slots:
    void fitWorldToViewport();
    void zoomIn();
    void zoomOut();
    void panLeft();
    void panRight();
    void panDown();
    void panUp();

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    unsigned int makeDisplayView();
    unsigned int makeDisplayGrid();
    void drawPatches();
    void drawPatchMeshes();
    void drawSegments();
    void drawPoints();
    unsigned int drawSelectionFence();
    unsigned int drawCollectedCurve();
    unsigned int drawReshapeCurve();
    void markStale(bool& updatedList);
    void callAndDeleteOverlay(unsigned int list);
    void paintModelPicture();
    void callDisplayLists();
    void loadProjection();
    static double boundedWindowSize(double size, double cx, double cy);
    void releaseDisplayLists();
    void panMouseMove();

    Pnt2D snapRasterPt(const QPoint& point);
    Pnt2D pointerPtAt(const QPoint& point);
    void selectionRelease(const QPoint& position);
    void collectionPress();
    void collectionRelease(Qt::MouseButton button);
    void endOrAbandonCurve();
    void endCurve();
    void endFinishedUnlimitedCurve();
    void reshapePress();
    void leaveReshape();
    void escapeReshape();

    // Viewport size in pixels, as given to resizeGL.
    int viewportWidth = 0;
    int viewportHeight = 0;
    double left = -10.0;
    double right = 10.0;
    double bottom = -10.0;
    double top = 10.0;

    AppController* controller;
    AppView* view;
    Grid* grid = nullptr;
    CurveCollector* collector;
    CurveReshape* reshape;

    unsigned int viewDsp = 0;
    bool updatedDsp = false;
    unsigned int gridDsp = 0;
    bool updatedGridDsp = false;

    // What the display lists show, kept as pixels so that a repaint for the
    // overlay alone copies it instead of replaying the lists. It is painted
    // anew when a list is marked stale or the window or viewport changed.
    struct PictureFrame {
        double left, right, bottom, top;
        int width, height;
        bool operator==(const PictureFrame& other) const;
    };
    std::unique_ptr<QOpenGLFramebufferObject> modelPicture;
    PictureFrame modelPictureFrame{};
    bool modelPictureStale = true;

    double panFac = 0.1;
    double zoomFac = 0.1;
    double pickTolFac = 0.015;
    int mouseMoveTol = 2;

    MouseAction curMouseAction = MouseAction::SELECTION;
    std::shared_ptr<Curve> reshapeCurve;
    int reshapeCtrlPtId = -1;
    Qt::MouseButton mouseButton = Qt::NoButton;
    bool mousebuttonPressed = false;
    bool mouseDoubleClick = false;
    // The last left click ended a curve, so a double-click now starts the next one.
    bool lastClickEndedCurve = false;
    QPoint pt0;
    QPoint pt1;
    Pnt2D pointerPt;
    bool panMoveOn = false;
    QPoint panMovePrevPt;
    bool shiftKeyPressed = false;
    bool controlKeyPressed = false;
};

#endif
