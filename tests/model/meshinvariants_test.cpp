#include "support/meshinvariants.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The mesh checker on small meshes of the square (0, 0), (2, 0), (2, 2),
// (0, 2) whose bottom side is subdivided at (1, 0): each faulty mesh has its
// elements counter-clockwise, and all but the one with a gap cover the
// square's area, so only the edges tell.
TEST(MeshInvariants, SoundMeshesConformToTheBoundary)
{
    const std::vector<PntPtr> boundary = points({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    const std::vector<PntPtr> nodes = points({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}});
    const struct {
        std::string name;
        std::vector<MeshElement> elements;
        bool sound;
    } cases[] = {
        {"fan from the middle of the bottom side", {{1, 2, 3}, {1, 3, 4}, {0, 1, 4}}, true},
        {"a boundary point left out", {{0, 2, 3}, {0, 3, 4}}, false},
        // (1, 1) lies on the diagonal of the first triangle: the others meet
        // it there at a hanging node.
        {"hanging node on an inner edge", {{1, 2, 3}, {0, 1, 3}, {0, 5, 4}, {5, 3, 4}}, false},
        {"an element missing", {{1, 2, 3}, {1, 3, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isValidMesh(nodes, c.elements));
        EXPECT_EQ(bool(isSoundMesh(nodes, c.elements, boundary)), c.sound);
    }
}

// Faulty elements, each in a mesh of the square above that is otherwise
// sound, are told with the element's place in the mesh.
TEST(MeshInvariants, FaultyElementsAreNamed)
{
    const std::vector<PntPtr> boundary = points({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    const std::vector<PntPtr> nodes = points({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}});
    const struct {
        std::string name;
        std::vector<MeshElement> elements;
        std::string part;
        std::string message;
    } cases[] = {
        {"a node repeated", {{1, 2, 3}, {1, 3, 4}, {0, 1, 1}}, "elements/2", "corners 1 and 2"},
        {"a quadrilateral with a node repeated",
         {{1, 2, 3, 3}, {1, 3, 4}, {0, 1, 4}},
         "elements/0",
         "corners 2 and 3"},
        {"two nodes at one place",
         {{1, 2, 3}, {5, 3, 4}, {0, 1, 4}, {1, 5, 4}},
         "elements/3",
         "at one place"},
        {"clockwise", {{1, 3, 2}, {1, 3, 4}, {0, 1, 4}}, "elements/0", "runs clockwise"},
        {"sides crossing", {{1, 3, 4, 2}}, "elements/0", "sides cross"},
        {"a node out of range", {{1, 2, 3}, {1, 3, 9}}, "elements/1/2", "refers to node 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InvariantCheck checked = checkMeshElements(nodes, c.elements);
        EXPECT_FALSE(checked.status);
        EXPECT_EQ(checked.part, c.part);
        EXPECT_NE(checked.message.find(c.message), std::string::npos) << checked.message;
        EXPECT_FALSE(checkMeshFillsBoundary(nodes, c.elements, boundary).status);
    }
}

// A node that no element uses must still lie in the region.
TEST(MeshInvariants, ANodeFarOutsideTheRegionIsNamed)
{
    const std::vector<PntPtr> boundary = points({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    std::vector<PntPtr> nodes = boundary;
    const std::vector<MeshElement> elements = {{0, 1, 2}, {0, 2, 3}};
    ASSERT_TRUE(isSoundMesh(nodes, elements, boundary));
    nodes.push_back(pnt(2, 2 + 1e-6));
    const InvariantCheck checked = checkMeshFillsBoundary(nodes, elements, boundary);
    EXPECT_FALSE(checked.status);
    EXPECT_EQ(checked.part, "nodes/4");
}

// Copies of boundary points, as meshes of earlier versions hold them, give
// way to the boundary point objects; where two copies share a place, neither
// is taken for the point.
TEST(MeshInvariants, BoundaryPointsTakeThePlaceOfTheirCopies)
{
    const std::vector<PntPtr> boundary = points({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    std::vector<PntPtr> nodes = points({{2, 0}, {0, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 2}});
    nodes[2] = boundary[2];
    const std::vector<PntPtr> before = nodes;
    adoptBoundaryPoints(nodes, boundary);
    EXPECT_EQ(nodes, (std::vector<PntPtr>{boundary[1], boundary[0], boundary[2], before[3],
                                          before[4], before[5]}));
}

// Sound meshes of the square above, each judged by what each generator
// makes: triangles alone, or convex quadrilaterals and a triangle per loop.
TEST(MeshInvariants, ElementKindsFollowTheGenerator)
{
    const std::vector<PntPtr> nodes = points({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    const std::vector<MeshElement> triangles = {{1, 2, 3}, {1, 3, 4}, {0, 1, 4}};
    const std::vector<MeshElement> quadAndTriangle = {{1, 2, 3, 4}, {0, 1, 4}};
    // The quadrilateral's corner at (1, 0) is straight.
    const std::vector<MeshElement> straightCorner = {{0, 1, 2, 3}, {0, 3, 4}};
    const struct {
        int code;
        const std::vector<MeshElement>& elements;
        std::string part; // empty when the kinds are right
    } cases[] = {
        {MeshGenerator::DELAUNAY_TRIANGULATION, triangles, ""},
        {MeshGenerator::QUALITY_TRIANGLES, triangles, ""},
        {MeshGenerator::QUALITY_TRIANGLES, quadAndTriangle, "elements/0"},
        {MeshGenerator::QUADRILATERALS, quadAndTriangle, ""},
        {MeshGenerator::QUADRILATERALS, triangles, "elements/1"},
        {MeshGenerator::QUADRILATERALS, straightCorner, "elements/0"},
        {MeshGenerator::TRANSFIN_TRILINEAR, quadAndTriangle, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.part);
        ASSERT_TRUE(isSoundMesh(nodes, c.elements, nodes));
        const InvariantCheck checked = checkElementKinds(c.code, nodes, c.elements, 1);
        EXPECT_EQ(checked.status, c.part.empty()) << checked.message;
        EXPECT_EQ(checked.part, c.part);
    }
    EXPECT_TRUE(checkElementKinds(MeshGenerator::QUADRILATERALS, nodes, triangles, 3).status)
        << "a triangle for each of three loops";
}

class FoldingMeshTest : public ModelFixture {};

// A bilinear map of a dart, a four-sided region with a reflex corner, turns
// elements near that corner inside out: the command refuses it, and the
// region keeps no mesh. Delaunay triangulation meshes the same region.
TEST_F(FoldingMeshTest, AMappingThatFoldsOverIsRefused)
{
    const std::vector<Pnt2D> dart = {{0, 0}, {10, 0}, {1, 1}, {0, 10}};
    std::vector<SegmentPtr> sides;
    for (std::size_t c = 0; c < dart.size(); ++c) {
        const Pnt2D& to = dart[(c + 1) % dart.size()];
        sides.push_back(addCurve(makeLine(dart[c].x, dart[c].y, to.x, to.y)));
    }
    for (const SegmentPtr& side : sides)
        side->setSelected(true);
    createPatch();
    ASSERT_EQ(model.getPatches().size(), 1u);
    const PatchPtr patch = model.getPatches()[0];
    subdivide(sides, 6);

    mesh({patch}, MeshGenerator::TRANSFIN_BILINEAR);
    ASSERT_EQ(messenger.messages.size(), 1u);
    EXPECT_EQ(messenger.messages[0].rfind("Cannot mesh region:\nThe mapping folds over", 0), 0u)
        << messenger.messages[0];
    EXPECT_TRUE(patch->getMesh().elements.empty());

    mesh({patch}, MeshGenerator::DELAUNAY_TRIANGULATION);
    EXPECT_EQ(messenger.messages.size(), 1u);
    EXPECT_FALSE(patch->getMesh().elements.empty());
}
