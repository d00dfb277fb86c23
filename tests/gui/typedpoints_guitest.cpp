#include "guisupport/controllerfixture.h"

#include "io/modelfile.h"
#include "model/grid.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

class TypedPointsTest : public ControllerFixture {
  protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        controller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
        // Typed points must not snap: the grid is shown and snaps clicks.
        Grid& grid = *canvas->getGrid();
        grid.setDisplayInfo(true);
        grid.setSnapInfo(true);
        canvas->resetGridDisplay();
    }

    // Types the point as a user does: the first key on the canvas, which hands
    // it to the status bar's field, the rest into the field, then Enter.
    void typePoint(const char* text) const
    {
        canvas->setFocus();
        QTest::keyClicks(canvas, QString::fromLatin1(text, 1));
        QTest::keyClicks(controller->pointEntry, QString::fromLatin1(text + 1));
        QTest::keyClick(controller->pointEntry, Qt::Key_Return);
    }

    QString status() const { return controller->statusbar->currentMessage(); }

    std::vector<Pnt2D> ctrlPointsOf(std::size_t segment) const
    {
        std::vector<Pnt2D> points;
        for (const PntPtr& point : model().getSegments().at(segment)->getCurve()->getCtrlPoints())
            points.push_back(*point);
        return points;
    }
};

// Typed points land exactly on the doubles of their text, relative ones on
// the sum with the previous point, clicked or typed; the curve ends, records
// its step and saves as a clicked one does, and the file reads back the same
// doubles.
TEST_F(TypedPointsTest, TypedPointsGiveExactCoordinates)
{
    controller->actionLine->trigger();
    typePoint("0.1, 0.2");
    EXPECT_TRUE(status().contains("Line: click the end point"));
    EXPECT_EQ(controller->focusWidget(), canvas);
    typePoint("@0.3;-1e-1");
    ASSERT_EQ(model().getSegments().size(), 1u);
    EXPECT_EQ(ctrlPointsOf(0), (std::vector<Pnt2D>{{0.1, 0.2}, {0.1 + 0.3, 0.2 - 0.1}}));
    EXPECT_EQ(controller->actionUndo->text(), "Undo Draw Line");

    controller->actionPolyLine->trigger();
    driver->click(1.1, 4.9);
    typePoint("@2.3 0");
    typePoint("@0, 3.6");
    typePoint("1.0018450184501848, 7.3");
    driver->keyClick(Qt::Key_Escape);
    ASSERT_EQ(model().getSegments().size(), 2u);
    EXPECT_EQ(
        ctrlPointsOf(1),
        (std::vector<Pnt2D>{{1.0, 5.0}, {3.3, 5.0}, {3.3, 5.0 + 3.6}, {1.0018450184501848, 7.3}}));
    EXPECT_EQ(controller->actionUndo->text(), "Undo Draw PolyLine");

    QTemporaryDir folder;
    const QString file = folder.filePath("typed.karvel");
    ASSERT_TRUE(controller->saveModelFile(file));
    const ModelFile::Reading reading = ModelFile::readFile(file.toStdString());
    ASSERT_TRUE(reading.status) << reading.message;
    controller->openModelFile(file);
    ASSERT_EQ(model().getSegments().size(), 2u);
    EXPECT_EQ(ctrlPointsOf(0), (std::vector<Pnt2D>{{0.1, 0.2}, {0.1 + 0.3, 0.2 - 0.1}}));
    EXPECT_EQ(ctrlPointsOf(1)[3], Pnt2D(1.0018450184501848, 7.3));
}

// A refused entry leaves the model and the curve in progress as they were,
// keeps the text for mending and says why in the status bar until the text
// is edited.
TEST_F(TypedPointsTest, ABadEntryChangesNothingAndSaysWhy)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"@2, 0", "A point with @ needs a previous point: type the first point as x, y"},
        {"3, x", "Expected a number for y at \"x\""},
        {"3, 4, 5", "Unexpected \", 5\" after the point"},
        {"1e999, 0", "\"1e999\" is out of the range of numbers"},
        {"1, 1", "The point is the previous point of the curve"},
        {"@0, 0", "The point is the previous point of the curve"},
    };
    controller->actionLine->trigger();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool started = std::string(c.text).rfind("@2", 0) != 0;
        if (started && !controller->getCollector()->isCollecting())
            typePoint("1, 1");
        typePoint(c.text);
        EXPECT_TRUE(model().isEmpty());
        EXPECT_EQ(controller->getCollector()->isCollecting(), started);
        EXPECT_EQ(controller->pointEntry->text(), c.text);
        EXPECT_TRUE(status().contains(c.reason)) << status().toStdString();
        QTest::keyClick(controller->pointEntry, Qt::Key_Backspace);
        EXPECT_FALSE(status().contains(c.reason));
    }
    // Nothing was recorded: undo only drops the curve in progress.
    controller->actionUndo->trigger();
    EXPECT_FALSE(controller->getCollector()->isCollecting());
    EXPECT_FALSE(controller->actionUndo->isEnabled());
}

// Points are typed only while drawing: in Select mode the field is disabled
// and keys on the canvas do not reach it; leaving drawing empties it.
TEST_F(TypedPointsTest, TheFieldServesDrawingOnly)
{
    EXPECT_FALSE(controller->pointEntry->isEnabled());
    QTest::keyClicks(canvas, "3");
    EXPECT_TRUE(controller->pointEntry->text().isEmpty());

    controller->actionCircle->trigger();
    EXPECT_TRUE(controller->pointEntry->isEnabled());
    QTest::keyClicks(canvas, "3");
    EXPECT_EQ(controller->pointEntry->text(), "3");
    controller->actionSelect->trigger();
    EXPECT_FALSE(controller->pointEntry->isEnabled());
    EXPECT_TRUE(controller->pointEntry->text().isEmpty());
}
