#include "io/conformingmesh.h"

#include "support/showcasemodel.h"

#include "compgeom/pnt2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Coords = std::pair<double, double>;

Coords coordsOf(const Pnt2D& p)
{
    return {p.x, p.y};
}

std::vector<Coords> cornersOf(const std::vector<Pnt2D>& nodes, const MeshElement& element)
{
    std::vector<Coords> corners;
    for (int node : element)
        corners.push_back(coordsOf(nodes[static_cast<std::size_t>(node)]));
    return corners;
}

ConformingMesh built(const AppModel& model)
{
    ConformingMesh::Building building = ConformingMesh::build(model);
    EXPECT_TRUE(building.status) << building.message;
    return std::move(building.mesh);
}

// The whole mesh against the patches' own meshes: every element corner by
// corner, and each distinct node coordinate exactly once.
void expectFaithfulAndConforming(const AppModel& model, const ConformingMesh& mesh)
{
    std::set<Coords> distinct;
    std::size_t region = 0;
    for (const PatchPtr& patch : model.getPatches()) {
        const PatchMesh own = patch->getMesh();
        if (own.elements.empty())
            continue;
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
    EXPECT_EQ(region, mesh.getRegions().size());
    EXPECT_EQ(mesh.getNodes().size(), distinct.size());
}

// The left square is meshed by bilinear mapping, whose nodes on the shared
// segment are that segment's own points; the right one by Delaunay
// triangulation, whose nodes are copies.
TEST(ConformingMeshTest, RegionsThatShareASegmentShareItsNodes)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    const ConformingMesh mesh = built(showcase.model);
    expectFaithfulAndConforming(showcase.model, mesh);

    // The middle segment, x = 4, has four nodes, used by both regions.
    std::set<int> leftNodes, rightNodes;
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

// A segment's nodes are its own points, corner to corner; its corners are
// the first nodes.
TEST(ConformingMeshTest, EachBoundarySegmentGivesItsNodesOnceFromStartToEnd)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    const ConformingMesh mesh = built(showcase.model);
    const std::vector<SegmentPtr>& segments = showcase.model.getSegments();
    ASSERT_EQ(mesh.getCurves().size(), segments.size());
    EXPECT_EQ(mesh.getCornerCount(), 6);
    std::set<int> seen;
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        EXPECT_TRUE(seen.insert(curve.segment).second);
        const Segment& segment = *segments[static_cast<std::size_t>(curve.segment)];
        std::vector<Coords> chain{coordsOf(*segment.getPntInit())};
        for (const PntPtr& p : segment.getSdvPoints())
            chain.push_back(coordsOf(*p));
        chain.push_back(coordsOf(*segment.getPntEnd()));
        std::vector<Coords> written;
        for (int node : curve.nodes)
            written.push_back(coordsOf(mesh.getNodes()[static_cast<std::size_t>(node)]));
        EXPECT_EQ(written, chain);
        EXPECT_LT(curve.nodes.front(), mesh.getCornerCount());
        EXPECT_LT(curve.nodes.back(), mesh.getCornerCount());
    }
}

// The right square starts 0.0004 off the left square's corner: the model
// closes the right region's loop there, and so the mesh takes the two ends
// as one node.
TEST(ConformingMeshTest, EndsThatARegionsLoopJoinsAreOneNode)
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
    ASSERT_EQ(model.getPatches().size(), 2u);
    showcase.mesh({0, 1}, MeshGenerator::TRANSFIN_BILINEAR);

    const ConformingMesh mesh = built(model);
    ASSERT_EQ(mesh.getRegions().size(), 2u);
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
    showcase.subdivide({0, 1, 2, 3, 4, 5}, 2, 1.0);
    showcase.mesh({0}, MeshGenerator::TRANSFIN_BILINEAR);
    showcase.mesh({1}, MeshGenerator::TRANSFIN_TRILINEAR);

    const ConformingMesh conforming = built(showcase.model);
    ASSERT_EQ(conforming.getRegions().size(), 2u);
    const ConformingMesh::RegionQuality square = conforming.quality(conforming.getRegions()[0]);
    EXPECT_DOUBLE_EQ(square.minAngle, 90.0);
    EXPECT_DOUBLE_EQ(square.maxAngle, 90.0);
    EXPECT_EQ(square.minArea, 0.25);
    EXPECT_EQ(square.maxArea, 0.25);
    const ConformingMesh::RegionQuality triangle = conforming.quality(conforming.getRegions()[1]);
    EXPECT_NEAR(triangle.minAngle, std::acos(0.6) * 180.0 / M_PI, 1e-12);
    EXPECT_NEAR(triangle.maxAngle, std::atan2(2.0, 1.0) * 180.0 / M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(triangle.minArea, 0.125);
    EXPECT_DOUBLE_EQ(triangle.maxArea, 0.125);
}

} // namespace

namespace {

// One element over the four corners of the arrowhead (0, 0), (2, 1), (0, 2),
// (0.5, 1), whose corners measure atan(3/4), atan(4/3), atan(3/4) and the
// reflex 180 + 2 atan(1/2) degrees; its area is 1.5.
TEST(ConformingMeshTest, QualityMeasuresAnglesInsideAndCountsInvertedOrFlatElements)
{
    const double degrees = 180.0 / M_PI;
    const double sharp = std::atan2(3.0, 4.0) * degrees;
    const double reflex = 180.0 + 2.0 * std::atan2(1.0, 2.0) * degrees;
    const struct {
        const char* what;
        MeshElement element;
        double minAngle, maxAngle, area;
        int invertedOrDegenerate;
    } cases[] = {
        {"counter-clockwise", {0, 1, 2, 3}, sharp, reflex, 1.5, 0},
        {"clockwise", {3, 2, 1, 0}, 360.0 - reflex, 360.0 - sharp, -1.5, 1},
        {"a corner repeated", {0, 1, 1}, 0.0, 0.0, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowcaseModel showcase;
        showcase.addLines({{0, 0, 2, 1}, {2, 1, 0, 2}, {0, 2, 0.5, 1}, {0.5, 1, 0, 0}});
        showcase.region({0, 1, 2, 3});
        ASSERT_EQ(showcase.model.getPatches().size(), 1u);
        Patch& patch = *showcase.model.getPatches()[0];
        patch.setMesh(patch.getMeshBdryPoints(), {c.element});

        const ConformingMesh mesh = built(showcase.model);
        ASSERT_EQ(mesh.getRegions().size(), 1u);
        const ConformingMesh::RegionQuality q = mesh.quality(mesh.getRegions()[0]);
        EXPECT_NEAR(q.minAngle, c.minAngle, 1e-12);
        EXPECT_NEAR(q.maxAngle, c.maxAngle, 1e-12);
        EXPECT_DOUBLE_EQ(q.minArea, c.area);
        EXPECT_DOUBLE_EQ(q.maxArea, c.area);
        EXPECT_EQ(q.invertedOrDegenerate, c.invertedOrDegenerate);
    }
}

// A mesh whose boundary nodes are copies of the boundary points, as an old
// file might hold, cannot be tied to its neighbours: the whole mesh is
// refused, naming the region, and nothing is guessed by distance.
TEST(ConformingMeshTest, RefusesARegionWhoseMeshDoesNotRunThroughItsBoundaryPoints)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    Patch& right = *showcase.model.getPatches()[1];
    const PatchMesh own = right.getMesh();
    right.setMesh(copyPoints(own.points), own.elements);

    const ConformingMesh::Building building = ConformingMesh::build(showcase.model);
    EXPECT_FALSE(building.status);
    EXPECT_NE(building.message.find("region 2 "), std::string::npos) << building.message;
    EXPECT_TRUE(building.mesh.getNodes().empty());
}

// Squares A = [0,1]², B = [1,2]x[0,1] and C = [1,2]²: A and C are meshed and
// touch only at (1, 1), through the ends of different segments; B, unmeshed,
// joins them there, as its loop runs from A's side to C's.
TEST(ConformingMeshTest, AnUnmeshedRegionsLoopStillJoinsTheCornersAroundIt)
{
    ShowcaseModel showcase;
    showcase.addLines({{0, 0, 1, 0},
                       {1, 0, 1, 1},
                       {1, 1, 0, 1},
                       {0, 1, 0, 0},
                       {1, 0, 2, 0},
                       {2, 0, 2, 1},
                       {2, 1, 1, 1},
                       {2, 1, 2, 2},
                       {2, 2, 1, 2},
                       {1, 2, 1, 1}});
    showcase.region({0, 1, 2, 3});
    showcase.region({1, 4, 5, 6});
    showcase.region({6, 7, 8, 9});
    ASSERT_EQ(showcase.model.getPatches().size(), 3u);
    showcase.mesh({0, 2}, MeshGenerator::TRANSFIN_BILINEAR);

    std::set<const Pnt2D*> objectsAtTheCorner;
    for (std::size_t p : {0, 2})
        for (const PntPtr& node : showcase.model.getPatches()[p]->getMesh().points)
            if (*node == Pnt2D(1, 1))
                objectsAtTheCorner.insert(node.get());
    ASSERT_EQ(objectsAtTheCorner.size(), 2u) << "the two meshes hold distinct corner objects";

    const ConformingMesh mesh = built(showcase.model);
    ASSERT_EQ(mesh.getRegions().size(), 2u);
    EXPECT_EQ(mesh.getNodes().size(), 7u);
    expectFaithfulAndConforming(showcase.model, mesh);
}

} // namespace
