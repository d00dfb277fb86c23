/*
 * Exercises the File menu of the controller: the order of its commands and their shortcuts, and
 * save-and-reopen round trips compared both pixel by pixel and entity by entity. It also checks
 * the unsaved mark in the window title, the save-changes question asked by New and by closing the
 * window, and the refusal of damaged model files. The last test covers mesh export chosen by file
 * extension. The fixture gives each test a temporary folder and a way to write the showcase model
 * into it. It reads text two ways, as the current model serialised with its grid and as a file's
 * raw bytes, so a save is checked by comparing the two strings.
 */
#include "gui/appcontroller.h"

#include "guisupport/controllerfixture.h"
#include "guisupport/messageboxcatcher.h"
#include "io/modelfile.h"
#include "support/modelcompare.h"
#include "support/showcasemodel.h"

#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

class FileMenuTest : public ControllerFixture {
  protected:
    // Joins a bare name to the test's folder; the file itself is not created here.
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The showcase model, saved in a file of the folder.
    QString showcaseFile(const char* name)
    {
        // The model is written through ModelFile directly, not through the controller, so the
        // controller's model and path are untouched until a test opens the file. The path is
        // returned even if the write fails, after a non-fatal failure is recorded.
        ShowcaseModel showcase;
        showcase.addTwoSquares();
        showcase.addEverythingElse();
        EXPECT_TRUE(
            ModelFile::writeFile(path(name).toStdString(), showcase.model, showcase.grid).status);
        return path(name);
    }

    // The text a save is expected to write byte for byte, built from the model together with the
    // controller's grid.
    std::string modelText() const { return ModelFile::toText(model(), *controller->getGrid()); }

    static std::string fileText(const QString& file)
    {
        // Binary mode keeps the bytes exactly as stored, so the comparison with modelText is not
        // changed by line-ending translation.
        std::ifstream in(file.toStdString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir folder;
};

TEST_F(FileMenuTest, FileMenuHoldsTheCommandsWithTheirShortcuts)
{
    // A null shortcut stands for an action without one: QString::fromLatin1(nullptr) is a null
    // string, and the key sequence built from it is empty.
    struct Entry {
        QAction* action;
        const char* text;
        const char* shortcut;
    };
    const Entry entries[] = {
        {controller->actionNew, "New", "Ctrl+N"},
        {controller->actionOpen, "Open\u2026", "Ctrl+O"},
        {controller->actionSave, "Save", "Ctrl+S"},
        {controller->actionSaveAs, "Save As\u2026", "Ctrl+Shift+S"},
        {controller->actionExportMesh, "Export Mesh\u2026", "Ctrl+E"},
        {controller->actionImportDxf, "Import DXF\u2026", nullptr},
        {controller->actionExportDrawing, "Export Drawing\u2026", nullptr},
        {controller->actionQuit, "Quit", "Ctrl+Q"},
    };
    EXPECT_EQ(controller->menuFile->title(), "&File");
    // Separators are dropped, so the check covers the order of the commands and not how the menu
    // groups them.
    QList<QAction*> shown;
    for (QAction* action : controller->menuFile->actions())
        if (!action->isSeparator())
            shown.append(action);
    ASSERT_EQ(shown.size(), static_cast<int>(std::size(entries)));
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], entries[i].action);
        EXPECT_EQ(shown[i]->text(), QString::fromUtf8(entries[i].text));
        EXPECT_EQ(shown[i]->shortcut(), QKeySequence(QString::fromLatin1(entries[i].shortcut)));
    }
}

// The model as it was built and the same model saved and opened again fill
// the canvas with the same pixels and hold the same entities.
TEST_F(FileMenuTest, AnOpenedModelDrawsTheSamePixelsAndHoldsTheSameModel)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    showcase.addEverythingElse();
    // The content is placed in the model directly, so the fit and resetViewDisplay are needed to
    // rebuild the canvas picture from it before grabbing.
    model().replaceContent(showcase.model.getSegments(), showcase.model.getPatches());
    canvas->fitWorldToViewport();
    canvas->resetViewDisplay();
    const QImage built = canvas->grabFramebuffer();

    ASSERT_TRUE(controller->saveModelFile(path("drawn.karvel")));
    EXPECT_EQ(title(), QString::fromUtf8("drawn.karvel \u2014 Karvel"));
    controller->newModel();
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(title(), "Karvel");
    // The empty canvas must differ from the built picture; otherwise an equal picture after Open
    // would prove nothing.
    EXPECT_NE(canvas->grabFramebuffer(), built);

    ASSERT_TRUE(controller->openModelFile(path("drawn.karvel")));
    EXPECT_EQ(controller->getModelPath(), path("drawn.karvel"));
    EXPECT_EQ(title(), QString::fromUtf8("drawn.karvel \u2014 Karvel"));
    EXPECT_EQ(canvas->grabFramebuffer(), built);
    ModelComparison::expectSame(showcase.model, model());
}

// The mark follows the model's content, not the commands: deleting the line
// just drawn brings the saved model back, and the mark goes.
TEST_F(FileMenuTest, TheTitleMarksUnsavedChangesUntilTheModelIsAsSavedAgain)
{
    ASSERT_TRUE(controller->openModelFile(showcaseFile("model.karvel")));
    EXPECT_EQ(title(), QString::fromUtf8("model.karvel \u2014 Karvel"));
    EXPECT_FALSE(controller->hasUnsavedChanges());

    // The returned line is kept so that it can be selected and deleted below.
    const SegmentPtr line = addLine(30, 30, 35, 35);
    EXPECT_EQ(title(), QString::fromUtf8("model.karvel* \u2014 Karvel"));
    line->setSelected(true);
    controller->actionDelete->trigger();
    // Two commands have run, yet the model now equals the saved one, so the mark goes.
    EXPECT_EQ(title(), QString::fromUtf8("model.karvel \u2014 Karvel"));

    addLine(30, 30, 35, 35);
    controller->actionSave->trigger();
    EXPECT_EQ(title(), QString::fromUtf8("model.karvel \u2014 Karvel"));
    EXPECT_EQ(fileText(path("model.karvel")), modelText());
}

TEST_F(FileMenuTest, NewAsksToSaveChangesAndFollowsTheAnswer)
{
    const QString file = showcaseFile("model.karvel");
    ASSERT_TRUE(controller->openModelFile(file));
    addLine(30, 30, 35, 35);
    const std::string changed = modelText();

    {
        // Cancel leaves both the changed model and the opened path in place.
        MessageBoxCatcher catcher(QMessageBox::Cancel);
        controller->actionNew->trigger();
        ASSERT_EQ(catcher.getBoxes().size(), 1u);
        EXPECT_EQ(catcher.getBoxes()[0].text, "Save changes to the model?");
        EXPECT_EQ(catcher.getBoxes()[0].icon, QMessageBox::Question);
    }
    EXPECT_EQ(modelText(), changed);
    EXPECT_EQ(controller->getModelPath(), file);
    {
        // Save writes the changed model to the opened file before New empties the model and clears
        // the path.
        MessageBoxCatcher catcher(QMessageBox::Save);
        controller->actionNew->trigger();
        EXPECT_EQ(catcher.getBoxes().size(), 1u);
    }
    EXPECT_EQ(fileText(file), changed);
    EXPECT_TRUE(model().isEmpty());
    EXPECT_TRUE(controller->getModelPath().isEmpty());

    addLine(0, 0, 1, 1);
    {
        MessageBoxCatcher catcher(QMessageBox::Discard);
        controller->actionNew->trigger();
        EXPECT_EQ(catcher.getBoxes().size(), 1u);
    }
    EXPECT_TRUE(model().isEmpty());
    {
        // An empty new model has no changes, so New asks nothing.
        MessageBoxCatcher catcher;
        controller->actionNew->trigger();
        EXPECT_TRUE(catcher.getBoxes().empty()) << "no changes, no question";
    }
}

TEST_F(FileMenuTest, ClosingTheWindowWithChangesAsksAndCancelKeepsItOpen)
{
    addLine(0, 0, 1, 1);
    {
        MessageBoxCatcher catcher(QMessageBox::Cancel);
        // close() returns false when the close is refused, and the window stays visible.
        EXPECT_FALSE(controller->close());
        EXPECT_EQ(catcher.getBoxes().size(), 1u);
    }
    EXPECT_TRUE(controller->isVisible());
    MessageBoxCatcher catcher(QMessageBox::Discard);
    EXPECT_TRUE(controller->close());
    EXPECT_FALSE(controller->isVisible());
}

TEST_F(FileMenuTest, ADamagedFileIsRefusedInAnAttentionBoxAndTheModelStays)
{
    ASSERT_TRUE(controller->openModelFile(showcaseFile("good.karvel")));
    const std::string before = modelText();
    // A good file cut to its first 500 characters, whose error is expected to name a line. The
    // second file declares a version the reader refuses, with an error pointing at /version.
    std::ofstream(path("bad.karvel").toStdString())
        << fileText(path("good.karvel")).substr(0, 500) << "\n";
    std::ofstream(path("future.karvel").toStdString())
        << "{\"format\": \"karvel-model\", \"version\": 7}";

    MessageBoxCatcher catcher;
    EXPECT_FALSE(controller->openModelFile(path("bad.karvel")));
    EXPECT_FALSE(controller->openModelFile(path("future.karvel")));
    ASSERT_EQ(catcher.getBoxes().size(), 2u);
    EXPECT_EQ(catcher.getBoxes()[0].title, "Attention");
    EXPECT_TRUE(catcher.getBoxes()[0].text.startsWith("Cannot open the model:\n"));
    EXPECT_TRUE(catcher.getBoxes()[0].text.contains("line "))
        << catcher.getBoxes()[0].text.toStdString();
    EXPECT_TRUE(catcher.getBoxes()[1].text.contains("At /version"));
    // Both refusals leave the model text and the model path as they were after the good file
    // opened.
    EXPECT_EQ(modelText(), before);
    EXPECT_EQ(controller->getModelPath(), path("good.karvel"));
}

TEST_F(FileMenuTest, ExportWritesTheFormatOfTheExtensionOrSaysWhyNot)
{
    MessageBoxCatcher catcher;
    // With an empty model the export fails on the missing meshed region; the second box comes from
    // the .txt extension.
    EXPECT_FALSE(controller->exportMeshFile(path("empty.msh")));
    ASSERT_TRUE(controller->openModelFile(showcaseFile("model.karvel")));
    EXPECT_FALSE(controller->exportMeshFile(path("mesh.txt")));
    ASSERT_EQ(catcher.getBoxes().size(), 2u);
    EXPECT_EQ(catcher.getBoxes()[0].text,
              "Cannot export the mesh:\nThe model has no meshed region.");
    EXPECT_TRUE(catcher.getBoxes()[1].text.contains(".msh, .vtu or .svg"));

    ASSERT_TRUE(controller->exportMeshFile(path("mesh.msh")));
    // An upper-case extension is accepted too.
    ASSERT_TRUE(controller->exportMeshFile(path("mesh.VTU")));
    ASSERT_TRUE(controller->exportMeshFile(path("picture.svg")));
    // rfind with position 0 only matches at the start, so this checks the file begins with the
    // Gmsh header.
    EXPECT_EQ(fileText(path("mesh.msh")).rfind("$MeshFormat\n4.1 0 8\n", 0), 0u);
    EXPECT_NE(fileText(path("mesh.VTU")).find("<VTKFile type=\"UnstructuredGrid\""),
              std::string::npos);
    EXPECT_NE(fileText(path("picture.svg")).find("<svg"), std::string::npos);
}

} // namespace
