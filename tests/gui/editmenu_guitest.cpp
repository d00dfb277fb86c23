#include "gui/appcontroller.h"

#include "model/curvereshape.h"
#include "guisupport/controllerfixture.h"
#include "guisupport/messageboxcatcher.h"
#include "io/modelfile.h"
#include "support/modelcompare.h"
#include "support/modelcopy.h"
#include "support/showcasemodel.h"
#include "io/undohistory.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

class EditMenuTest : public ControllerFixture {
  protected:
    // The keys as the user types them, with the canvas holding the focus.
    // Shortcuts reach the active window only; with no window manager under
    // the test server, the window is made active here, also after a message
    // box has taken the activation.
    void type(const char* keys) const
    {
        QApplication::setActiveWindow(controller.get());
        ASSERT_EQ(QApplication::activeWindow(), controller.get());
        QTest::keySequence(canvas, QKeySequence(QString::fromLatin1(keys)));
    }

    void drawLine(double x0, double y0, double x1, double y1) const
    {
        controller->actionLine->trigger();
        driver->click(x0, y0);
        driver->click(x1, y1);
    }

    QString undoText() const { return controller->actionUndo->text(); }
    QString redoText() const { return controller->actionRedo->text(); }
    bool canUndo() const { return controller->actionUndo->isEnabled(); }
    bool canRedo() const { return controller->actionRedo->isEnabled(); }
};

TEST_F(EditMenuTest, EditMenuHoldsUndoAndRedoWithTheirShortcutsDisabledAtFirst)
{
    EXPECT_EQ(controller->menuEdit->title(), "&Edit");
    ASSERT_EQ(controller->menuEdit->actions().size(), 5);
    EXPECT_EQ(controller->menuEdit->actions()[0], controller->actionUndo);
    EXPECT_EQ(controller->menuEdit->actions()[1], controller->actionRedo);
    EXPECT_TRUE(controller->menuEdit->actions()[2]->isSeparator());
    EXPECT_EQ(controller->menuEdit->actions()[3], controller->actionSelectAll);
    EXPECT_EQ(controller->menuEdit->actions()[4], controller->actionName);
    EXPECT_EQ(controller->actionUndo->shortcuts(),
              QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(controller->actionRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(canRedo());
    EXPECT_EQ(undoText(), "Undo");
    EXPECT_EQ(redoText(), "Redo");
}

// Two lines drawn by clicks cross; Intersect cuts them in four. Ctrl+Z shows
// the two lines again, pixel for pixel, and the redo keys cut them again.
TEST_F(EditMenuTest, CtrlZAfterIntersectRestoresTheTwoOriginalCurves)
{
    drawLine(1.0, 1.0, 9.0, 9.0);
    drawLine(1.0, 9.0, 9.0, 1.0);
    controller->on_actionSelect();
    ASSERT_EQ(model().getSegments().size(), 2u);
    EXPECT_EQ(undoText(), "Undo Draw Line");
    const auto drawn = copyOfModel(model());
    const QImage drawnPicture = canvas->grabFramebuffer();

    driver->drag(driver->toPixel(0.5, 0.5), driver->toPixel(9.5, 9.5));
    {
        MessageBoxCatcher catcher;
        controller->actionIntersect->trigger();
        EXPECT_TRUE(catcher.getBoxes().empty());
    }
    ASSERT_EQ(model().getSegments().size(), 4u);
    const auto cut = copyOfModel(model());
    EXPECT_TRUE(canUndo());
    EXPECT_EQ(undoText(), "Undo Intersect");
    EXPECT_FALSE(canRedo());

    type("Ctrl+Z");
    ModelComparison::expectSame(*drawn, model());
    EXPECT_EQ(canvas->grabFramebuffer(), drawnPicture) << "the lines unselected, not cut";
    EXPECT_EQ(undoText(), "Undo Draw Line");
    EXPECT_EQ(redoText(), "Redo Intersect");

    type("Ctrl+Y");
    ModelComparison::expectSame(*cut, model());
    type("Ctrl+Z");
    type("Ctrl+Shift+Z");
    ModelComparison::expectSame(*cut, model());
    EXPECT_FALSE(canRedo());
    EXPECT_EQ(redoText(), "Redo");

    type("Ctrl+Z");
    type("Ctrl+Z");
    type("Ctrl+Z");
    EXPECT_TRUE(model().isEmpty());
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(undoText(), "Undo");
    EXPECT_EQ(redoText(), "Redo Draw Line");
}

// A refused command, a selection or a zoom leaves the history as it
// was; a new command after an undo drops what could be redone.
TEST_F(EditMenuTest, OnlyCommandsThatChangeTheModelAreSteps)
{
    addLine(2.0, 2.0, 8.0, 2.0);
    {
        MessageBoxCatcher catcher;
        controller->actionIntersect->trigger();
        controller->actionJoin->trigger();
        EXPECT_EQ(catcher.getBoxes().size(), 2u);
    }
    model().getSegments()[0]->setSelected(true);
    controller->actionZoomIn->trigger();
    EXPECT_EQ(controller->getHistory().undoCount(), 1u);
    EXPECT_EQ(undoText(), "Undo Draw Line");

    controller->actionDelete->trigger();
    EXPECT_EQ(undoText(), "Undo Delete");
    type("Ctrl+Z");
    EXPECT_EQ(redoText(), "Redo Delete");
    addLine(2.0, 5.0, 8.0, 5.0);
    EXPECT_FALSE(canRedo());
    EXPECT_EQ(controller->getHistory().undoCount(), 2u);
}

// The Delete key and the tool bar's Delete are one command: from the same
// selection they leave the same model and record the same step, whose undo
// brings back the model as it was.
TEST_F(EditMenuTest, DeleteKeyAndDeleteActionMakeTheSameChangeAndStep)
{
    addRegion({{1.0, 1.0}, {4.0, 1.0}, {4.0, 4.0}, {1.0, 4.0}});
    addLine(5.0, 5.0, 9.0, 5.0);
    addLine(5.0, 7.0, 9.0, 7.0);
    const auto drawn = copyOfModel(model());
    const std::size_t steps = controller->getHistory().undoCount();

    const struct {
        const char* name;
        std::function<void()> deleteSelection;
    } ways[] = {
        {"Delete key", [&] { driver->keyClick(Qt::Key_Delete); }},
        {"Delete action", [&] { controller->actionDelete->trigger(); }},
    };
    std::vector<std::unique_ptr<AppModel>> results;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        driver->click(7.0, 5.0);
        driver->keyPress(Qt::Key_Shift);
        driver->click(2.5, 2.5);
        driver->keyRelease(Qt::Key_Shift);
        ASSERT_TRUE(model().getPatches().front()->isSelected());

        way.deleteSelection();
        EXPECT_EQ(undoText(), "Undo Delete");
        EXPECT_EQ(controller->getHistory().undoCount(), steps + 1);
        results.push_back(copyOfModel(model()));
        type("Ctrl+Z");
        ModelComparison::expectSame(*drawn, model());
        EXPECT_EQ(redoText(), "Redo Delete");
    }
    ModelComparison::expectSame(*results[0], *results[1]);
    EXPECT_EQ(results[0]->getSegments().size(), 5u);
    EXPECT_TRUE(results[0]->getPatches().empty());
}

// Undo in the middle of a curve drops that curve alone; the next Undo takes
// back the line drawn before it.
TEST_F(EditMenuTest, UndoWhileDrawingDropsOnlyTheCurveThenUndoes)
{
    drawLine(1.0, 1.0, 9.0, 1.0);
    controller->actionCubicBezier->trigger();
    driver->click(1.0, 5.0);
    driver->click(9.0, 5.0);
    ASSERT_TRUE(controller->getCollector()->isCollecting());

    type("Ctrl+Z");
    EXPECT_FALSE(controller->getCollector()->isActive());
    EXPECT_EQ(model().getSegments().size(), 1u);
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::COLLECTION);
    type("Ctrl+Z");
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(redoText(), "Redo Draw Line");
}

// A drag of a handle, with several moves between press and release, is one
// step; Ctrl+Z in the middle of a drag ends the reshape as Escape does, and
// the part dragged so far is the step undone.
TEST_F(EditMenuTest, AReshapeDragIsOneStepAndUndoInTheMiddleOfOneEndsIt)
{
    addLine(2.0, 2.0, 8.0, 6.0);
    const auto drawn = copyOfModel(model());
    driver->doubleClick(5.0, 4.0);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);

    driver->press(driver->toPixel(8.0, 6.0));
    for (const double y : {5.0, 4.0, 3.0, 2.0})
        driver->move(driver->toPixel(8.0, y), Qt::LeftButton);
    driver->release(driver->toPixel(8.0, 2.0));
    EXPECT_EQ(controller->getHistory().undoCount(), 2u);
    EXPECT_EQ(undoText(), "Undo Reshape");
    const auto reshaped = copyOfModel(model());

    driver->press(driver->toPixel(8.0, 2.0));
    driver->move(driver->toPixel(9.0, 0.0), Qt::LeftButton);
    type("Ctrl+Z");
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::SELECTION);
    EXPECT_FALSE(controller->getReshape()->isReshaping());
    ModelComparison::expectSame(*reshaped, model());
    EXPECT_EQ(redoText(), "Redo Reshape");
    driver->release(driver->toPixel(9.0, 0.0));

    type("Ctrl+Z");
    ModelComparison::expectSame(*drawn, model());
}

// The unsaved mark and the undo step come from the model as it is after each
// change: a drag marks the model unsaved while the button is still held, and
// the step recorded at the release holds the curve where the drag ended.
TEST_F(EditMenuTest, ADragMarksTheTitleAtOnceAndItsStepHoldsWhereItEnded)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model.karvel"));
    const QString saved = QString::fromUtf8("model.karvel \u2014 Karvel");
    const QString unsaved = QString::fromUtf8("model.karvel* \u2014 Karvel");
    addLine(2.0, 2.0, 8.0, 6.0);
    ASSERT_TRUE(controller->saveModelFile(file));
    driver->doubleClick(5.0, 4.0);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::RESHAPE);

    driver->press(driver->toPixel(8.0, 6.0));
    driver->move(driver->toPixel(8.0, 4.0), Qt::LeftButton);
    EXPECT_EQ(title(), unsaved);
    driver->move(driver->toPixel(8.0, 2.0), Qt::LeftButton);
    driver->release(driver->toPixel(8.0, 2.0));
    const auto dragged = copyOfModel(model());
    EXPECT_NEAR(model().getSegments()[0]->getCurve()->getPntEnd()->y, 2.0, driver->pixelSize());

    type("Ctrl+Z");
    EXPECT_EQ(title(), saved);
    type("Ctrl+Y");
    ModelComparison::expectSame(*dragged, model());
    EXPECT_EQ(title(), unsaved);
}

// Open and New are steps too; the title's mark compares the model with the
// file, so undoing back to the opened model clears it.
TEST_F(EditMenuTest, TheUnsavedMarkFollowsUndoAndRedo)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model.karvel"));
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    ASSERT_TRUE(ModelFile::writeFile(file.toStdString(), showcase.model, showcase.grid).status);
    const QString saved = QString::fromUtf8("model.karvel \u2014 Karvel");
    const QString unsaved = QString::fromUtf8("model.karvel* \u2014 Karvel");

    ASSERT_TRUE(controller->openModelFile(file));
    EXPECT_EQ(undoText(), "Undo Open");
    addLine(30.0, 30.0, 35.0, 35.0);
    EXPECT_EQ(title(), unsaved);
    type("Ctrl+Z");
    EXPECT_EQ(title(), saved);
    ModelComparison::expectSame(showcase.model, model());
    type("Ctrl+Y");
    EXPECT_EQ(title(), unsaved);

    ASSERT_TRUE(controller->saveModelFile(file));
    EXPECT_EQ(title(), saved);
    type("Ctrl+Z");
    EXPECT_EQ(title(), unsaved);
    type("Ctrl+Z");
    EXPECT_TRUE(model().isEmpty()) << "the model before Open";
    EXPECT_EQ(title(), unsaved) << "the file stays the one opened";

    type("Ctrl+Y");
    type("Ctrl+Y");
    EXPECT_EQ(title(), saved);
    MessageBoxCatcher catcher;
    controller->newModel();
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(undoText(), "Undo New");
    type("Ctrl+Z");
    EXPECT_EQ(model().getSegments().size(), showcase.model.getSegments().size() + 1);
}

} // namespace
