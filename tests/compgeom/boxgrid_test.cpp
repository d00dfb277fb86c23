/*
 * Tests the box grid and its cell layout against direct geometry. Query results must be sorted,
 * have no repeats, and include every box that meets the query. Extra ids are allowed, but a query
 * far from most boxes must name only a few. Infinite or NaN coordinates must widen the answer and
 * never drop a box. The cell walk over a segment or triangle must reach the cell of every point on
 * its edges.
 */
#include "compgeom/boxgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

// Uses closed intervals, so boxes that only share an edge or a corner still meet.
bool meet(const BoundBox& a, const BoundBox& b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Boxes with corners on a coarse lattice, so that many of them only touch,
// often exactly on a cell boundary; some are points or flat.
BoundBox latticeBox(std::mt19937& random, double unit)
{
    std::uniform_int_distribution<int> corner(0, 40);
    std::uniform_int_distribution<int> extent(0, 4);
    // Corners take lattice indices 0 to 40 and extents 0 to 4; an extent of zero gives a flat box
    // or a single point.
    const double x = unit * corner(random);
    const double y = unit * corner(random);
    return {x, x + unit * extent(random), y, y + unit * extent(random)};
}

TEST(BoxGridTest, QueryNamesEveryBoxThatMeetsTheQueryBoxInAscendingOrder)
{
    std::mt19937 random(1304);
    // The same lattice is scaled from 1e-7 to 3e5, so the grid is tested at very small and very
    // large coordinates.
    for (double unit : {1.0, 0.1, 1e-7, 3e5}) {
        for (int trial = 0; trial < 50; ++trial) {
            std::uniform_int_distribution<int> count(1, 300);
            std::vector<BoundBox> boxes(count(random));
            for (BoundBox& box : boxes) {
                box = latticeBox(random, unit);
            }
            const BoxGrid grid(boxes);
            std::vector<int> ids;
            for (int q = 0; q < 40; ++q) {
                const BoundBox query = latticeBox(random, unit);
                grid.query(query, ids);
                EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
                EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
                for (int id = 0; id < static_cast<int>(boxes.size()); ++id) {
                    if (meet(boxes[id], query)) {
                        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id))
                            << "unit " << unit << " box " << id;
                    }
                }
            }
        }
    }
}

TEST(BoxGridTest, QueryFarFromEveryBoxNamesFew)
{
    std::vector<BoundBox> boxes;
    for (int k = 0; k < 1000; ++k) {
        // Unit squares fill 40 columns and 25 rows; box k covers column k % 40 and row k / 40.
        boxes.push_back(
            {double(k % 40), double(k % 40) + 1.0, double(k / 40), double(k / 40) + 1.0});
    }
    const BoxGrid grid(boxes);
    std::vector<int> ids;
    // The query lies inside square 410 (column 10, row 10) and touches no other square. Fewer than
    // 30 names shows the grid pruned most of the 1000.
    grid.query({10.2, 10.4, 10.2, 10.4}, ids);
    EXPECT_LT(ids.size(), 30u);
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 10 * 40 + 10));
}

TEST(BoxGridTest, CoordinatesThatAreNotFiniteNameEveryBoxThatMayMeet)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<BoundBox> boxes;
    for (int k = 0; k < 100; ++k) {
        boxes.push_back({double(k), double(k) + 0.5, 0.0, 0.5});
    }
    std::vector<int> ids;
    // A NaN bound may meet anything, so every box must be named.
    BoxGrid(boxes).query({nan, 1.0, 0.0, 1.0}, ids);
    EXPECT_EQ(ids.size(), boxes.size());
    // An infinite right edge reaches as far as box 99, which spans x from 99 to 99.5.
    BoxGrid(boxes).query({50.2, inf, 0.0, 1.0}, ids);
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 99));

    // Adds one stored box with an infinite and a NaN bound; after that, even a small ordinary
    // query must return all 101 boxes.
    boxes.push_back({-inf, 0.0, nan, 0.0});
    BoxGrid(boxes).query({3.0, 3.1, 0.0, 0.1}, ids);
    EXPECT_EQ(ids.size(), boxes.size());
}

TEST(GridLayoutTest, CellWalkOfASegmentOrTriangleVisitsTheCellOfEachOfItsPoints)
{
    std::mt19937 random(1305);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (double unit : {1.0, 1e-6, 1e6}) {
        std::vector<BoundBox> points(400);
        for (BoundBox& box : points) {
            box.xmin = box.xmax = unit * coordinate(random);
            box.ymin = box.ymax = unit * coordinate(random);
        }
        const GridLayout layout(points);
        for (int trial = 0; trial < 300; ++trial) {
            // Even trials walk a segment of two corners, odd trials a triangle of three.
            const int count = 2 + trial % 2;
            const Pnt2D corners[3] = {{unit * coordinate(random), unit * coordinate(random)},
                                      {unit * coordinate(random), unit * coordinate(random)},
                                      {unit * coordinate(random), unit * coordinate(random)}};
            std::vector<int> visited;
            layout.forEachCellNear(corners, count, [&](int cell) {
                visited.push_back(cell);
                return true;
            });
            std::sort(visited.begin(), visited.end());
            // Points along every edge, the corners among them.
            for (int e = 0; e < count; ++e) {
                const Pnt2D& a = corners[e];
                const Pnt2D& b = corners[(e + 1) % count];
                for (int k = 0; k <= 40; ++k) {
                    // k of 0 and 1 give t = 0 and t = 1, the edge's two endpoints; the other
                    // values of k use random fractions.
                    const double t = k < 2 ? k : fraction(random);
                    const Pnt2D p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                    const int cell = layout.cellAt(layout.rowOf(p.y), layout.columnOf(p.x));
                    EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), cell))
                        << "unit " << unit << " trial " << trial;
                }
            }
        }
    }
}

} // namespace
