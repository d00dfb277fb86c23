#ifndef MYAPP_H
#define MYAPP_H

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

// The main window form: three rows of tool bars holding 21 text actions, a
// File menu, an Edit menu, a View menu that shows or hides each tool bar, the
// names and the mesh quality colours, a central placeholder widget that
// receives the OpenGL canvas, and a status bar with the selection at its
// right end.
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
    QAction* actionQuit;
    QAction* actionUndo;
    QAction* actionRedo;
    QAction* actionName;
    QAction* actionShowNames;
    QAction* actionMeshQuality;
    QWidget* centralwidget;
    QHBoxLayout* horizontalLayout;
    QWidget* canvas;
    QMenuBar* menubar;
    QMenu* menuFile;
    QMenu* menuView;
    QMenu* menuEdit;
    QStatusBar* statusbar;
    QLabel* selectionLabel;
    QToolBar* viewCtrlToolBar;
    QToolBar* modelingToolBar;
    QToolBar* meshingToolBar;

    void setupUi(QMainWindow* MyApp);
    void retranslateUi(QMainWindow* MyApp);

  private:
    static QAction* makeAction(QMainWindow* window, const char* name, bool checkable);
    static QToolBar* makeToolBar(QMainWindow* window, const char* name);
    void setupFileMenu(QMainWindow* MyApp);
    static QSize openingSize(QMainWindow* window);
    void setupEditMenu(QMainWindow* MyApp);
};

#endif
