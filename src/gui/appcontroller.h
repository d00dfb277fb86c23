#ifndef APPCONTROLLER_H
#define APPCONTROLLER_H

#include "compgeom/measure.h"
#include "curves/curve.h"
#include "gui/myapp.h"
#include "io/modelfile.h"
#include "io/undohistory.h"
#include "model/usermessenger.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class AppModel;
class AppView;
class CurveCollector;
class CurveReshape;
class DisplayFlag;
class GLCanvas;
class Grid;
class GridDialog;
class MeshPatch;
class MeshPatchDialog;
class MeshSegment;
class MeshSegmentDialog;
class ModelDocument;
class QCloseEvent;
class SelectionMenu;
class ShortcutsWindow;

// The main window and the controller: owns every long-lived object of the
// program for the whole run, wires each tool-bar action to its handler and
// shows the model's refusals in a modal warning box. Its File menu saves and
// opens the model and exports its meshes.
//
// Unsaved changes: the model and grid are unsaved while they differ from the
// model and grid last saved or opened (or the empty model after New). They are
// compared again after each model command, so a model brought back to its
// saved state in any way, undo included, counts as saved again.
//
// Undo and redo: every command that changes the model records one step of the
// undo history when it is over (a reshape drag when the button is released);
// the Edit menu undoes and redoes them.
//
// Both compare the model by its undo snapshot, which is taken at most once
// between two changes of the model and serves both.
class AppController : public QMainWindow, public Ui_MyApp, public UserMessenger {
    Q_OBJECT

  public:
    AppController();
    ~AppController() override;

    void popupMessage(const std::string& message) override;
    void modelChanged() override;

    AppModel* getModel() const { return model; }
    AppView* getView() const { return view.get(); }
    CurveCollector* getCollector() const { return collector.get(); }
    CurveReshape* getReshape() const { return reshape.get(); }
    GLCanvas* getGLCanvas() const { return glcanvas.get(); }
    MeshSegmentDialog* getMeshSegmentDialog() const { return meshSegmentDialog.get(); }
    MeshPatchDialog* getMeshPatchDialog() const { return meshPatchDialog.get(); }
    Grid* getGrid() const { return grid; }
    SelectionMenu* getSelectionMenu() const { return selectionMenu; }
    ShortcutsWindow* getShortcutsWindow() const { return shortcutsWindow; }

    // The file of the model; empty while it has none.
    const QString& getModelPath() const { return modelPath; }
    bool hasUnsavedChanges() const;

    // The File menu's work on a given path, without the file dialogs; each
    // tells the user of a failure in an "Attention" box and returns false.
    bool openModelFile(const QString& path);
    bool saveModelFile(const QString& path);
    // The path with the extension of the file window's filter (as "(*.msh)")
    // when it has none of its own.
    static QString withFilterSuffix(const QString& path, const QString& filter);
    bool exportMeshFile(const QString& path);
    // Adds the drawing's curves to the model as one undo step ("Import DXF")
    // and tells what came in, what was skipped and the drawing's unit.
    bool importDxfFile(const QString& path);
    bool exportDrawingFile(const QString& path);

    // Called when a model command is over: records it as one undo step named
    // `name` when it changed the model.
    void recordStep(const std::string& name);
    // The step of a drawn curve, named after the curve's tool ("Draw Line").
    void recordCurveStep(CurveType curveType);
    // The tool-bar action that draws curves of the type; none for NONE.
    QAction* curveAction(CurveType curveType) const;
    const UndoHistory& getHistory() const { return *history; }

  public slots:
    void on_actionSelect();
    void on_actionDelete();
    void on_actionLine() { startCurveCommand(CurveType::LINE); }
    void on_actionPolyLine() { startCurveCommand(CurveType::POLYLINE); }
    void on_actionQuadBezier() { startCurveCommand(CurveType::QUADBEZIER); }
    void on_actionCubicBezier() { startCurveCommand(CurveType::CUBICBEZIER); }
    void on_actionCircle() { startCurveCommand(CurveType::CIRCLE); }
    void on_actionCircleArc() { startCurveCommand(CurveType::CIRCLEARC); }
    void intersectSegments();
    void joinSegments();
    void createRegion();
    // Measure mode: two picked points at a time, their distance and angle
    // shown in the status bar.
    void on_actionMeasure();
    // Places the point typed in the status bar's field, or tells why not.
    void enterTypedPoint();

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

    void newModel();
    void openModel();
    bool saveModel();
    bool saveModelAs();
    void exportMesh();
    void importDxf();
    void exportDrawing();

    // Shows the pointer's coordinates and the hint of the current mode.
    void showStatus();

    // While a curve is being drawn, Undo drops that curve and nothing else.
    void undo();
    void redo();

    // Selects every curve and region, in selection mode.
    void selectAll();
    // The right-click menu of the selection; a click on an entity that is not
    // selected first makes it the only selected one. No menu opens while
    // nothing is selected.
    void showSelectionMenu(const QPoint& position);
    // Open a parameter window, or bring it to the front when it is open.
    void openSegmentSubdiv();
    void openPatchMeshing();
    void showShortcuts();
    void showAbout();

    // Asks for the name of the selected curves and regions, offering the one
    // they share, and gives it to them as one step; an empty name removes it.
    void nameSelection();
    // Draws the names of curves and regions on the canvas, or stops drawing them.
    void showNames(bool shown);
    // Fills the mesh elements with the colours of their quality, with a
    // legend, or draws them plain again.
    void showMeshQuality(bool shown);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void embedCanvas();
    void connectCanvas();
    void connectActions();
    void startCurveCommand(CurveType curveType);
    void checkOnlyModeAction(QAction* checkedAction);
    void startTypedPoint(const QString& text);
    void refreshPointEntry(bool drawing);
    // Closes the parameter window when it is shown; true when it was.
    static bool closeIfShown(const DisplayFlag& settings, QMainWindow& window);
    static void showParameterWindow(QMainWindow& window, DisplayFlag& settings, QAction* action);
    static void markParameterWindowClosed(DisplayFlag& settings, QAction* action);

    // Asks "Save changes to the model?" when there are unsaved changes; false
    // when the user cancels or the save fails.
    bool maybeSaveChanges();
    // Shows a new or opened model, put in place, as one step taken as saved.
    void showReplacedModel(const std::string& stepName);
    void showRestoredModel();
    void refreshEditMenu();
    void refreshUndoEnabled();
    // The selection with its names at the right of the status bar; Name is
    // enabled while something is selected.
    void showSelection();
    void refreshAfterModelChange();
    void markSaved();
    void refreshTitle();
    const UndoHistory::Snapshot& modelSnapshot() const;

    std::unique_ptr<MeshSegment> meshSegment;
    std::unique_ptr<MeshSegmentDialog> meshSegmentDialog;
    std::unique_ptr<MeshPatch> meshPatch;
    std::unique_ptr<MeshPatchDialog> meshPatchDialog;
    // The model and its grid, and every command on them.
    std::unique_ptr<ModelDocument> document;
    AppModel* model;
    std::unique_ptr<CurveCollector> collector;
    std::unique_ptr<CurveReshape> reshape;
    std::unique_ptr<AppView> view;
    Grid* grid;
    std::unique_ptr<GridDialog> gridDialog;
    std::unique_ptr<GLCanvas> glcanvas;
    std::unique_ptr<UndoHistory> history;

    QString modelPath;
    // The model's snapshot since its last change; none until it is needed.
    mutable std::optional<UndoHistory::Snapshot> snapshot;
    SelectionMenu* selectionMenu;
    ShortcutsWindow* shortcutsWindow = nullptr;

    UndoHistory::Snapshot savedSnapshot;
    ModelFile::GridSettings savedGrid;
    bool refreshQueued = false;
    // The last pair measured in the current measure mode.
    std::optional<Measure::Result> lastMeasurement;
    QString typedPointRefusal;
};

#endif
