#include "guisupport/controllerfixture.h"

namespace {

using RegionHolesTest = ControllerFixture;

bool isFill(QColor color)
{
    return std::abs(color.red() - 191) <= 1 && std::abs(color.green() - 191) <= 1 &&
           std::abs(color.blue() - 191) <= 1;
}

// A square with a circle inside, drawn, fenced and made a region through the
// window's commands: the fill leaves the circle's inside open, and a click
// there does not pick the region.
TEST_F(RegionHolesTest, TheFillAndThePickLeaveTheHoleOpen)
{
    controller->actionLine->trigger();
    const Pnt2D corners[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    for (int i = 0; i < 4; ++i) {
        driver->click(corners[i].x, corners[i].y);
        driver->click(corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    }
    controller->actionCircle->trigger();
    driver->click(5, 5);
    driver->click(7, 5);
    ASSERT_EQ(model().getSegments().size(), 5u);

    controller->actionSelect->trigger();
    driver->drag(driver->toPixel(0, 0), driver->toPixel(10, 10));
    controller->actionCreateRegion->trigger();
    ASSERT_EQ(model().getPatches().size(), 1u);
    const PatchPtr plate = model().getPatches()[0];
    ASSERT_EQ(plate->getHoles().size(), 1u);

    for (const Pnt2D& inRegion : {Pnt2D(2, 2), Pnt2D(8, 5), Pnt2D(3.5, 3.5)})
        EXPECT_TRUE(isFill(driver->colorAt(inRegion.x, inRegion.y)));
    for (const Pnt2D& inHole : {Pnt2D(5, 5), Pnt2D(6.2, 5.8), Pnt2D(4, 4)})
        EXPECT_EQ(driver->colorAt(inHole.x, inHole.y), QColor(Qt::white));

    driver->click(5, 5);
    EXPECT_FALSE(plate->isSelected());
    driver->click(2, 8);
    EXPECT_TRUE(plate->isSelected());
}

} // namespace
