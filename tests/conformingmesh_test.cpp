/*
 * Checks that a ConformingMesh built from an AppModel keeps each meshed patch's elements corner by
 * corner, merges matching nodes into one node list, and lists each segment's boundary edges in
 * order. It also checks the per-region angle and area extremes. Each test fills a ShowcaseModel
 * with lines, regions, subdivisions and meshes before it builds the ConformingMesh. The helpers
 * turn points into coordinate pairs, so the checks compare exact values and can gather them in a
 * std::set.
 */
#include "conformingmesh.h"

#include "support/showcasemodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Coords = std::pair<double, double>;

// A pair compares exactly and orders lexicographically, so it works with EXPECT_EQ and as a
// std::set key.
Coords coordsOf(const Pnt2D& p)
{
    return {p.x, p.y};
}

// Keeps the element's own node order, so the comparison also checks each element's winding and
// first corner.
std::vector<Coords> cornersOf(const std::vector<Pnt2D>& nodes, const MeshElement& element)
{
    std::vector<Coords> corners;
    for (int node : element)
        corners.push_back(coordsOf(nodes[static_cast<std::size_t>(node)]));
    return corners;
}

// The whole mesh against the patches' own meshes: every element corner by
// corner, and each distinct node coordinate exactly once.
void expectFaithfulAndConforming(const AppModel& model, const ConformingMesh& mesh)
{
    // Only exactly equal coordinates collapse in the set, so its size is the node count expected
    // once shared nodes are merged.
    std::set<Coords> distinct;
    std::size_t region = 0;
    for (const PatchPtr& patch : model.getPatches()) {
        const PatchMesh own = patch->getMesh();
        // Unmeshed patches are skipped without advancing the region index, so the regions must
        // follow patch order, one per meshed patch.
        if (own.elements.empty())
            continue;
        // Stops the test before indexing past the regions when the mesh has fewer regions than
        // meshed patches.
        ASSERT_LT(region, mesh.getRegions().size());
        const ConformingMesh::Region& written = mesh.getRegions()[region++];
        ASSERT_EQ(written.elements.size(), own.elements.size());
        for (std::size_t e = 0; e < own.elements.size(); ++e) {
            std::vector<Coords> expected;
            for (int node : own.elements[e])
                expected.push_back(coordsOf(*own.points[static_cast<std::size_t>(node)]));
            EXPECT_EQ(cornersOf(mesh.getNodes(), written.elements[e]), expected);
        }
        for (const PntPtr& p : own.points)
            distinct.insert(coordsOf(*p));
    }
    // No regions may remain beyond those matched to meshed patches.
    EXPECT_EQ(region, mesh.getRegions().size());
    // With every patch node present, equal counts mean no coordinate appears under two node
    // indices.
    EXPECT_EQ(mesh.getNodes().size(), distinct.size());
}

// The left square is meshed by bilinear mapping, whose nodes on the shared
// segment are that segment's own points; the right one by Delaunay
// triangulation, whose nodes are copies.
TEST(ConformingMeshTest, RegionsThatShareASegmentShareItsNodes)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    const ConformingMesh mesh(showcase.model);
    expectFaithfulAndConforming(showcase.model, mesh);

    // The middle segment, x = 4, has four nodes, used by both regions.
    std::set<int> leftNodes, rightNodes;
    // A node index found in both regions' elements is one node used by both, and it must lie on x
    // = 4.
    for (const MeshElement& e : mesh.getRegions()[0].elements)
        leftNodes.insert(e.begin(), e.end());
    for (const MeshElement& e : mesh.getRegions()[1].elements)
        rightNodes.insert(e.begin(), e.end());
    int shared = 0;
    for (int node : leftNodes)
        if (rightNodes.count(node)) {
            EXPECT_EQ(mesh.getNodes()[static_cast<std::size_t>(node)].x, 4.0);
            ++shared;
        }
    EXPECT_EQ(shared, 4);
}

TEST(ConformingMeshTest, EachBoundarySegmentGivesItsEdgesOnceFromStartToEnd)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    const ConformingMesh mesh(showcase.model);
    const std::vector<SegmentPtr>& segments = showcase.model.getSegments();
    ASSERT_EQ(mesh.getCurves().size(), segments.size());
    std::set<int> seen;
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        // insert fails on a repeated segment index, and the size check above makes each segment
        // appear exactly once.
        EXPECT_TRUE(seen.insert(curve.segment).second);
        const Segment& segment = *segments[static_cast<std::size_t>(curve.segment)];
        // For a segment with n subdivision points, the chain has n + 2 points and the curve must
        // have n + 1 edges, edge k running from chain[k] to chain[k + 1].
        std::vector<Coords> chain{coordsOf(*segment.getPntInit())};
        for (const PntPtr& p : segment.getSdvPoints())
            chain.push_back(coordsOf(*p));
        chain.push_back(coordsOf(*segment.getPntEnd()));
        ASSERT_EQ(curve.edges.size(), chain.size() - 1);
        for (std::size_t k = 0; k < curve.edges.size(); ++k) {
            EXPECT_EQ(coordsOf(mesh.getNodes()[static_cast<std::size_t>(curve.edges[k][0])]),
                      chain[k]);
            EXPECT_EQ(coordsOf(mesh.getNodes()[static_cast<std::size_t>(curve.edges[k][1])]),
                      chain[k + 1]);
        }
    }
}

// The right square starts 0.0004 off the left square's corner: the model
// closes the chain within DIST_TOL, and so the mesh takes them as one node.
TEST(ConformingMeshTest, CornersCloserThanTheModelsToleranceAreOneNode)
{
    ShowcaseModel showcase;
    AppModel& model = showcase.model;
    showcase.addLines({{0, 0, 4, 0},
                       {4, 0, 4, 4},
                       {4, 4, 0, 4},
                       {0, 4, 0, 0},
                       {4.0004, 0, 8, 0},
                       {8, 0, 8, 4},
                       {8, 4, 4, 4}});
    showcase.region({0, 1, 2, 3});
    showcase.region({1, 4, 5, 6});
    // Both regions were built despite the 0.0004 gap between (4, 0) and (4.0004, 0).
    ASSERT_EQ(model.getPatches().size(), 2u);
    showcase.mesh({0, 1}, MeshGenerator::TRANSFIN_BILINEAR);

    const ConformingMesh mesh(model);
    ASSERT_EQ(mesh.getRegions().size(), 2u);
    // 6 is the left square's four corners plus (8, 0) and (8, 4). The right square's (4.0004, 0)
    // merges with (4, 0), and (4, 4) is shared.
    EXPECT_EQ(mesh.getNodes().size(), 6u);
}

// Exact values: a square cut into quarters, and the triangle (1, 0), (2, 0.5),
// (1, 1) cut into four triangles similar to it.
TEST(ConformingMeshTest, QualityGivesTheExtremeAnglesAndAreasOfARegion)
{
    ShowcaseModel showcase;
    showcase.addLines(
        {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {1, 0, 2, 0.5}, {2, 0.5, 1, 1}});
    showcase.region({0, 1, 2, 3});
    showcase.region({1, 4, 5});
    // Each side gets a midpoint, so the square yields four 0.5 by 0.5 quads with area 0.25 and
    // right angles.
    showcase.subdivide({0, 1, 2, 3, 4, 5}, 2, 1.0);
    showcase.mesh({0}, MeshGenerator::TRANSFIN_BILINEAR);
    showcase.mesh({1}, MeshGenerator::TRANSFIN_TRILINEAR);

    const ConformingMesh conforming(showcase.model);
    ASSERT_EQ(conforming.getRegions().size(), 2u);
    const ConformingMesh::RegionQuality square = conforming.quality(conforming.getRegions()[0]);
    EXPECT_DOUBLE_EQ(square.minAngle, 90.0);
    EXPECT_DOUBLE_EQ(square.maxAngle, 90.0);
    EXPECT_EQ(square.minArea, 0.25);
    EXPECT_EQ(square.maxArea, 0.25);
    const ConformingMesh::RegionQuality triangle = conforming.quality(conforming.getRegions()[1]);
    // The triangle has area 0.5, and each of its four similar pieces has area 0.125. At (2, 0.5)
    // the sides (-1, -0.5) and (-1, 0.5) give cos = 0.75 / 1.25 = 0.6, about 53.13 degrees. At (1,
    // 0) the sides (1, 0.5) and (0, 1) give atan2(2, 1), about 63.43 degrees, which is also the
    // angle at (1, 1).
    EXPECT_NEAR(triangle.minAngle, std::acos(0.6) * 180.0 / M_PI, 1e-12);
    EXPECT_NEAR(triangle.maxAngle, std::atan2(2.0, 1.0) * 180.0 / M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(triangle.minArea, 0.125);
    EXPECT_DOUBLE_EQ(triangle.maxArea, 0.125);
}

} // namespace
