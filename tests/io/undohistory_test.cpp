#include "io/undohistory.h"

#include "model/appmodel.h"
#include "support/modelbuilder.h"
#include "support/modelcompare.h"
#include "support/modelcopy.h"
#include "support/showcasemodel.h"

#include <gtest/gtest.h>

namespace {

void selectAll(const AppModel& model)
{
    for (const SegmentPtr& segment : model.getSegments())
        segment->setSelected(true);
    for (const PatchPtr& patch : model.getPatches())
        patch->setSelected(true);
}

class UndoHistoryTest : public ::testing::Test {
  protected:
    AppModel model{nullptr, nullptr, nullptr};
    UndoHistory history{model};
};

// Every kind of content (curves of each kind, shared points, subdivisions,
// regions and meshes of each generator) comes back as it was, through two
// steps each way.
TEST_F(UndoHistoryTest, UndoAndRedoPutBackTheWholeModelOfEachStep)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    showcase.addEverythingElse();
    model.replaceContent(showcase.model.getSegments(), showcase.model.getPatches());
    ASSERT_TRUE(history.record("Open", model));
    const auto opened = copyOfModel(model);
    model.getPatches()[1]->setSelected(true);
    model.getSegments()[4]->setSelected(true);
    model.delSelectPatches();
    model.delSelectSegments();
    ASSERT_TRUE(history.record("Delete", model));
    const auto deleted = copyOfModel(model);

    ASSERT_TRUE(history.undo(model));
    ModelComparison::expectSame(*opened, model);
    ASSERT_TRUE(history.undo(model));
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(model.getPatches().empty());
    EXPECT_FALSE(history.undo(model));

    ASSERT_TRUE(history.redo(model));
    ModelComparison::expectSame(*opened, model);
    ASSERT_TRUE(history.redo(model));
    ModelComparison::expectSame(*deleted, model);
    EXPECT_FALSE(history.redo(model));
}

TEST_F(UndoHistoryTest, StepsKeepTheirNamesAndACommandThatChangesNothingIsNoStep)
{
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.undoName(), "");
    EXPECT_FALSE(history.record("Intersect", model)) << "nothing changed";

    addCurve(model, makeLine(0, 0, 4, 0));
    ASSERT_TRUE(history.record("Draw Line", model));
    addCurve(model, makeLine(2, -1, 2, 1));
    ASSERT_TRUE(history.record("Draw Line", model));
    selectAll(model);
    EXPECT_FALSE(history.record("Select", model)) << "the selection is no part of a step";
    model.setCurrTol(0.01);
    model.intersectSelectedSegments();
    ASSERT_TRUE(history.record("Intersect", model));
    EXPECT_EQ(model.getSegments().size(), 4u);

    EXPECT_EQ(history.undoName(), "Intersect");
    EXPECT_EQ(history.redoName(), "");
    ASSERT_TRUE(history.undo(model));
    EXPECT_EQ(model.getSegments().size(), 2u);
    EXPECT_EQ(history.undoName(), "Draw Line");
    EXPECT_EQ(history.redoName(), "Intersect");
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_EQ(history.redoCount(), 1u);
    for (const SegmentPtr& segment : model.getSegments())
        EXPECT_FALSE(segment->isSelected()) << "undone entities come back unselected";
}

// A mesh's settings are part of the step that made it.
TEST_F(UndoHistoryTest, MeshSettingsComeBackWithTheirSteps)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    model.replaceContent(showcase.model.getSegments(), showcase.model.getPatches());
    const PatchPtr triangles = model.getPatches()[1];
    ASSERT_EQ(triangles->getMeshGenerator(), MeshGenerator::DELAUNAY_TRIANGULATION);
    triangles->setMeshGenerator(MeshGenerator::QUALITY_TRIANGLES);
    triangles->setMeshSettings({22.5, 0.3});
    history.record("Mesh", model);
    model.getPatches()[1]->setMeshSettings({33.0, 0.0});
    ASSERT_TRUE(history.record("Mesh", model)) << "new settings alone are a change";

    ASSERT_TRUE(history.undo(model));
    EXPECT_EQ(model.getPatches()[1]->getMeshSettings(), (MeshSettings{22.5, 0.3}));
    EXPECT_EQ(model.getPatches()[1]->getMeshGenerator(), MeshGenerator::QUALITY_TRIANGLES);
    ASSERT_TRUE(history.redo(model));
    EXPECT_EQ(model.getPatches()[1]->getMeshSettings(), (MeshSettings{33.0, 0.0}));
}

// Naming is a step; a renaming that changes no name is none.
TEST_F(UndoHistoryTest, NamesComeAndGoWithTheirSteps)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    model.replaceContent(showcase.model.getSegments(), showcase.model.getPatches());
    history.record("Open", model);
    model.getSegments()[1]->setSelected(true);
    model.getPatches()[0]->setSelected(true);
    model.nameSelected("interface");
    ASSERT_TRUE(history.record("Name", model));
    const auto named = copyOfModel(model);
    model.nameSelected(" interface ");
    EXPECT_FALSE(history.record("Name", model));

    ASSERT_TRUE(history.undo(model));
    EXPECT_EQ(model.getSegments()[1]->getName(), "");
    EXPECT_EQ(model.getPatches()[0]->getName(), "");
    ASSERT_TRUE(history.redo(model));
    ModelComparison::expectSame(*named, model);
    EXPECT_EQ(model.getSegments()[1]->getName(), "interface");
    EXPECT_EQ(model.getPatches()[0]->getName(), "interface");
}

TEST_F(UndoHistoryTest, ANewStepAfterUndoDropsTheRedoList)
{
    addCurve(model, makeLine(0, 0, 1, 0));
    history.record("Draw Line", model);
    addCurve(model, makeLine(0, 1, 1, 1));
    history.record("Draw Line", model);
    history.undo(model);
    history.undo(model);
    ASSERT_EQ(history.redoCount(), 2u);

    addCurve(model, makeLine(5, 5, 6, 6));
    ASSERT_TRUE(history.record("Draw Line", model));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 1u);
    ASSERT_TRUE(history.undo(model));
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(UndoHistoryTest, TheGridIsNoPartOfAStep)
{
    Grid grid;
    grid.setGridSpace(0.5, 0.25);
    grid.setSnapInfo(true);
    addCurve(model, makeLine(0, 0, 1, 0));
    history.record("Draw Line", model);
    history.undo(model);
    EXPECT_EQ(grid.getGridSpace().dx, 0.5);
    EXPECT_TRUE(grid.getSnapInfo());
}

// Each state here holds one more line than the one before, so it takes more
// room; the budget is set to hold the states of the last three steps.
TEST(UndoHistoryBudget, TheOldestStepsAreForgottenFirstAndThePresentIsAlwaysKept)
{
    AppModel model(nullptr, nullptr, nullptr);
    UndoHistory unbounded(model);
    std::vector<std::size_t> stateSizes;
    for (int i = 0; i < 6; ++i) {
        addCurve(model, makeLine(0, i, 1, i));
        const std::size_t before = unbounded.byteSize();
        unbounded.record("Draw Line", model);
        stateSizes.push_back(unbounded.byteSize() - before);
    }
    const std::size_t budget = stateSizes[3] + stateSizes[4] + stateSizes[5];
    AppModel replay(nullptr, nullptr, nullptr);
    UndoHistory history(replay, budget);
    for (int i = 0; i < 6; ++i) {
        addCurve(replay, makeLine(0, i, 1, i));
        ASSERT_TRUE(history.record("Draw Line", replay));
        EXPECT_LE(history.byteSize(), budget);
    }
    EXPECT_EQ(history.undoCount(), 2u);
    while (history.undo(replay)) {
    }
    EXPECT_EQ(replay.getSegments().size(), 4u) << "the oldest state kept holds four lines";

    UndoHistory tiny(replay, 1);
    addCurve(replay, makeLine(5, 5, 6, 6));
    EXPECT_TRUE(tiny.record("Draw Line", replay));
    EXPECT_FALSE(tiny.canUndo());
    EXPECT_GT(tiny.byteSize(), 1u) << "the present state stays";
    EXPECT_FALSE(tiny.record("Draw Line", replay)) << "and is still the reference";
}

} // namespace
