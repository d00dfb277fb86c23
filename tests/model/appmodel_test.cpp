/*
 * Checks how the model's store reacts to deleting segments, deleting patches and reshaping a
 * curve, using a square and a separate triangle built in the fixture constructor. Patches come
 * from makePatch, which gives each one a one-triangle mesh. That mesh lets a test tell a dropped
 * patch, whose mesh comes back empty, from a kept one. Subdivision points set before a change show
 * whether a segment was rebuilt or left alone.
 */
#include "model/appmodel.h"

#include "curves/quadbezier.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 4 square of four lines, counter-clockwise, and a triangle apart from it.
class AppModelStoreTest : public ModelFixture {
  protected:
    AppModelStoreTest()
    {
        square = {addCurve(makeLine(0, 0, 4, 0)), addCurve(makeLine(4, 0, 4, 4)),
                  addCurve(makeLine(4, 4, 0, 4)), addCurve(makeLine(0, 4, 0, 0))};
        triangle = {addCurve(makeLine(10, 0, 14, 0)), addCurve(makeLine(14, 0, 10, 4)),
                    addCurve(makeLine(10, 4, 10, 0))};
    }

    // Selects the given sides, asks the model for a patch and takes the newest one from the end of
    // the patch list. The mesh of the patch's own points with one element {0, 1, 2} is there only
    // so later checks can see whether it was cleared.
    PatchPtr makePatch(const std::vector<SegmentPtr>& sides)
    {
        for (const SegmentPtr& side : sides)
            side->setSelected(true);
        createPatch();
        const PatchPtr patch = model.getPatches().back();
        patch->setMesh(patch->getPoints(), {{0, 1, 2}});
        return patch;
    }

    std::vector<SegmentPtr> square;
    std::vector<SegmentPtr> triangle;
};

TEST_F(AppModelStoreTest, DeletingASegmentDropsItsPatchesAndKeepsTheOtherSegments)
{
    const PatchPtr squarePatch = makePatch(square);
    const PatchPtr trianglePatch = makePatch(triangle);
    // One subdivision point on square[1], which the test expects to read back as a count of 2.
    square[1]->setSdvPoints({std::make_shared<Pnt2D>(4, 2)});
    square[0]->setSelected(true);

    deleteSelectedSegments();

    EXPECT_EQ(model.getSegments(),
              (std::vector<SegmentPtr>{square[1], square[2], square[3], triangle[0], triangle[1],
                                       triangle[2]}));
    EXPECT_EQ(square[1]->getNumberSdv(), 2);
    EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{trianglePatch});
    // The test still holds squarePatch after the model let go of it, and its mesh is expected to
    // be empty.
    EXPECT_TRUE(squarePatch->getMesh().points.empty());
    EXPECT_TRUE(squarePatch->getMesh().elements.empty());
    EXPECT_FALSE(trianglePatch->getMesh().points.empty());
}

TEST_F(AppModelStoreTest, DeletingAPatchKeepsItsSegmentsAsTheyWere)
{
    const PatchPtr first = makePatch(square);
    const PatchPtr second = makePatch(square);
    square[1]->setSdvPoints({std::make_shared<Pnt2D>(4, 2)});
    square[2]->setSelected(true);
    first->setSelected(true);

    deleteSelectedPatches();

    EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{second});
    EXPECT_TRUE(first->getMesh().points.empty());
    // Four square sides plus three triangle sides remain, because deleting a patch removes no
    // segment. The flags show square[2] still selected, alone.
    EXPECT_EQ(model.getSegments().size(), 7u);
    EXPECT_EQ(square[1]->getNumberSdv(), 2);
    EXPECT_EQ(selectionFlags(model),
              (std::vector<bool>{false, false, true, false, false, false, false}));
}

TEST_F(AppModelStoreTest, DeletingWithNothingSelectedChangesNothing)
{
    const PatchPtr patch = makePatch(square);
    const std::vector<SegmentPtr> before = model.getSegments();
    deleteSelectedSegments();
    deleteSelectedPatches();
    EXPECT_EQ(model.getSegments(), before);
    EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{patch});
    EXPECT_FALSE(patch->getMesh().points.empty());
}

TEST_F(AppModelStoreTest, ReshapingACurveRefreshesItsSegmentAndDropsItsPatches)
{
    const CurvePtr arch = collectCurve<QuadBezier>({{0, 0}, {4, 0}, {2, -2}});
    insertCurve(arch, 0.0);
    const SegmentPtr archSegment = model.getSegments().back();
    // Two patches share the arch, so both must go, while the triangle patch, which does not use
    // it, stays.
    makePatch({archSegment, square[0]});
    makePatch({archSegment, square[0]});
    const PatchPtr trianglePatch = makePatch(triangle);
    archSegment->setSdvPoints({std::make_shared<Pnt2D>(2, -1)});
    archSegment->setSelected(true);

    ASSERT_TRUE(arch->setCtrlPoint(1, 2, -4, 0.01));
    reshapeCurve(arch, 0.25);

    EXPECT_EQ(model.getCurrTol(), 0.25);
    EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{trianglePatch});
    // The reshaped segment's subdivision count goes back to 1, although a point was set before.
    EXPECT_EQ(archSegment->getNumberSdv(), 1);
    EXPECT_TRUE(archSegment->isSelected());
    EXPECT_EQ(xys(archSegment->getPolylinePts()), xys(arch->getEquivPolyline()));
    // With ends at y = 0, a quadratic Bezier reaches half its middle control's y at t = 0.5, so a
    // control at y = -4 puts the lowest point at -2.
    EXPECT_NEAR(archSegment->getBoundBox().ymin, -2.0, 1e-9);
}

TEST_F(AppModelStoreTest, ReshapingACurveOfNoSegmentOnlySetsTheTolerance)
{
    const PatchPtr patch = makePatch(square);
    const std::vector<SegmentPtr> before = model.getSegments();
    // A fresh line equal in shape to square[0] belongs to no segment, so only the tolerance
    // changes.
    reshapeCurve(makeLine(0, 0, 4, 0), 0.5);
    EXPECT_EQ(model.getCurrTol(), 0.5);
    EXPECT_EQ(model.getSegments(), before);
    EXPECT_EQ(model.getPatches(), std::vector<PatchPtr>{patch});
}

} // namespace
