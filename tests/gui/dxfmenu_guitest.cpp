/*
 * Drives the controller's DXF import and drawing export, with each test writing its drawing text
 * into its own temporary folder. The import tests check the model afterwards, the single message
 * box shown and the undo history. A drawing that imports is expected to arrive as one undo step
 * and to report skipped entities in that box. A cut-off drawing is expected to be refused with an
 * attention box. The export test reads the written file back with the DXF reader.
 */
#include "gui/appcontroller.h"

#include "guisupport/controllerfixture.h"
#include "guisupport/messageboxcatcher.h"
#include "io/dxfdrawing.h"
#include "io/undohistory.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A square plate on layer "plate" with a round hole, a note and a unit.
const char* const PLATE = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                          "0\nSECTION\n2\nENTITIES\n"
                          "0\nLWPOLYLINE\n8\nplate\n90\n4\n70\n1\n"
                          "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
                          "0\nCIRCLE\n8\nplate\n10\n5\n20\n5\n40\n2\n"
                          "0\nTEXT\n1\nplate 1\n10\n0\n20\n0\n"
                          "0\nENDSEC\n0\nEOF\n";

class DxfMenuTest : public ControllerFixture {
  protected:
    // Writes the text to the named file inside the test's folder and returns its path. A failed
    // open is recorded as a non-fatal test failure, so the path is still returned.
    QString file(const char* name, const char* text) const
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    }

    // One temporary directory per fixture, removed with it, so files written by one test never
    // reach another.
    QTemporaryDir folder;
};

} // namespace

TEST_F(DxfMenuTest, ImportAddsTheDrawingAsOneUndoStepAndTellsWhatCameIn)
{
    // The line drawn first is segment 0, so the polyline and circle that come in are segments 1
    // and 2. The undo that follows must leave that one line.
    addLine(-5, -5, -1, -1);
    MessageBoxCatcher catcher;
    ASSERT_TRUE(controller->importDxfFile(file("plate.dxf", PLATE)));
    ASSERT_EQ(model().getSegments().size(), 3u);
    EXPECT_EQ(model().getSegments()[1]->getName(), "plate");
    EXPECT_EQ(model().getSegments()[2]->getCurve()->getType(), CurveType::CIRCLE);
    ASSERT_EQ(catcher.getBoxes().size(), 1u);
    // The text entity is no curve: two curves come in, and the skipped entity is counted by its
    // type in the same box.
    EXPECT_EQ(catcher.getBoxes()[0].text, "2 curves imported (millimetres); skipped: 1 TEXT");
    EXPECT_EQ(controller->getHistory().undoName(), "Import DXF");

    controller->actionUndo->trigger();
    EXPECT_EQ(model().getSegments().size(), 1u);
}

TEST_F(DxfMenuTest, ARefusedDrawingLeavesTheModelAndTheHistoryAsTheyWere)
{
    addLine(-5, -5, -1, -1);
    const std::size_t steps = controller->getHistory().undoCount();
    MessageBoxCatcher catcher;
    // The entity stream stops right after LINE, with no data and no EOF, which the reader is
    // expected to report as cut off.
    EXPECT_FALSE(controller->importDxfFile(file("cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n")));
    ASSERT_EQ(catcher.getBoxes().size(), 1u);
    EXPECT_EQ(catcher.getBoxes()[0].title, "Attention");
    EXPECT_TRUE(catcher.getBoxes()[0].text.startsWith("Cannot import the drawing:\n"));
    EXPECT_TRUE(catcher.getBoxes()[0].text.contains("cut off"));
    EXPECT_EQ(model().getSegments().size(), 1u);
    // Equal step counts before and after show that a refused file records no step.
    EXPECT_EQ(controller->getHistory().undoCount(), steps);
}

TEST_F(DxfMenuTest, ExportDrawingWritesTheCurvesWithTheirNames)
{
    {
        // The catcher's block only swallows the import report before the export runs.
        MessageBoxCatcher catcher;
        ASSERT_TRUE(controller->importDxfFile(file("plate.dxf", PLATE)));
    }
    const QString path = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(controller->exportDrawingFile(
        AppController::withFilterSuffix(path, QStringLiteral("DXF drawing (*.dxf)"))));
    const DxfDrawing::Reading back = DxfDrawing::readFile((path + ".dxf").toStdString());
    ASSERT_TRUE(back.status) << back.message;
    // The TEXT entity was skipped at import, so only the two curves can be written back.
    ASSERT_EQ(back.curves.size(), 2u);
    EXPECT_EQ(back.curves[0].kind, CurveType::POLYLINE);
    EXPECT_EQ(back.curves[0].name, "plate");
    EXPECT_EQ(back.curves[1].kind, CurveType::CIRCLE);
}
