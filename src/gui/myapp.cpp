/*
 * Builds the main window form in code: actions, a central placeholder for the canvas, menus, a
 * status bar, and three rows of tool bars. setupUi creates every widget and action first, then
 * calls retranslateUi, which sets texts, tool tips and shortcuts and appends each tool's one-key
 * shortcut to its tool tip. The window is then resized by openingSize from its size hint. Last,
 * connectSlotsByName wires slots named after the object names that makeAction, makeToolBar and the
 * explicit setObjectName calls give.
 */
#include "gui/myapp.h"

#include <QCoreApplication>
#include <QScreen>

QAction* Ui_MyApp::makeAction(QMainWindow* window, const char* name, bool checkable)
{
    // The window is the parent, so Qt deletes the action with it; the object name is what
    // connectSlotsByName matches.
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

QToolBar* Ui_MyApp::makeToolBar(QMainWindow* window, const char* name)
{
    // Parented to the window but not placed; setupUi adds it to the top area afterwards.
    auto* toolBar = new QToolBar(window);
    toolBar->setObjectName(QString::fromLatin1(name));
    return toolBar;
}

// The frame and title bar the window manager adds are not known before the
// window is shown; this leaves room for the usual ones.
QSize Ui_MyApp::openingSize(const QSize& wanted, const QRect& availableScreen)
{
    // Room for the frame: 16 pixels across and 48 down, taken off the available area.
    const QSize frameRoom(16, 48);
    // Only the wanted width counts, as its height is expanded against 0. E.g. wanted width 900 on
    // a 1920 by 1040 area gives 900 by 500 under the bound 1904 by 992; on an 800 by 600 area the
    // bound 784 by 552 gives 784 by 500.
    return QSize(750, 500)
        .expandedTo(QSize(wanted.width(), 0))
        .boundedTo(availableScreen.size() - frameRoom);
}

void Ui_MyApp::setupUi(QMainWindow* MyApp)
{
    // A name set before setupUi is kept; only an unnamed window is called MyApp.
    if (MyApp->objectName().isEmpty())
        MyApp->setObjectName(QString::fromLatin1("MyApp"));
    // Starting size only; the end of setupUi replaces it with openingSize.
    MyApp->resize(750, 500);

    actionFit = makeAction(MyApp, "actionFit", false);
    actionZoomIn = makeAction(MyApp, "actionZoomIn", false);
    actionZoomOut = makeAction(MyApp, "actionZoomOut", false);
    actionPanLeft = makeAction(MyApp, "actionPanLeft", false);
    actionPanRight = makeAction(MyApp, "actionPanRight", false);
    actionPanDown = makeAction(MyApp, "actionPanDown", false);
    actionPanUp = makeAction(MyApp, "actionPanUp", false);
    actionSelect = makeAction(MyApp, "actionSelect", true);
    actionDelete = makeAction(MyApp, "actionDelete", false);
    actionLine = makeAction(MyApp, "actionLine", true);
    actionPolyLine = makeAction(MyApp, "actionPolyLine", true);
    actionQuadBezier = makeAction(MyApp, "actionQuadBezier", true);
    actionCubicBezier = makeAction(MyApp, "actionCubicBezier", true);
    actionCircle = makeAction(MyApp, "actionCircle", true);
    actionCircleArc = makeAction(MyApp, "actionCircleArc", true);
    actionGrid = makeAction(MyApp, "actionGrid", true);
    actionIntersect = makeAction(MyApp, "actionIntersect", false);
    actionJoin = makeAction(MyApp, "actionJoin", false);
    actionCreateRegion = makeAction(MyApp, "actionCreateRegion", false);
    actionBoundaryMesh = makeAction(MyApp, "actionBoundaryMesh", true);
    actionDomainMesh = makeAction(MyApp, "actionDomainMesh", true);

    // The canvas is an empty widget filling a horizontal layout; the central widget owns the
    // layout and the canvas.
    centralwidget = new QWidget(MyApp);
    centralwidget->setObjectName(QString::fromLatin1("centralwidget"));
    horizontalLayout = new QHBoxLayout(centralwidget);
    horizontalLayout->setObjectName(QString::fromLatin1("horizontalLayout"));
    canvas = new QWidget(centralwidget);
    canvas->setObjectName(QString::fromLatin1("canvas"));
    horizontalLayout->addWidget(canvas);
    MyApp->setCentralWidget(centralwidget);

    menubar = new QMenuBar(MyApp);
    menubar->setObjectName(QString::fromLatin1("menubar"));
    menubar->setGeometry(QRect(0, 0, 750, 26));
    MyApp->setMenuBar(menubar);
    // File and Edit are added before View and Help, so the menu bar reads File, Edit, View, Help.
    setupFileMenu(MyApp);
    setupEditMenu(MyApp);
    statusbar = new QStatusBar(MyApp);
    statusbar->setObjectName(QString::fromLatin1("statusbar"));
    MyApp->setStatusBar(statusbar);
    // Must run before the selection label is added: permanent widgets line up in the order added,
    // which puts the point field to its left.
    setupPointEntry();
    selectionLabel = new QLabel(statusbar);
    selectionLabel->setObjectName(QString::fromLatin1("selectionLabel"));
    statusbar->addPermanentWidget(selectionLabel);

    viewCtrlToolBar = makeToolBar(MyApp, "viewCtrlToolBar");
    MyApp->addToolBar(Qt::TopToolBarArea, viewCtrlToolBar);
    modelingToolBar = makeToolBar(MyApp, "modelingToolBar");
    // A break before each later tool bar puts the three on separate rows of the top area: view,
    // model, mesh.
    MyApp->addToolBarBreak(Qt::TopToolBarArea);
    MyApp->addToolBar(Qt::TopToolBarArea, modelingToolBar);
    meshingToolBar = makeToolBar(MyApp, "meshingToolBar");
    MyApp->addToolBarBreak(Qt::TopToolBarArea);
    MyApp->addToolBar(Qt::TopToolBarArea, meshingToolBar);

    viewCtrlToolBar->addAction(actionFit);
    viewCtrlToolBar->addAction(actionZoomIn);
    viewCtrlToolBar->addAction(actionZoomOut);
    viewCtrlToolBar->addAction(actionPanLeft);
    viewCtrlToolBar->addAction(actionPanRight);
    viewCtrlToolBar->addAction(actionPanDown);
    viewCtrlToolBar->addAction(actionPanUp);
    modelingToolBar->addAction(actionSelect);
    modelingToolBar->addAction(actionDelete);
    // Separators split selection, drawing tools, the grid, the segment operations and region
    // creation into groups.
    modelingToolBar->addSeparator();
    modelingToolBar->addAction(actionLine);
    modelingToolBar->addAction(actionPolyLine);
    modelingToolBar->addAction(actionQuadBezier);
    modelingToolBar->addAction(actionCubicBezier);
    modelingToolBar->addAction(actionCircle);
    modelingToolBar->addAction(actionCircleArc);
    modelingToolBar->addSeparator();
    modelingToolBar->addAction(actionGrid);
    modelingToolBar->addSeparator();
    modelingToolBar->addAction(actionIntersect);
    modelingToolBar->addAction(actionJoin);
    modelingToolBar->addSeparator();
    modelingToolBar->addAction(actionCreateRegion);
    meshingToolBar->addAction(actionBoundaryMesh);
    meshingToolBar->addAction(actionDomainMesh);

    menuView = new QMenu(menubar);
    menuView->setObjectName(QString::fromLatin1("menuView"));
    menubar->addAction(menuView->menuAction());
    // Each tool bar's toggle action shows or hides that tool bar from the View menu.
    for (QToolBar* toolBar : {viewCtrlToolBar, modelingToolBar, meshingToolBar})
        menuView->addAction(toolBar->toggleViewAction());
    menuView->addSeparator();
    actionShowNames = makeAction(MyApp, "actionShowNames", true);
    menuView->addAction(actionShowNames);
    actionMeshQuality = makeAction(MyApp, "actionMeshQuality", true);
    menuView->addAction(actionMeshQuality);
    actionMeasure = makeAction(MyApp, "actionMeasure", true);
    menuView->addAction(actionMeasure);

    setupHelpMenu(MyApp);

    // Runs after every action and menu exists, since it sets texts on all of them; the size hint
    // read next depends on those texts.
    retranslateUi(MyApp);
    // The wanted width is the one at which every tool bar row shows all its buttons.
    const QScreen* screen = MyApp->screen();
    // Without a screen the fallback area of 750 by 500 caps the window at 734 by 452.
    MyApp->resize(openingSize(MyApp->sizeHint(),
                              screen ? screen->availableGeometry() : QRect(0, 0, 750, 500)));

    // Runs last so every named object exists when slots named on_<object>_<signal> are matched.
    QMetaObject::connectSlotsByName(MyApp);
}

void Ui_MyApp::setupFileMenu(QMainWindow* MyApp)
{
    menuFile = new QMenu(menubar);
    menuFile->setObjectName(QString::fromLatin1("menuFile"));
    actionNew = makeAction(MyApp, "actionNew", false);
    actionOpen = makeAction(MyApp, "actionOpen", false);
    actionSave = makeAction(MyApp, "actionSave", false);
    actionSaveAs = makeAction(MyApp, "actionSaveAs", false);
    actionExportMesh = makeAction(MyApp, "actionExportMesh", false);
    actionImportDxf = makeAction(MyApp, "actionImportDxf", false);
    actionExportDrawing = makeAction(MyApp, "actionExportDrawing", false);
    actionQuit = makeAction(MyApp, "actionQuit", false);
    // menuAction puts the menu on the bar; the actions then fill it in display order, with
    // separators between the file, mesh export, drawing exchange and quit groups.
    menubar->addAction(menuFile->menuAction());
    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSaveAs);
    menuFile->addSeparator();
    menuFile->addAction(actionExportMesh);
    menuFile->addSeparator();
    menuFile->addAction(actionImportDxf);
    menuFile->addAction(actionExportDrawing);
    menuFile->addSeparator();
    menuFile->addAction(actionQuit);
}

// The field where points are typed while drawing, left of the selection. It
// is enabled while a drawing command waits for a point.
void Ui_MyApp::setupPointEntry()
{
    pointEntryLabel = new QLabel(statusbar);
    pointEntryLabel->setObjectName(QString::fromLatin1("pointEntryLabel"));
    pointEntry = new QLineEdit(statusbar);
    pointEntry->setObjectName(QString::fromLatin1("pointEntry"));
    pointEntry->setEnabled(false);
    // The label is the field's buddy, so a mnemonic in its text would move the focus to the field.
    pointEntryLabel->setBuddy(pointEntry);
    statusbar->addPermanentWidget(pointEntryLabel);
    statusbar->addPermanentWidget(pointEntry);
}

// Undo and Redo start disabled; the controller enables them and names the
// step in their texts. Name is enabled while something is selected.
void Ui_MyApp::setupEditMenu(QMainWindow* MyApp)
{
    menuEdit = new QMenu(menubar);
    menuEdit->setObjectName(QString::fromLatin1("menuEdit"));
    actionUndo = makeAction(MyApp, "actionUndo", false);
    actionRedo = makeAction(MyApp, "actionRedo", false);
    actionUndo->setEnabled(false);
    actionRedo->setEnabled(false);
    actionName = makeAction(MyApp, "actionName", false);
    actionName->setEnabled(false);
    menubar->addAction(menuEdit->menuAction());
    menuEdit->addAction(actionUndo);
    menuEdit->addAction(actionRedo);
    // Created after Name but added before it, below the separator that follows Undo and Redo.
    actionSelectAll = makeAction(MyApp, "actionSelectAll", false);
    menuEdit->addSeparator();
    menuEdit->addAction(actionSelectAll);
    menuEdit->addAction(actionName);
}

void Ui_MyApp::setupHelpMenu(QMainWindow* MyApp)
{
    menuHelp = new QMenu(menubar);
    menuHelp->setObjectName(QString::fromLatin1("menuHelp"));
    actionShortcuts = makeAction(MyApp, "actionShortcuts", false);
    actionAbout = makeAction(MyApp, "actionAbout", false);
    menubar->addAction(menuHelp->menuAction());
    menuHelp->addAction(actionShortcuts);
    menuHelp->addAction(actionAbout);
}

// One key for each tool, shown after its tool tip. Qt gives a focused text
// field the keys it types, so these never fire while one has the focus.
void Ui_MyApp::setToolShortcuts()
{
    // Single letters without modifiers; F is the only view action among them.
    const std::pair<QAction*, const char*> keys[] = {
        {actionSelect, "S"},     {actionLine, "L"},        {actionPolyLine, "P"},
        {actionQuadBezier, "Q"}, {actionCubicBezier, "B"}, {actionCircle, "C"},
        {actionCircleArc, "A"},  {actionFit, "F"}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // Appends the native key text to the tool tip retranslateUi set: e.g. "Insert a straight
        // line segment (L)".
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    }
}

// Tool-bar actions have tool tips, menu commands shortcuts; Redo has two.
// The tools' one-key shortcuts come after the texts, as their tool tips show them.
void Ui_MyApp::retranslateUi(QMainWindow* MyApp)
{
    // One row per action; a null tool tip or shortcut leaves the action's current one untouched.
    struct ActionTexts {
        QAction* action;
        const char* text;
        const char* toolTip;
        const char* shortcut;
    };
    const ActionTexts texts[] = {
        {actionFit, "Fit", "Adjust object image to fit on canvas", nullptr},
        {actionZoomIn, "ZoomIn", "Zoom in object image on canvas", nullptr},
        {actionZoomOut, "ZoomOut", "Zoom out object image on canvas", nullptr},
        {actionPanLeft, "PanLeft", "Pan (move) left object image on canvas", nullptr},
        {actionPanRight, "PanRight", "Pan (move) right object image on canvas", nullptr},
        {actionPanDown, "PanDown", "Pan (move) down object image on canvas", nullptr},
        {actionPanUp, "PanUp", "Pan (move) up object image on canvas", nullptr},
        {actionSelect, "Select", "Set selection mode", nullptr},
        {actionDelete, "Delete", "Delete selected entities", nullptr},
        {actionLine, "Line", "Insert a straight line segment", nullptr},
        {actionPolyLine, "PolyLine", "Insert a polyline by points", nullptr},
        {actionQuadBezier, "QuadBezier", "Insert a quadratic bezier", nullptr},
        {actionCubicBezier, "CubicBezier", "Insert a cubic bezier", nullptr},
        {actionCircle, "Circle", "Insert a circle", nullptr},
        {actionCircleArc, "CircleArc", "Insert a circle arc", nullptr},
        {actionGrid, "Grid", "Specify background grid points", nullptr},
        {actionIntersect, "Intersect", "Intersect two selected segments", nullptr},
        {actionJoin, "Join", "Join two selected segments", nullptr},
        {actionCreateRegion, "CreateRegion", "Create a region (patch) using selected segments",
         nullptr},
        {actionBoundaryMesh, "BoundaryMesh", "Specify curve number of subdivsions", nullptr},
        {actionDomainMesh, "DomainMesh", "Generate mesh in region", nullptr},
        {actionNew, "New", nullptr, "Ctrl+N"},
        {actionOpen, "Open\u2026", nullptr, "Ctrl+O"},
        {actionSave, "Save", nullptr, "Ctrl+S"},
        {actionSaveAs, "Save As\u2026", nullptr, "Ctrl+Shift+S"},
        {actionExportMesh, "Export Mesh\u2026", nullptr, "Ctrl+E"},
        {actionImportDxf, "Import DXF\u2026", nullptr, nullptr},
        {actionExportDrawing, "Export Drawing\u2026", nullptr, nullptr},
        {actionQuit, "Quit", nullptr, "Ctrl+Q"},
        {actionUndo, "Undo", nullptr, "Ctrl+Z"},
        {actionRedo, "Redo", nullptr, nullptr},
        {actionName, "Name\u2026", nullptr, "F2"},
        {actionShowNames, "Names", nullptr, nullptr},
        {actionMeasure, "Measure", "Measure the distance and the angle between two points (M)",
         "M"},
        {actionSelectAll, "Select All", nullptr, nullptr},
        {actionShortcuts, "Keyboard Shortcuts", nullptr, nullptr},
        {actionAbout, "About Karvel", nullptr, nullptr},
        {actionMeshQuality, "Mesh Quality", nullptr, nullptr},
    };
    // Every string uses the MyApp translation context.
    MyApp->setWindowTitle(QCoreApplication::translate("MyApp", "Karvel"));
    for (const ActionTexts& entry : texts) {
        entry.action->setText(QCoreApplication::translate("MyApp", entry.text));
        if (entry.toolTip)
            entry.action->setToolTip(QCoreApplication::translate("MyApp", entry.toolTip));
        if (entry.shortcut)
            entry.action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    }
    // Redo gets two key sequences, which the table's single shortcut string cannot hold.
    actionRedo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    pointEntryLabel->setText(QCoreApplication::translate("MyApp", "Point:"));
    pointEntry->setToolTip(QCoreApplication::translate(
        "MyApp", "While drawing, type a point as x, y or as @dx, dy from the previous point, "
                 "then press Enter"));
    // Undo and Redo reach the model from every window of the program.
    actionUndo->setShortcutContext(Qt::ApplicationShortcut);
    actionRedo->setShortcutContext(Qt::ApplicationShortcut);
    // Select All takes the platform's standard key sequence rather than a fixed string.
    actionSelectAll->setShortcut(QKeySequence::SelectAll);
    // Must follow the loop, since it appends to the tool tips the loop sets.
    setToolShortcuts();
    // The & marks each menu's mnemonic letter, e.g. Alt+F opens File.
    menuFile->setTitle(QCoreApplication::translate("MyApp", "&File"));
    menuView->setTitle(QCoreApplication::translate("MyApp", "&View"));
    menuEdit->setTitle(QCoreApplication::translate("MyApp", "&Edit"));
    menuHelp->setTitle(QCoreApplication::translate("MyApp", "&Help"));
    viewCtrlToolBar->setWindowTitle(QCoreApplication::translate("MyApp", "View"));
    modelingToolBar->setWindowTitle(QCoreApplication::translate("MyApp", "Model"));
    meshingToolBar->setWindowTitle(QCoreApplication::translate("MyApp", "Mesh"));
}
