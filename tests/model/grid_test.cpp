#include "model/grid.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase {
    double dx, dy;
    double x, y;
    double expectedX, expectedY;
};

TEST(GridSnapTo, RoundsToNearestNodeWithHalvesTowardZero)
{
    const SnapCase cases[] = {
        {1.0, 1.0, 1.5, -1.5, 1.0, -1.0},  // exact halves round toward zero
        {1.0, 1.0, 2.51, -2.7, 3.0, -3.0}, // beyond half rounds away from zero
        {1.0, 1.0, 0.4, -0.4, 0.0, 0.0},      {1.0, 1.0, 3.0, -4.0, 3.0, -4.0}, // nodes stay put
        {0.5, 2.0, 1.3, 2.9, 1.5, 2.0}, // each axis has its own spacing
        {0.0, 2.0, 1.3, 2.9, 1.3, 2.0}, // zero spacing keeps that coordinate
        {0.5, 0.0, -0.8, -7.25, -1.0, -7.25},
    };
    for (const SnapCase& c : cases) {
        Grid grid;
        grid.setGridSpace(c.dx, c.dy);
        const Pnt2D snapped = grid.snapTo(c.x, c.y);
        EXPECT_DOUBLE_EQ(snapped.x, c.expectedX) << "x = " << c.x << ", spacing " << c.dx;
        EXPECT_DOUBLE_EQ(snapped.y, c.expectedY) << "y = " << c.y << ", spacing " << c.dy;
    }
}

TEST(Grid, ResetRestoresDefaults)
{
    Grid grid;
    grid.setDisplayInfo(true);
    grid.setSnapInfo(true);
    grid.setGridSpace(0.25, 4.0);

    grid.reset();

    EXPECT_FALSE(grid.getDisplayInfo());
    EXPECT_FALSE(grid.getSnapInfo());
    EXPECT_EQ(grid.getGridSpace().dx, 1.0);
    EXPECT_EQ(grid.getGridSpace().dy, 1.0);
}

} // namespace
