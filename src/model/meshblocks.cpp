#include "model/meshblocks.h"

#include "compgeom/tesselation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using NodeIndex = std::size_t;
using Side = std::pair<NodeIndex, NodeIndex>;

NodeIndex nodeOf(const MeshElement& element, std::size_t k)
{
    return static_cast<NodeIndex>(element[k % element.size()]);
}

// The sides of an element in its node order: one for a two-node element,
// else one from each node to the next, the last back to the first.
std::vector<Side> sidesOf(const MeshElement& element)
{
    std::vector<Side> sides;
    const std::size_t count = element.size() == 2 ? 1 : element.size();
    for (std::size_t k = 0; k < count; ++k)
        sides.emplace_back(nodeOf(element, k), nodeOf(element, k + 1));
    return sides;
}

// The triangles of an element, corners as node indices; a quadrilateral is
// cut along the diagonal that leaves two counter-clockwise triangles where
// the first one does not (plain arithmetic: a drawing decides nothing).
std::vector<std::array<NodeIndex, 3>> trianglesOf(const std::vector<Pnt2D>& points,
                                                  const MeshElement& element)
{
    if (element.size() < 3)
        return {};
    const auto node = [&element](std::size_t k) { return nodeOf(element, k); };
    if (element.size() == 3)
        return {{node(0), node(1), node(2)}};
    const auto turnsLeft = [&points](NodeIndex a, NodeIndex b, NodeIndex c) {
        return Pnt2D::crossprod(points[b] - points[a], points[c] - points[a]) > 0.0;
    };
    if (turnsLeft(node(0), node(1), node(2)) && turnsLeft(node(0), node(2), node(3)))
        return {{node(0), node(1), node(2)}, {node(0), node(2), node(3)}};
    return {{node(1), node(2), node(3)}, {node(1), node(3), node(0)}};
}

void addVertex(std::vector<float>& array, const Pnt2D& point)
{
    array.push_back(static_cast<float>(point.x));
    array.push_back(static_cast<float>(point.y));
}

BoundBox boxOf(const std::vector<Pnt2D>& points, const MeshElement& element)
{
    const Pnt2D& first = points[nodeOf(element, 0)];
    BoundBox box{first.x, first.x, first.y, first.y};
    for (const int node : element) {
        const Pnt2D& p = points[static_cast<NodeIndex>(node)];
        box = {std::min(box.xmin, p.x), std::max(box.xmax, p.x), std::min(box.ymin, p.y),
               std::max(box.ymax, p.y)};
    }
    return box;
}

BoundBox unite(const BoundBox& a, const BoundBox& b)
{
    return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin),
            std::max(a.ymax, b.ymax)};
}

// The 16 bits of v spread to the even bits of the result.
std::uint32_t spreadBits(std::uint32_t v)
{
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

// The elements in the order of the Z curve through their boxes' centres on a
// 65536 x 65536 grid over the square on the mesh's larger side, so that a
// run of the order stays compact however long the mesh is; ties keep the
// element order.
std::vector<std::size_t> zOrder(const std::vector<BoundBox>& boxes)
{
    if (boxes.empty())
        return {};
    BoundBox all = boxes.front();
    for (const BoundBox& box : boxes)
        all = unite(all, box);
    const double side = std::max(all.xmax - all.xmin, all.ymax - all.ymin);
    const auto cell = [side](double v, double low) {
        const double share = side > 0.0 ? (v - low) / side : 0.0;
        return static_cast<std::uint32_t>(std::clamp(share, 0.0, 1.0) * 65535.0);
    };
    std::vector<std::uint64_t> keys;
    keys.reserve(boxes.size());
    for (std::size_t e = 0; e < boxes.size(); ++e) {
        const BoundBox& box = boxes[e];
        const std::uint32_t code = spreadBits(cell((box.xmin + box.xmax) / 2.0, all.xmin)) |
                                   (spreadBits(cell((box.ymin + box.ymax) / 2.0, all.ymin)) << 1);
        keys.push_back((static_cast<std::uint64_t>(code) << 32) | e);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const std::uint64_t key : keys)
        order.push_back(static_cast<std::size_t>(key & 0xFFFFFFFFu));
    return order;
}

bool overlaps(const BoundBox& box, const WorldWindow::Rect& window)
{
    return box.xmax >= window.left && box.xmin <= window.right && box.ymax >= window.bottom &&
           box.ymin <= window.top;
}

// The closed loops the outline sides make, as node lists; none when a node
// starts two outline sides (the loops would touch there).
std::vector<std::vector<NodeIndex>> outlineLoops(std::size_t nodeCount,
                                                 const std::vector<Side>& outline)
{
    constexpr NodeIndex NONE = static_cast<NodeIndex>(-1);
    std::vector<NodeIndex> next(nodeCount, NONE);
    for (const Side& side : outline) {
        if (next[side.first] != NONE)
            return {};
        next[side.first] = side.second;
    }
    std::vector<std::vector<NodeIndex>> loops;
    std::vector<bool> taken(nodeCount, false);
    for (const Side& side : outline) {
        if (taken[side.first])
            continue;
        std::vector<NodeIndex> loop;
        for (NodeIndex node = side.first; node != NONE && !taken[node]; node = next[node]) {
            taken[node] = true;
            loop.push_back(node);
        }
        if (loop.size() < 3 || next[loop.back()] != side.first)
            return {};
        loops.push_back(std::move(loop));
    }
    return loops;
}

double signedArea2(const std::vector<Pnt2D>& points, const std::vector<NodeIndex>& loop)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < loop.size(); ++k)
        sum += Pnt2D::crossprod(points[loop[k]], points[loop[(k + 1) % loop.size()]]);
    return sum;
}

std::vector<PntPtr> loopPoints(const std::vector<Pnt2D>& points, const std::vector<NodeIndex>& loop)
{
    std::vector<PntPtr> polygon;
    polygon.reserve(loop.size());
    for (const NodeIndex node : loop)
        polygon.push_back(std::make_shared<Pnt2D>(points[node]));
    return polygon;
}

// The triangles of the region the loops bound, as node indices: the one
// counter-clockwise loop is the outer one, the clockwise ones its holes.
// None when the loops are not that, or the region cannot be cut.
std::vector<NodeIndex> coverTriangles(const std::vector<Pnt2D>& points,
                                      const std::vector<std::vector<NodeIndex>>& loops)
{
    std::vector<NodeIndex> nodes;
    std::vector<PntPtr> outer;
    std::vector<std::vector<PntPtr>> holes;
    std::vector<std::vector<NodeIndex>> holeLoops;
    for (const std::vector<NodeIndex>& loop : loops) {
        const double area2 = signedArea2(points, loop);
        if (area2 > 0.0 && outer.empty()) {
            outer = loopPoints(points, loop);
            nodes.insert(nodes.begin(), loop.begin(), loop.end());
        } else if (area2 < 0.0) {
            holes.push_back(loopPoints(points, loop));
            holeLoops.push_back(loop);
        } else {
            return {};
        }
    }
    for (const std::vector<NodeIndex>& loop : holeLoops)
        nodes.insert(nodes.end(), loop.begin(), loop.end());
    if (outer.empty())
        return {};
    std::vector<NodeIndex> corners;
    for (const TriangleIndices& triangle : Tesselation::tessellateWithHoles(outer, holes))
        for (const int corner : triangle)
            corners.push_back(nodes[static_cast<std::size_t>(corner)]);
    return corners;
}

} // namespace

// Every side of the elements of three or more nodes, with the element that
// runs it, kept by the node it starts from.
class MeshBlocks::SideTable {
  public:
    SideTable(std::size_t nodeCount, const std::vector<MeshElement>& elements)
        : firstOut(nodeCount + 1, 0)
    {
        for (const MeshElement& element : elements)
            if (element.size() >= 3)
                for (const Side& side : sidesOf(element))
                    ++firstOut[side.first + 1];
        for (std::size_t n = 0; n < nodeCount; ++n)
            firstOut[n + 1] += firstOut[n];
        targets.resize(firstOut[nodeCount]);
        runners.resize(firstOut[nodeCount]);
        std::vector<std::size_t> filled(firstOut.begin(), firstOut.end() - 1);
        for (std::size_t e = 0; e < elements.size(); ++e)
            if (elements[e].size() >= 3)
                for (const Side& side : sidesOf(elements[e])) {
                    targets[filled[side.first]] = side.second;
                    runners[filled[side.first]++] = e;
                }
    }

    // The element that runs the side, or NONE.
    std::size_t runnerOf(const Side& side) const
    {
        for (std::size_t k = firstOut[side.first]; k < firstOut[side.first + 1]; ++k)
            if (targets[k] == side.second)
                return runners[k];
        return NONE;
    }

    // The sides that no element runs the other way: the mesh's outline.
    std::vector<Side> outline() const
    {
        std::vector<Side> sides;
        for (NodeIndex from = 0; from + 1 < firstOut.size(); ++from)
            for (std::size_t k = firstOut[from]; k < firstOut[from + 1]; ++k)
                if (runnerOf({targets[k], from}) == NONE)
                    sides.emplace_back(from, targets[k]);
        return sides;
    }

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  private:
    std::vector<std::size_t> firstOut;
    std::vector<NodeIndex> targets;
    std::vector<std::size_t> runners;
};

MeshBlocks::MeshBlocks(const std::vector<Pnt2D>& points, const std::vector<MeshElement>& elements)
{
    std::vector<BoundBox> boxes;
    boxes.reserve(elements.size());
    for (const MeshElement& element : elements)
        boxes.push_back(boxOf(points, element));
    order = zOrder(boxes);
    const SideTable sideTable(points.size(), elements);
    buildBlocks(points, elements, sideTable);
    buildCover(points, sideTable);
}

// A side that two elements of the block share is drawn once, in the node
// order of the element it leaves from the lower node; a side between blocks
// in both, so that each block draws all its elements' sides.
void MeshBlocks::buildBlocks(const std::vector<Pnt2D>& points,
                             const std::vector<MeshElement>& elements, const SideTable& sideTable)
{
    std::vector<std::size_t> blockOf(elements.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        blockOf[order[k]] = k / ELEMENTS_PER_BLOCK;
    for (std::size_t start = 0; start < order.size(); start += ELEMENTS_PER_BLOCK) {
        Block block;
        block.sideFirst = vertices.sides.size() / 2;
        block.triangleFirst = vertices.triangles.size() / 2;
        const std::size_t end = std::min(order.size(), start + ELEMENTS_PER_BLOCK);
        block.box = boxOf(points, elements[order[start]]);
        for (std::size_t k = start; k < end; ++k) {
            const MeshElement& element = elements[order[k]];
            const BoundBox box = boxOf(points, element);
            block.box = unite(block.box, box);
            block.largestElement =
                std::max({block.largestElement, box.xmax - box.xmin, box.ymax - box.ymin});
            for (const Side& side : sidesOf(element)) {
                const std::size_t twin = sideTable.runnerOf({side.second, side.first});
                if (twin != SideTable::NONE && blockOf[twin] == blockOf[order[k]] &&
                    side.first > side.second)
                    continue;
                addVertex(vertices.sides, points[side.first]);
                addVertex(vertices.sides, points[side.second]);
            }
            for (const auto& triangle : trianglesOf(points, element))
                for (const NodeIndex corner : triangle)
                    addVertex(vertices.triangles, points[corner]);
        }
        block.sideCount = vertices.sides.size() / 2 - block.sideFirst;
        block.triangleCount = vertices.triangles.size() / 2 - block.triangleFirst;
        blocks.push_back(block);
    }
}

void MeshBlocks::buildCover(const std::vector<Pnt2D>& points, const SideTable& sideTable)
{
    const std::vector<NodeIndex> corners =
        coverTriangles(points, outlineLoops(points.size(), sideTable.outline()));
    if (corners.empty())
        return;
    for (const NodeIndex corner : corners)
        addVertex(vertices.cover, points[corner]);
    coverCount = corners.size();
}

MeshBlocks::Vertices MeshBlocks::takeVertices()
{
    return std::exchange(vertices, Vertices{});
}

std::vector<MeshBlocks::Run> MeshBlocks::runsFor(const WorldWindow::Rect& window,
                                                 double smallSize) const
{
    std::vector<Run> runs;
    // The last run of each drawing, which a block just after it extends.
    std::array<std::size_t, 2> lastRun{runs.max_size(), runs.max_size()};
    bool allSmall = true;
    for (const Block& block : blocks) {
        if (!overlaps(block.box, window))
            continue;
        const bool small = block.largestElement < smallSize;
        allSmall = allSmall && small;
        const Run run = small ? Run{Drawing::TRIANGLES, block.triangleFirst, block.triangleCount}
                              : Run{Drawing::SIDES, block.sideFirst, block.sideCount};
        std::size_t& last = lastRun[small ? 1 : 0];
        if (last < runs.size() && runs[last].first + runs[last].count == run.first) {
            runs[last].count += run.count;
        } else {
            last = runs.size();
            runs.push_back(run);
        }
    }
    if (!runs.empty() && allSmall && coverCount > 0)
        return {{Drawing::COVER, 0, coverCount}};
    return runs;
}
