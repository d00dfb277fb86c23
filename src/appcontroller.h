/*
 * Declares the main window, which also takes the designer form's widgets from Ui_MyApp and reports
 * messages as a UserMessenger. Its getters give out plain pointers to objects its unique_ptr
 * members own, so callers must not keep them past the controller. The slots fall into groups for
 * the drawing modes, the grid dialog, the boundary mesh dialog and the domain mesh dialog; each
 * dialog has an apply or change slot, a close-event slot and a close slot.
 */
#ifndef APPCONTROLLER_H
#define APPCONTROLLER_H

#include "geometry/curves/curve.h"
#include "gui/myapp.h"
#include "usermessenger.h"

#include <QMainWindow>

#include <memory>
#include <string>

class AppModel;
class AppView;
class CurveCollector;
class CurveReshape;
class GLCanvas;
class Grid;
class GridDialog;
class MeshPatch;
class MeshPatchDialog;
class MeshSegment;
class MeshSegmentDialog;
class QCloseEvent;

// The main window and the controller: owns every long-lived object of the
// program for the whole run, wires each tool-bar action to its handler and
// shows the model's refusals in a modal warning box.
class AppController : public QMainWindow, public Ui_MyApp, public UserMessenger {
    Q_OBJECT

  public:
    AppController();
    ~AppController() override;

    // Overrides UserMessenger, so code holding only the messenger interface reaches this window's
    // message box.
    void popupMessage(const std::string& message) override;

    // Null when the owning member is empty; otherwise valid only while this controller lives.
    AppModel* getModel() const { return model.get(); }
    AppView* getView() const { return view.get(); }
    CurveCollector* getCollector() const { return collector.get(); }
    CurveReshape* getReshape() const { return reshape.get(); }
    GLCanvas* getGLCanvas() const { return glcanvas.get(); }
    MeshSegmentDialog* getMeshSegmentDialog() const { return meshSegmentDialog.get(); }
    MeshPatchDialog* getMeshPatchDialog() const { return meshPatchDialog.get(); }

  public slots:
    void on_actionSelect();
    void on_actionDelete();
    void on_actionLine();
    void on_actionPolyLine();
    void on_actionQuadBezier();
    void on_actionCubicBezier();
    void on_actionCircle();
    void on_actionCircleArc();
    void intersectSegments();
    void joinSegments();
    void createRegion();

    void on_actionGrid();
    void gridChangeGrid();
    void gridCloseEvent();
    void gridClose();

    void on_actionBoundaryMesh();
    void meshSegmentApply();
    void meshSegmentCloseEvent();
    void meshSegmentClose();

    void on_actionDomainMesh();
    void meshPatchApply();
    void meshPatchCloseEvent();
    void meshPatchClose();

    // Shows the pointer's coordinates and the hint of the current mode.
    void showStatus();

  protected:
    // Overrides the window's close handling from QMainWindow.
    void closeEvent(QCloseEvent* event) override;

  private:
    void embedCanvas();
    void connectActions();
    void startCurveCommand(CurveType curveType, QAction* curveAction);
    void checkOnlyModeAction(QAction* checkedAction);

    // Members are destroyed in reverse order, so the canvas goes first and meshSegment last; the
    // model, declared after meshSegment and meshPatch, is destroyed before both.
    std::unique_ptr<MeshSegment> meshSegment;
    std::unique_ptr<MeshSegmentDialog> meshSegmentDialog;
    std::unique_ptr<MeshPatch> meshPatch;
    std::unique_ptr<MeshPatchDialog> meshPatchDialog;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CurveCollector> collector;
    std::unique_ptr<CurveReshape> reshape;
    std::unique_ptr<AppView> view;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<GridDialog> gridDialog;
    std::unique_ptr<GLCanvas> glcanvas;
};

#endif
