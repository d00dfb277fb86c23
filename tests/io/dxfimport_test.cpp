// A drawn outline becomes a meshed region: the bracket that ezdxf drew (a
// plate with rounded corners and two holes) imports into curves that make one
// region with two holes, which meshes and covers the plate's true area.

#include "model/appmodel.h"
#include "io/dxfimport.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

class DxfImportStory : public ModelFixture {};

TEST_F(DxfImportStory, AnImportedBracketWithHolesBecomesOneMeshedRegion)
{
    const DxfImport::Result result =
        DxfImport::fromFile(std::string(KARVEL_DXF_DRAWINGS) + "/bracket.dxf", model);
    ASSERT_TRUE(result.status) << result.message;
    EXPECT_EQ(DxfImport::summary(result), "10 curves imported (millimetres); skipped: 1 TEXT");
    expectSound();

    model.selectAll();
    createPatch();
    EXPECT_TRUE(messenger.messages.empty());
    ASSERT_EQ(model.getPatches().size(), 1u);
    const PatchPtr plate = model.getPatches()[0];
    EXPECT_EQ(plate->getHoles().size(), 2u);
    subdivide(model.getSegments(), 32);
    mesh({plate}, MeshGenerator::DELAUNAY_TRIANGULATION);
    EXPECT_TRUE(messenger.messages.empty());
    ASSERT_FALSE(plate->getMesh().elements.empty());

    // The mesh's boundary runs through 32 points on each curve: its chords
    // cut off less than 1 % of the holes' area (0.64 % of each circle's).
    const double trueArea = 80.0 * 50.0 - (4.0 - M_PI) * 25.0 - 2.0 * M_PI * 64.0;
    double meshArea = 0.0;
    const std::vector<PntPtr>& nodes = plate->getMesh().points;
    for (const MeshElement& element : plate->getMesh().elements)
        for (std::size_t i = 0; i < element.size(); ++i)
            meshArea +=
                Pnt2D::crossprod(*nodes[element[i]], *nodes[element[(i + 1) % element.size()]]) /
                2.0;
    EXPECT_NEAR(meshArea, trueArea, 0.01 * 2.0 * M_PI * 64.0);
}
