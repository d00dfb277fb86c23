#ifndef MYAPP_H
#define MYAPP_H

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

// The main window form: three rows of tool bars holding 21 text actions, a
// File menu, an Edit menu, a View menu that shows or hides each tool bar, the
// names and the mesh quality colours and starts Measure, a Help menu, a
// central placeholder widget that receives the OpenGL canvas, and a status
// bar with the field for typed points and the selection at its right end.
class Ui_MyApp {
  public:
    QAction* actionFit;
    QAction* actionZoomIn;
    QAction* actionZoomOut;
    QAction* actionPanLeft;
    QAction* actionPanRight;
    QAction* actionPanDown;
    QAction* actionPanUp;
    QAction* actionSelect;
    QAction* actionDelete;
    QAction* actionLine;
    QAction* actionPolyLine;
    QAction* actionQuadBezier;
    QAction* actionCubicBezier;
    QAction* actionCircle;
    QAction* actionCircleArc;
    QAction* actionGrid;
    QAction* actionIntersect;
    QAction* actionJoin;
    QAction* actionCreateRegion;
    QAction* actionBoundaryMesh;
    QAction* actionDomainMesh;
    QAction* actionNew;
    QAction* actionOpen;
    QAction* actionSave;
    QAction* actionSaveAs;
    QAction* actionExportMesh;
    QAction* actionImportDxf;
    QAction* actionExportDrawing;
    QAction* actionQuit;
    QAction* actionUndo;
    QAction* actionRedo;
    QAction* actionName;
    QAction* actionShowNames;
    QAction* actionMeasure;
    QAction* actionSelectAll;
    QAction* actionShortcuts;
    QAction* actionAbout;
    QAction* actionMeshQuality;
    QWidget* centralwidget;
    QHBoxLayout* horizontalLayout;
    QWidget* canvas;
    QMenuBar* menubar;
    QMenu* menuFile;
    QMenu* menuView;
    QMenu* menuEdit;
    QMenu* menuHelp;
    QStatusBar* statusbar;
    QLabel* selectionLabel;
    QLabel* pointEntryLabel;
    QLineEdit* pointEntry;
    QToolBar* viewCtrlToolBar;
    QToolBar* modelingToolBar;
    QToolBar* meshingToolBar;

    void setupUi(QMainWindow* MyApp);
    void retranslateUi(QMainWindow* MyApp);

    // The size the window opens at: never smaller than 750 x 500, wide enough
    // for the tool bars' wanted width, and never larger than the screen's
    // available area less room for the window frame.
    static QSize openingSize(const QSize& wanted, const QRect& availableScreen);

  private:
    static QAction* makeAction(QMainWindow* window, const char* name, bool checkable);
    static QToolBar* makeToolBar(QMainWindow* window, const char* name);
    void setupFileMenu(QMainWindow* MyApp);
    void setupEditMenu(QMainWindow* MyApp);
    void setupPointEntry();
    void setupHelpMenu(QMainWindow* MyApp);
    void setToolShortcuts();
};

#endif
