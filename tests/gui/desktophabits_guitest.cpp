/*
 * Tests that the main window follows common desktop conventions: one-letter tool keys on the
 * canvas, text fields that keep their typed letters, Ctrl+A and Escape, a right-click menu built
 * from the selection, undo from parameter windows, export suffixes, the title's change mark, the
 * opening size, Alt menus, the shortcuts list and the About box. DesktopHabitsTest adds helpers to
 * MeshWindowFixture. They make a window active before sending keys, report which tool is checked,
 * and find right-click menu entries by label. Each test gives input through the driver, the canvas
 * or the controller's actions, then checks the model's selection and segments and the actions'
 * state.
 */
#include "gui/appcontroller.h"

#include "gui/contextmenu.h"
#include "gui/griddialog.h"
#include "gui/helpwindows.h"
#include "gui/meshwindowfixture.h"
#include "guisupport/messageboxcatcher.h"
#include "guisupport/namedialoganswer.h"
#include "model/curvecollector.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Helpers shared by the tests. Most assume the fixture's window, canvas and driver are already set
// up and that the model starts empty.
class DesktopHabitsTest : public MeshWindowFixture {
  protected:
    // Keys reach shortcuts through the active window; with no window manager
    // under the test server the window is made active here.
    static void pressKeys(QWidget* target, const char* keys)
    {
        QApplication::setActiveWindow(target->window());
        // Fails here if activation did not take, so a shortcut that then does nothing is not
        // mistaken for a missing binding.
        ASSERT_EQ(QApplication::activeWindow(), target->window());
        QTest::keySequence(target, QKeySequence(QString::fromLatin1(keys)));
    }

    // Returns the first checked action among the seven tool actions in list order, or nullptr if
    // none is checked; the tests compare it with the action they expect to be the current tool.
    QAction* checkedMode() const
    {
        for (QAction* action :
             {controller->actionSelect, controller->actionLine, controller->actionPolyLine,
              controller->actionQuadBezier, controller->actionCubicBezier, controller->actionCircle,
              controller->actionCircleArc})
            if (action->isChecked())
                return action;
        return nullptr;
    }

    std::size_t selectedCount() const
    {
        // Counts selected curves and regions together, so zero means nothing at all is selected.
        return model().getSegmentSelection().size() + model().getPatchSelection().size();
    }

    QString selectionLabel() const { return controller->selectionLabel->text(); }

    // The grid window, opened by its command.
    GridDialog* openGridWindow() const
    {
        // The grid window is not kept by the fixture, so after the command the top-level widgets
        // are scanned for the first visible GridDialog.
        controller->actionGrid->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* grid = qobject_cast<GridDialog*>(widget); grid && grid->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(grid));
                return grid;
            }
        // Records a failure without aborting; callers that use the window should check for
        // nullptr.
        ADD_FAILURE() << "no grid window";
        return nullptr;
    }

    // A left click with Shift held: adds to the selection.
    void shiftClick(double x, double y) const
    {
        // Shift is pressed before the click and released after it, so the click happens while the
        // modifier is held.
        driver->keyPress(Qt::Key_Shift);
        driver->click(x, y);
        driver->keyRelease(Qt::Key_Shift);
    }

    // The entry of the right-click menu whose label starts with the text.
    QAction* menuEntry(const QString& text) const
    {
        // Entry text can carry a shortcut after a tab, so only the part before the first tab is
        // compared: "Delete\tDel" matches "Delete".
        for (QAction* action : controller->getSelectionMenu()->actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
                return action;
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }

    // Clicks the entry of the open right-click menu with the mouse.
    void chooseFromMenu(const QString& text) const
    {
        SelectionMenu* menu = controller->getSelectionMenu();
        // The menu must already be open from a right click; this helper does not open it.
        ASSERT_TRUE(menu->isVisible());
        QAction* entry = menuEntry(text);
        ASSERT_NE(entry, nullptr);
        // Clicks the centre of the entry's own rectangle, so the choice goes through the menu's
        // mouse handling rather than a direct trigger.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(entry).center());
    }
};

// ---------------------------------------------------------------------------
// One-key tool shortcuts

struct ToolKey {
    Qt::Key key;
    // Pointer to the member of Ui_MyApp that holds the tool's action; it is applied to the
    // controller at run time.
    QAction* Ui_MyApp::*action;
    // Text for the trace only.
    const char* shown;
};

// Seven tools, each with its single letter. The same keys are typed into text fields below, where
// they must come out as the letters "lpqbcas".
const ToolKey TOOL_KEYS[] = {
    {Qt::Key_L, &Ui_MyApp::actionLine, "L"},       {Qt::Key_P, &Ui_MyApp::actionPolyLine, "P"},
    {Qt::Key_Q, &Ui_MyApp::actionQuadBezier, "Q"}, {Qt::Key_B, &Ui_MyApp::actionCubicBezier, "B"},
    {Qt::Key_C, &Ui_MyApp::actionCircle, "C"},     {Qt::Key_A, &Ui_MyApp::actionCircleArc, "A"},
    {Qt::Key_S, &Ui_MyApp::actionSelect, "S"},
};

TEST_F(DesktopHabitsTest, ToolKeysOnTheCanvasSwitchToolsAndFKeyFits)
{
    // The canvas must have focus inside the active window for a bare letter to reach the tool
    // shortcuts.
    QApplication::setActiveWindow(controller.get());
    canvas->setFocus();
    for (const ToolKey& tool : TOOL_KEYS) {
        QAction* action = controller.get()->*tool.action;
        SCOPED_TRACE(tool.shown);
        QTest::keyClick(canvas, tool.key);
        EXPECT_EQ(checkedMode(), action);
        // The canvas is in selection mode exactly when the Select tool is the one checked, and in
        // a drawing mode for every other tool.
        EXPECT_EQ(canvas->getMouseAction() == GLCanvas::MouseAction::SELECTION,
                  action == controller->actionSelect);
    }

    // A line gives Fit something to frame. Zooming in first changes the world window, so the F key
    // must change the width again.
    addLine(1, 1, 3, 2);
    canvas->zoomIn();
    const WorldWindow zoomed = canvas->getWorldWindow();
    QTest::keyClick(canvas, Qt::Key_F);
    EXPECT_NE(canvas->getWorldWindow().getWidth(), zoomed.getWidth());
}

// Letters typed into a text field, of the main window or of a parameter
// window, are text: no tool changes and the view stays; Ctrl+A there selects
// the field's text, not the model.
TEST_F(DesktopHabitsTest, ToolKeysAndSelectAllDoNotFireInATextField)
{
    addLine(1, 1, 3, 2);
    // A line edit in the status bar stands for a text field of the main window itself.
    auto* pointField = new QLineEdit(controller->statusbar);
    controller->statusbar->addWidget(pointField);
    pointField->show();
    GridDialog* gridWindow = openGridWindow();
    ASSERT_NE(gridWindow, nullptr);
    const double width = canvas->getWorldWindow().getWidth();

    // One field in the main window and one in the grid window, so both the main window's and a
    // parameter window's shortcuts are covered.
    for (QLineEdit* field : {pointField, gridWindow->lineEditXdir}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        field->clear();
        for (const ToolKey& tool : TOOL_KEYS)
            QTest::keyClick(field, tool.key);
        // F without a modifier would be Fit on the canvas; here it must only add a letter.
        QTest::keyClick(field, Qt::Key_F);
        pressKeys(field, "Ctrl+A");
        // The tool and the view stay as they were before typing, and Ctrl+A selects no model
        // entity.
        EXPECT_EQ(checkedMode(), controller->actionSelect);
        EXPECT_EQ(canvas->getWorldWindow().getWidth(), width);
        EXPECT_EQ(selectedCount(), 0u);
        if (field == pointField) {
            // Unshifted key clicks type lower case, and Ctrl+A selected the field's whole text:
            // seven tool letters plus "f".
            EXPECT_EQ(field->selectedText(), "lpqbcasf");
        }
    }
}

// ---------------------------------------------------------------------------
// Ctrl+A and Escape

TEST_F(DesktopHabitsTest, CtrlASelectsEverythingAndEscapeClearsTheSelectionOnlyInSelectMode)
{
    addLine(6, 1, 9, 1);
    addRegion({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    // Clicking once with the Line tool leaves a curve in progress, so the first Ctrl+A has a
    // drawing to drop.
    controller->actionLine->trigger();
    driver->click(6, 5);

    pressKeys(canvas, "Ctrl+A");
    EXPECT_EQ(checkedMode(), controller->actionSelect) << "Select All leaves drawing";
    EXPECT_FALSE(controller->getCollector()->isCollecting());
    // The line plus the four sides of the square region's boundary make 5 curves; the region is
    // the only patch.
    EXPECT_EQ(model().getSegmentSelection().size(), 5u);
    EXPECT_EQ(model().getPatchSelection().size(), 1u);
    // The status label begins with the curve count, and the region count follows later in the same
    // label.
    EXPECT_EQ(selectionLabel().toStdString().substr(0, 8), "5 curves");
    EXPECT_TRUE(selectionLabel().contains("1 region"));

    // In a drawing mode Escape still drops the curve being drawn, nothing more.
    pressKeys(canvas, "L");
    driver->click(6, 5);
    driver->keyClick(Qt::Key_Escape);
    EXPECT_FALSE(controller->getCollector()->isCollecting());
    EXPECT_EQ(checkedMode(), controller->actionLine);

    // Ctrl+A returns to Select mode, so this Escape clears the selection instead of cancelling a
    // drawing.
    pressKeys(canvas, "Ctrl+A");
    driver->keyClick(Qt::Key_Escape);
    EXPECT_EQ(checkedMode(), controller->actionSelect);
    EXPECT_EQ(selectedCount(), 0u);
    EXPECT_EQ(selectionLabel(), "");
    // Neither Escape removed any entity, and no click added a curve.
    EXPECT_EQ(model().getSegments().size(), 5u) << "nothing deleted or drawn";
}

// ---------------------------------------------------------------------------
// The right-click menu

// Right-click on an entity that is not selected selects it alone; on a
// selected one it keeps the whole selection; on nothing it opens no menu.
TEST_F(DesktopHabitsTest, RightClickMenuOffersWhatAppliesToTheSelection)
{
    addLine(1, 1, 9, 9);
    addLine(1, 9, 9, 1);
    // The square lies above the two crossing lines (y from 11 to 14), so clicks inside it hit only
    // the region.
    const PatchPtr region = addRegion({{1, 11}, {4, 11}, {4, 14}, {1, 14}});
    // Fitting brings all entities into view so the clicks land on them.
    canvas->fitWorldToViewport();

    // (8, 12) is right of the square, which spans x from 1 to 4, and well above the lines, so
    // nothing is hit.
    driver->click(8, 12, Qt::RightButton);
    EXPECT_FALSE(controller->getSelectionMenu()->isVisible()) << "nothing selected, nothing hit";

    struct Expected {
        const char* what;
        std::function<void()> rightClick;
        std::size_t curves, regions;
        std::set<std::string> enabled;
    };
    // The cases run in order and each starts from the selection the previous one left. (2, 2) lies
    // on the first line. (2, 8) lies on the second line, which runs from (1, 9) to (9, 1). (2.5,
    // 12.5) lies inside the square.
    const Expected cases[] = {
        {"one curve",
         [&] { driver->click(2, 2, Qt::RightButton); },
         1,
         0,
         {"Create Region", "Name\u2026", "Delete", "Subdivide\u2026"}},
        {"two curves, right click on a selected one",
         [&] {
             shiftClick(2, 8);
             driver->click(2, 8, Qt::RightButton);
         },
         2,
         0,
         {"Intersect", "Join", "Create Region", "Name\u2026", "Delete", "Subdivide\u2026"}},
        {"a region, replacing two selected curves",
         [&] { driver->click(2.5, 12.5, Qt::RightButton); },
         0,
         1,
         {"Name\u2026", "Delete", "Mesh\u2026"}},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.what);
        expected.rightClick();
        SelectionMenu* menu = controller->getSelectionMenu();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(model().getSegmentSelection().size(), expected.curves);
        EXPECT_EQ(model().getPatchSelection().size(), expected.regions);
        std::set<std::string> enabled;
        QStringList labels;
        for (const QAction* entry : menu->actions()) {
            const QString label = entry->text().section(QLatin1Char('\t'), 0, 0);
            labels << label;
            if (entry->isEnabled())
                enabled.insert(label.toStdString());
        }
        // The menu always lists the same seven entries in the same order; only which entries are
        // enabled depends on the selection.
        EXPECT_EQ(labels,
                  QStringList({"Intersect", "Join", "Create Region", QString("Name\u2026"),
                               "Delete", QString("Subdivide\u2026"), QString("Mesh\u2026")}));
        EXPECT_EQ(enabled, expected.enabled);
        // Hidden so the next right click opens the menu afresh.
        menu->hide();
    }
    // The last case left the region selected alone.
    EXPECT_TRUE(region->isSelected());
}

TEST_F(DesktopHabitsTest, RightClickMenuCommandsActOnTheSelection)
{
    addLine(1, 1, 9, 9);
    addLine(1, 9, 9, 1);
    driver->click(2, 2);
    shiftClick(2, 8);
    driver->click(2, 2, Qt::RightButton);
    // The two lines cross at (5, 5), so intersecting splits each into two pieces: 2 curves become
    // 4.
    chooseFromMenu("Intersect");
    EXPECT_EQ(model().getSegments().size(), 4u);
    EXPECT_EQ(controller->actionUndo->text(), "Undo Intersect");

    // After the cut, (2, 2) lies on a piece of the first line.
    driver->click(2, 2, Qt::RightButton);
    {
        // The answer fills in the name dialog when it appears and records that it was shown.
        NameDialogAnswer answer("arm");
        chooseFromMenu(QString::fromUtf8("Name\u2026"));
        // The dialog opens after the menu click returns, so events are processed until it has been
        // seen or the wait times out.
        QTRY_VERIFY(answer.shown);
    }
    const auto& segments = model().getSegments();
    // Only the one piece under the right click takes the name.
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(),
                            [](const SegmentPtr& s) { return s->getName() == "arm"; }),
              1);

    driver->click(2, 2, Qt::RightButton);
    chooseFromMenu(QString::fromUtf8("Subdivide\u2026"));
    MeshSegmentDialog* subdiv = controller->getMeshSegmentDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(subdiv));
    // Opening Subdivide from the menu also checks the Boundary Mesh action that owns that window.
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());
    driver->click(2, 2, Qt::RightButton);
    chooseFromMenu(QString::fromUtf8("Subdivide\u2026"));
    EXPECT_TRUE(controller->getMeshSegmentDialog()->isVisible()) << "a second time keeps it open";

    driver->click(2, 2, Qt::RightButton);
    chooseFromMenu("Delete");
    // Deleting the selected piece leaves 3 of the 4 curves.
    EXPECT_EQ(model().getSegments().size(), 3u);

    const PatchPtr region = addRegion({{1, 11}, {4, 11}, {4, 14}, {1, 14}});
    canvas->fitWorldToViewport();
    driver->click(2.5, 12.5, Qt::RightButton);
    chooseFromMenu(QString::fromUtf8("Mesh\u2026"));
    MeshPatchDialog* meshing = controller->getMeshPatchDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meshing));
    // Apply with the window's default generator meshes the region selected by the right click.
    QTest::mouseClick(meshing->buttonApply, Qt::LeftButton);
    EXPECT_FALSE(region->getMesh().elements.empty());
}

// ---------------------------------------------------------------------------
// Undo everywhere

// After an Apply in a parameter window the focus stays there, on the button
// or in a field; Ctrl+Z undoes the model's last step and Ctrl+Y redoes it.
TEST_F(DesktopHabitsTest, UndoAndRedoKeysWorkFromAFocusedParameterWindow)
{
    const SegmentPtr line = addLine(1, 2, 9, 2);
    line->setSelected(true);
    MeshSegmentDialog* dialog = openSegmentWindow();
    // The line's boundary is set to 4 subdivisions with ratio 1.
    applySubdivision(dialog, "4", "1.00");
    ASSERT_EQ(model().getSegments()[0]->getNumberSdv(), 4);

    QWidget* const focusPlaces[] = {dialog->buttonApply, dialog->lineEditNumSubdiv,
                                    dialog->lineEditRatio};
    for (QWidget* place : focusPlaces) {
        SCOPED_TRACE(place->objectName().toStdString());
        QApplication::setActiveWindow(dialog);
        place->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), place);
        // Saved to show that undo acts on the model and not on the text typed in the field.
        const QString typed = dialog->lineEditNumSubdiv->text();
        pressKeys(place, "Ctrl+Z");
        // Undo drops the subdivision step, back to 1 subdivision, and the next undoable step is
        // drawing the line.
        EXPECT_EQ(model().getSegments()[0]->getNumberSdv(), 1);
        EXPECT_EQ(controller->actionUndo->text(), "Undo Draw Line");
        pressKeys(place, "Ctrl+Y");
        // Redo restores the 4 subdivisions, so each pass of the loop starts from the same state.
        EXPECT_EQ(model().getSegments()[0]->getNumberSdv(), 4);
        EXPECT_EQ(dialog->lineEditNumSubdiv->text(), typed) << "the field's text stays";
    }

    // The other parameter windows take the keys too, from a field or a button.
    GridDialog* gridWindow = openGridWindow();
    // A field of the grid window: this Ctrl+Z undoes the subdivision the loop redid last.
    gridWindow->lineEditXdir->setFocus();
    pressKeys(gridWindow->lineEditXdir, "Ctrl+Z");
    EXPECT_EQ(model().getSegments()[0]->getNumberSdv(), 1);
    MeshPatchDialog* patchWindow = openPatchWindow();
    patchWindow->buttonApply->setFocus();
    // From the mesh window's button the next Ctrl+Z undoes drawing the line, which empties the
    // model.
    pressKeys(patchWindow->buttonApply, "Ctrl+Z");
    EXPECT_TRUE(model().isEmpty());
}

// Ctrl+Z while a curve has points drops only that curve; the next Ctrl+Z
// undoes the step before it.
TEST_F(DesktopHabitsTest, CtrlZWhileDrawingCancelsOnlyTheCurveInProgress)
{
    struct Drawing {
        QAction* Ui_MyApp::*tool;
        std::vector<Pnt2D> clicks;
    };
    const Drawing drawings[] = {
        {&Ui_MyApp::actionLine, {{5, 5}}},
        {&Ui_MyApp::actionPolyLine, {{5, 5}, {7, 5}, {7, 7}}},
    };
    // With an empty model, one click of the Line tool is the only thing Ctrl+Z can cancel.
    controller->actionLine->trigger();
    driver->click(5, 5);
    pressKeys(canvas, "Ctrl+Z");
    EXPECT_FALSE(controller->getCollector()->isCollecting()) << "the first curve of the model";
    // Cancelling a curve in progress is not a model step, so undo stays disabled.
    EXPECT_FALSE(controller->actionUndo->isEnabled());

    for (const Drawing& drawing : drawings) {
        QAction* tool = controller.get()->*drawing.tool;
        SCOPED_TRACE(tool->text().toStdString());
        // A finished line gives each pass one undoable step underneath the curve in progress.
        addLine(1, 1, 3, 1);
        tool->trigger();
        // One click for a line, three for a polyline: both leave a curve unfinished.
        for (const Pnt2D& click : drawing.clicks)
            driver->click(click.x, click.y);
        ASSERT_TRUE(controller->getCollector()->isCollecting());

        pressKeys(canvas, "Ctrl+Z");
        EXPECT_FALSE(controller->getCollector()->isCollecting());
        // Only the in-progress curve went; the finished line is still there.
        EXPECT_EQ(model().getSegments().size(), 1u);
        EXPECT_EQ(controller->actionUndo->text(), "Undo Draw Line");
        EXPECT_EQ(checkedMode(), tool) << "the tool stays chosen";

        // The second Ctrl+Z undoes the finished line, which empties the model.
        pressKeys(canvas, "Ctrl+Z");
        EXPECT_TRUE(model().isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Export, title, opening size

TEST_F(DesktopHabitsTest, ExportAddsTheChosenFiltersExtensionToANameWithoutOne)
{
    const PatchPtr region = addRegion({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    region->setSelected(true);
    // Export needs a mesh, so the square is meshed with the window's default settings first.
    QTest::mouseClick(openPatchWindow()->buttonApply, Qt::LeftButton);
    ASSERT_FALSE(region->getMesh().elements.empty());

    QTemporaryDir folder;
    struct Case {
        const char* filter;
        const char* typed;
        const char* written;
    };
    // The last case types a name that already has an extension under the mesh filter and expects
    // it to be kept as typed.
    const Case cases[] = {
        {"Gmsh", "plate", "plate.msh"},
        {"VTK", "plate", "plate.vtu"},
        {"SVG", "picture", "picture.svg"},
        {"Gmsh", "named.svg", "named.svg"},
    };
    const QStringList filters = {"Gmsh mesh (*.msh)", "VTK unstructured grid (*.vtu)",
                                 "SVG picture (*.svg)"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = folder.filePath(QString::fromLatin1(c.typed));
        // Picks the full filter string that contains the short name; "VTK" gives "VTK unstructured
        // grid (*.vtu)".
        const QString filter = filters.filter(QString::fromLatin1(c.filter)).front();
        ASSERT_TRUE(controller->exportMeshFile(AppController::withFilterSuffix(typed, filter)));
        EXPECT_TRUE(QFileInfo(folder.filePath(QString::fromLatin1(c.written))).size() > 0);
    }
    // Exactly four files, sorted by name: no name got a second suffix and none was written without
    // one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({"named.svg", "picture.svg", "plate.msh", "plate.vtu"}));
}

TEST_F(DesktopHabitsTest, AnUntitledModelWithChangesShowsTheStarInTheTitle)
{
    EXPECT_EQ(title(), "Karvel");
    addLine(1, 1, 3, 1);
    // Any change to an untitled model shows the star; undo back to the empty model removes it, and
    // redo brings it back.
    EXPECT_EQ(title(), QString::fromUtf8("Untitled* \u2014 Karvel"));
    controller->undo();
    EXPECT_EQ(title(), "Karvel");
    controller->redo();
    EXPECT_EQ(title(), QString::fromUtf8("Untitled* \u2014 Karvel"));
}

// On a large screen the window opens at the size its tool bars want (750 x
// 500 at least); on a small one it fills the screen less room for its frame.
TEST(OpeningSizeTest, TheWindowNeverOpensLargerThanTheAvailableScreen)
{
    struct Case {
        QSize wanted;
        QRect screen;
        QSize onLargeScreen; // empty when the screen bounds the size
    };
    // First case: 900 x 400 on 1920 x 1040 gives 900 x 500, the height raised to its minimum of
    // 500. Second case: 600 x 300 gives 750 x 500, both dimensions raised. The last two cases ask
    // for more than the screen holds.
    const Case cases[] = {
        {{900, 400}, {0, 0, 1920, 1040}, {900, 500}},
        {{600, 300}, {0, 0, 1920, 1040}, {750, 500}},
        {{1300, 700}, {0, 0, 853, 512}, {}}, // 1280 x 800 at 1.5x scaling, less a panel
        {{1300, 700}, {100, 30, 640, 450}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const QSize size = Ui_MyApp::openingSize(c.wanted, c.screen);
        EXPECT_LE(size.width(), c.screen.width());
        EXPECT_LE(size.height(), c.screen.height());
        // A default QSize is invalid, which marks the cases where the screen sets the limit.
        if (c.onLargeScreen.isValid()) {
            EXPECT_EQ(size, c.onLargeScreen);
        } else {
            // For a screen of 853 x 512 the size must lie between 803 and 853 wide and between 412
            // and 512 high.
            EXPECT_GE(size.width(), c.screen.width() - 50);
            EXPECT_GE(size.height(), c.screen.height() - 100);
        }
    }
}

// ---------------------------------------------------------------------------
// Menus and Help

TEST_F(DesktopHabitsTest, AltKeysOpenTheMenus)
{
    const std::pair<Qt::Key, QMenu*> menus[] = {{Qt::Key_F, controller->menuFile},
                                                {Qt::Key_E, controller->menuEdit},
                                                {Qt::Key_V, controller->menuView},
                                                {Qt::Key_H, controller->menuHelp}};
    for (const auto& [key, menu] : menus) {
        SCOPED_TRACE(menu->title().toStdString());
        QApplication::setActiveWindow(controller.get());
        canvas->setFocus();
        // Alt plus the menu's letter, given on the canvas, must open that menu from the menu bar.
        QTest::keyClick(canvas, key, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        // Escape closes the open menu before the next Alt key is tried.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }
}

// The list is made from the actions: one added later shows too. No two
// commands share a key, or one of them could never be reached.
TEST_F(DesktopHabitsTest, ShortcutsWindowListsEveryShortcutOnceAndNoKeyTwice)
{
    // An action added to the window only now, to show that the list is built from the window's
    // actions when it opens.
    auto* later = new QAction(QStringLiteral("Later Command"), controller.get());
    later->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    controller->addAction(later);
    ASSERT_TRUE(controller->menuHelp->actions().contains(controller->actionShortcuts));
    controller->actionShortcuts->trigger();
    ShortcutsWindow* window = controller->getShortcutsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    const QTableWidget* table = window->getTable();
    std::map<std::string, std::string> rows;
    std::set<std::string> keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        const std::string command = table->item(row, 0)->text().toStdString();
        const QString keyList = table->item(row, 1)->text();
        // A command appearing twice would fail the emplace; a key used by two commands would fail
        // the insert.
        EXPECT_TRUE(rows.emplace(command, keyList.toStdString()).second) << command;
        // A row can hold several keys separated by a comma and space, as Redo does.
        for (const QString& key : keyList.split(QStringLiteral(", ")))
            EXPECT_TRUE(keys.insert(key.toStdString()).second) << key.toStdString();
    }
    const std::pair<const char*, const char*> expected[] = {{"File menu", "Alt+F"},
                                                            {"Help menu", "Alt+H"},
                                                            {"Line", "L"},
                                                            {"CircleArc", "A"},
                                                            {"Fit", "F"},
                                                            {"Select All", "Ctrl+A"},
                                                            {"Undo", "Ctrl+Z"},
                                                            {"Redo", "Ctrl+Shift+Z, Ctrl+Y"},
                                                            {"Save As\u2026", "Ctrl+Shift+S"},
                                                            {"Later Command", "Ctrl+K"}};
    for (const auto& [command, key] : expected)
        EXPECT_EQ(rows[command], key) << command;
    // Commands without a key have no row.
    EXPECT_EQ(rows.count("Intersect"), 0u) << "only commands with keys";
}

TEST_F(DesktopHabitsTest, AboutNamesKarvelAndItsQtVersion)
{
    ASSERT_TRUE(controller->menuHelp->actions().contains(controller->actionAbout));
    MessageBoxCatcher catcher;
    controller->actionAbout->trigger();
    ASSERT_EQ(catcher.getBoxes().size(), 1u);
    const MessageBoxCatcher::ShownBox& box = catcher.getBoxes()[0];
    EXPECT_EQ(box.title, "About Karvel");
    EXPECT_TRUE(box.text.contains("Karvel"));
    // The About text includes the Qt version reported at run time.
    EXPECT_TRUE(box.text.contains(QString::fromLatin1(qVersion())));
}

} // namespace
