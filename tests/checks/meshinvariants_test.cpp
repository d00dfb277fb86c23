#include "support/meshinvariants.h"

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
