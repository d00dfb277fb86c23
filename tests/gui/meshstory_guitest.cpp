#include "gui/meshpatchdialog.h"
#include "gui/meshsegmentdialog.h"
#include "gui/meshwindowfixture.h"

namespace {

class MeshStoryTest : public MeshWindowFixture {
  protected:
    // A left drag in selection mode over the rectangle from (x0, y0) to (x1, y1).
    void fence(double x0, double y0, double x1, double y1) const
    {
        driver->drag(driver->toPixel(x0, y0), driver->toPixel(x1, y1));
    }
};

// Draw a square of four lines, make it a region, subdivide its sides into
// four and mesh it by bilinear mapping, all through the window's commands.
TEST_F(MeshStoryTest, DrawASquareMakeItARegionSubdivideAndMeshIt)
{
    controller->actionLine->trigger();
    const Pnt2D corners[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    for (int i = 0; i < 4; ++i) {
        driver->click(corners[i].x, corners[i].y);
        driver->click(corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    }
    ASSERT_EQ(model().getSegments().size(), 4u);

    controller->actionSelect->trigger();
    fence(1, 1, 7, 7);
    controller->actionCreateRegion->trigger();
    ASSERT_EQ(model().getPatches().size(), 1u);

    fence(1, 1, 7, 7);
    controller->actionBoundaryMesh->trigger();
    MeshSegmentDialog* segmentDialog = controller->getMeshSegmentDialog();
    typeInto(segmentDialog->lineEditNumSubdiv, "4");
    QTest::mouseClick(segmentDialog->buttonApply, Qt::LeftButton);
    for (const SegmentPtr& side : model().getSegments())
        EXPECT_EQ(side->getNumberSdv(), 4);

    controller->actionDomainMesh->trigger();
    QTest::mouseClick(controller->getMeshPatchDialog()->buttonApply, Qt::LeftButton);

    const PatchMesh mesh = model().getPatches().front()->getMesh();
    EXPECT_EQ(mesh.points.size(), 25u);
    EXPECT_EQ(mesh.elements.size(), 16u);
    const QColor meshColor = pixelColor(DrawStyle::COLOR_MESH);
    for (double x : {3.0, 4.0, 5.0})
        EXPECT_TRUE(driver->showsNear(x, 4.5, meshColor)) << "mesh line at x = " << x;
}

} // namespace
