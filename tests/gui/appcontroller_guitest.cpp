/*
 * Tests the main window built by the controller: its tool bars and their actions, opening size,
 * View menu, status line text, exclusive mode actions, curve commands, warning boxes, redraws
 * after model commands, and how the canvas is refitted and set up. Most tests use
 * ControllerFixture, which supplies the controller, its canvas, a driver that sends pointer and
 * key input at world or pixel positions, and the model and view behind them. One test calls
 * modeHint and statusText directly, without a window, to pin down the exact wording the status bar
 * shows. MessageBoxCatcher records warning boxes so tests can read their title, icon and text.
 */
#include "model/grid.h"
#include "gui/statustext.h"
#include "guisupport/controllerfixture.h"
#include "guisupport/messageboxcatcher.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One expected tool bar entry. The test matches it by index against the actions gathered from the
// three tool bars in order. A null objectName marks a separator, and then only the tool bar name
// and isSeparator are checked.
struct ActionRow {
    const char* toolBar;
    const char* objectName; // nullptr for a separator
    const char* text;
    const char* toolTip;
    bool checkable;
};

// Order matters: rows are compared one by one with the actions of viewCtrlToolBar, then
// modelingToolBar, then meshingToolBar. An action added to a tool bar needs a row at the same
// position here. The four nullptr rows are the separators in the modeling bar.
const ActionRow EXPECTED_ACTIONS[] = {
    {"viewCtrlToolBar", "actionFit", "Fit", "Adjust object image to fit on canvas (F)", false},
    {"viewCtrlToolBar", "actionZoomIn", "ZoomIn", "Zoom in object image on canvas", false},
    {"viewCtrlToolBar", "actionZoomOut", "ZoomOut", "Zoom out object image on canvas", false},
    {"viewCtrlToolBar", "actionPanLeft", "PanLeft", "Pan (move) left object image on canvas",
     false},
    {"viewCtrlToolBar", "actionPanRight", "PanRight", "Pan (move) right object image on canvas",
     false},
    {"viewCtrlToolBar", "actionPanDown", "PanDown", "Pan (move) down object image on canvas",
     false},
    {"viewCtrlToolBar", "actionPanUp", "PanUp", "Pan (move) up object image on canvas", false},
    {"modelingToolBar", "actionSelect", "Select", "Set selection mode (S)", true},
    {"modelingToolBar", "actionDelete", "Delete", "Delete selected entities", false},
    {"modelingToolBar", nullptr, "", "", false},
    {"modelingToolBar", "actionLine", "Line", "Insert a straight line segment (L)", true},
    {"modelingToolBar", "actionPolyLine", "PolyLine", "Insert a polyline by points (P)", true},
    {"modelingToolBar", "actionQuadBezier", "QuadBezier", "Insert a quadratic bezier (Q)", true},
    {"modelingToolBar", "actionCubicBezier", "CubicBezier", "Insert a cubic bezier (B)", true},
    {"modelingToolBar", "actionCircle", "Circle", "Insert a circle (C)", true},
    {"modelingToolBar", "actionCircleArc", "CircleArc", "Insert a circle arc (A)", true},
    {"modelingToolBar", nullptr, "", "", false},
    {"modelingToolBar", "actionGrid", "Grid", "Specify background grid points", true},
    {"modelingToolBar", nullptr, "", "", false},
    {"modelingToolBar", "actionIntersect", "Intersect", "Intersect two selected segments", false},
    {"modelingToolBar", "actionJoin", "Join", "Join two selected segments", false},
    {"modelingToolBar", nullptr, "", "", false},
    {"modelingToolBar", "actionCreateRegion", "CreateRegion",
     "Create a region (patch) using selected segments", false},
    {"meshingToolBar", "actionBoundaryMesh", "BoundaryMesh", "Specify curve number of subdivsions",
     true},
    {"meshingToolBar", "actionDomainMesh", "DomainMesh", "Generate mesh in region", true},
};

} // namespace

using AppControllerTest = ControllerFixture;

TEST_F(AppControllerTest, MainWindowShowsThreeRowsOfToolBarsWithTheActionsInOrder)
{
    EXPECT_EQ(controller->windowTitle(), "Karvel");
    EXPECT_EQ(controller->objectName(), "MyApp");
    // A tool bar break before the modeling and meshing bars starts each on a new row, so the three
    // bars sit in three rows; the y checks below confirm the order from top to bottom.
    EXPECT_FALSE(controller->toolBarBreak(controller->viewCtrlToolBar));
    EXPECT_TRUE(controller->toolBarBreak(controller->modelingToolBar));
    EXPECT_TRUE(controller->toolBarBreak(controller->meshingToolBar));
    EXPECT_LT(controller->viewCtrlToolBar->y(), controller->modelingToolBar->y());
    EXPECT_LT(controller->modelingToolBar->y(), controller->meshingToolBar->y());

    // Each action is kept with its tool bar so that each row can check both the bar's object name
    // and the action.
    std::vector<std::pair<QToolBar*, QAction*>> shown;
    for (QToolBar* toolBar :
         {controller->viewCtrlToolBar, controller->modelingToolBar, controller->meshingToolBar}) {
        EXPECT_EQ(controller->toolBarArea(toolBar), Qt::TopToolBarArea);
        for (QAction* action : toolBar->actions())
            shown.emplace_back(toolBar, action);
    }
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the end of either
    // sequence.
    ASSERT_EQ(shown.size(), std::size(EXPECTED_ACTIONS));

    for (size_t row = 0; row < shown.size(); ++row) {
        const ActionRow& expected = EXPECTED_ACTIONS[row];
        const auto& [toolBar, action] = shown[row];
        // Labels each failure with its row index, which points straight at the entry in
        // EXPECTED_ACTIONS.
        SCOPED_TRACE(row);
        EXPECT_EQ(toolBar->objectName(), expected.toolBar);
        if (!expected.objectName) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_EQ(action->objectName(), expected.objectName);
        EXPECT_EQ(action->text(), expected.text);
        EXPECT_EQ(action->toolTip(), expected.toolTip);
        EXPECT_EQ(action->isCheckable(), expected.checkable);
        // Every action is shown as text only, with no icon.
        EXPECT_TRUE(action->icon().isNull());
        // At start only actionSelect is checked; every other action, checkable or not, is
        // unchecked.
        EXPECT_EQ(action->isChecked(), action == controller->actionSelect);
    }

    ASSERT_FALSE(controller->menubar->actions().isEmpty());
    // The File menu must be the first entry of the menu bar.
    EXPECT_EQ(controller->menubar->actions().front(), controller->menuFile->menuAction());
}

// At its opening size of at least 750 by 500, each non-separator action has a button that is
// visible and lies wholly inside its tool bar's rectangle, so no button is cut off.
TEST_F(AppControllerTest, OpeningSizeShowsEveryToolButton)
{
    EXPECT_GE(controller->width(), 750);
    EXPECT_GE(controller->height(), 500);
    for (QToolBar* toolBar :
         {controller->viewCtrlToolBar, controller->modelingToolBar, controller->meshingToolBar}) {
        for (QAction* action : toolBar->actions()) {
            if (action->isSeparator())
                continue;
            // widgetForAction gives the button Qt made for the action; the object name in each
            // message identifies the failing action.
            const QWidget* button = toolBar->widgetForAction(action);
            ASSERT_NE(button, nullptr) << action->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
            EXPECT_TRUE(toolBar->rect().contains(button->geometry()))
                << action->objectName().toStdString();
        }
    }
}

TEST_F(AppControllerTest, ViewMenuShowsAgainTheToolBarsTheUserHid)
{
    const QList<QAction*> menus = controller->menubar->actions();
    // The View menu is found by its text, ampersand mnemonic included, because the test has no
    // pointer to it.
    const auto viewMenu =
        std::find_if(menus.begin(), menus.end(), [](QAction* a) { return a->text() == "&View"; });
    ASSERT_NE(viewMenu, menus.end());
    const QList<QAction*> entries = (*viewMenu)->menu()->actions();
    // The first three View menu entries belong to the tool bars in this order, and each title is
    // both the bar's window title and its entry's text.
    const std::pair<QToolBar*, QString> toolBars[] = {{controller->viewCtrlToolBar, "View"},
                                                      {controller->modelingToolBar, "Model"},
                                                      {controller->meshingToolBar, "Mesh"}};
    // The tool bars, a separator, the names and the mesh quality toggles, and Measure.
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[4], controller->actionShowNames);
    EXPECT_EQ(entries[5], controller->actionMeshQuality);
    EXPECT_EQ(entries[5]->text(), "Mesh Quality");
    EXPECT_TRUE(entries[5]->isCheckable());
    EXPECT_FALSE(entries[5]->isChecked());
    EXPECT_EQ(entries[6], controller->actionMeasure);
    for (int row = 0; row < 3; ++row) {
        const auto& [toolBar, title] = toolBars[row];
        EXPECT_EQ(toolBar->windowTitle(), title);
        QAction* entry = entries[row];
        EXPECT_EQ(entry->text(), title);
        EXPECT_TRUE(entry->isChecked());

        // Unchecking the tool bar, as its context menu does, hides it; the
        // View menu entry brings it back in its row.
        toolBar->toggleViewAction()->trigger();
        EXPECT_FALSE(toolBar->isVisible());
        EXPECT_FALSE(entry->isChecked());
        entry->trigger();
        EXPECT_TRUE(toolBar->isVisible());
        EXPECT_EQ(controller->toolBarArea(toolBar), Qt::TopToolBarArea);
    }
    // After each bar has been hidden and shown again, the three rows still keep their order.
    EXPECT_LT(controller->viewCtrlToolBar->y(), controller->modelingToolBar->y());
    EXPECT_LT(controller->modelingToolBar->y(), controller->meshingToolBar->y());
}

// Needs no window. The third argument of modeHint is the number of points already clicked, and it
// chooses the step. For example, LINE with 0 asks for the start point and with 1 for the end
// point. POLYLINE with 1 asks only for the next point, while with 5 it also says how to finish.
TEST(StatusTextTest, HintNamesTheModeAndItsNextStep)
{
    using Mode = GLCanvas::MouseAction;
    const struct {
        Mode mode;
        CurveType type;
        int collected;
        const char* hint;
    } cases[] = {
        {Mode::COLLECTION, CurveType::LINE, 0, "Line: click the start point"},
        {Mode::COLLECTION, CurveType::LINE, 1, "Line: click the end point"},
        {Mode::COLLECTION, CurveType::POLYLINE, 1, "PolyLine: click the next point"},
        {Mode::COLLECTION, CurveType::POLYLINE, 5,
         "PolyLine: click the next point; right click or Esc to finish"},
        {Mode::COLLECTION, CurveType::QUADBEZIER, 2, "QuadBezier: click the middle control point"},
        {Mode::COLLECTION, CurveType::CUBICBEZIER, 3,
         "CubicBezier: click the second inner control point"},
        {Mode::COLLECTION, CurveType::CIRCLE, 0, "Circle: click the centre"},
        {Mode::COLLECTION, CurveType::CIRCLEARC, 2,
         "CircleArc: click a point giving the end direction"},
        {Mode::RESHAPE, CurveType::LINE, 0, "Reshape: drag a handle; Esc to finish"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeHint(c.mode, c.type, c.collected), c.hint);
    // Only the prefix of the selection hint is fixed here.
    EXPECT_TRUE(modeHint(Mode::SELECTION, CurveType::NONE, 0).startsWith("Select: "));

    StatusState state;
    // A pointer at -0.0 must print as "0", not "-0". The fields are joined by four spaces, and the
    // grid snap note comes last.
    state.pointer = Pnt2D(-0.0, 2.5);
    state.mode = Mode::COLLECTION;
    state.curveType = CurveType::LINE;
    state.gridSnap = true;
    EXPECT_EQ(statusText(state), "x: 0  y: 2.5    Line: click the start point    Grid snap on");
}

// The status bar shows the pointer after snapping and changes with the mode. With snapping on, a
// pointer at (2.3, 3.6) shows as x 2, y 4. While Control is held the grid snap note disappears.
TEST_F(AppControllerTest, StatusBarFollowsThePointerAfterSnappingAndTheMode)
{
    auto status = [&] { return controller->statusbar->currentMessage(); };
    EXPECT_TRUE(status().contains("Select: "));

    // Shows the grid first, then turns snapping on.
    controller->actionGrid->trigger();
    canvas->getGrid()->setSnapInfo(true);
    controller->actionLine->trigger();
    driver->move(driver->toPixel(2.3, 3.6));
    EXPECT_EQ(status(), "x: 2  y: 4    Line: click the start point    Grid snap on");

    // The click snaps to (2, 4), so the line later ends at (6, 4) and its middle lies at (4, 4),
    // where the double-click below falls.
    driver->click(2.3, 3.6);
    driver->keyPress(Qt::Key_Control);
    driver->move(driver->toPixel(6.3, 3.6));
    EXPECT_TRUE(status().endsWith("Line: click the end point")) << status().toStdString();
    EXPECT_FALSE(status().contains("Grid snap on"));
    driver->keyRelease(Qt::Key_Control);

    driver->click(6.0, 4.0);
    controller->actionSelect->trigger();
    driver->doubleClick(4.0, 4.0);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);
    // The reshape hint keeps the grid snap note because snapping is still on.
    EXPECT_TRUE(status().endsWith("Reshape: drag a handle; Esc to finish    Grid snap on"))
        << status().toStdString();
}

// Triggers each mode action twice in a row. After each trigger exactly that action is checked, and
// the canvas is in SELECTION for Select and in COLLECTION for every curve action.
TEST_F(AppControllerTest, ModeActionsFormOneExclusiveGroupKeptByTheHandlers)
{
    QAction* const modeActions[] = {controller->actionSelect,      controller->actionLine,
                                    controller->actionPolyLine,    controller->actionQuadBezier,
                                    controller->actionCubicBezier, controller->actionCircle,
                                    controller->actionCircleArc};
    // Each action twice in a row: triggering the checked action keeps it checked.
    for (QAction* triggered : modeActions) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            triggered->trigger();
            for (QAction* action : modeActions)
                EXPECT_EQ(action->isChecked(), action == triggered)
                    << triggered->objectName().toStdString() << " then "
                    << action->objectName().toStdString();
            // Select is the only mode action that leaves collection; all six curve actions collect
            // points.
            const auto expectedMode = triggered == controller->actionSelect
                                          ? GLCanvas::MouseAction::SELECTION
                                          : GLCanvas::MouseAction::COLLECTION;
            EXPECT_EQ(canvas->getMouseAction(), expectedMode);
        }
    }
}

// Each curve action sets the collector's type for the next curve; toString names the type in a
// failure message.
TEST_F(AppControllerTest, CurveCommandsSetTheTypeOfTheNextCurve)
{
    const std::pair<QAction*, CurveType> commands[] = {
        {controller->actionLine, CurveType::LINE},
        {controller->actionPolyLine, CurveType::POLYLINE},
        {controller->actionQuadBezier, CurveType::QUADBEZIER},
        {controller->actionCubicBezier, CurveType::CUBICBEZIER},
        {controller->actionCircle, CurveType::CIRCLE},
        {controller->actionCircleArc, CurveType::CIRCLEARC},
    };
    for (const auto& [action, type] : commands) {
        action->trigger();
        EXPECT_EQ(controller->getCollector()->getCurveType(), type) << toString(type);
    }
}

TEST_F(AppControllerTest, PopupMessageShowsAModalWarningTitledAttention)
{
    // Records the boxes raised while the test runs, so the test can read back exactly one box with
    // its title, icon and text.
    MessageBoxCatcher catcher;
    controller->popupMessage("Cannot join segments:\nNo segment is selected.");

    ASSERT_EQ(catcher.getBoxes().size(), 1u);
    const auto& box = catcher.getBoxes().front();
    EXPECT_EQ(box.title, "Attention");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.text, "Cannot join segments:\nNo segment is selected.");
}

TEST_F(AppControllerTest, RefusedModelCommandsShowTheModelsMessage)
{
    // A single selected line is too little for any of the three commands. Each one refuses with
    // the model's own message in an Attention box, and the model still holds one segment
    // afterwards.
    addLine(0.0, 0.0, 4.0, 0.0)->setSelected(true);

    const std::pair<QAction*, QString> commands[] = {
        {controller->actionIntersect, "You need to select exactly two segments to intersect"},
        {controller->actionJoin, "Cannot join segments:\nTwo segments must be selected."},
        {controller->actionCreateRegion,
         "Cannot create patch:\nThe selected segments do not close off a region."},
    };
    for (const auto& [action, message] : commands) {
        // A new catcher for each command, so each count starts again from zero.
        MessageBoxCatcher catcher;
        action->trigger();
        ASSERT_EQ(catcher.getBoxes().size(), 1u) << action->objectName().toStdString();
        EXPECT_EQ(catcher.getBoxes().front().title, "Attention");
        EXPECT_EQ(catcher.getBoxes().front().text, message);
    }
    EXPECT_EQ(model().getSegments().size(), 1u);
}

TEST_F(AppControllerTest, ModelCommandsRedrawTheCanvas)
{
    // The two lines cross at (5, 5). Intersecting them splits both, which gives 4 segments.
    addLine(0.0, 5.0, 10.0, 5.0);
    addLine(5.0, 0.0, 5.0, 10.0);
    EXPECT_TRUE(driver->showsNear(2.5, 5.0, Qt::black));

    for (const auto& segment : model().getSegments())
        segment->setSelected(true);
    controller->actionIntersect->trigger();
    EXPECT_EQ(model().getSegments().size(), 4u);

    // Only the left half of the horizontal line, from (0, 5) to (5, 5), starts at x 0. The
    // vertical halves start at x 5 and the right half at x 5. Deleting it leaves 3 segments. The
    // canvas must then stop drawing at (2.5, 5) but still draw at (7.5, 5).
    for (const auto& segment : model().getSegments())
        segment->setSelected(segment->getCurve()->getXinit() == 0.0);
    controller->actionDelete->trigger();
    EXPECT_EQ(model().getSegments().size(), 3u);
    EXPECT_FALSE(driver->showsNear(2.5, 5.0, Qt::black));
    EXPECT_TRUE(driver->showsNear(7.5, 5.0, Qt::black));
}

TEST_F(AppControllerTest, ResizingTheWindowResizesAndRefitsTheCanvas)
{
    // Zooms in first, so the check below shows that resizing refits the view instead of keeping
    // the zoom.
    canvas->zoomIn();
    const QSize before = canvas->size();
    controller->resize(900, 700);
    // Waits because the canvas gets its new size through the layout, not at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->size() != before; }));
    const QSize canvasSize = canvas->size();
    EXPECT_GT(canvasSize.width(), before.width());
    // controller->canvas is the container that holds the canvas widget. It has zero margins, so
    // both report the same size.
    EXPECT_EQ(canvasSize, controller->canvas->size());
    EXPECT_EQ(controller->canvas->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    const WorldWindow::Rect window = canvas->getWorldWindow().getRect();
    const double shorter = std::min(window.right - window.left, window.top - window.bottom);
    EXPECT_DOUBLE_EQ(shorter, 11.0);
    // After the refit, the world window has the same height to width ratio as the canvas in
    // pixels, so the drawing is not stretched.
    EXPECT_NEAR((window.top - window.bottom) / (window.right - window.left),
                static_cast<double>(canvasSize.height()) / canvasSize.width(), 1e-12);
}

TEST_F(AppControllerTest, CanvasTracksTheMouseAndTakesFocusOnClick)
{
    // Mouse tracking lets moves without a pressed button reach the canvas. The status bar and
    // rubber band tests need those moves. Click focus gives the canvas key events once it has been
    // clicked.
    EXPECT_TRUE(canvas->hasMouseTracking());
    EXPECT_EQ(canvas->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(canvas->parentWidget(), controller->canvas);
}
