/*
 * Checks the trilinear transfinite mesher on three-sided regions. setLoops accepts one loop of
 * three equal, positive side counts n. generateMesh then places nodes in rows i = 0..n, where row
 * i holds the n - i + 1 nodes with i + j <= n, numbered as mtxIdsToVecId gives, and covers them
 * with n * n triangles. Boundary points come back as the same shared pointers. Bad loops, a
 * boundary of the wrong length and a region with holes are refused.
 */
#include "mesh/transfintrilinear.h"

#include "support/meshinvariants.h"
#include "support/regions.h"

#include <gtest/gtest.h>

namespace {

// EXPECT since a value is returned; with a refused loop the mesh comes back failed for the caller
// to see.
MeshResult meshTriangle(int n, const std::vector<PntPtr>& boundary)
{
    TransfinTrilinear generator;
    EXPECT_TRUE(generator.setLoops({{n, n, n}}));
    return generator.generateMesh(boundary);
}

} // namespace

TEST(TransfinTrilinear, UnsubdividedTriangleIsOneElementOverTheCorners)
{
    const auto boundary = points({{0, 0}, {2, 0}, {1, 3}});
    const MeshResult mesh = meshTriangle(1, boundary);

    ASSERT_TRUE(mesh.status);
    // With n = 1 the three boundary pointers are the whole mesh, in their own order.
    EXPECT_EQ(mesh.points, boundary);
    EXPECT_EQ(mesh.elements, (std::vector<MeshElement>{{0, 1, 2}}));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

TEST(TransfinTrilinear, TwoSubdivisionsGiveFourTrianglesOverTheBoundaryNodes)
{
    const auto boundary = dividedPolygon({{0, 0}, {4, 0}, {0, 4}}, 2);
    const MeshResult mesh = meshTriangle(2, boundary);

    ASSERT_TRUE(mesh.status);
    ASSERT_EQ(mesh.points.size(), 6u);
    // Rows hold 3, 2 and 1 nodes: the boundary runs along row 0 (nodes 0, 1, 2), up the slanted
    // side to 4 and the apex 5, then down to 3.
    const std::vector<int> nodeOfBoundaryPoint = {0, 1, 2, 4, 5, 3};
    for (std::size_t b = 0; b < boundary.size(); ++b)
        EXPECT_EQ(mesh.points[nodeOfBoundaryPoint[b]], boundary[b]) << "boundary point " << b;
    EXPECT_EQ(mesh.elements,
              (std::vector<MeshElement>{{0, 1, 3}, {1, 4, 3}, {1, 2, 4}, {3, 4, 5}}));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

TEST(TransfinTrilinear, ThreeSubdivisionsPlaceTheInteriorNode)
{
    const auto boundary = dividedPolygon(regions::rightTriangle, 3);
    const MeshResult mesh = meshTriangle(3, boundary);

    ASSERT_TRUE(mesh.status);
    // n = 3 gives 4 + 3 + 2 + 1 = 10 nodes; node 5, at (i, j) = (1, 1), is the only one off the
    // boundary.
    ASSERT_EQ(mesh.points.size(), 10u);
    EXPECT_NEAR(mesh.points[5]->x, 1.0, 1e-12);
    EXPECT_NEAR(mesh.points[5]->y, 1.0, 1e-12);
    ASSERT_EQ(mesh.elements.size(), 9u);
    // Nine = 3 * 3 triangles: the first rests on the bottom corner, and the last is the apex
    // triangle on nodes 7, 8 and 9.
    EXPECT_EQ(mesh.elements.front(), (MeshElement{0, 1, 4}));
    EXPECT_EQ(mesh.elements.back(), (MeshElement{7, 8, 9}));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

// Evenly divided straight sides reproduce the affine grid: node (i, j) sits at
// c0 + (c1 - c0) j / n + (c2 - c0) i / n.
TEST(TransfinTrilinear, StraightEvenSidesGiveTheAffineGrid)
{
    const Pnt2D c0(1, -1), c1(7, 2), c2(-2, 5);
    const int n = 5;
    const auto boundary = dividedPolygon({c0, c1, c2}, n);
    const MeshResult mesh = meshTriangle(n, boundary);

    ASSERT_TRUE(mesh.status);
    // A second generator with the same loops serves only to turn (i, j) into a node index.
    TransfinTrilinear numbering;
    ASSERT_TRUE(numbering.setLoops({{n, n, n}}));
    for (int i = 0; i <= n; ++i) {
        // i + j <= n keeps (i, j) inside the triangle; j walks from c0 towards c1 and i towards
        // c2.
        for (int j = 0; i + j <= n; ++j) {
            const Pnt2D expected = c0 + (c1 - c0) * (double(j) / n) + (c2 - c0) * (double(i) / n);
            const Pnt2D& node = *mesh.points[numbering.mtxIdsToVecId(i, j)];
            EXPECT_NEAR(node.x, expected.x, 1e-12) << i << "," << j;
            EXPECT_NEAR(node.y, expected.y, 1e-12) << i << "," << j;
        }
    }
    EXPECT_EQ(mesh.elements.size(), std::size_t(n * n));
    EXPECT_TRUE(isSoundMesh(mesh, boundary));
}

// The shared three-sided regions, evenly or gradedly subdivided: the mesh
// fills each of them soundly.
TEST(TransfinTrilinear, MeshesTheSharedThreeSidedRegionsSoundly)
{
    expectSoundMeshes<TransfinTrilinear>({
        {"right triangle", regions::rightTriangle, 1, 1.0},
        {"right triangle in graded quarters", regions::rightTriangle, 4, 2.0},
        {"slanted triangle in sevenths", regions::slantedTriangle, 7, 1.0},
        {"slanted triangle in graded fifths", regions::slantedTriangle, 5, 0.5},
    });
}

TEST(TransfinTrilinear, RefusesLoopsWithoutThreeEqualCounts)
{
    const std::vector<MeshLoops> refused = {
        {},                     // no loop
        {{4, 4, 3}},            // unequal sides
        {{1, 1, 1, 1}},         // four sides
        {{2, 2, 2}, {2, 2, 2}}, // two loops
        {{0, 0, 0}},            // sides without parts
    };
    for (const MeshLoops& loops : refused) {
        TransfinTrilinear generator;
        EXPECT_FALSE(generator.setLoops(loops)) << "case " << &loops - refused.data();
        // A generator whose loops were refused must not mesh.
        EXPECT_FALSE(generator.generateMesh({}).status);
    }
}

TEST(TransfinTrilinear, RefusesABoundaryOfTheWrongLength)
{
    TransfinTrilinear generator;
    // Three sides of 2 parts need 6 boundary points; three are given, and the result must be empty
    // as well as failed.
    ASSERT_TRUE(generator.setLoops({{2, 2, 2}}));
    const MeshResult mesh = generator.generateMesh(points({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(mesh.status);
    EXPECT_TRUE(mesh.points.empty());
    EXPECT_TRUE(mesh.elements.empty());
}

// A region with holes hears why it is refused; any other refusal keeps the
// mapping's own needs.
TEST(TransfinTrilinear, TellsARegionWithHolesThatItNeedsNone)
{
    TransfinTrilinear generator;
    // The second loop makes a hole, and the message must say so.
    EXPECT_FALSE(generator.setLoops({{2, 2, 2}, {1, 1, 1}}));
    EXPECT_EQ(generator.describeNeeds(), "Transfinite meshing needs a region without holes.");
    // Unequal counts bring back the mapping's own requirement.
    EXPECT_FALSE(generator.setLoops({{2, 2, 1}}));
    EXPECT_EQ(generator.describeNeeds(),
              "Trilinear mapping needs three boundary curves, with equal subdivisions on all "
              "three.");
}
