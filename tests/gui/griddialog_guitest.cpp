/*
 * Drives the grid window through the controller's Grid action and checks its form, its two spacing
 * fields, its snap box and the grid drawn on the canvas. The fixture finds the GridDialog among
 * the top-level widgets and takes the canvas's Grid, so each test acts on the same dialog and
 * model object the controller uses. Grid nodes are checked by sampling pixels at world points:
 * with spacing 1.0 there is a node at (2, 3) and none at (2.5, 3). Most tests trigger the Grid
 * action first, because the grid starts hidden.
 */
#include "model/curvecollector.h"
#include "model/grid.h"
#include "gui/griddialog.h"
#include "guisupport/controllerfixture.h"
#include "guisupport/formchecks.h"

#include <QApplication>

#include <functional>

namespace {

class GridWindowTest : public ControllerFixture {
  protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<GridDialog*>(widget))
                dialog = found;
        // The dialog must already exist before any Grid command; a fatal failure here keeps the
        // test body from running with a null pointer.
        ASSERT_NE(dialog, nullptr);
        grid = canvas->getGrid();
        ASSERT_NE(grid, nullptr);
    }

    // A grid node is one black pixel on the white background.
    bool showsGridNode(double x, double y) const { return driver->showsNear(x, y, Qt::black, 1); }

    GridDialog* dialog = nullptr;
    Grid* grid = nullptr;
};

TEST_F(GridWindowTest, FormHasItsFixedGeometryFontsTextsAndMasks)
{
    expectFormWindow(dialog, {"GridDialog", "Grid Definition", QSize(270, 140), true});
    const std::vector<FormWidget> widgets = {
        {"lineEditXdir", QRect(60, 30, 61, 21), 10, nullptr},
        {"labelXdir", QRect(20, 30, 41, 21), 9, "X dir ="},
        {"labelYdir", QRect(140, 30, 41, 21), 9, "Y dir ="},
        {"lineEditYdir", QRect(180, 30, 61, 21), 10, nullptr},
        {"checkBoxSnap", QRect(20, 90, 91, 17), 9, "Snap to grid"},
        {"closeButton", QRect(180, 90, 61, 23), 0, "Close"},
    };
    expectFormWidgets(dialog, widgets);
    // The mask keeps the point fixed in place, which is why a field with its digits cleared still
    // reads "." in a later test.
    for (const QLineEdit* field : {dialog->lineEditXdir, dialog->lineEditYdir}) {
        EXPECT_EQ(field->inputMask(), "9.99");
        EXPECT_EQ(field->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    }
}

TEST_F(GridWindowTest, FirstGridCommandShowsDefaultsAndDrawsTheGrid)
{
    // Before the first Grid command nothing is drawn at a node of the default 1.0 spacing.
    EXPECT_FALSE(showsGridNode(2.0, 3.0));

    controller->actionGrid->trigger();

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(controller->actionGrid->isChecked());
    EXPECT_TRUE(grid->getDisplayInfo());
    EXPECT_EQ(dialog->lineEditXdir->text(), "1.0");
    EXPECT_EQ(dialog->lineEditYdir->text(), "1.0");
    EXPECT_FALSE(dialog->checkBoxSnap->isChecked());
    EXPECT_TRUE(showsGridNode(2.0, 3.0));
    // (2.5, 3.0) lies halfway between nodes of the 1.0 spacing, so it must stay white.
    EXPECT_FALSE(showsGridNode(2.5, 3.0));
}

TEST_F(GridWindowTest, TypingASpacingRedrawsTheGridAtOnce)
{
    controller->actionGrid->trigger();
    ASSERT_FALSE(showsGridNode(2.5, 3.0));

    // Each edit changes the spacing at once, with no Apply step in between.
    typeInto(dialog->lineEditXdir, "0.50");

    // Only dx changes, so (2.5, 3.0) becomes a node while (2.5, 3.5) still falls between rows of
    // the 1.0 dy spacing.
    EXPECT_EQ(grid->getGridSpace().dx, 0.5);
    EXPECT_EQ(grid->getGridSpace().dy, 1.0);
    EXPECT_TRUE(showsGridNode(2.5, 3.0));
    EXPECT_FALSE(showsGridNode(2.5, 3.5));
}

TEST_F(GridWindowTest, FieldWithoutDigitsLeavesSpacingsUntilItHoldsANumberAgain)
{
    controller->actionGrid->trigger();
    typeInto(dialog->lineEditYdir, "2.00");

    // Clearing leaves only the mask's fixed point; a field without digits keeps the last spacing
    // (1.0) instead of setting 0, and the node at (3, 4) shows the 1 by 2 grid is still drawn.
    typeInto(dialog->lineEditXdir, "");
    ASSERT_EQ(dialog->lineEditXdir->text(), ".");
    EXPECT_EQ(grid->getGridSpace().dx, 1.0);
    EXPECT_EQ(grid->getGridSpace().dy, 2.0);
    EXPECT_TRUE(showsGridNode(3.0, 4.0));

    // One typed digit gives "3.", which reads as a number again and sets dx to 3.
    QTest::keyClicks(dialog->lineEditXdir, "3");
    EXPECT_EQ(dialog->lineEditXdir->text(), "3.");
    EXPECT_EQ(grid->getGridSpace().dx, 3.0);
}

TEST_F(GridWindowTest, SnapBoxSnapsThePointerAndControlInvertsIt)
{
    controller->actionGrid->trigger();
    // Snapping follows the checkbox; the Line command then makes the collector's last control
    // point follow the pointer.
    QTest::mouseClick(dialog->checkBoxSnap, Qt::LeftButton);
    ASSERT_TRUE(grid->getSnapInfo());
    controller->actionLine->trigger();
    CurveCollector* collector = controller->getCollector();
    // Reads the last control point afresh on each call, since every pointer move replaces it.
    const auto tempPoint = [&] { return *collector->getCtrlPoints().back(); };
    // (2.3, 2.8) is off every node, and its nearest node on the default 1.0 grid is (2, 3).
    const QPoint offNode = driver->toPixel(2.3, 2.8);

    driver->move(offNode);
    EXPECT_EQ(tempPoint().x, 2.0);
    EXPECT_EQ(tempPoint().y, 3.0);

    // Control inverts the snap setting: with snap on, the point follows the pointer to within one
    // pixel.
    driver->keyPress(Qt::Key_Control);
    driver->move(offNode);
    EXPECT_NEAR(tempPoint().x, 2.3, driver->pixelSize());
    EXPECT_NEAR(tempPoint().y, 2.8, driver->pixelSize());
    driver->keyRelease(Qt::Key_Control);

    // With snap off, holding Control turns snapping on, so the point lands on (2, 3) again.
    QTest::mouseClick(dialog->checkBoxSnap, Qt::LeftButton);
    ASSERT_FALSE(grid->getSnapInfo());
    driver->keyPress(Qt::Key_Control);
    driver->move(offNode);
    EXPECT_EQ(tempPoint().x, 2.0);
    EXPECT_EQ(tempPoint().y, 3.0);
}

TEST_F(GridWindowTest, HiddenGridDoesNotSnap)
{
    controller->actionGrid->trigger();
    QTest::mouseClick(dialog->checkBoxSnap, Qt::LeftButton);
    // The second trigger hides the dialog and the grid while the snap box stays checked; a hidden
    // grid must not snap.
    controller->actionGrid->trigger();
    ASSERT_FALSE(dialog->isVisible());
    controller->actionLine->trigger();

    driver->move(driver->toPixel(2.3, 2.8));

    const Pnt2D tempPoint = *controller->getCollector()->getCtrlPoints().back();
    EXPECT_NEAR(tempPoint.x, 2.3, driver->pixelSize());
    EXPECT_NEAR(tempPoint.y, 2.8, driver->pixelSize());
}

// Every way of closing the window hides the grid and unchecks the action; the
// spacings survive and are shown again by the next Grid command.
TEST_F(GridWindowTest, EveryWayOfClosingHidesTheGrid)
{
    struct CloseWay {
        const char* name;
        std::function<void()> close;
    };
    // All three ways act on the same dialog in turn, so the loop also shows that reopening after
    // each kind of close works.
    const CloseWay ways[] = {
        {"title bar", [this] { dialog->close(); }},
        {"Close button", [this] { QTest::mouseClick(dialog->closeButton, Qt::LeftButton); }},
        {"Grid command", [this] { controller->actionGrid->trigger(); }},
    };
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        controller->actionGrid->trigger();
        ASSERT_TRUE(dialog->isVisible());
        // dx is set to 0.5 before closing so that the reopened window can show the spacing
        // survived.
        typeInto(dialog->lineEditXdir, "0.50");

        way.close();

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(controller->actionGrid->isChecked());
        EXPECT_FALSE(grid->getDisplayInfo());
        EXPECT_FALSE(showsGridNode(2.0, 3.0));

        controller->actionGrid->trigger();
        EXPECT_TRUE(dialog->isVisible());
        // The field shows the stored value "0.5", not the typed text "0.50".
        EXPECT_EQ(dialog->lineEditXdir->text(), "0.5");
        EXPECT_TRUE(showsGridNode(2.5, 3.0));
        // Hides the grid again, so the next way starts from the same state.
        controller->actionGrid->trigger();
    }
}

TEST_F(GridWindowTest, ClosingTheMainWindowClosesTheGridWindow)
{
    controller->actionGrid->trigger();
    ASSERT_TRUE(dialog->isVisible());

    // Closing the main window also closes the grid window, unchecks the action and turns the grid
    // display off.
    controller->close();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionGrid->isChecked());
    EXPECT_FALSE(grid->getDisplayInfo());
}

} // namespace
