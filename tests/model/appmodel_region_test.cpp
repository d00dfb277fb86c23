/*
 * Tests createPatch, which turns the selected segments into a patch when they chain end to end,
 * with ends closer than DIST_TOL, and close off a region. The patch's polygon is made of the
 * segments' own polyline points, ordered counterclockwise, with one orientation flag per segment
 * telling whether it is walked from its start to its end. On success no message is posted and the
 * selection is cleared. A refusal posts one message, adds no patch and leaves the selection as it
 * was.
 */
#include "model/appmodel.h"

#include "compgeom/compgeom.h"
#include "curves/circle.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class AppModelRegionTest : public ModelFixture {
  protected:
    // Adds selected lines through the given corners, one per side, in order.
    std::vector<SegmentPtr> addSelectedLines(const std::vector<std::pair<XY, XY>>& sides)
    {
        std::vector<SegmentPtr> added;
        for (const auto& [from, to] : sides) {
            added.push_back(addCurve(makeLine(from.first, from.second, to.first, to.second)));
            added.back()->setSelected(true);
        }
        return added;
    }

    PatchPtr createdPatch()
    {
        createPatch();
        EXPECT_TRUE(messenger.messages.empty());
        // Returns nullptr when no patch was made, so the test's ASSERT_NE fails cleanly instead of
        // calling back() on an empty list.
        return model.getPatches().empty() ? nullptr : model.getPatches().back();
    }
};

TEST_F(AppModelRegionTest, ClockwiseTriangleIsTurnedRoundWithTheMasterKeptFirst)
{
    const std::vector<SegmentPtr> sides =
        addSelectedLines({{{0, 0}, {0, 4}}, {{0, 4}, {4, 0}}, {{4, 0}, {0, 0}}});

    const PatchPtr patch = createdPatch();

    ASSERT_NE(patch, nullptr);
    // The clockwise points (0,0), (0,4), (4,0) come back reversed, while the first drawn side
    // stays first in the segment list and every side is marked as walked backwards.
    EXPECT_EQ(xys(patch->getPoints()), (std::vector<XY>{{4, 0}, {0, 4}, {0, 0}}));
    EXPECT_EQ(patch->getSegments(), (std::vector<SegmentPtr>{sides[0], sides[2], sides[1]}));
    EXPECT_EQ(patch->getSegOrients(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(selectionFlags(model), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(patch->isSelected());
    // A new patch starts with no mesh.
    EXPECT_TRUE(patch->getMesh().points.empty());
}

TEST_F(AppModelRegionTest, CounterClockwiseTriangleIsTakenAsItIs)
{
    const std::vector<SegmentPtr> sides =
        addSelectedLines({{{0, 0}, {4, 0}}, {{4, 0}, {0, 4}}, {{0, 4}, {0, 0}}});

    const PatchPtr patch = createdPatch();

    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(xys(patch->getPoints()), (std::vector<XY>{{0, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(patch->getSegments(), sides);
    EXPECT_EQ(patch->getSegOrients(), (std::vector<bool>{true, true, true}));
    // The polygon is made of the segments' own polyline points.
    EXPECT_EQ(patch->getPoints(),
              (std::vector<PntPtr>{sides[0]->getPolylinePts()[0], sides[1]->getPolylinePts()[0],
                                   sides[2]->getPolylinePts()[0]}));
}

// Sides drawn in arbitrary directions and list order, plus an unselected
// segment listed first.
TEST_F(AppModelRegionTest, LoopOfArbitrarilyDrawnSidesRunsCounterClockwise)
{
    // An unselected segment listed first must not end up in the patch.
    addCurve(makeLine(10, 10, 12, 12));
    const std::vector<SegmentPtr> sides =
        addSelectedLines({{{4, 0}, {4, 4}}, {{0, 0}, {0, 4}}, {{0, 0}, {4, 0}}, {{0, 4}, {4, 4}}});

    const PatchPtr patch = createdPatch();

    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->getSegments().front(), sides[0]);
    EXPECT_TRUE(CompGeom::isCounterClockwisePolygon(patch->getPoints()));
    const std::vector<SegmentPtr>& loop = patch->getSegments();
    const std::vector<bool>& orients = patch->getSegOrients();
    ASSERT_EQ(loop.size(), 4u);
    // For each side, the end it leaves by (its end when the flag is true, its start when false)
    // must match the end the next side enters by, wrapping from the last side back to the first.
    for (size_t i = 0; i < loop.size(); ++i) {
        const SegmentPtr& next = loop[(i + 1) % loop.size()];
        const PntPtr leaves = orients[i] ? loop[i]->getPntEnd() : loop[i]->getPntInit();
        const size_t j = (i + 1) % loop.size();
        const PntPtr enters = orients[j] ? next->getPntInit() : next->getPntEnd();
        EXPECT_EQ(xy(leaves), xy(enters)) << "after side " << i;
    }
}

TEST_F(AppModelRegionTest, AClosedSegmentAloneMakesARegion)
{
    const SegmentPtr loop = addCurve(makePolyline({{0, 0}, {2, 0}, {2, 2}, {0, 0}}));
    loop->setSelected(true);

    const PatchPtr patch = createdPatch();

    ASSERT_NE(patch, nullptr);
    // The closed polyline repeats (0,0) at its end; the patch keeps that corner only once, giving
    // three points.
    EXPECT_EQ(xys(patch->getPoints()), (std::vector<XY>{{0, 0}, {2, 0}, {2, 2}}));
}

TEST_F(AppModelRegionTest, ACircleMakesARegionOfItsPolylineWithoutTheRepeatedEnd)
{
    const SegmentPtr circle = addCurve(collectCurve<Circle>({{0, 0}, {2, 0}}));
    circle->setSelected(true);

    const PatchPtr patch = createdPatch();

    ASSERT_NE(patch, nullptr);
    const std::vector<PntPtr>& polyline = circle->getPolylinePts();
    // The circle's polyline ends on its first point, so the patch takes every polyline point but
    // the last, as the same point objects.
    EXPECT_EQ(patch->getPoints(), std::vector<PntPtr>(polyline.begin(), polyline.end() - 1));
    EXPECT_EQ(patch->getSegOrients(), std::vector<bool>{true});
}

TEST_F(AppModelRegionTest, EndsChainOnlyWhenCloserThanTheTolerance)
{
    const struct {
        double gap;
        bool created;
    } cases[] = {{0.5 * AppModel::DIST_TOL, true}, {2 * AppModel::DIST_TOL, false}};
    for (const auto& c : cases) {
        model = AppModel(&messenger, nullptr, nullptr);
        messenger.messages.clear();
        addSelectedLines({{{0, 0}, {4, 0}}, {{4 + c.gap, 0}, {0, 4}}, {{0, 4}, {0, 0}}});

        createPatch();

        EXPECT_EQ(model.getPatches().size(), c.created ? 1u : 0u) << "gap " << c.gap;
        EXPECT_EQ(messenger.messages.size(), c.created ? 0u : 1u) << "gap " << c.gap;
    }
}

TEST_F(AppModelRegionTest, SameSelectionTwiceGivesTwoPatches)
{
    const std::vector<SegmentPtr> sides =
        addSelectedLines({{{0, 0}, {4, 0}}, {{4, 0}, {0, 4}}, {{0, 4}, {0, 0}}});
    createPatch();
    // The first createPatch cleared the selection, so the sides are selected again before the
    // second call.
    for (const SegmentPtr& side : sides)
        side->setSelected(true);
    createPatch();

    ASSERT_EQ(model.getPatches().size(), 2u);
    EXPECT_NE(model.getPatches()[0], model.getPatches()[1]);
    EXPECT_EQ(model.getPatches()[0]->getSegments(), model.getPatches()[1]->getSegments());
}

TEST_F(AppModelRegionTest, RefusalsLeaveModelAndSelectionAlone)
{
    const struct {
        const char* name;
        std::vector<std::pair<XY, XY>> selectedSides;
        std::string message;
    } cases[] = {
        {"nothing selected", {}, "Cannot create patch:\nNo segment is selected."},
        {"one line",
         {{{0, 0}, {4, 0}}},
         "Cannot create patch:\nThe selected segments do not close off a region."},
        {"lines apart",
         {{{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}},
         "Cannot create patch:\nThe selected segments do not form a continuous chain."},
        {"chain that runs on past its start",
         {{{0, 0}, {4, 0}}, {{4, 0}, {0, 4}}, {{0, 4}, {0, 0}}, {{0, 0}, {-3, 0}}},
         "Cannot create patch:\nThe selected segments do not close off a region."},
        {"line shorter than the tolerance",
         {{{6, 14}, {6.0002, 14.0002}}},
         "Cannot create patch:\nThe selected segments do not close off a region."},
        {"line there and back",
         {{{0, 0}, {4, 0}}, {{4, 0}, {0, 0}}},
         "Cannot create patch:\nThe selected segments do not close off a region."},
    };
    for (const auto& c : cases) {
        model = AppModel(&messenger, nullptr, nullptr);
        messenger.messages.clear();
        // An unselected line in every case lets the selection check cover unselected segments too.
        addCurve(makeLine(10, 10, 12, 12));
        addSelectedLines(c.selectedSides);
        const std::vector<bool> selection = selectionFlags(model);

        createPatch();

        EXPECT_EQ(messenger.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(model.getPatches().empty()) << c.name;
        EXPECT_EQ(selectionFlags(model), selection) << c.name;
    }
}

} // namespace
