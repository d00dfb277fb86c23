/*
 * Builds and wires the whole program. The constructor creates the mesh settings, the document with
 * its model and grid, the collector, reshape, view, history and canvas, then connects the canvas
 * signals and tool-bar actions to the handlers here. Each model command ends in recordStep, which
 * hands the history the model's cached snapshot; modelChanged drops that cache and queues one
 * title and selection refresh. The parameter windows keep their settings' display flag and their
 * action's check mark in step. New, Open and Close go through maybeSaveChanges, which compares the
 * model and grid with what markSaved kept.
 */
#include "gui/appcontroller.h"

#include "model/appmodel.h"
#include "model/appview.h"
#include "model/curvecollector.h"
#include "model/curvereshape.h"
#include "gui/contextmenu.h"
#include "gui/glcanvas.h"
#include "gui/helpwindows.h"
#include "model/grid.h"
#include "gui/griddialog.h"
#include "gui/statustext.h"
#include "model/meshpatch.h"
#include "gui/meshpatchdialog.h"
#include "model/meshsegment.h"
#include "model/modelnames.h"
#include "model/pointentry.h"
#include "gui/meshsegmentdialog.h"
#include "io/modeldocument.h"
#include "io/modelfile.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolBar>

AppController::AppController()
{
    setupUi(this);

    // The segment settings and their window exist before the document, which is given the
    // settings, and the window shows the stored subdivision at once.
    meshSegment = std::make_unique<MeshSegment>();
    meshSegmentDialog = std::make_unique<MeshSegmentDialog>(this);
    meshSegmentDialog->showSubdivision(*meshSegment);
    meshPatch = std::make_unique<MeshPatch>();
    meshPatchDialog = std::make_unique<MeshPatchDialog>(this);

    // The document gets this controller, a UserMessenger, and both mesh settings; model and grid
    // below are pointers into the document and are not owned here.
    document = std::make_unique<ModelDocument>(this, meshSegment.get(), meshPatch.get());
    model = &document->getModel();
    collector = std::make_unique<CurveCollector>(model);
    reshape = std::make_unique<CurveReshape>(model);
    view = std::make_unique<AppView>(model, reshape.get());
    history = std::make_unique<UndoHistory>(*model);

    grid = &document->getGrid();
    // The check mark starts from the grid's display flag, the same flag on_actionGrid tests to
    // decide between opening and closing the window.
    actionGrid->setChecked(grid->getDisplayInfo());
    gridDialog = std::make_unique<GridDialog>(this);
    gridDialog->showGridSettings(*grid);

    glcanvas = std::make_unique<GLCanvas>(view.get(), collector.get(), reshape.get());
    embedCanvas();
    glcanvas->setGrid(grid);
    connectCanvas();

    // The program starts in selection mode, with the Select action checked to match.
    glcanvas->setMouseAction(GLCanvas::MouseAction::SELECTION);
    actionSelect->setChecked(true);
    selectionMenu = new SelectionMenu(this);

    connectActions();
    showStatus();
    // Last, so the empty model and the grid as built count as saved and the title shows only the
    // program name.
    markSaved();
}

// The canvas is deleted before the objects it draws, as the members go in
// reverse order of declaration.
AppController::~AppController() = default;

void AppController::embedCanvas()
{
    // In a layout with no margins or spacing the canvas fills the form's canvas area; mouse
    // tracking delivers moves with no button pressed, and ClickFocus gives it key input only after
    // a click.
    glcanvas->setParent(canvas);
    auto* layout = new QHBoxLayout(canvas);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(glcanvas.get());
    glcanvas->setMouseTracking(true);
    glcanvas->setFocusPolicy(Qt::ClickFocus);
}

// The canvas reports what ends a command or asks for another mode; the
// controller records the steps and carries out the commands, the same ones as
// the tool-bar's.
void AppController::connectCanvas()
{
    GLCanvas* canvasWidget = glcanvas.get();
    connect(canvasWidget, &GLCanvas::statusChanged, this, &AppController::showStatus);
    connect(canvasWidget, &GLCanvas::reshapeFinished, this, [this] { recordStep("Reshape"); });
    connect(canvasWidget, &GLCanvas::curveDrawn, this, &AppController::recordCurveStep);
    connect(canvasWidget, &GLCanvas::deleteRequested, this, &AppController::on_actionDelete);
    connect(canvasWidget, &GLCanvas::selectionModeRequested, this, &AppController::on_actionSelect);
    // The finished pair is kept because once the second point is picked the canvas has no start
    // point, and showStatus then falls back to this result.
    connect(canvasWidget, &GLCanvas::pointsMeasured, this,
            [this](const Pnt2D& from, const Pnt2D& to) {
                lastMeasurement = Measure::between(from, to);
            });
    connect(canvasWidget, &GLCanvas::pointTypingStarted, this, &AppController::startTypedPoint);
    connect(pointEntry, &QLineEdit::returnPressed, this, &AppController::enterTypedPoint);
    // Any edit drops a refusal shown in the status bar, since it was about text that has since
    // changed.
    connect(pointEntry, &QLineEdit::textEdited, this, [this] {
        typedPointRefusal.clear();
        showStatus();
    });
    connect(canvasWidget, &GLCanvas::selectionMenuRequested, this,
            &AppController::showSelectionMenu);
}

void AppController::connectActions()
{
    GLCanvas* canvasWidget = glcanvas.get();
    connect(actionFit, &QAction::triggered, canvasWidget, &GLCanvas::fitWorldToViewport);
    connect(actionZoomIn, &QAction::triggered, canvasWidget, &GLCanvas::zoomIn);
    connect(actionZoomOut, &QAction::triggered, canvasWidget, &GLCanvas::zoomOut);
    connect(actionPanLeft, &QAction::triggered, canvasWidget, &GLCanvas::panLeft);
    connect(actionPanRight, &QAction::triggered, canvasWidget, &GLCanvas::panRight);
    connect(actionPanUp, &QAction::triggered, canvasWidget, &GLCanvas::panUp);
    connect(actionPanDown, &QAction::triggered, canvasWidget, &GLCanvas::panDown);
    connect(actionSelect, &QAction::triggered, this, &AppController::on_actionSelect);
    connect(actionDelete, &QAction::triggered, this, &AppController::on_actionDelete);
    connect(actionLine, &QAction::triggered, this, &AppController::on_actionLine);
    connect(actionPolyLine, &QAction::triggered, this, &AppController::on_actionPolyLine);
    connect(actionQuadBezier, &QAction::triggered, this, &AppController::on_actionQuadBezier);
    connect(actionCubicBezier, &QAction::triggered, this, &AppController::on_actionCubicBezier);
    connect(actionCircle, &QAction::triggered, this, &AppController::on_actionCircle);
    connect(actionCircleArc, &QAction::triggered, this, &AppController::on_actionCircleArc);
    connect(actionGrid, &QAction::triggered, this, &AppController::on_actionGrid);
    connect(actionIntersect, &QAction::triggered, this, &AppController::intersectSegments);
    connect(actionJoin, &QAction::triggered, this, &AppController::joinSegments);
    connect(actionCreateRegion, &QAction::triggered, this, &AppController::createRegion);
    connect(actionBoundaryMesh, &QAction::triggered, this, &AppController::on_actionBoundaryMesh);
    connect(actionDomainMesh, &QAction::triggered, this, &AppController::on_actionDomainMesh);
    connect(actionNew, &QAction::triggered, this, &AppController::newModel);
    connect(actionOpen, &QAction::triggered, this, &AppController::openModel);
    connect(actionSave, &QAction::triggered, this, &AppController::saveModel);
    connect(actionSaveAs, &QAction::triggered, this, &AppController::saveModelAs);
    connect(actionExportMesh, &QAction::triggered, this, &AppController::exportMesh);
    connect(actionImportDxf, &QAction::triggered, this, &AppController::importDxf);
    connect(actionExportDrawing, &QAction::triggered, this, &AppController::exportDrawing);
    // Quit goes through close(), so closeEvent asks about unsaved changes just as the title bar's
    // close does.
    connect(actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(actionUndo, &QAction::triggered, this, &AppController::undo);
    connect(actionRedo, &QAction::triggered, this, &AppController::redo);
    connect(actionName, &QAction::triggered, this, &AppController::nameSelection);
    connect(actionShowNames, &QAction::toggled, this, &AppController::showNames);
    connect(actionMeasure, &QAction::triggered, this, &AppController::on_actionMeasure);
    connect(actionSelectAll, &QAction::triggered, this, &AppController::selectAll);
    connect(actionShortcuts, &QAction::triggered, this, &AppController::showShortcuts);
    connect(actionAbout, &QAction::triggered, this, &AppController::showAbout);
    connect(actionMeshQuality, &QAction::toggled, this, &AppController::showMeshQuality);
}

void AppController::popupMessage(const std::string& message)
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Attention"));
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(message));
    box.exec();
}

void AppController::closeEvent(QCloseEvent* event)
{
    // Cancelling the question, or a save that fails, keeps the program running.
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    // The parameter windows are top-level windows of their own, so they are closed with the main
    // window; the grid window's close event then clears its display flag.
    gridDialog->close();
    meshSegmentDialog->close();
    meshPatchDialog->close();
    event->accept();
}

void AppController::on_actionSelect()
{
    // Besides the tool bar, the canvas, New, Open, Import DXF and Select All use this to return to
    // selection mode.
    glcanvas->setMouseAction(GLCanvas::MouseAction::SELECTION);
    checkOnlyModeAction(actionSelect);
}

void AppController::on_actionDelete()
{
    // recordStep adds no step when the model is unchanged, so a Delete that removed nothing leaves
    // the history as it was.
    view->delSelectEntities();
    glcanvas->resetViewDisplay();
    recordStep("Delete");
}

void AppController::startCurveCommand(CurveType curveType)
{
    // Collection mode and the curve type together make the canvas gather points for that curve;
    // its tool becomes the only checked mode action.
    glcanvas->setMouseAction(GLCanvas::MouseAction::COLLECTION);
    glcanvas->setCurveType(curveType);
    checkOnlyModeAction(curveAction(curveType));
}

QAction* AppController::curveAction(CurveType curveType) const
{
    // A fixed table of the six drawing tools; a type not in it gets nullptr, which recordCurveStep
    // turns into no step.
    const std::pair<CurveType, QAction*> tools[] = {{CurveType::LINE, actionLine},
                                                    {CurveType::POLYLINE, actionPolyLine},
                                                    {CurveType::QUADBEZIER, actionQuadBezier},
                                                    {CurveType::CUBICBEZIER, actionCubicBezier},
                                                    {CurveType::CIRCLE, actionCircle},
                                                    {CurveType::CIRCLEARC, actionCircleArc}};
    for (const auto& [type, tool] : tools)
        if (type == curveType)
            return tool;
    return nullptr;
}

// The seven mode actions act as one exclusive group; the handlers keep it so
// that re-triggering the checked action leaves it checked.
void AppController::checkOnlyModeAction(QAction* checkedAction)
{
    QAction* const modeActions[] = {actionSelect,     actionLine,        actionPolyLine,
                                    actionQuadBezier, actionCubicBezier, actionCircle,
                                    actionCircleArc,  actionMeasure};
    // A null action, as curveAction gives for a type it lacks, leaves every mode action unchecked.
    for (QAction* action : modeActions)
        action->setChecked(action == checkedAction);
}

void AppController::on_actionMeasure()
{
    glcanvas->setMouseAction(GLCanvas::MouseAction::MEASURE);
    // Entering measure mode forgets the previous result, so the status bar shows none until a new
    // pair is picked.
    lastMeasurement.reset();
    checkOnlyModeAction(actionMeasure);
    showStatus();
}

void AppController::startTypedPoint(const QString& text)
{
    // The field takes the focus and the text the canvas passed on, and an earlier refusal no
    // longer applies.
    pointEntry->setFocus();
    pointEntry->setText(text);
    typedPointRefusal.clear();
}

// A placed point clears the field and gives the focus back to the canvas, so
// that Esc and the next typed key act there; a refused one stays for mending.
void AppController::enterTypedPoint()
{
    // The text is read as x, y or, with @, as an offset from the collector's previous point; a
    // text that cannot be read gives a status of false and the message shown.
    const PointEntry::Resolved typed =
        PointEntry::resolve(pointEntry->text().toStdString(), collector->getPreviousPoint());
    if (!typed.status)
        typedPointRefusal = QString::fromStdString(typed.message);
    else if (!glcanvas->insertTypedPoint(typed.point))
        typedPointRefusal = tr("The point is the previous point of the curve");
    else
        typedPointRefusal.clear();
    if (typedPointRefusal.isEmpty()) {
        pointEntry->clear();
        glcanvas->setFocus();
    } else {
        pointEntry->selectAll();
    }
    showStatus();
}

void AppController::refreshPointEntry(bool drawing)
{
    // showStatus calls this on every refresh, so outside collection mode the field is always
    // disabled, emptied and free of any refusal.
    pointEntry->setEnabled(drawing);
    pointEntry->setPlaceholderText(drawing ? tr("x, y or @dx, dy") : tr("while drawing"));
    if (!drawing) {
        pointEntry->clear();
        typedPointRefusal.clear();
    }
}

void AppController::intersectSegments()
{
    // Intersect, Join and Create Region each work on the model's selection, redraw, and record one
    // step; one that changed nothing records none.
    model->intersectSelectedSegments();
    glcanvas->resetViewDisplay();
    recordStep("Intersect");
}

void AppController::joinSegments()
{
    model->joinSelectedSegments();
    glcanvas->resetViewDisplay();
    recordStep("Join");
}

void AppController::createRegion()
{
    model->createPatch();
    glcanvas->resetViewDisplay();
    recordStep("Create Region");
}

// Each parameter window is closed in one place: its close event, which the
// window's Close button, its title bar and a second press of its action all
// reach through close().
void AppController::on_actionGrid()
{
    // A second press finds the flag on and only closes the window; the grid window itself is kept
    // and refilled, while the mesh windows are made anew.
    if (closeIfShown(*grid, *gridDialog))
        return;
    gridDialog->showGridSettings(*grid);
    showParameterWindow(*gridDialog, *grid, actionGrid);
    glcanvas->resetGridDisplay();
}

// A field cleared of all its digits holds no number: the spacings then stay
// as they were until both fields hold numbers again.
void AppController::gridChangeGrid()
{
    // Example: 0.50 and 1.00 in the fields set dx 0.5 and dy 1; with the x field cleared to a lone
    // point, both spacings stay, yet the snap flag is still taken from the box.
    if (const std::optional<Grid::GridSpace> space = gridDialog->readGridSpace())
        grid->setGridSpace(space->dx, space->dy);
    grid->setSnapInfo(gridDialog->checkBoxSnap->isChecked());
    glcanvas->resetGridDisplay();
    // Grid settings count towards unsaved changes, so each edit may add or drop the title's
    // marker.
    refreshTitle();
}

void AppController::gridCloseEvent()
{
    // Reached from GridDialog::closeEvent however the window closes; with the flag off, the next
    // press of Grid opens the window again.
    markParameterWindowClosed(*grid, actionGrid);
    glcanvas->resetGridDisplay();
}

void AppController::gridClose()
{
    // close() runs the window's close event, which does the bookkeeping; nothing is cleared here.
    gridDialog->close();
}

// Every opening shows a fresh window filled from the stored parameters.
void AppController::on_actionBoundaryMesh()
{
    if (closeIfShown(*meshSegment, *meshSegmentDialog))
        return;
    // The old window is deleted by the reset and a new one filled from meshSegment, so edits never
    // applied in the old one are lost.
    meshSegmentDialog = std::make_unique<MeshSegmentDialog>(this);
    meshSegmentDialog->showSubdivision(*meshSegment);
    showParameterWindow(*meshSegmentDialog, *meshSegment, actionBoundaryMesh);
}

// A field that holds no number keeps its stored value, and then nothing is
// applied: silently for a masked field, with the rule for an element size
// that is no positive number.
void AppController::meshSegmentApply()
{
    // Each value read is stored at once, before any check below, so an apply that stops still
    // keeps the values of the fields that could be read.
    const std::optional<int> nsdv = meshSegmentDialog->readNumberOfSubdivisions();
    if (nsdv)
        meshSegment->setNumberOfSubdivisions(*nsdv);
    const std::optional<double> size = meshSegmentDialog->readElementSize();
    const bool sizeRead = size && MeshSegment::isElementSize(*size);
    if (sizeRead)
        meshSegment->setElementSize(*size);
    const std::optional<double> ratio = meshSegmentDialog->readSubdivisionRatio();
    if (ratio)
        meshSegment->setSubdivisionRatio(*ratio);
    meshSegment->setPartsBy(meshSegmentDialog->readPartsBy());
    // Only the setting chosen by parts-by must be readable. With element size chosen, an empty
    // count does not stop the subdivision; with count chosen, a bad size does not; the ratio is
    // needed either way. Example: size chosen and 0 typed, isElementSize refuses it, the size
    // stays and the box states the rule.
    const bool bySize = meshSegment->getPartsBy() == MeshSegment::PartsBy::ELEMENT_SIZE;
    if (bySize && !sizeRead) {
        popupMessage(std::string("Cannot subdivide:\n") + MeshSegment::SIZE_RULE + ".");
        return;
    }
    if ((!bySize && !nsdv) || !ratio)
        return;
    // The window shows the parts that subdividing the selected segments gave back.
    meshSegmentDialog->showParts(model->applySdvToSelectedSegments());
    glcanvas->resetViewDisplay();
    recordStep("Subdivide");
}

void AppController::meshSegmentCloseEvent()
{
    markParameterWindowClosed(*meshSegment, actionBoundaryMesh);
}

void AppController::meshSegmentClose()
{
    meshSegmentDialog->close();
}

// Every opening shows a fresh window, so the choice is back to bilinear.
void AppController::on_actionDomainMesh()
{
    if (closeIfShown(*meshPatch, *meshPatchDialog))
        return;
    // The stored generator is set from the new window's default, so the stored settings match what
    // the window shows before any apply.
    meshPatchDialog = std::make_unique<MeshPatchDialog>(this);
    meshPatch->setMeshGenerator(meshPatchDialog->getGeneratorCode());
    showParameterWindow(*meshPatchDialog, *meshPatch, actionDomainMesh);
}

// Settings the generator cannot use mesh nothing and say why.
void AppController::meshPatchApply()
{
    const MeshPatchDialog::SettingsReading read = meshPatchDialog->readSettings();
    // On a refusal neither the generator nor its settings are stored, and no region is meshed.
    if (!read.status) {
        popupMessage("Cannot mesh region:\n" + read.message);
        return;
    }
    // Generator and settings go into meshPatch, the object the document was given, before the
    // model meshes the selected regions.
    meshPatch->setMeshGenerator(meshPatchDialog->getGeneratorCode(), read.settings);
    model->applyMeshToSelectedPatches();
    glcanvas->resetViewDisplay();
    recordStep("Mesh");
}

void AppController::meshPatchCloseEvent()
{
    markParameterWindowClosed(*meshPatch, actionDomainMesh);
}

void AppController::meshPatchClose()
{
    meshPatchDialog->close();
}

bool AppController::closeIfShown(const DisplayFlag& settings, QMainWindow& window)
{
    // The display flag, not the window's own visibility, decides: it is on from
    // showParameterWindow until the window's close event.
    if (!settings.getDisplayInfo())
        return false;
    window.close();
    return true;
}

// A parameter window's action is checked, and its settings' display flag on,
// exactly while the window is shown.
void AppController::showParameterWindow(QMainWindow& window, DisplayFlag& settings, QAction* action)
{
    window.show();
    settings.setDisplayInfo(true);
    action->setChecked(true);
}

void AppController::markParameterWindowClosed(DisplayFlag& settings, QAction* action)
{
    action->setChecked(false);
    settings.setDisplayInfo(false);
}

// File menu.

void AppController::newModel()
{
    if (!maybeSaveChanges())
        return;
    // The path is cleared before the model is replaced, so the title afterwards names no file;
    // selection mode first ends any curve or reshape on the old model.
    modelPath.clear();
    on_actionSelect();
    document->newModel();
    showReplacedModel("New");
}

void AppController::openModel()
{
    if (!maybeSaveChanges())
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Model"), QString(), tr("Karvel models (*.karvel);;All files (*)"));
    // An empty path means the dialog was cancelled; the model stays, though the save question was
    // already answered.
    if (!path.isEmpty())
        openModelFile(path);
}

// Leaving a reshape or a curve being drawn first records it, so that the
// opened model is a step of its own; a refused file then changes nothing more.
bool AppController::openModelFile(const QString& path)
{
    on_actionSelect();
    const CommandResult opened = document->open(path.toStdString());
    if (!opened.status) {
        popupMessage(opened.message);
        return false;
    }
    // The path changes only after a successful open, so a refused file keeps the old path and
    // title.
    modelPath = path;
    showReplacedModel("Open");
    return true;
}

bool AppController::saveModel()
{
    // With no path yet, Save becomes Save As, which can still be cancelled; maybeSaveChanges then
    // gets false and keeps the model.
    return modelPath.isEmpty() ? saveModelAs() : saveModelFile(modelPath);
}

bool AppController::saveModelAs()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save Model"), modelPath,
                                                tr("Karvel models (*.karvel)"));
    if (path.isEmpty())
        return false;
    // Example: "wing" is saved as "wing.karvel", while "wing.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".karvel");
    return saveModelFile(path);
}

bool AppController::saveModelFile(const QString& path)
{
    const CommandResult saved = document->save(path.toStdString());
    if (!saved.status) {
        popupMessage(saved.message);
        return false;
    }
    // Only a successful save adopts the path and marks the state saved.
    modelPath = path;
    markSaved();
    return true;
}

// A name without an extension takes the chosen filter's, as Save As adds ".karvel".
void AppController::exportMesh()
{
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export Mesh"), QString(),
        tr("Gmsh mesh (*.msh);;VTK unstructured grid (*.vtu);;SVG picture (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    exportMeshFile(withFilterSuffix(path, filter));
}

QString AppController::withFilterSuffix(const QString& path, const QString& filter)
{
    // Example: the filter "VTK unstructured grid (*.vtu)" captures ".vtu", so "plate" becomes
    // "plate.vtu"; "plate.msh" keeps its suffix, and a filter with no "*." pattern adds nothing.
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*(\\.\\w+)")).match(filter);
    const bool addSuffix = QFileInfo(path).suffix().isEmpty() && suffix.hasMatch();
    return addSuffix ? path + suffix.captured(1) : path;
}

bool AppController::exportMeshFile(const QString& path)
{
    // Exports change neither the undo history nor the saved state; only a failure is shown.
    const CommandResult exported = document->exportMesh(path.toStdString());
    if (!exported.status)
        popupMessage(exported.message);
    return exported.status;
}

void AppController::importDxf()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import DXF"), QString(),
                                                      tr("DXF drawings (*.dxf);;All files (*)"));
    if (!path.isEmpty())
        importDxfFile(path);
}

// Selection mode first, as for an opened model: a reshape in progress becomes
// a step of its own.
bool AppController::importDxfFile(const QString& path)
{
    on_actionSelect();
    const CommandResult imported = document->importDrawing(path.toStdString());
    if (!imported.status) {
        popupMessage(imported.message);
        return false;
    }
    // The import is one step; the view then fits the whole model, and the document's message on
    // what came in is shown in an information box.
    recordStep("Import DXF");
    glcanvas->fitWorldToViewport();
    glcanvas->resetViewDisplay();
    QMessageBox::information(this, tr("Import DXF"), QString::fromStdString(imported.message));
    return true;
}

void AppController::exportDrawing()
{
    QString filter;
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Drawing"), QString(),
                                                      tr("DXF drawing (*.dxf)"), &filter);
    if (!path.isEmpty())
        exportDrawingFile(withFilterSuffix(path, filter));
}

bool AppController::exportDrawingFile(const QString& path)
{
    const CommandResult written = document->exportDrawing(path.toStdString());
    if (!written.status)
        popupMessage(written.message);
    return written.status;
}

bool AppController::maybeSaveChanges()
{
    if (!hasUnsavedChanges())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Karvel"), tr("Save changes to the model?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Save returns what the save did, so a cancelled Save As or a failed write stops the
        // caller just as Cancel does.
        return saveModel();
    case QMessageBox::Discard:
        return true;
    // Any other result, Cancel included, means stop.
    default:
        return false;
    }
}

// A new or opened model starts in selection mode, with nothing under
// collection or reshape, and fills the canvas.
void AppController::showReplacedModel(const std::string& stepName)
{
    // The step comes first, so undo can return to the model before New or Open; the grid window is
    // refilled from the replaced grid, and markSaved last takes the new state as saved.
    recordStep(stepName);
    gridDialog->showGridSettings(*grid);
    glcanvas->fitWorldToViewport();
    glcanvas->resetViewDisplay();
    glcanvas->resetGridDisplay();
    markSaved();
}

void AppController::markSaved()
{
    // Both are kept, since hasUnsavedChanges compares the grid settings and the model separately.
    savedSnapshot = modelSnapshot();
    savedGrid = ModelFile::gridSettingsOf(*grid);
    refreshTitle();
}

bool AppController::hasUnsavedChanges() const
{
    // A changed grid alone is an unsaved change, even with the model as it was.
    const bool gridChanged = !(ModelFile::gridSettingsOf(*grid) == savedGrid);
    return gridChanged || !modelSnapshot()->sameModel(*savedSnapshot);
}

const UndoHistory::Snapshot& AppController::modelSnapshot() const
{
    // The member is mutable, so this const method can fill the cache on first use after
    // modelChanged emptied it.
    if (!snapshot)
        snapshot = history->snapshotOf(*model);
    return *snapshot;
}

// Model commands come in bursts (a reshape drag moves the curve on every
// pointer move): the title and the selection are brought up to date once the
// burst is over.
void AppController::modelChanged()
{
    // The snapshot is stale at once; the refresh is queued behind the current event, and
    // refreshQueued turns further changes before it runs into no-ops. Example: three changes
    // inside one handler drop the snapshot three times but queue a single refresh.
    snapshot.reset();
    if (refreshQueued)
        return;
    refreshQueued = true;
    QMetaObject::invokeMethod(this, &AppController::refreshAfterModelChange, Qt::QueuedConnection);
}

void AppController::refreshAfterModelChange()
{
    // The flag is cleared first, so a change made during this refresh queues another.
    refreshQueued = false;
    refreshTitle();
    showSelection();
}

// An untitled model is named only once it has changes.
void AppController::refreshTitle()
{
    const QString application = QStringLiteral("Karvel");
    const bool unsaved = hasUnsavedChanges();
    // Example: an untitled model with changes is titled "Untitled*" then a dash and "Karvel"; a
    // saved "wing.karvel" shows that file name without the star.
    if (modelPath.isEmpty() && !unsaved) {
        setWindowTitle(application);
        return;
    }
    const QString name = modelPath.isEmpty() ? tr("Untitled") : QFileInfo(modelPath).fileName();
    const QString marker = unsaved ? QStringLiteral("*") : QString();
    setWindowTitle(name + marker + QString::fromUtf8(" \u2014 ") + application);
}

void AppController::showStatus()
{
    StatusState state;
    state.pointer = glcanvas->getPointerPt();
    state.mode = glcanvas->getMouseAction();
    const CurvePtr curve = collector->getCurveCollected();
    // With no curve under collection the type is that of the chosen tool, and the count of points
    // is 0.
    state.curveType = curve ? curve->getType() : collector->getCurveType();
    state.collectedPoints = curve ? curve->getNumberOfCtrlPoints() : 0;
    state.gridSnap = glcanvas->isGridSnapOn();
    // In measure mode the count means the start point: with one picked, the measurement runs live
    // to the pointer; with none, the last finished pair is shown.
    if (state.mode == GLCanvas::MouseAction::MEASURE) {
        const std::optional<Pnt2D> start = glcanvas->getMeasureStart();
        state.collectedPoints = start ? 1 : 0;
        state.measurement = start ? Measure::between(*start, state.pointer) : lastMeasurement;
    }
    // Run on every status refresh, so the point field follows each change of mode.
    refreshPointEntry(state.mode == GLCanvas::MouseAction::COLLECTION);
    state.typedPointRefusal = typedPointRefusal;
    statusbar->showMessage(statusText(state));
    showSelection();
    refreshUndoEnabled();
}

// Undo also drops a curve being drawn, even the first one of a model.
void AppController::refreshUndoEnabled()
{
    actionUndo->setEnabled(history->canUndo() || collector->isCollecting());
}

void AppController::showSelection()
{
    const std::string selection = ModelNames::describeSelection(*model);
    selectionLabel->setText(QString::fromStdString(selection));
    actionName->setEnabled(!selection.empty());
}

void AppController::nameSelection()
{
    // A direct call while nothing is selected does nothing.
    if (!actionName->isEnabled())
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(
        this, tr("Name"), tr("Name of the selected curves and regions (empty removes it):"),
        QLineEdit::Normal, QString::fromStdString(ModelNames::commonSelectedName(*model)),
        &accepted);
    // Cancel leaves the names as they were; OK with an empty text passes an empty name, which
    // removes it.
    if (!accepted)
        return;
    model->nameSelected(name.toStdString());
    glcanvas->resetViewDisplay();
    recordStep("Name");
}

void AppController::showNames(bool shown)
{
    // A null model tells the canvas to draw no names.
    glcanvas->setNamesShown(shown ? model : nullptr);
}

void AppController::showMeshQuality(bool shown)
{
    view->setMeshQualityShown(shown);
    glcanvas->resetViewDisplay();
}

// Edit menu.

void AppController::recordStep(const std::string& name)
{
    // The Edit menu's texts are brought up to date only when the history did add a step.
    if (history->record(name, modelSnapshot()))
        refreshEditMenu();
}

void AppController::recordCurveStep(CurveType curveType)
{
    if (const QAction* tool = curveAction(curveType))
        recordStep("Draw " + tool->text().toStdString());
}

// A curve being drawn is dropped, and nothing is undone. A reshape is ended
// first, as Escape ends it; what it changed becomes a step, which is then the
// one undone.
void AppController::undo()
{
    // True only when a curve was being drawn; it is dropped and the status bar and Undo's state
    // are refreshed.
    if (glcanvas->cancelCurve()) {
        showStatus();
        return;
    }
    glcanvas->endOperation();
    if (history->undo(*model))
        showRestoredModel();
}

void AppController::redo()
{
    // As in undo, an operation under way is ended before the history changes the model.
    glcanvas->endOperation();
    if (history->redo(*model))
        showRestoredModel();
}

// The restored entities are new objects, none of them selected.
void AppController::showRestoredModel()
{
    glcanvas->resetViewDisplay();
    refreshEditMenu();
}

void AppController::refreshEditMenu()
{
    const QString undoName = QString::fromStdString(history->undoName());
    const QString redoName = QString::fromStdString(history->redoName());
    refreshUndoEnabled();
    // Example: after a Delete step the menu reads "Undo Delete"; with no step left it reads plain
    // "Undo".
    actionUndo->setText(history->canUndo() ? tr("Undo %1").arg(undoName) : tr("Undo"));
    actionRedo->setEnabled(history->canRedo());
    actionRedo->setText(history->canRedo() ? tr("Redo %1").arg(redoName) : tr("Redo"));
}

// Selection and help.

void AppController::selectAll()
{
    on_actionSelect();
    model->selectAll();
    glcanvas->resetViewDisplay();
    showSelection();
}

void AppController::showSelectionMenu(const QPoint& position)
{
    const Pnt2D point = glcanvas->convertRasterPtToWorldCoords(position);
    const std::shared_ptr<Selectable> pointed =
        view->entityAt(point.x, point.y, glcanvas->getPickTol());
    // A right click on an entity already selected keeps the whole selection, so the menu acts on
    // all of it.
    if (pointed && !pointed->isSelected()) {
        view->unselectAll();
        pointed->setSelected(true);
        glcanvas->resetViewDisplay();
        showSelection();
    }
    const std::size_t curves = model->getSegmentSelection().size();
    const std::size_t regions = model->getPatchSelection().size();
    if (curves + regions == 0)
        return;
    // The menu's commands depend on the counts of selected curves and regions; the two callbacks
    // open the parameter windows.
    selectionMenu->popUp(SelectionMenu::commandsFor(
                             *this, curves, regions, [this] { openSegmentSubdiv(); },
                             [this] { openPatchMeshing(); }),
                         glcanvas->mapToGlobal(position));
}

void AppController::openSegmentSubdiv()
{
    // Triggering the action goes through on_actionBoundaryMesh and builds a fresh window; one
    // already open is only brought forward, keeping its edits.
    if (!meshSegment->getDisplayInfo())
        actionBoundaryMesh->trigger();
    meshSegmentDialog->raise();
    meshSegmentDialog->activateWindow();
}

void AppController::openPatchMeshing()
{
    if (!meshPatch->getDisplayInfo())
        actionDomainMesh->trigger();
    meshPatchDialog->raise();
    meshPatchDialog->activateWindow();
}

// The list is taken anew from the menus, the tool bars and every other action
// of the window each time it is shown.
void AppController::showShortcuts()
{
    const QList<QMenu*> menus = {menuFile, menuEdit, menuView, menuHelp};
    QList<QAction*> actions;
    for (const QMenu* menu : menus)
        actions += menu->actions();
    for (const QToolBar* toolBar : {viewCtrlToolBar, modelingToolBar, meshingToolBar})
        actions += toolBar->actions();
    // findChildren also returns actions already taken from the menus and tool bars, so the list
    // passed on can hold the same action more than once.
    actions += findChildren<QAction*>();
    // The window is made on first use and reused afterwards, with this window as its parent.
    if (!shortcutsWindow)
        shortcutsWindow = new ShortcutsWindow(this);
    shortcutsWindow->showEntries(shortcutEntries(menus, actions));
    shortcutsWindow->show();
    shortcutsWindow->raise();
}

void AppController::showAbout()
{
    QMessageBox::about(this, tr("About Karvel"), aboutText());
}
