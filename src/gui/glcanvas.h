#ifndef GLCANVAS_H
#define GLCANVAS_H

#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "model/drawlist.h"
#include "model/modelnames.h"
#include "model/worldwindow.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class AppModel;
class AppView;
class CurveCollector;
class CurveReshape;
class Grid;

// The OpenGL drawing area. Keeps the world window (the rectangle of world
// coordinates mapped onto the whole widget), draws the draw lists of the
// model (the one the SVG export writes too), of the background grid and of
// the current mouse mode's overlay, and turns mouse and key
// events into selection, curve collection and reshape operations. What ends
// a model command, or asks for another mode, it reports by its signals; it
// knows nothing of who records or carries them out.
//
// The model's picture is kept in display lists, except its meshes: each mesh
// is kept in vertex buffers laid out by MeshBlocks, from which a repaint
// draws only the blocks the window overlaps, and a block whose elements are
// all smaller than DrawStyle::SMALL_ELEMENT_PIXELS as the area they fill.
// The buffers of a mesh are kept for as long as the model shows that very
// mesh, so that a change elsewhere does not lay them out again.
class GLCanvas : public QOpenGLWidget {
    Q_OBJECT

  public:
    enum class MouseAction { SELECTION, COLLECTION, RESHAPE, MEASURE };

    GLCanvas(AppView* view, CurveCollector* collector, CurveReshape* reshape);
    ~GLCanvas() override;

    void setView(AppView* newView) { view = newView; }
    AppView* getView() const { return view; }
    void setGrid(Grid* newGrid)
    {
        grid = newGrid;
        modelPictureStale = true;
    }
    Grid* getGrid() const { return grid; }
    // Draws the names of the model's curves and regions over the picture;
    // null draws none.
    void setNamesShown(const AppModel* named)
    {
        namedModel = named;
        modelPictureStale = true;
        update();
    }

    const WorldWindow& getWorldWindow() const { return worldWindow; }
    // The pick and snap distance: 1.5 % of the larger side of the world
    // window as it is now.
    double getPickTol() const { return worldWindow.getPickTol(); }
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
    // Leaving the reshape mode reports the reshape as finished.
    void setMouseAction(MouseAction mode);
    // A curve of another type ends a polyline that has the points it needs;
    // any other curve under collection goes on.
    void setCurveType(CurveType type);
    // Ends a curve under collection or a reshape as Escape does; otherwise
    // does nothing.
    void endOperation();
    // Drops the curve under collection, if it has a point, as if it had never
    // been started; true when there was one.
    bool cancelCurve();

    // Gives a typed point to the curve under collection as a left click there
    // would, but unsnapped: the point is taken exactly. False, changing
    // nothing, when not drawing or when the point is the previous point.
    bool insertTypedPoint(const Pnt2D& point);
    // The first point of the pair being measured; none before it is picked.
    std::optional<Pnt2D> getMeasureStart() const { return measureStart; }

    // Draws meshes element by element into the display lists, as the model's
    // other primitives are, instead of from their buffers: the plain picture
    // the buffers' one is compared with.
    void setPlainDrawing(bool plain);

    Pnt2D snapPtToGridOrEntity(const Pnt2D& point);
    Pnt2D convertRasterPtToWorldCoords(const QPoint& point) const;

    // Zooms about the centre; the window's size stays within the bounds of
    // WorldWindow::boundedWindowSize.
    void scaleWorldWindow(double factor);
    // Zooms as scaleWorldWindow does, keeping the world point where it is on
    // the canvas.
    void zoomWorldWindowAbout(const Pnt2D& fixed, double factor);
    void panWorldWindow(double dx, double dy);

  signals:
    // The pointer, the mode or the grid snapping may have changed.
    void statusChanged();
    // A drag of a reshape handle ended, or the reshape mode was left.
    void reshapeFinished();
    // A curve of the type was drawn and put into the model.
    void curveDrawn(CurveType type);
    // The Delete key was released in selection mode.
    void deleteRequested();
    // Escape or a right click with no curve under collection leaves drawing;
    // either leaves measuring.
    void selectionModeRequested();
    // The second point of a pair was picked in measure mode.
    void pointsMeasured(const Pnt2D& from, const Pnt2D& to);
    // A key that begins a typed point (a digit, a sign, a point or "@") was
    // pressed while drawing; text is what it types.
    void pointTypingStarted(const QString& text);
    // A right click in selection mode, at the pixel position.
    void selectionMenuRequested(QPoint position);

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
    struct MeshPicture;

    void makeDisplayView();
    void callViewPicture();
    void deleteViewPicture();
    unsigned int makeDisplayGrid();
    std::vector<DrawPrimitive> overlay() const;
    void drawNameLabels();
    void drawQualityLegend();
    void markStale(bool& updatedList);
    void paintModelPicture();
    void callDisplayLists();
    void loadProjection();
    void windowChanged();
    void releaseGLObjects();
    void panMouseMove();

    Pnt2D snapRasterPt(const QPoint& point);
    Pnt2D pointerPtAt(const QPoint& point);
    void selectionRelease(const QPoint& position);
    void collectionPress();
    bool collectPoint(const Pnt2D& point, double tol);
    bool endCompletedCurve();
    void measurePress();
    void collectionRelease(Qt::MouseButton button);
    void endOrAbandonCurve();
    void endCurve();
    void endFinishedUnlimitedCurve();
    void reshapePress();
    void leaveReshape();
    void escapeReshape();

    // Its viewport is the size given to resizeGL.
    WorldWindow worldWindow;

    AppView* view;
    Grid* grid = nullptr;
    const AppModel* namedModel = nullptr;
    // The labels of namedModel, taken again with the model picture.
    std::vector<NameLabel> nameLabels;
    CurveCollector* collector;
    CurveReshape* reshape;

    // The model's picture: a display list before each mesh and one after the
    // last (0 for one that draws nothing), and the meshes.
    std::vector<unsigned int> viewLists;
    std::vector<std::unique_ptr<MeshPicture>> meshPictures;
    bool updatedDsp = false;
    bool plainDrawing = false;
    unsigned int gridDsp = 0;
    bool updatedGridDsp = false;

    // What the display lists show, kept as pixels so that a repaint for the
    // overlay alone copies it instead of replaying the lists. It is painted
    // anew when a list is marked stale or the window or viewport changed.
    std::unique_ptr<QOpenGLFramebufferObject> modelPicture;
    WorldWindow modelPictureWindow;
    bool modelPictureStale = true;

    double panFac = 0.1;
    double zoomFac = 0.1;
    int mouseMoveTol = 2;

    MouseAction curMouseAction = MouseAction::SELECTION;
    std::optional<Pnt2D> measureStart;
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
