/*
 * Checks the bilinear transfinite mesher on four-sided regions. setLoops accepts one loop of four
 * side counts whose opposite counts are equal, and generateMesh then maps the boundary points,
 * given in loop order, onto a grid of quadrilaterals numbered row by row, nu + 1 nodes to a row.
 * Boundary points reappear as the very same shared pointers at their grid nodes. The tests also
 * expect refusals for bad loops, a boundary of the wrong length and a region with holes, the last
 * with its own describeNeeds message.
 */
#include "mesh/transfinbilinear.h"

#include "support/meshinvariants.h"
#include "support/regions.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT because the function returns a value; a refused loop still reaches generateMesh,
// whose failed status the caller then sees.
MeshResult meshQuad(const MeshLoops& loops, const std::vector<PntPtr>& boundary)
{
    TransfinBilinear generator;
    EXPECT_TRUE(generator.setLoops(loops));
    return generator.generateMesh(boundary);
}

// Comparing PntPtr values compares shared_ptr addresses, so this checks that the mesher places
// each boundary point object itself, not a copy at the same place.
void expectBoundaryNodesAreBoundaryPoints(const std::vector<PntPtr>& nodes,
                                          const std::vector<PntPtr>& boundary,
                                          const std::vector<int>& nodeOfBoundaryPoint)
{
    for (std::size_t b = 0; b < boundary.size(); ++b)
        EXPECT_EQ(nodes[nodeOfBoundaryPoint[b]], boundary[b]) << "boundary point " << b;
}

} // namespace

TEST(TransfinBilinear, UnsubdividedQuadIsOneElementOverTheCorners)
{
    const auto boundary = points({{0, 0}, {3, 0}, {4, 2}, {1, 3}});
    const MeshResult mesh = meshQuad({{1, 1, 1, 1}}, boundary);

    ASSERT_TRUE(mesh.status);
    ASSERT_EQ(mesh.points.size(), 4u);
    // On a 2 by 2 grid the loop order (0,0), (3,0), (4,2), (1,3) lands on nodes 0, 1, 3 and 2, and
    // the single element runs round them in that order.
    expectBoundaryNodesAreBoundaryPoints(mesh.points, boundary, {0, 1, 3, 2});
    EXPECT_EQ(mesh.elements, (std::vector<MeshElement>{{0, 1, 3, 2}}));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

TEST(TransfinBilinear, SubdividedSquarePlacesTheInteriorNodeAtTheCentre)
{
    const auto boundary = points({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}});
    const MeshResult mesh = meshQuad({{2, 2, 2, 2}}, boundary);

    ASSERT_TRUE(mesh.status);
    ASSERT_EQ(mesh.points.size(), 9u);
    // Counts of 2 give a 3 by 3 grid. The eight boundary points walk its rim from node 0 along the
    // bottom row to 2, up to 8, back to 6 and down to 3, leaving node 4 as the only interior node.
    expectBoundaryNodesAreBoundaryPoints(mesh.points, boundary, {0, 1, 2, 5, 8, 7, 6, 3});
    EXPECT_EQ(*mesh.points[4], Pnt2D(1, 1));
    ASSERT_EQ(mesh.elements.size(), 4u);
    EXPECT_EQ(mesh.elements[0], (MeshElement{0, 1, 4, 3}));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

// On a quadrilateral with straight, evenly divided sides the blend is the
// bilinear map of the corners, so every interior node is known exactly.
TEST(TransfinBilinear, StraightEvenSidesGiveTheBilinearGrid)
{
    const Pnt2D c00(0, 0), c01(6, 1), c11(7, 5), c10(-1, 4);
    const int nu = 3, nv = 2;
    auto bilinear = [&](double u, double v) {
        return c00 * ((1 - u) * (1 - v)) + c01 * (u * (1 - v)) + c11 * (u * v) +
               c10 * ((1 - u) * v);
    };
    std::vector<PntPtr> boundary;
    // The four loops walk the rim once, each corner once: bottom from u = 0, right from v = 0, top
    // back from u = 1, left back from v = 1, giving 3 + 2 + 3 + 2 = 10 points.
    for (int j = 0; j < nu; ++j)
        boundary.push_back(std::make_shared<Pnt2D>(bilinear(double(j) / nu, 0)));
    for (int i = 0; i < nv; ++i)
        boundary.push_back(std::make_shared<Pnt2D>(bilinear(1, double(i) / nv)));
    for (int j = nu; j > 0; --j)
        boundary.push_back(std::make_shared<Pnt2D>(bilinear(double(j) / nu, 1)));
    for (int i = nv; i > 0; --i)
        boundary.push_back(std::make_shared<Pnt2D>(bilinear(0, double(i) / nv)));

    const MeshResult mesh = meshQuad({{nu, nv, nu, nv}}, boundary);

    ASSERT_TRUE(mesh.status);
    // A grid of (3 + 1) by (2 + 1) gives 12 nodes, and 3 by 2 cells give 6 elements.
    ASSERT_EQ(mesh.points.size(), 12u);
    ASSERT_EQ(mesh.elements.size(), 6u);
    for (int j = 1; j < nu; ++j) {
        const Pnt2D expected = bilinear(double(j) / nu, 0.5);
        // Row 1 is v = 1/2, and its interior nodes are indices 5 and 6.
        EXPECT_NEAR(mesh.points[1 * (nu + 1) + j]->x, expected.x, 1e-12);
        EXPECT_NEAR(mesh.points[1 * (nu + 1) + j]->y, expected.y, 1e-12);
    }
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

// The shared four-sided regions, evenly or gradedly subdivided: the mesh
// fills each of them soundly.
TEST(TransfinBilinear, MeshesTheSharedFourSidedRegionsSoundly)
{
    expectSoundMeshes<TransfinBilinear>({
        {"square", regions::square, 1, 1.0},
        {"square in graded thirds", regions::square, 3, 2.0},
        {"skewed quadrilateral in fifths", regions::skewedQuad, 5, 1.0},
        {"square turned by 30 degrees, graded", rotated(regions::square, 30.0), 4, 0.5},
    });
}

TEST(TransfinBilinear, RefusesLoopsWithoutTwoPairsOfEqualOppositeCounts)
{
    const std::vector<MeshLoops> refused = {
        {},                           // no loop
        {{1, 1, 1}},                  // three sides
        {{1, 1, 1, 1, 1}},            // five sides
        {{3, 2, 2, 2}},               // first and third differ
        {{3, 2, 3, 1}},               // second and fourth differ
        {{1, 1, 1, 1}, {1, 1, 1, 1}}, // two loops
        {{0, 0, 0, 0}},               // sides without parts
    };
    for (const MeshLoops& loops : refused) {
        TransfinBilinear generator;
        EXPECT_FALSE(generator.setLoops(loops)) << "case " << &loops - refused.data();
        // A generator whose loops were refused must also fail to mesh.
        EXPECT_FALSE(generator.generateMesh({}).status);
    }
}

TEST(TransfinBilinear, RefusesABoundaryOfTheWrongLength)
{
    TransfinBilinear generator;
    // Counts 2, 1, 2, 1 need 6 boundary points; five are given.
    ASSERT_TRUE(generator.setLoops({{2, 1, 2, 1}}));
    const MeshResult mesh =
        generator.generateMesh(points({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));
    EXPECT_FALSE(mesh.status);
    EXPECT_TRUE(mesh.points.empty());
    EXPECT_TRUE(mesh.elements.empty());
}

TEST(TransfinBilinear, ARefusedLoopForgetsTheAcceptedOne)
{
    TransfinBilinear generator;
    ASSERT_TRUE(generator.setLoops({{1, 1, 1, 1}}));
    // The refusal must drop the accepted loop, so a matching four-point boundary no longer meshes.
    ASSERT_FALSE(generator.setLoops({{1, 1, 1}}));
    EXPECT_FALSE(generator.generateMesh(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})).status);
}

// A region with holes hears why it is refused; any other refusal keeps the
// mapping's own needs.
TEST(TransfinBilinear, TellsARegionWithHolesThatItNeedsNone)
{
    TransfinBilinear generator;
    // The second loop is a hole, and the message must name that.
    EXPECT_FALSE(generator.setLoops({{2, 1, 2, 1}, {3}}));
    EXPECT_EQ(generator.describeNeeds(), "Transfinite meshing needs a region without holes.");
    // Here the second and fourth counts differ, which brings back the mapping's own requirement.
    EXPECT_FALSE(generator.setLoops({{2, 1, 1, 1}}));
    EXPECT_EQ(generator.describeNeeds(), "Bilinear mapping needs four boundary curves, with "
                                         "equal subdivisions on opposite sides.");
}
