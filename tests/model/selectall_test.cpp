#include "model/appmodel.h"
#include "model/appview.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A square region from (0, 0) to (4, 4) and a free line from (6, 0) to (6, 4).
class SelectAllTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        addCurve(model, makeLine(0, 0, 4, 0));
        addCurve(model, makeLine(4, 0, 4, 4));
        addCurve(model, makeLine(4, 4, 0, 4));
        addCurve(model, makeLine(0, 4, 0, 0));
        selectSegments(model, {0, 1, 2, 3});
        model.createPatch();
        ASSERT_EQ(model.getPatches().size(), 1u);
        freeLine = addCurve(model, makeLine(6, 0, 6, 4));
    }

    AppModel model{nullptr, nullptr, nullptr};
    AppView view{&model, nullptr};
    SegmentPtr freeLine;
};

// The selection lists are what Delete, Name and clearing the selection use:
// they must know every entity that selectAll selected.
TEST_F(SelectAllTest, SelectsEverySegmentAndPatchAndTheSelectionListsKnowThem)
{
    model.getPatches()[0]->setSelected(true);
    model.selectAll();
    EXPECT_EQ(selectionFlags(model), std::vector<bool>(5, true));
    EXPECT_TRUE(model.getPatches()[0]->isSelected());
    EXPECT_EQ(model.getSegmentSelection().size(), 5u);
    EXPECT_EQ(model.getPatchSelection().size(), 1u);

    view.unselectAll();
    EXPECT_EQ(selectionFlags(model), std::vector<bool>(5, false));
    EXPECT_FALSE(model.getPatches()[0]->isSelected());
}

// entityAt answers what a click would pick, without selecting or deselecting.
TEST_F(SelectAllTest, EntityAtFindsTheCurveElseTheRegionAndChangesNoSelection)
{
    const PatchPtr region = model.getPatches()[0];
    struct Case {
        double x, y;
        std::shared_ptr<Selectable> expected;
    };
    const Case cases[] = {
        {6.05, 2.0, freeLine},               // near the free line
        {4.05, 2.0, model.getSegments()[1]}, // near an edge, inside the pick distance
        {2.0, 2.0, region},                  // well inside the square
        {5.0, 2.0, nullptr},                 // between the two
        {2.0, -1.0, nullptr},                // below everything
    };
    for (bool selected : {false, true}) {
        if (selected)
            model.selectAll();
        for (const Case& c : cases) {
            EXPECT_EQ(view.entityAt(c.x, c.y, 0.1), c.expected) << c.x << ", " << c.y;
            EXPECT_EQ(model.getSegmentSelection().size(), selected ? 5u : 0u);
            EXPECT_EQ(region->isSelected(), selected);
        }
    }
}

} // namespace
