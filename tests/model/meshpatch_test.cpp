#include "model/meshpatch.h"

#include "support/meshinvariants.h"

#include <gtest/gtest.h>

TEST(MeshPatch, WithoutAGeneratorRefusesEverything)
{
    MeshPatch meshPatch;
    EXPECT_FALSE(meshPatch.setLoops({{1, 1, 1, 1}}));
    const MeshResult mesh = meshPatch.generateMesh(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(mesh.status);
    EXPECT_TRUE(mesh.points.empty());
    EXPECT_TRUE(mesh.elements.empty());
}

// Each code makes the generator that accepts its own kind of loop.
TEST(MeshPatch, CodeChoosesTheGenerator)
{
    const MeshLoops foursided = {{2, 1, 2, 1}};
    const MeshLoops threesided = {{2, 2, 2}};
    const struct {
        int code;
        bool acceptsFourSided;
        bool acceptsThreeSided;
    } cases[] = {
        {MeshGenerator::TRANSFIN_BILINEAR, true, false},
        {MeshGenerator::TRANSFIN_TRILINEAR, false, true},
        {MeshGenerator::DELAUNAY_TRIANGULATION, true, true},
    };
    for (const auto& c : cases) {
        MeshPatch meshPatch;
        meshPatch.setMeshGenerator(c.code);
        EXPECT_EQ(meshPatch.setLoops(foursided), c.acceptsFourSided) << "code " << c.code;
        EXPECT_EQ(meshPatch.setLoops(threesided), c.acceptsThreeSided) << "code " << c.code;
    }
}

// So do settings out of range, even for a generator that takes none.
TEST(MeshPatch, UnknownCodeKeepsTheCurrentGenerator)
{
    MeshPatch meshPatch;
    meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_TRILINEAR);
    meshPatch.setMeshGenerator(0);
    meshPatch.setMeshGenerator(6);
    meshPatch.setMeshGenerator(MeshGenerator::QUALITY_TRIANGLES, {40.0, 0.0});
    meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR, {30.0, -1.0});
    EXPECT_EQ(meshPatch.getMeshGeneratorCode(), MeshGenerator::TRANSFIN_TRILINEAR);
    EXPECT_TRUE(meshPatch.setLoops({{2, 2, 2}}));
    EXPECT_FALSE(meshPatch.setLoops({{2, 1, 2, 1}}));
}

// A generator keeps the accepted loops until it meshes; choosing again, even
// the same code, starts from a fresh generator that has accepted nothing.
TEST(MeshPatch, EveryChoiceStartsAFreshGenerator)
{
    const auto square = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    MeshPatch meshPatch;
    meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR);
    ASSERT_TRUE(meshPatch.setLoops({{1, 1, 1, 1}}));
    ASSERT_TRUE(meshPatch.generateMesh(square).status);

    meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR);
    EXPECT_FALSE(meshPatch.generateMesh(square).status);
}
