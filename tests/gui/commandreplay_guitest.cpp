#include "gui/meshwindowfixture.h"

#include "io/modeldocument.h"
#include "io/modelfile.h"
#include "guisupport/messageboxcatcher.h"
#include "guisupport/namedialoganswer.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// One command of a script: entities by their place in the model's lists as
// they stand when the command is given.
struct ScriptCommand {
    enum class Kind { CURVE, INTERSECT, JOIN, REGION, NAME, SUBDIVIDE, MESH, DELETE };
    Kind kind;
    CurveType curveType = CurveType::NONE;
    std::vector<Pnt2D> points;
    std::vector<std::size_t> segments;
    std::vector<std::size_t> regions;
    std::string text;
    int count = 0;
    int generator = 0;
};

using Kind = ScriptCommand::Kind;

ScriptCommand curve(CurveType type, std::vector<Pnt2D> points)
{
    return {Kind::CURVE, type, std::move(points), {}, {}, {}, 0, 0};
}

ScriptCommand on(Kind kind, std::vector<std::size_t> segments,
                 std::vector<std::size_t> regions = {})
{
    return {kind, CurveType::NONE, {}, std::move(segments), std::move(regions), {}, 0, 0};
}

// A plate with a hole and the inclusion that fills it: the plate's bottom
// side cut by a line and joined again, names, a refused join, subdivision
// and two generators.
std::vector<ScriptCommand> plateScript()
{
    ScriptCommand clamped = on(Kind::NAME, {1});
    clamped.text = "clamped";
    ScriptCommand plateName = on(Kind::NAME, {}, {0});
    plateName.text = "plate";
    ScriptCommand sides = on(Kind::SUBDIVIDE, {0, 1, 3, 4});
    sides.count = 4;
    ScriptCommand circle = on(Kind::SUBDIVIDE, {2});
    circle.count = 16;
    ScriptCommand plate = on(Kind::MESH, {}, {0});
    plate.generator = MeshGenerator::QUALITY_TRIANGLES;
    ScriptCommand inclusion = on(Kind::MESH, {}, {1});
    inclusion.generator = MeshGenerator::QUADRILATERALS;
    return {
        curve(CurveType::LINE, {{0, 0}, {4, 0}}),
        curve(CurveType::LINE, {{4, 0}, {4, 2}}),
        curve(CurveType::POLYLINE, {{4, 2}, {2, 2.5}, {0, 2}}),
        curve(CurveType::LINE, {{0, 2}, {0, 0}}),
        curve(CurveType::CIRCLE, {{2, 1}, {2.5, 1}}),
        curve(CurveType::LINE, {{1, -1}, {1, 3}}),
        // Each cut appends the pieces of the two in turn, the first's first:
        // right, top, left, circle, bottom, line, bottom, line.
        on(Kind::INTERSECT, {0, 5}),
        // right, left, circle, bottom, line, bottom, top, line, top, line.
        on(Kind::INTERSECT, {1, 7}),
        on(Kind::DELETE, {4, 7, 9}),
        // right, left, circle, top, top, bottom.
        on(Kind::JOIN, {3, 4}),
        // right, left, circle, bottom, top.
        on(Kind::JOIN, {3, 4}),
        on(Kind::REGION, {0, 1, 2, 3, 4}),
        on(Kind::REGION, {2}),
        clamped,
        plateName,
        sides,
        circle,
        plate,
        inclusion,
    };
}

} // namespace

// The window's handlers act on the selection and a script on explicit
// entities; the same commands make the same model, saved byte for byte, and
// the same refusals.
class CommandReplayTest : public MeshWindowFixture {
  protected:
    void SetUp() override
    {
        MeshWindowFixture::SetUp();
        controller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
    }

    void typePoint(const Pnt2D& point) const
    {
        const QString text =
            QString::number(point.x, 'g', 17) + ", " + QString::number(point.y, 'g', 17);
        canvas->setFocus();
        QTest::keyClicks(canvas, text.left(1));
        QTest::keyClicks(controller->pointEntry, text.mid(1));
        QTest::keyClick(controller->pointEntry, Qt::Key_Return);
    }

    void select(const ScriptCommand& command) const
    {
        view().unselectAll();
        for (std::size_t k : command.segments)
            model().getSegments().at(k)->setSelected(true);
        for (std::size_t k : command.regions)
            model().getPatches().at(k)->setSelected(true);
        // As after a pick: the status bar and the Name action follow.
        controller->showStatus();
    }

    QRadioButton* generatorButton(MeshPatchDialog* dialog, int code) const
    {
        switch (code) {
        case MeshGenerator::QUALITY_TRIANGLES:
            return dialog->radioButtonQualityTriangles;
        case MeshGenerator::QUADRILATERALS:
            return dialog->radioButtonQuadrilaterals;
        default:
            return dialog->radioButtonDelaunay;
        }
    }

    // Gives the command through the window: typed points for a curve, the
    // selection and the command's action or window for the others.
    void inWindow(const ScriptCommand& command)
    {
        if (command.kind == Kind::CURVE) {
            controller->curveAction(command.curveType)->trigger();
            for (const Pnt2D& point : command.points)
                typePoint(point);
            if (command.curveType == CurveType::POLYLINE)
                driver->keyClick(Qt::Key_Escape);
            return;
        }
        select(command);
        switch (command.kind) {
        case Kind::INTERSECT:
            controller->actionIntersect->trigger();
            break;
        case Kind::JOIN:
            controller->actionJoin->trigger();
            break;
        case Kind::REGION:
            controller->actionCreateRegion->trigger();
            break;
        case Kind::DELETE:
            controller->actionDelete->trigger();
            break;
        case Kind::NAME: {
            const NameDialogAnswer answer(command.text.c_str());
            controller->actionName->trigger();
            EXPECT_TRUE(answer.shown);
            break;
        }
        case Kind::SUBDIVIDE: {
            MeshSegmentDialog* dialog = openSegmentWindow();
            applySubdivision(dialog, std::to_string(command.count).c_str(), "1.00");
            dialog->close();
            break;
        }
        case Kind::MESH: {
            MeshPatchDialog* dialog = openPatchWindow();
            QTest::mouseClick(generatorButton(dialog, command.generator), Qt::LeftButton);
            QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
            dialog->close();
            break;
        }
        case Kind::CURVE:
            break;
        }
    }

    // Gives the command to the script's document, the curves with the
    // tolerance the window's canvas drew them with.
    CommandResult inScript(const ScriptCommand& command)
    {
        const AppModel& own = script.getModel();
        std::vector<SegmentPtr> segs;
        for (std::size_t k : command.segments)
            segs.push_back(own.getSegments().at(k));
        std::vector<PatchPtr> regions;
        for (std::size_t k : command.regions)
            regions.push_back(own.getPatches().at(k));
        switch (command.kind) {
        case Kind::CURVE:
            return script.addCurve(command.curveType, command.points, model().getCurrTol());
        case Kind::INTERSECT:
            return script.intersect(segs.at(0), segs.at(1));
        case Kind::JOIN:
            return script.join(segs.at(0), segs.at(1));
        case Kind::REGION:
            return script.createRegion(segs);
        case Kind::DELETE:
            return script.deleteEntities(segs, regions);
        case Kind::NAME:
            return script.name(segs, regions, command.text);
        case Kind::SUBDIVIDE:
            return script.subdivide(segs, command.count);
        case Kind::MESH:
            return script.mesh(regions, command.generator);
        }
        return {};
    }

    std::string windowText() const { return ModelFile::toText(model(), *controller->getGrid()); }
    std::string scriptText() const
    {
        return ModelFile::toText(script.getModel(), script.getGrid());
    }

    ModelDocument script;
};

TEST_F(CommandReplayTest, WindowAndScriptMakeTheSameModelFile)
{
    const std::vector<ScriptCommand> commands = plateScript();
    for (std::size_t step = 0; step < commands.size(); ++step) {
        SCOPED_TRACE("command " + std::to_string(step));
        inWindow(commands[step]);
        const CommandResult result = inScript(commands[step]);
        ASSERT_TRUE(result.status) << result.message;
        ASSERT_EQ(windowText(), scriptText());
    }
    ASSERT_EQ(model().getPatches().size(), 2u);
    for (const PatchPtr& patch : model().getPatches())
        EXPECT_FALSE(patch->getMesh().elements.empty());

    QTemporaryDir folder;
    const QString windowFile = folder.filePath("window.karvel");
    const std::string scriptFile = folder.filePath("script.karvel").toStdString();
    ASSERT_TRUE(controller->saveModelFile(windowFile));
    ASSERT_TRUE(script.save(scriptFile).status);
    QFile saved(windowFile);
    QFile written(QString::fromStdString(scriptFile));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), written.readAll());
}

TEST_F(CommandReplayTest, WindowAndScriptRefuseAlike)
{
    const std::vector<ScriptCommand> drawing = {
        curve(CurveType::LINE, {{0, 0}, {4, 0}}),
        curve(CurveType::CIRCLE, {{2, 1}, {2.5, 1}}),
    };
    for (const ScriptCommand& command : drawing) {
        inWindow(command);
        inScript(command);
    }
    const ScriptCommand refused[] = {on(Kind::JOIN, {0, 1}), on(Kind::REGION, {0}),
                                     on(Kind::REGION, {0, 1})};
    for (const ScriptCommand& command : refused) {
        const MessageBoxCatcher catcher;
        inWindow(command);
        const CommandResult result = inScript(command);
        EXPECT_FALSE(result.status);
        ASSERT_EQ(catcher.getBoxes().size(), 1u);
        EXPECT_EQ(catcher.getBoxes()[0].text.toStdString(), result.message);
        EXPECT_EQ(windowText(), scriptText());
    }
}
