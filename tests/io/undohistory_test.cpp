/*
 * Drives an UndoHistory bound to one AppModel: each test changes the model, calls record with a
 * step name, then walks undo and redo and checks the model against copies taken with copyOfModel.
 * record is expected to return true only when the model's content differs from the last recorded
 * state, so selection, the grid and renamings to an equal name make no step. A byte budget given
 * at construction limits what is kept. Unchanged parts shared between states are counted once.
 * Snapshots compare content, not object identity.
 */
#include "io/undohistory.h"

#include "model/appmodel.h"
#include "support/meshedsquare.h"
#include "support/modelbuilder.h"
#include "support/modelcompare.h"
#include "support/modelcopy.h"
#include "support/showcasemodel.h"

#include <gtest/gtest.h>

namespace {

// Selects every segment and patch so that commands working on the selection, such as intersecting,
// take in the whole model.
void selectAll(const AppModel& model)
{
    for (const SegmentPtr& segment : model.getSegments())
        segment->setSelected(true);
    for (const PatchPtr& patch : model.getPatches())
        patch->setSelected(true);
}

// The model is declared before the history, so it is constructed first and is ready when the
// history is built from it.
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
    // The history was built on the empty model, so "Open" is the first step and the empty state
    // lies below it.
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
    // The second undo reaches the state the history started from, the empty model.
    ASSERT_TRUE(history.undo(model));
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(model.getPatches().empty());
    // Nothing is older than the starting state, so a third undo fails and leaves the model alone.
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
    // An unchanged model returns false here, and no step named "Intersect" is added.
    EXPECT_FALSE(history.record("Intersect", model)) << "nothing changed";

    addCurve(model, makeLine(0, 0, 4, 0));
    ASSERT_TRUE(history.record("Draw Line", model));
    addCurve(model, makeLine(2, -1, 2, 1));
    ASSERT_TRUE(history.record("Draw Line", model));
    selectAll(model);
    // Only selection flags changed, so record sees the same content and returns false.
    EXPECT_FALSE(history.record("Select", model)) << "the selection is no part of a step";
    model.setCurrTol(0.01);
    // The lines (0,0)-(4,0) and (2,-1)-(2,1) cross at (2,0), and each is split there. That turns
    // two segments into four.
    model.intersectSelectedSegments();
    ASSERT_TRUE(history.record("Intersect", model));
    EXPECT_EQ(model.getSegments().size(), 4u);

    EXPECT_EQ(history.undoName(), "Intersect");
    EXPECT_EQ(history.redoName(), "");
    ASSERT_TRUE(history.undo(model));
    EXPECT_EQ(model.getSegments().size(), 2u);
    EXPECT_EQ(history.undoName(), "Draw Line");
    EXPECT_EQ(history.redoName(), "Intersect");
    // Two undo steps remain, one for each "Draw Line", and the undone "Intersect" is the single
    // redo step.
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
    // This step stores the new generator together with the settings {22.5, 0.3}. Its return value
    // is not checked.
    history.record("Mesh", model);
    model.getPatches()[1]->setMeshSettings({33.0, 0.0});
    // Only the settings differ from the last state, and that alone counts as a change.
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
    // The name with spaces around it is expected to leave the content as it was, so no step is
    // recorded.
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
    // Both steps are undone, so the model is empty again and both wait on the redo list.
    ASSERT_EQ(history.redoCount(), 2u);

    addCurve(model, makeLine(5, 5, 6, 6));
    // Recording after undo clears the redo list. The new step then sits directly on the empty
    // starting state.
    ASSERT_TRUE(history.record("Draw Line", model));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 1u);
    ASSERT_TRUE(history.undo(model));
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(UndoHistoryTest, TheGridIsNoPartOfAStep)
{
    // The grid is a separate local object that is never given to the model or the history, so undo
    // leaves its spacing and snap flag as set.
    Grid grid;
    grid.setGridSpace(0.5, 0.25);
    grid.setSnapInfo(true);
    addCurve(model, makeLine(0, 0, 1, 0));
    history.record("Draw Line", model);
    history.undo(model);
    EXPECT_EQ(grid.getGridSpace().dx, 0.5);
    EXPECT_TRUE(grid.getSnapInfo());
}

// The count holds what is kept: once the oldest steps are forgotten, it is
// the count of a history that started at the oldest state kept.
TEST(UndoHistoryBudget, TheOldestStepsAreForgottenFirstAndThePresentIsAlwaysKept)
{
    // The history starts on four lines and records two more. It then holds three states of 4, 5
    // and 6 lines, and its byteSize becomes the budget.
    AppModel fromFour(nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
        addCurve(fromFour, makeLine(0, i, 1, i));
    UndoHistory lastThree(fromFour);
    for (int i = 4; i < 6; ++i) {
        addCurve(fromFour, makeLine(0, i, 1, i));
        ASSERT_TRUE(lastThree.record("Draw Line", fromFour));
    }
    const std::size_t budget = lastThree.byteSize();

    AppModel replay(nullptr, nullptr, nullptr);
    // Replaying all six lines under that budget must end with the same three states. That gives
    // two undo steps and exactly the same byte size.
    UndoHistory history(replay, budget);
    for (int i = 0; i < 6; ++i) {
        addCurve(replay, makeLine(0, i, 1, i));
        ASSERT_TRUE(history.record("Draw Line", replay));
        EXPECT_LE(history.byteSize(), budget);
    }
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_EQ(history.byteSize(), budget);
    while (history.undo(replay)) {
    }
    EXPECT_EQ(replay.getSegments().size(), 4u) << "the oldest state kept holds four lines";

    // A one-byte budget is smaller than any state. record keeps the present state and drops every
    // older one, so nothing can be undone.
    UndoHistory tiny(replay, 1);
    addCurve(replay, makeLine(5, 5, 6, 6));
    EXPECT_TRUE(tiny.record("Draw Line", replay));
    EXPECT_FALSE(tiny.canUndo());
    EXPECT_GT(tiny.byteSize(), 1u) << "the present state stays";
    EXPECT_FALSE(tiny.record("Draw Line", replay)) << "and is still the reference";
}

// The states share what stayed as it was: a budget of three times a mesh of
// 900 elements holds ten steps that each add a line beside it, where
// whole copies of the model would hold three, and undoing them all gives the
// mesh back unchanged.
TEST(UndoHistoryBudget, StatesCountWhatTheyShareOnce)
{
    AppModel model(nullptr, nullptr, nullptr);
    addMeshedSquare(model, 0.0, 0.0, 10.0, 30);
    // A history just built on the model holds one state, so its size measures the meshed square
    // alone.
    const std::size_t meshBytes = UndoHistory(model).byteSize();
    const auto meshed = copyOfModel(model);
    // Three times that size could hold only three whole copies. Ten steps fit only because the
    // mesh is stored once and shared between states.
    UndoHistory history(model, 3 * meshBytes);
    for (int i = 0; i < 10; ++i) {
        addCurve(model, makeLine(20, i, 21, i));
        ASSERT_TRUE(history.record("Draw Line", model));
    }
    EXPECT_EQ(history.undoCount(), 10u);
    EXPECT_LT(history.byteSize(), 2 * meshBytes) << "the mesh is counted once";
    while (history.undo(model)) {
    }
    ModelComparison::expectSame(*meshed, model);
}

// The unsaved mark compares snapshots: a model brought back to the content
// of an earlier snapshot, by new objects or not, is the same again.
TEST(UndoHistorySnapshot, AModelBackAsItWasIsTheSameWhateverBroughtItBack)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    AppModel& model = showcase.model;
    UndoHistory history(model);
    // The saved snapshot is compared by content through sameModel. Adding and then deleting a line
    // makes the model equal to it again.
    const UndoHistory::Snapshot saved = history.snapshotOf(model);

    const SegmentPtr line = addCurve(model, makeLine(30, 30, 35, 35));
    EXPECT_FALSE(history.snapshotOf(model)->sameModel(*saved));
    line->setSelected(true);
    model.delSelectSegments();
    EXPECT_TRUE(history.snapshotOf(model)->sameModel(*saved)) << "the other pieces are kept";

    const PatchPtr region = model.getPatches()[0];
    // The region gets a new mesh built from its own points and elements. The test expects this to
    // compare equal to the saved snapshot.
    region->setMesh(region->getMesh().points, region->getMesh().elements);
    EXPECT_TRUE(history.snapshotOf(model)->sameModel(*saved)) << "a mesh made again alike";
    // A changed name is a content change, so the model no longer matches the saved snapshot.
    region->setName("block");
    EXPECT_FALSE(history.snapshotOf(model)->sameModel(*saved));
}

} // namespace
