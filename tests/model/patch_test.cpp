/*
 * Checks a Patch built over a square of four segments, one of which runs against the loop. The
 * fixture sets each side's subdivision points before it makes the patch. Each test then reads back
 * the loop counts, the ordered boundary points, the bound box, a stored mesh or the triangles. The
 * boolean list given to Patch marks which sides follow the loop, and the boundary order depends on
 * it.
 */
#include "model/patch.h"

#include "support/modelbuilder.h"

#include <gtest/gtest.h>

namespace {

// Gives the points (x + i*dx, y + i*dy) for i = 1..count, so (x, y) itself is left out:
// newPoints(2, 0, 0, 2, 0) gives (2, 0) and (4, 0), the inner points of the bottom side.
std::vector<PntPtr> newPoints(int count, double x, double y, double dx, double dy)
{
    std::vector<PntPtr> pts;
    for (int i = 1; i <= count; ++i)
        pts.push_back(std::make_shared<Pnt2D>(x + i * dx, y + i * dy));
    return pts;
}

// The square (0, 0), (6, 0), (6, 4), (0, 4), counter-clockwise, whose second
// side was drawn from top to bottom and so runs against the loop.
class SquarePatchTest : public ::testing::Test {
  protected:
    SquarePatchTest()
    {
        for (const auto& side : {makeLine(0, 0, 6, 0), makeLine(6, 4, 6, 0), makeLine(6, 4, 0, 4),
                                 makeLine(0, 4, 0, 0)})
            sides.push_back(std::make_shared<Segment>(side));
        sides[0]->setSdvPoints(newPoints(2, 0, 0, 2, 0));
        sides[1]->setSdvPoints(newPoints(1, 6, 4, 0, -2));
        sides[2]->setSdvPoints(newPoints(2, 6, 4, -2, 0));
        sides[3]->setSdvPoints(newPoints(1, 0, 4, 0, -2));
        // Each corner is where a side begins along the loop; for side 1, which runs against it,
        // that is its end (6, 0).
        const std::vector<PntPtr> polygon{sides[0]->getPntInit(), sides[1]->getPntEnd(),
                                          sides[2]->getPntInit(), sides[3]->getPntInit()};
        patch = std::make_shared<Patch>(polygon, sides, std::vector<bool>{true, false, true, true});
    }

    std::vector<SegmentPtr> sides;
    PatchPtr patch;
};

TEST_F(SquarePatchTest, MeshLoopsHoldTheSubdivisionCountsInLoopOrder)
{
    // Each count is a side's inner points plus one: two points give 3, one gives 2.
    EXPECT_EQ(patch->getMeshLoops(), (MeshLoops{{3, 2, 3, 2}}));
}

TEST_F(SquarePatchTest, MeshBoundaryRunsRoundTheLoopOnce)
{
    const std::vector<PntPtr> expected{sides[0]->getPntInit(),      sides[0]->getSdvPoints()[0],
                                       sides[0]->getSdvPoints()[1], sides[1]->getPntEnd(),
                                       sides[1]->getSdvPoints()[0], sides[2]->getPntInit(),
                                       sides[2]->getSdvPoints()[0], sides[2]->getSdvPoints()[1],
                                       sides[3]->getPntInit(),      sides[3]->getSdvPoints()[0]};
    EXPECT_EQ(patch->getMeshBdryPoints(), expected);
}

TEST_F(SquarePatchTest, AgainstTheLoopASegmentGivesItsEndAndItsPointsReversed)
{
    // Three inner points, stored as (6, 3), (6, 2), (6, 1), make the reversal visible, which a
    // single point could not.
    sides[1]->setSdvPoints(newPoints(3, 6, 4, 0, -1));
    const std::vector<PntPtr> bdry = patch->getMeshBdryPoints();
    const std::vector<PntPtr> sdv = sides[1]->getSdvPoints();
    // Side 0 fills indices 0 to 2 (its start and two inner points), so side 1's four entries are 3
    // to 6.
    const std::vector<PntPtr> secondSide(bdry.begin() + 3, bdry.begin() + 7);
    EXPECT_EQ(secondSide, (std::vector<PntPtr>{sides[1]->getPntEnd(), sdv[2], sdv[1], sdv[0]}));
    EXPECT_EQ(xys(secondSide), (std::vector<XY>{{6, 0}, {6, 1}, {6, 2}, {6, 3}}));
}

TEST_F(SquarePatchTest, BoundBoxAndMesh)
{
    const BoundBox box = patch->getBoundBox();
    EXPECT_EQ((std::vector<double>{box.xmin, box.xmax, box.ymin, box.ymax}),
              (std::vector<double>{0, 6, 0, 4}));
    EXPECT_TRUE(patch->getMesh().points.empty());

    // The elements are indices into the given point list; here the four corners form one
    // quadrilateral.
    patch->setMesh(patch->getPoints(), {{0, 1, 2, 3}});
    EXPECT_EQ(patch->getMesh().points, patch->getPoints());
    EXPECT_EQ(patch->getMesh().elements, (std::vector<MeshElement>{{0, 1, 2, 3}}));

    patch->delMesh();
    EXPECT_TRUE(patch->getMesh().points.empty());
    EXPECT_TRUE(patch->getMesh().elements.empty());
}

TEST_F(SquarePatchTest, TrianglesFollowThePointsWhenTheyMoveInPlace)
{
    // Indices refer to getPoints; both triangles share the corner (0, 4) at index 3.
    EXPECT_EQ(patch->getTriangles(), (std::vector<TriangleIndices>{{3, 0, 1}, {3, 1, 2}}));

    // (6, 4) pulled inwards past the diagonal from (6, 0) to (0, 4): the first
    // ear at (0, 0) would now hold it.
    patch->getPoints()[2]->setCoords(2, 1);
    EXPECT_EQ(patch->getTriangles(), (std::vector<TriangleIndices>{{0, 1, 2}, {0, 2, 3}}));
    // The triangles are the ones computed from the points' current coordinates, not the ones found
    // before the move.
    EXPECT_EQ(patch->getTriangles(), Tesselation::tessellate(patch->getPoints()));
}

} // namespace
