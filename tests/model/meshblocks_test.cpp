/*
 * Checks MeshBlocks, which groups mesh elements into blocks and lays their sides, triangles and an
 * outer cover into float vertex arrays, and runsFor, which chooses the ranges to draw for a
 * window. The helpers build grid meshes that mix quads with triangle pairs, including a graded
 * mesh with fine and coarse columns. They recompute from the mesh what each block should hold: its
 * elements through getOrder, their sides, their doubled area and their largest extent. The tests
 * compare these with getBlocks and getVertices. They also check which blocks a window draws by
 * sides, by triangles or as the cover.
 */
#include "model/meshblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace {

using Drawing = MeshBlocks::Drawing;

// Elements hold indices into points.
struct TestMesh {
    std::vector<Pnt2D> points;
    std::vector<MeshElement> elements;
};

// The cells of the grid through the coordinates, counter-clockwise
// quadrilaterals, every third one cut into two triangles; the cells listed in
// `skipped` (column, row) are left out.
TestMesh gridMesh(const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::set<std::pair<int, int>>& skipped = {})
{
    TestMesh mesh;
    const int columns = static_cast<int>(xs.size());
    for (const double y : ys)
        for (const double x : xs)
            mesh.points.emplace_back(x, y);
    // Points are laid out row by row, so node (i, j) is j · columns + i. With three x values, node
    // (1, 2) is 7.
    const auto node = [columns](int i, int j) { return j * columns + i; };
    for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            if (skipped.count({i, j}) > 0)
                continue;
            const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                      d = node(i, j + 1);
            // Cells where (i + j) is a multiple of 3 are split along a–c into two
            // counter-clockwise triangles, so the mesh mixes both element shapes.
            if ((i + j) % 3 == 0) {
                mesh.elements.push_back({a, b, c});
                mesh.elements.push_back({a, c, d});
            } else {
                mesh.elements.push_back({a, b, c, d});
            }
        }
    return mesh;
}

// Returns count + 1 values with both ends included. For example, steps(0, 1, 3) is 0, 1, 2, 3.
std::vector<double> steps(double from, double step, int count)
{
    std::vector<double> values;
    for (int k = 0; k <= count; ++k)
        values.push_back(from + k * step);
    return values;
}

// 64 fine columns 1/64 wide on [0, 1], then 8 coarse ones 1 wide on [1, 9];
// 64 rows 1/64 high: 4,096 fine cells, 512 coarse ones, 18 blocks or more.
TestMesh gradedMesh()
{
    std::vector<double> xs = steps(0.0, 1.0 / 64.0, 64);
    // The 65 fine x values on [0, 1] plus 2 to 9 give 72 columns, and the 65 y values give 64
    // rows.
    for (int k = 2; k <= 9; ++k)
        xs.push_back(k);
    return gridMesh(xs, steps(0.0, 1.0 / 64.0, 64));
}

double area2(float ax, float ay, float bx, float by, float cx, float cy)
{
    // Twice the signed area of the triangle, with the float coordinates widened to double before
    // subtracting.
    return (double(bx) - ax) * (double(cy) - ay) - (double(by) - ay) * (double(cx) - ax);
}

// Twice the area of the triangles in the vertex array's range, each of which
// must turn counter-clockwise.
double trianglesArea2(const std::vector<float>& array, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    // Each vertex takes two floats and each triangle six. So the vertex range [first, first +
    // count) spans floats 2·first up to 2·(first + count).
    for (std::size_t v = 2 * first; v < 2 * (first + count); v += 6) {
        const double a =
            area2(array[v], array[v + 1], array[v + 2], array[v + 3], array[v + 4], array[v + 5]);
        EXPECT_GT(a, 0.0);
        sum += a;
    }
    return sum;
}

double elementArea2(const TestMesh& mesh, const MeshElement& element)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < element.size(); ++k)
        sum += Pnt2D::crossprod(mesh.points[element[k]],
                                mesh.points[element[(k + 1) % element.size()]]);
    return sum;
}

double largestSide(const TestMesh& mesh, const MeshElement& element)
{
    // The larger side of the element's bounding box: 1/64 for a fine cell and 1 for a coarse one.
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (const int node : element) {
        xmin = std::min(xmin, mesh.points[node].x);
        xmax = std::max(xmax, mesh.points[node].x);
        ymin = std::min(ymin, mesh.points[node].y);
        ymax = std::max(ymax, mesh.points[node].y);
    }
    return std::max(xmax - xmin, ymax - ymin);
}

// Whether the bounding box of the elements overlaps the window.
bool boxOverlaps(const TestMesh& mesh, const std::vector<std::size_t>& elements,
                 const WorldWindow::Rect& window)
{
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (const std::size_t e : elements)
        for (const int node : mesh.elements[e]) {
            xmin = std::min(xmin, mesh.points[node].x);
            xmax = std::max(xmax, mesh.points[node].x);
            ymin = std::min(ymin, mesh.points[node].y);
            ymax = std::max(ymax, mesh.points[node].y);
        }
    // The comparisons are closed, so a box that only touches the window counts as overlapping.
    return xmax >= window.left && xmin <= window.right && ymax >= window.bottom &&
           ymin <= window.top;
}

std::vector<std::size_t> blockElements(const MeshBlocks& blocks, std::size_t b)
{
    const std::vector<std::size_t>& order = blocks.getOrder();
    // Block b owns positions from b · ELEMENTS_PER_BLOCK in the order. The last block may hold
    // fewer.
    const std::size_t first = b * MeshBlocks::ELEMENTS_PER_BLOCK;
    const std::size_t last = std::min(order.size(), first + MeshBlocks::ELEMENTS_PER_BLOCK);
    return {order.begin() + first, order.begin() + last};
}

} // namespace

// Each block's range of the side array holds its elements' sides in node
// order, a side two of them share once, and its range of the triangle array
// fills exactly their area.
TEST(MeshBlocksTest, EachBlockHoldsItsElementsSidesAndTriangles)
{
    const TestMesh mesh = gradedMesh();
    const MeshBlocks blocks(mesh.points, mesh.elements);
    const MeshBlocks::Vertices& vertices = blocks.getVertices();

    // The order must be a permutation of every element index, and the block count just enough to
    // hold them all.
    std::vector<std::size_t> order = blocks.getOrder();
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> every(mesh.elements.size());
    std::iota(every.begin(), every.end(), 0);
    ASSERT_EQ(order, every);
    ASSERT_EQ(blocks.getBlocks().size(),
              (mesh.elements.size() + MeshBlocks::ELEMENTS_PER_BLOCK - 1) /
                  MeshBlocks::ELEMENTS_PER_BLOCK);

    std::size_t sideEnd = 0;
    std::size_t triangleEnd = 0;
    for (std::size_t b = 0; b < blocks.getBlocks().size(); ++b) {
        SCOPED_TRACE(b);
        const MeshBlocks::Block& block = blocks.getBlocks()[b];
        // Blocks take consecutive ranges of both arrays, with no gaps between them.
        EXPECT_EQ(block.sideFirst, sideEnd);
        EXPECT_EQ(block.triangleFirst, triangleEnd);
        sideEnd += block.sideCount;
        triangleEnd += block.triangleCount;

        // Of a side that two of the block's elements run, the one from the
        // lower node.
        std::set<std::pair<int, int>> blockSides;
        for (const std::size_t e : blockElements(blocks, b)) {
            const MeshElement& element = mesh.elements[e];
            for (std::size_t k = 0; k < element.size(); ++k)
                blockSides.insert({element[k], element[(k + 1) % element.size()]});
        }
        std::vector<float> sides;
        double area = 0.0;
        double largest = 0.0;
        for (const std::size_t e : blockElements(blocks, b)) {
            const MeshElement& element = mesh.elements[e];
            for (std::size_t k = 0; k < element.size(); ++k) {
                const int from = element[k];
                const int to = element[(k + 1) % element.size()];
                // A side met from its higher node is skipped when the block also holds it from the
                // lower node. So a side shared inside the block is written once, by the element
                // that runs it from the lower node.
                if (from > to && blockSides.count({to, from}) > 0)
                    continue;
                for (const int node : {from, to}) {
                    sides.push_back(static_cast<float>(mesh.points[node].x));
                    sides.push_back(static_cast<float>(mesh.points[node].y));
                }
            }
            area += elementArea2(mesh, element);
            largest = std::max(largest, largestSide(mesh, element));
        }
        // Offsets are in vertices, so they are doubled to index the floats.
        EXPECT_EQ(std::vector<float>(vertices.sides.begin() + 2 * block.sideFirst,
                                     vertices.sides.begin() + 2 * sideEnd),
                  sides);
        EXPECT_NEAR(trianglesArea2(vertices.triangles, block.triangleFirst, block.triangleCount),
                    area, 1e-9);
        // Compared exactly because it is the maximum of the same doubles.
        EXPECT_EQ(block.largestElement, largest);
    }
    // Together the blocks use up both arrays.
    EXPECT_EQ(2 * sideEnd, vertices.sides.size());
    EXPECT_EQ(2 * triangleEnd, vertices.triangles.size());
}

// The cover fills the area the elements fill, holes left open; where the
// mesh's outline touches itself there is no cover.
TEST(MeshBlocksTest, CoverFillsWhatTheElementsFill)
{
    const struct {
        const char* name;
        TestMesh mesh;
        double area;
        bool covered;
    } cases[] = {
        {"graded grid", gradedMesh(), 9.0, true},
        {"3 x 3 with the middle cell open",
         gridMesh(steps(0.0, 1.0, 3), steps(0.0, 1.0, 3), {{1, 1}}), 8.0, true},
        {"two cells touching at a corner",
         gridMesh(steps(0.0, 1.0, 2), steps(0.0, 1.0, 2), {{1, 0}, {0, 1}}), 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshBlocks blocks(c.mesh.points, c.mesh.elements);
        const MeshBlocks::Vertices& vertices = blocks.getVertices();
        const std::vector<MeshBlocks::Run> runs =
            blocks.runsFor({-1.0, 10.0, -1.0, 10.0}, INFINITY);
        ASSERT_EQ(runs.size(), 1u);
        if (!c.covered) {
            // Where the outline touches itself no cover is built, and the run falls back to the
            // triangles.
            EXPECT_TRUE(vertices.cover.empty());
            EXPECT_EQ(runs[0].drawing, Drawing::TRIANGLES);
            continue;
        }
        EXPECT_EQ(runs[0].drawing, Drawing::COVER);
        // Run counts are in vertices of two floats each.
        EXPECT_EQ(runs[0].count, vertices.cover.size() / 2);
        EXPECT_NEAR(trianglesArea2(vertices.cover, 0, runs[0].count), 2.0 * c.area, 1e-9);
    }
}

// A window draws every block whose box it overlaps exactly once, by its sides unless
// all its elements are smaller than the size, and no other block; a window
// that sees small blocks alone draws the cover.
TEST(MeshBlocksTest, RunsDrawTheSeenBlocksBySizeAndNothingElse)
{
    const TestMesh mesh = gradedMesh();
    const MeshBlocks blocks(mesh.points, mesh.elements);
    const struct {
        const char* name;
        WorldWindow::Rect window;
        double smallSize;
        bool cover;
    } cases[] = {
        {"all, nothing small", {-1.0, 10.0, -1.0, 2.0}, 0.001, false},
        {"all, fine part small", {-1.0, 10.0, -1.0, 2.0}, 0.1, false},
        {"a corner of the fine part", {0.0, 0.2, 0.0, 0.2}, 0.1, true},
        {"a corner of the coarse part", {8.5, 9.5, 0.5, 1.5}, 0.1, false},
        {"beside the mesh", {10.0, 12.0, 0.0, 1.0}, 0.1, false},
        {"all, everything small", {-1.0, 10.0, -1.0, 2.0}, 2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MeshBlocks::Run> runs = blocks.runsFor(c.window, c.smallSize);
        if (c.cover) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].drawing, Drawing::COVER);
            continue;
        }
        // Counts the runs of the given kind that contain the block's whole range. In this branch
        // no run may be a cover.
        const auto timesDrawn = [&runs](Drawing drawing, std::size_t first, std::size_t count) {
            int times = 0;
            for (const MeshBlocks::Run& run : runs) {
                EXPECT_NE(run.drawing, Drawing::COVER);
                if (run.drawing == drawing && run.first <= first &&
                    first + count <= run.first + run.count)
                    ++times;
            }
            return times;
        };
        std::size_t drawnVertices = 0;
        for (const MeshBlocks::Run& run : runs)
            drawnVertices += run.count;
        // Comparing the vertices of all runs with those of the seen blocks shows that nothing
        // outside them is drawn.
        std::size_t expectedVertices = 0;
        for (std::size_t b = 0; b < blocks.getBlocks().size(); ++b) {
            SCOPED_TRACE(b);
            const MeshBlocks::Block& block = blocks.getBlocks()[b];
            const std::vector<std::size_t> elements = blockElements(blocks, b);
            const bool seen = boxOverlaps(mesh, elements, c.window);
            // A block counts as small only when every one of its elements is below the size. One
            // coarse element makes the whole block drawn by sides.
            const bool small = std::all_of(elements.begin(), elements.end(), [&](std::size_t e) {
                return largestSide(mesh, mesh.elements[e]) < c.smallSize;
            });
            const int bySides = timesDrawn(Drawing::SIDES, block.sideFirst, block.sideCount);
            const int byTriangles =
                timesDrawn(Drawing::TRIANGLES, block.triangleFirst, block.triangleCount);
            EXPECT_EQ(bySides, seen && !small ? 1 : 0);
            EXPECT_EQ(byTriangles, seen && small ? 1 : 0);
            // Each seen block adds the vertices of the one range it should be drawn by.
            if (seen)
                expectedVertices += small ? block.triangleCount : block.sideCount;
        }
        EXPECT_EQ(drawnVertices, expectedVertices);
    }
}
