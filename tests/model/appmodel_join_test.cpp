/*
 * Tests the model's join command through a fixture that adds segments with a chosen selection,
 * sometimes framed by a meshed patch, then runs join() and checks the segment list, the joined
 * curve's kind and points, the selection, the patches and the messages posted to the fixture's
 * messenger. A join removes the two selected segments and appends one new segment at the end of
 * the list, and drops any patch they bounded. A refusal posts exactly one message and leaves the
 * segments, their order and their selection as they were.
 */
#include "model/appmodel.h"

#include "curves/quadbezier.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class AppModelJoinTest : public ModelFixture {
  public:
    // Returns the segment so a test can check later that this same object is still in the model,
    // by pointer identity.
    SegmentPtr add(const CurvePtr& curve, bool selected)
    {
        const SegmentPtr segment = addCurve(curve);
        segment->setSelected(selected);
        return segment;
    }

    // A patch over the given segments, with a mesh; the selection is kept.
    PatchPtr addPatch(const std::vector<SegmentPtr>& sides)
    {
        // createPatch builds from the selected segments, so the selection is saved by list index,
        // replaced by just the sides, and restored afterwards; createPatch clears the selection on
        // success, so skipping the restore would leave the test's own choices lost.
        const std::vector<bool> selection = selectionFlags(model);
        for (const SegmentPtr& segment : model.getSegments())
            segment->setSelected(std::find(sides.begin(), sides.end(), segment) != sides.end());
        createPatch();
        for (size_t i = 0; i < selection.size(); ++i)
            model.getSegments()[i]->setSelected(selection[i]);
        const PatchPtr patch = model.getPatches().back();
        // One triangle on the patch's first three points gives it a non-empty mesh, so a test can
        // see whether join clears or keeps it.
        patch->setMesh(patch->getPoints(), {{0, 1, 2}});
        return patch;
    }
};

TEST_F(AppModelJoinTest, CollinearLinesBecomeOneLineAtTheEndOfTheList)
{
    // An unselected line listed first stays at index 0, which shows the joined segment is appended
    // rather than put in place of the originals.
    const SegmentPtr apart = add(makeLine(20, 0, 20, 5), false);
    add(makeLine(0, 0, 5, 0), true);
    add(makeLine(5, 0, 10, 0), true);

    join();

    EXPECT_TRUE(messenger.messages.empty());
    ASSERT_EQ(model.getSegments().size(), 2u);
    EXPECT_EQ(model.getSegments()[0], apart);
    const SegmentPtr joined = model.getSegments()[1];
    EXPECT_EQ(joined->getCurve()->getType(), CurveType::LINE);
    // The two lines share (5,0), so that point vanishes and only the outer ends (0,0) and (10,0)
    // remain.
    EXPECT_EQ(xys(joined->getPolylinePts()), (std::vector<XY>{{0, 0}, {10, 0}}));
    EXPECT_FALSE(joined->isSelected());
    EXPECT_EQ(joined->getNumberSdv(), 1);
}

TEST_F(AppModelJoinTest, LinesAtACornerBecomeAPolylineAndTheirPatchIsDropped)
{
    // The lines meet at a right angle at (0,0), so the result is a polyline that keeps the corner,
    // running in the first line's direction: (4,0), (0,0), (0,4).
    const SegmentPtr first = add(makeLine(4, 0, 0, 0), true);
    const SegmentPtr second = add(makeLine(0, 0, 0, 4), true);
    const SegmentPtr third = add(makeLine(0, 4, 4, 0), false);
    const PatchPtr patch = addPatch({first, second, third});

    join();

    ASSERT_EQ(model.getSegments().size(), 2u);
    EXPECT_EQ(model.getSegments()[0], third);
    const SegmentPtr joined = model.getSegments()[1];
    EXPECT_EQ(joined->getCurve()->getType(), CurveType::POLYLINE);
    EXPECT_EQ(xys(joined->getPolylinePts()), (std::vector<XY>{{4, 0}, {0, 0}, {0, 4}}));
    EXPECT_TRUE(model.getPatches().empty());
    // The test still holds the dropped patch, so its cleared mesh can be checked after the model
    // lets go of it.
    EXPECT_TRUE(patch->getMesh().points.empty());
}

TEST_F(AppModelJoinTest, RefusalsComeInOrderAndChangeNothing)
{
    const struct {
        const char* name;
        std::function<void(AppModelJoinTest&)> build;
        std::string message;
    } cases[] = {
        {"three selected, one of them closed and apart",
         [](AppModelJoinTest& t) {
             t.add(makeLine(0, 0, 5, 0), true);
             t.add(makePolyline({{20, 0}, {21, 0}, {21, 1}, {20, 0}}), true);
             t.add(makeLine(5, 0, 10, 0), true);
         },
         "Cannot join segments:\nOnly two segments must be selected."},
        {"none selected",
         [](AppModelJoinTest& t) {
             t.add(makeLine(0, 0, 5, 0), false);
             t.add(makeLine(5, 0, 10, 0), false);
         },
         "Cannot join segments:\nNo segment is selected."},
        {"one selected",
         [](AppModelJoinTest& t) {
             t.add(makeLine(0, 0, 5, 0), false);
             t.add(makeLine(5, 0, 10, 0), true);
         },
         "Cannot join segments:\nTwo segments must be selected."},
        {"a closed loop, apart from the other",
         [](AppModelJoinTest& t) {
             t.add(makeLine(0, 0, 5, 0), true);
             t.add(makePolyline({{20, 0}, {21, 0}, {21, 1}, {20, 0}}), true);
         },
         "Cannot join segments:\nOne segment is a closed loop."},
        {"ends exactly the tolerance apart",
         [](AppModelJoinTest& t) {
             t.add(makeLine(-5, 0, 0, 0), true);
             // The second line starts exactly DIST_TOL from the first line's end, and that is
             // refused, so ends touch only when strictly closer than the tolerance.
             t.add(makeLine(AppModel::DIST_TOL, 0, 5, 0), true);
         },
         "Cannot join segments:\nSelected segments do not touch at a common point."},
        {"a third segment at the joint",
         [](AppModelJoinTest& t) {
             t.add(makeLine(0, 0, 5, 0), true);
             // An unselected line ending 0.0005 from the joint counts as framing into it and
             // blocks the join.
             t.add(makeLine(5, 5, 5, 0.0005), false);
             t.add(makeLine(5, 0, 10, 0), true);
         },
         "Cannot join segments:\nThere is another segment framing into the joining point."},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh model with no messages, so nothing from an earlier case is
        // carried into the next check.
        model = AppModel(&messenger, nullptr, nullptr);
        messenger.messages.clear();
        c.build(*this);
        // A copy of the pointers, so the later comparison checks both identity and order.
        const std::vector<SegmentPtr> before = model.getSegments();
        const std::vector<bool> selection = selectionFlags(model);

        join();

        EXPECT_EQ(messenger.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(model.getSegments(), before) << c.name;
        EXPECT_EQ(selectionFlags(model), selection) << c.name;
    }
}

// The kind of the earlier segment answers, and its refusal changes nothing:
// the segments, their selection, their patch and its mesh all stay.
TEST_F(AppModelJoinTest, RefusalByTheCurveKindKeepsTheModelAsItWas)
{
    const struct {
        const char* name;
        bool lineFirst;
        std::string message;
    } cases[] = {
        {"line first", true,
         "Cannot join segments:\n A LINE curve may be joined only with a LINE or a POLYLINE."},
        {"Bezier first", false,
         "Cannot join segments:\n A quadratic Bezier curve may be joined only with another "
         "quadratic Bezier."},
    };
    for (const auto& c : cases) {
        model = AppModel(&messenger, nullptr, nullptr);
        messenger.messages.clear();
        // The same two curve objects are used in both cases, only swapped in order, so the refusal
        // message shows which segment's kind decides.
        const CurvePtr line = makeLine(0, 0, 4, 0);
        const CurvePtr arch = collectCurve<QuadBezier>({{4, 0}, {8, 0}, {6, 3}});
        const SegmentPtr first = add(c.lineFirst ? line : arch, true);
        const SegmentPtr second = add(c.lineFirst ? arch : line, true);
        // Runs from (8,0) back to (0,0), the line's start, so the three segments close the loop
        // addPatch needs.
        const SegmentPtr closing = add(makePolyline({{8, 0}, {4, -4}, {0, 0}}), false);
        const PatchPtr patch = addPatch({first, second, closing});
        // Copied before join so the mesh can be compared after it.
        const PatchMesh mesh = patch->getMesh();

        join();

        EXPECT_EQ(messenger.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(model.getSegments(), (std::vector<SegmentPtr>{first, second, closing})) << c.name;
        EXPECT_EQ(selectionFlags(model), (std::vector<bool>{true, true, false})) << c.name;
        EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{patch}) << c.name;
        EXPECT_EQ(patch->getMesh().points, mesh.points) << c.name;
        EXPECT_EQ(patch->getMesh().elements, mesh.elements) << c.name;
    }
}

} // namespace
