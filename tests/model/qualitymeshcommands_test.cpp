#include "mesh/meshquadrilaterals.h"
#include "mesh/meshqualitytriangles.h"
#include "mesh/transfinbilinear.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class QualityMeshCommandsTest : public ModelFixture {
  protected:
    void deselectAll()
    {
        model.deselectSegmentsBut(nullptr);
        model.deselectPatchesBut(nullptr);
    }

    // The closed chain of lines through the corners as a region, side k
    // divided into parts[k] parts.
    PatchPtr region(const std::vector<Pnt2D>& corners, const std::vector<int>& parts)
    {
        std::vector<SegmentPtr> sides;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Pnt2D& to = corners[(i + 1) % corners.size()];
            sides.push_back(addCurve(makeLine(corners[i].x, corners[i].y, to.x, to.y)));
        }
        for (std::size_t i = 0; i < sides.size(); ++i) {
            subdivide({sides[i]}, parts[i]);
            deselectAll();
        }
        for (const SegmentPtr& side : sides)
            side->setSelected(true);
        createPatch();
        deselectAll();
        return model.getPatches().back();
    }
};

// The patch keeps the code and the settings it was meshed with, and the
// mesh is the one the generator makes with those settings (which change the
// quality triangles); a generator that takes no settings leaves the defaults, whatever the
// window holds.
TEST_F(QualityMeshCommandsTest, MeshingUsesAndRecordsTheGeneratorAndItsSettings)
{
    const PatchPtr square = region({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {4, 4, 4, 4});
    using Make = std::function<std::unique_ptr<MeshGenerator>(const MeshSettings&)>;
    const Make triangles = [](const MeshSettings& s) {
        return std::make_unique<MeshQualityTriangles>(s);
    };
    const Make quadrilaterals = [](const MeshSettings& s) {
        return std::make_unique<MeshQuadrilaterals>(s);
    };
    const Make bilinear = [](const MeshSettings&) { return std::make_unique<TransfinBilinear>(); };
    const struct {
        int code;
        const Make& make;
        MeshSettings given;
        MeshSettings kept;
    } cases[] = {
        {MeshGenerator::QUALITY_TRIANGLES, triangles, {25.0, 0.0}, {25.0, 0.0}},
        {MeshGenerator::QUALITY_TRIANGLES, triangles, {33.0, 0.4}, {33.0, 0.4}},
        {MeshGenerator::QUADRILATERALS, quadrilaterals, {30.0, 0.0}, {30.0, 0.0}},
        {MeshGenerator::QUADRILATERALS, quadrilaterals, {30.0, 0.4}, {30.0, 0.4}},
        {MeshGenerator::TRANSFIN_BILINEAR, bilinear, {20.0, 0.5}, {}},
    };
    std::vector<std::size_t> triangleCounts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.given.elementSize));
        mesh({square}, c.code, c.given);
        EXPECT_TRUE(messenger.messages.empty());
        EXPECT_EQ(square->getMeshGenerator(), c.code);
        EXPECT_EQ(square->getMeshSettings(), c.kept);

        const std::unique_ptr<MeshGenerator> generator = c.make(c.given);
        ASSERT_TRUE(generator->setLoops(square->getMeshLoops()));
        const MeshResult expected = generator->generateMesh(square->getMeshBdryPoints());
        ASSERT_TRUE(expected.status);
        EXPECT_EQ(square->getMesh().elements, expected.elements);
        EXPECT_EQ(coords(square->getMesh().points), coords(expected.points));
        if (c.code == MeshGenerator::QUALITY_TRIANGLES)
            triangleCounts.push_back(expected.elements.size());
    }
    EXPECT_LT(triangleCounts[0], triangleCounts[1])
        << "a smaller size and a larger angle give more triangles";
}

// Regions with an odd number of boundary edges (9) each get one triangle
// among their quadrilaterals, and the generator's note says so: once per
// command, however many regions carry it.
TEST_F(QualityMeshCommandsTest, TheNoteIsToldOncePerCommand)
{
    const PatchPtr left = region({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 1});
    const PatchPtr right = region({{5, 0}, {8, 0}, {8, 2}, {5, 2}}, {3, 2, 3, 1});
    const PatchPtr even = region({{10, 0}, {14, 0}, {14, 4}, {10, 4}}, {4, 4, 4, 4});

    MeshQuadrilaterals generator;
    ASSERT_TRUE(generator.setLoops(left->getMeshLoops()));
    const MeshResult direct = generator.generateMesh(left->getMeshBdryPoints());
    const std::string note = direct.note;
    ASSERT_FALSE(note.empty());

    mesh({left, right, even}, MeshGenerator::QUADRILATERALS);
    ASSERT_EQ(messenger.messages.size(), 1u);
    EXPECT_EQ(messenger.messages[0], note);
    for (const PatchPtr& patch : {left, right})
        EXPECT_FALSE(patch->getMesh().elements.empty());

    mesh({even}, MeshGenerator::QUADRILATERALS);
    EXPECT_EQ(messenger.messages.size(), 1u) << "an even region has nothing to tell";
    mesh({right}, MeshGenerator::QUADRILATERALS);
    EXPECT_EQ(messenger.messages.size(), 2u) << "each command tells its own";
}

} // namespace
