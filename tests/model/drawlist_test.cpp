/*
 * Checks the primitives DrawList builds from a view and from a grid. Each view test builds a list
 * from the SmallDrawing model and compares the kind, layer, colour, size and points of every
 * primitive with the expected values, one index at a time. The helpers turn points into XY pairs
 * so point lists compare exactly. They also sum signed loop areas to show that fills, mesh loops
 * and quality fills turn counter-clockwise and cover the right area. Two tests change the
 * selection or the mesh-quality flag between two ofView calls and compare the lists. The grid
 * tests call ofGrid with chosen spacings and windows and check the node markers and the two origin
 * strokes.
 */
#include "model/drawlist.h"

#include "model/grid.h"
#include "support/smalldrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using Kind = DrawPrimitive::Kind;

// Copies each point's x and y into an XY, so that whole point lists can be compared with
// EXPECT_EQ.
std::vector<XY> xysOf(const std::vector<Pnt2D>& points)
{
    std::vector<XY> values;
    for (const Pnt2D& p : points)
        values.push_back({p.x, p.y});
    return values;
}

// Twice the signed area of the closed loop through the points at the indices.
template <class Indices> double loopArea2(const std::vector<Pnt2D>& points, const Indices& loop)
{
    double sum = 0.0;
    // Adds the cross product of each corner with the next, and the last corner wraps to the first.
    // For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, giving 2.
    for (std::size_t k = 0; k < loop.size(); ++k)
        sum += Pnt2D::crossprod(points[static_cast<std::size_t>(loop[k])],
                                points[static_cast<std::size_t>(loop[(k + 1) % loop.size()])]);
    return sum;
}

// Every piece turns counter-clockwise and together they cover the area; the
// corners are at exact binary coordinates, so the sums are exact.
template <class Pieces>
void expectCounterClockwiseCover(const std::vector<Pnt2D>& points, const Pieces& pieces,
                                 double area)
{
    double sum = 0.0;
    for (const auto& piece : pieces) {
        // Checking each piece on its own matters: a clockwise piece could cancel against another
        // and still leave the right total.
        EXPECT_GT(loopArea2(points, piece), 0.0);
        sum += loopArea2(points, piece);
    }
    // Exact equality relies on the binary coordinates. For the 2 by 2 square the pieces must sum
    // to exactly 8.
    EXPECT_EQ(sum, 2.0 * area);
}

// Expected values for one primitive. The points are XY so they compare directly with xysOf of the
// primitive's points.
struct Expected {
    Kind kind;
    DrawLayer layer;
    Color color;
    double size;
    std::vector<XY> points;
};

void expectPrimitive(const DrawPrimitive& shown, const Expected& expected)
{
    EXPECT_EQ(shown.kind, expected.kind);
    EXPECT_EQ(shown.layer, expected.layer);
    EXPECT_EQ(shown.color, expected.color);
    EXPECT_EQ(shown.size, expected.size);
    EXPECT_EQ(xysOf(shown.points), expected.points);
}

using DrawListTest = SmallDrawing;

// Fills, the mesh, each segment with its subdivision marks, then the end
// points, selected entities in their selection colours.
TEST_F(DrawListTest, SmallModelGivesItsLayersInOrderAndColour)
{
    // 16 primitives: two fills, one mesh, twelve segment primitives and one set of point markers.
    // The segment primitives are four square sides each followed by its mark, three triangle
    // sides, and the line y = 3.
    const std::vector<DrawPrimitive> list = DrawList::ofView(view);
    ASSERT_EQ(list.size(), 16u);

    // The triangle's fill takes the selection colour and the square's the plain one. Areas 4 and 2
    // belong to the 2 by 2 square and to the triangle with base 2 and height 2.
    const struct {
        PatchPtr patch;
        Color color;
        double area;
    } fills[] = {{square, DrawStyle::COLOR_PATCH, 4.0},
                 {triangle, DrawStyle::COLOR_PATCH_SELECTION, 2.0}};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        expectPrimitive(list[k], {Kind::FILL, DrawLayer::REGION, fills[k].color, 0.0,
                                  xys(fills[k].patch->getPoints())});
        // The fill's triangles index its own points and must tile the patch exactly.
        expectCounterClockwiseCover(list[k].points, list[k].triangles, fills[k].area);
    }

    // Only the square has a mesh here. Its loops are the mesh elements as given, four quads
    // covering area 4.
    const DrawPrimitive& mesh = list[2];
    expectPrimitive(mesh, {Kind::LINE_LOOPS, DrawLayer::MESH, DrawStyle::COLOR_MESH,
                           DrawStyle::LINE_WIDTH, xys(square->getMesh().points)});
    EXPECT_EQ(mesh.loops, square->getMesh().elements);
    EXPECT_EQ(mesh.loops.size(), 4u);
    expectCounterClockwiseCover(mesh.points, mesh.loops, 4.0);

    // A segment drawn as a two-point strip at the common line width, in the colour given.
    auto lineOf = [](XY from, XY to, const Color& color) {
        return Expected{
            Kind::LINE_STRIP, DrawLayer::SEGMENT, color, DrawStyle::LINE_WIDTH, {from, to}};
    };
    // A single subdivision mark at the given place.
    auto markAt = [](XY at) {
        return Expected{Kind::MARKERS,
                        DrawLayer::SEGMENT,
                        DrawStyle::COLOR_SDV_POINT,
                        DrawStyle::SDV_POINT_SIZE,
                        {at}};
    };
    const Color& black = DrawStyle::COLOR_SEGMENT;
    // Index 3 onward follows this order. Each square side is followed by one mark at its midpoint,
    // the triangle's sides have no marks, and the line y = 3 comes last in the segment selection
    // colour.
    const std::vector<Expected> segments = {
        lineOf({0, 0}, {2, 0}, black), markAt({1, 0}),
        lineOf({2, 0}, {2, 2}, black), markAt({2, 1}),
        lineOf({2, 2}, {0, 2}, black), markAt({1, 2}),
        lineOf({0, 2}, {0, 0}, black), markAt({0, 1}),
        lineOf({3, 0}, {5, 0}, black), lineOf({5, 0}, {4, 2}, black),
        lineOf({4, 2}, {3, 0}, black), lineOf({0, 3}, {5, 3}, DrawStyle::COLOR_SEGMENT_SELECTION)};
    for (std::size_t k = 0; k < segments.size(); ++k) {
        SCOPED_TRACE(k);
        // Segment primitives start after the two fills and the mesh, hence the offset of 3.
        expectPrimitive(list[3 + k], segments[k]);
    }

    // End points are gathered per segment, start then end, so a corner shared by two segments
    // appears twice. For example, (2, 0) ends the first side and starts the second.
    expectPrimitive(list.back(), {Kind::MARKERS,
                                  DrawLayer::POINT,
                                  DrawStyle::COLOR_POINT,
                                  DrawStyle::POINT_SIZE,
                                  {{0, 0},
                                   {2, 0},
                                   {2, 0},
                                   {2, 2},
                                   {2, 2},
                                   {0, 2},
                                   {0, 2},
                                   {0, 0},
                                   {3, 0},
                                   {5, 0},
                                   {5, 0},
                                   {4, 2},
                                   {4, 2},
                                   {3, 0},
                                   {0, 3},
                                   {5, 3}}});
}

TEST_F(DrawListTest, SelectionChangesOnlyTheColours)
{
    const std::vector<DrawPrimitive> before = DrawList::ofView(view);
    // After everything is unselected, each primitive must keep its place, kind and points.
    view.unselectAll();
    const std::vector<DrawPrimitive> after = DrawList::ofView(view);
    ASSERT_EQ(after.size(), before.size());
    // Index 1 is the triangle's fill and index 14 is the line y = 3 (3 + 11). These are the two
    // entities drawn selected before.
    EXPECT_EQ(after[1].color, DrawStyle::COLOR_PATCH);
    EXPECT_EQ(after[14].color, DrawStyle::COLOR_SEGMENT);
    for (std::size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(after[k].kind, before[k].kind);
        EXPECT_EQ(xysOf(after[k].points), xysOf(before[k].points));
    }
}

// Shown quality puts a fill per element, in the colour of its quality,
// before each mesh's outlines and leaves the rest of the picture as it was;
// hidden again, the picture is the plain one.
TEST_F(DrawListTest, MeshQualityFillsEachElementInItsColour)
{
    // A one-element mesh on the triangle gives it its own outline primitive, so both patches have
    // outlines for their quality fills to precede.
    triangle->setMesh(triangle->getPoints(), {{0, 1, 2}});
    const std::vector<DrawPrimitive> plain = DrawList::ofView(view);
    view.setMeshQualityShown(true);
    const std::vector<DrawPrimitive> shown = DrawList::ofView(view);
    // The five extra primitives are one fill for each of the square's four quads and one for the
    // triangle.
    ASSERT_EQ(shown.size(), plain.size() + 5);

    // The four squares of the bilinear mesh are ideal; the triangle (3, 0),
    // (5, 0), (4, 2) has sides 2, √5, √5 and area 2: inscribed radius
    // 2 / (1 + √5), circumscribed 5 / 4.
    const double triangleQuality = 2.0 * (2.0 / (1.0 + std::sqrt(5.0))) / 1.25;
    // Indices in the shown list: the square's fills sit at 2 to 5, ahead of its outlines at 6. The
    // triangle's fill sits at 7, ahead of its outlines at 8.
    const std::vector<std::pair<std::size_t, double>> fills = {
        {2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {7, triangleQuality}};
    for (const auto& [at, quality] : fills) {
        SCOPED_TRACE(at);
        const DrawPrimitive& fill = shown[at];
        EXPECT_EQ(fill.kind, Kind::FILL);
        EXPECT_EQ(fill.layer, DrawLayer::MESH);
        const Color expected = DrawStyle::qualityColor(quality);
        // Channels are compared with a tolerance because the expected quality passes through a
        // square root.
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(fill.color[c], expected[c], 1e-12);
        // Each fill covers one element: area 1 for a quad, 2 for the triangle.
        expectCounterClockwiseCover(fill.points, fill.triangles, at == 7 ? 2.0 : 1.0);
    }
    EXPECT_EQ(shown[6].kind, Kind::LINE_LOOPS);
    EXPECT_EQ(shown[8].kind, Kind::LINE_LOOPS);
    std::vector<DrawPrimitive> rest = shown;
    // Erasing from the highest index down keeps the lower indices valid. What remains must match
    // the plain list entry for entry.
    for (auto at = fills.rbegin(); at != fills.rend(); ++at)
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at->first));
    for (std::size_t k = 0; k < plain.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rest[k].kind, plain[k].kind);
        EXPECT_EQ(rest[k].color, plain[k].color);
        EXPECT_EQ(xysOf(rest[k].points), xysOf(plain[k].points));
    }

    // Hiding quality again must drop exactly the added fills.
    view.setMeshQualityShown(false);
    EXPECT_EQ(DrawList::ofView(view).size(), plain.size());
}

// The ramp's anchors: red for poor (and inverted) elements, yellow halfway,
// green for the ideal shape; a better element is never redder.
TEST(DrawStyleTest, QualityColoursRunFromRedThroughYellowToGreen)
{
    // Qualities at or below zero, including the negative value of an inverted element, map to the
    // poor colour.
    EXPECT_EQ(DrawStyle::qualityColor(-0.4), DrawStyle::COLOR_QUALITY_POOR);
    EXPECT_EQ(DrawStyle::qualityColor(0.0), DrawStyle::COLOR_QUALITY_POOR);
    EXPECT_EQ(DrawStyle::qualityColor(0.5), DrawStyle::COLOR_QUALITY_FAIR);
    EXPECT_EQ(DrawStyle::qualityColor(1.0), DrawStyle::COLOR_QUALITY_GOOD);
    // Poor is redder than green and good is greener than red, so the ramp runs the right way
    // round.
    EXPECT_GT(DrawStyle::COLOR_QUALITY_POOR[0], DrawStyle::COLOR_QUALITY_POOR[1]);
    EXPECT_GT(DrawStyle::COLOR_QUALITY_GOOD[1], DrawStyle::COLOR_QUALITY_GOOD[0]);
    // Red minus green must never rise from q to q + 0.01. The 1e-12 allows for rounding in the
    // blend.
    for (double q = 0.0; q < 1.0; q += 0.01) {
        SCOPED_TRACE(q);
        const Color worse = DrawStyle::qualityColor(q);
        const Color better = DrawStyle::qualityColor(q + 0.01);
        EXPECT_LE(better[0] - better[1], worse[0] - worse[1] + 1e-12);
    }
}

TEST(DrawListEmptyTest, AnEmptyModelDrawsNothing)
{
    // A model built with null arguments, and a view with no model at all, both give an empty list.
    AppModel model(nullptr, nullptr, nullptr);
    EXPECT_TRUE(DrawList::ofView(AppView(&model, nullptr)).empty());
    EXPECT_TRUE(DrawList::ofView(AppView(nullptr, nullptr)).empty());
}

// The grid's nodes are the multiples of the spacings: all of them within the
// window, none beyond its right or top side, none more than two spacings
// before its left or bottom side. Spacings and window sides are binary
// fractions, so the node coordinates are exact.
TEST(DrawListGridTest, NodesAreTheMultiplesOfTheSpacingsOverTheWindow)
{
    const struct {
        const char* name;
        WorldWindow::Rect window;
        double gx;
        double gy;
    } cases[] = {
        {"around the origin", {-1.25, 2.5, -0.75, 1.5}, 0.5, 0.25},
        {"right of and above it", {3.0, 7.5, 2.125, 4.0}, 0.5, 0.125},
        {"left of and below it", {-9.5, -6.0, -3.0, -1.0}, 1.0, 0.5},
        {"sides on nodes", {-2.0, 2.0, -2.0, 2.0}, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        grid.setGridSpace(c.gx, c.gy);
        // Three primitives: the node markers, then the horizontal and then the vertical stroke of
        // the origin mark.
        const std::vector<DrawPrimitive> list = DrawList::ofGrid(grid, c.window);
        ASSERT_EQ(list.size(), 3u);
        const DrawPrimitive& nodes = list[0];
        EXPECT_EQ(nodes.kind, Kind::MARKERS);
        EXPECT_EQ(nodes.color, DrawStyle::COLOR_GRID);
        EXPECT_EQ(nodes.size, DrawStyle::GRID_POINT_SIZE);

        std::set<std::pair<double, double>> multiples;
        for (const Pnt2D& node : nodes.points) {
            // A node lies on a multiple when its quotient by the spacing is already whole. With
            // binary spacings the quotient is exact.
            EXPECT_EQ(node.x / c.gx, std::round(node.x / c.gx));
            EXPECT_EQ(node.y / c.gy, std::round(node.y / c.gy));
            EXPECT_LE(node.x, c.window.right);
            EXPECT_LE(node.y, c.window.top);
            EXPECT_GT(node.x, c.window.left - 2.0 * c.gx);
            EXPECT_GT(node.y, c.window.bottom - 2.0 * c.gy);
            multiples.insert({node.x, node.y});
        }
        // A node given twice would leave the set smaller than the point list.
        EXPECT_EQ(multiples.size(), nodes.points.size()) << "each node once";
        // Walks every multiple inside the window, starting from the first one at or after the left
        // and bottom sides, and requires each to be present. For example, left -1.25 with spacing
        // 0.5 starts at ceil(-2.5) · 0.5 = -1.0.
        for (double x = std::ceil(c.window.left / c.gx) * c.gx; x <= c.window.right; x += c.gx)
            for (double y = std::ceil(c.window.bottom / c.gy) * c.gy; y <= c.window.top; y += c.gy)
                EXPECT_EQ(multiples.count({x, y}), 1u) << x << ", " << y;

        // The origin mark spans half a spacing each way along its axis, whatever the window.
        EXPECT_EQ(xysOf(list[1].points), (std::vector<XY>{{-c.gx / 2, 0.0}, {c.gx / 2, 0.0}}));
        EXPECT_EQ(xysOf(list[2].points), (std::vector<XY>{{0.0, -c.gy / 2}, {0.0, c.gy / 2}}));
    }
}

TEST(DrawListGridTest, NoGridForSpacingsItCannotDraw)
{
    // The window is 150 wide. Spacing 1 gives exactly 150 intervals and is drawn; spacing 0.99
    // gives about 151.5 and draws nothing.
    const WorldWindow::Rect window{0.0, 150.0, 0.0, 10.0};
    const struct {
        const char* name;
        double gx;
        double gy;
        bool drawn;
    } cases[] = {
        {"150 intervals across", 1.0, 1.0, true},
        {"more than 150 intervals across", 0.99, 1.0, false},
        {"zero spacing", 1.0, 0.0, false},
        {"negative spacing", -1.0, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        grid.setGridSpace(c.gx, c.gy);
        EXPECT_EQ(DrawList::ofGrid(grid, window).empty(), !c.drawn);
    }
}

// Where a spacing is far below the coordinates' rounding step, adding it
// does not move a node; the columns still end, at 153 nodes, each with its
// three nodes from y = -1 to 1.
TEST(DrawListGridTest, GridFarFromTheOriginHasABoundedNumberOfNodes)
{
    Grid grid;
    grid.setGridSpace(1e-3, 1.0);
    // The window has zero width at x = 1e17 and runs from y = 0 to 1. The node count must still
    // stop at 153 columns of three.
    const std::vector<DrawPrimitive> list = DrawList::ofGrid(grid, {1e17, 1e17, 0.0, 1.0});
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].points.size(), 153u * 3u);
}

} // namespace
