#include "mesh/meshquadrilaterals.h"

#include "compgeom/compgeom.h"
#include "mesh/meshdelaunay.h"
#include "mesh/meshqualitytriangles.h"
#include "mesh/meshquality.h"
#include "mesh/triangleloops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The midpoint of a coarse boundary side that spans a single boundary edge.
constexpr int UNSPLIT = -1;

// A sine of a quadrilateral's corner above which the corner turns left
// for certain.
constexpr double CERTAINLY_CONVEX = 1e-9;

// The largest region angle at a boundary node, in radians, that one
// element should fill alone.
constexpr double SHARP_CORNER = 2.0 * M_PI / 3.0;

// What bringing an inner node nearer to four elements about it, where the
// split mesh meets at right angles, is worth in a pairing's scaled Jacobian.
constexpr double FOUR_ABOUT_INNER_WEIGHT = 0.1;

// The largest angle at an inner node of two triangles paired to fill a
// sharp corner, in radians.
constexpr double FLAT_ENOUGH = 200.0 * M_PI / 180.0;

using TriangleLoops::LoopRange;
using TriangleLoops::loopRanges;

std::uint64_t sideKey(int u, int v)
{
    return (static_cast<std::uint64_t>(std::min(u, v)) << 32) |
           static_cast<std::uint32_t>(std::max(u, v));
}

std::uint64_t directedKey(int from, int to)
{
    return (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint32_t>(to);
}

// How the loop turns at its point k: the exterior angle, 0 on a straight
// run, positive to the left (towards the region), negative to the right.
double turnAt(const std::vector<PntPtr>& pts, const LoopRange& loop, std::size_t k)
{
    const Pnt2D& previous = *pts[loop.begin + (k + loop.size - 1) % loop.size];
    const Pnt2D& here = *pts[loop.begin + k];
    const Pnt2D& next = *pts[loop.begin + (k + 1) % loop.size];
    const Pnt2D in = here - previous;
    const Pnt2D out = next - here;
    return std::atan2(Pnt2D::crossprod(in, out), Pnt2D::dotprod(in, out));
}

// The positions, along a loop of at least five points, that its coarse loop
// keeps: every other one, and on a loop of an odd count two neighbours once,
// whose edge stays unsplit. Of the possible choices the one whose kept
// points turn the most, either way, so that the region's corners stay
// corners.
std::vector<std::size_t> keptPositions(const std::vector<double>& turns)
{
    const std::size_t n = turns.size();
    std::vector<std::size_t> kept;
    if (n % 2 == 0) {
        double score[2] = {0.0, 0.0};
        for (std::size_t i = 0; i < n; ++i)
            score[i % 2] += std::abs(turns[i]);
        for (std::size_t i = score[1] > score[0] ? 1 : 0; i < n; i += 2)
            kept.push_back(i);
        return kept;
    }
    // Starting at s, the loop keeps s, then s + 1, s + 3, ..., s + n - 2.
    // everyOther[i] sums the turns at i, i - 2, i - 4, ... twice around.
    std::vector<double> everyOther(2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i)
        everyOther[i] = std::abs(turns[i % n]) + (i >= 2 ? everyOther[i - 2] : 0.0);
    std::size_t best = 0;
    double bestScore = -1.0;
    for (std::size_t s = 0; s < n; ++s) {
        const double score =
            std::abs(turns[s]) + everyOther[s + n - 2] - (s >= 1 ? everyOther[s - 1] : 0.0);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    kept.push_back(best);
    for (std::size_t i = best + 1; i < best + n; i += 2)
        kept.push_back(i % n);
    return kept;
}

// The loops with every other point kept, as the triangle step takes them.
struct CoarseBoundary {
    std::vector<PntPtr> points; // the kept boundary point objects, loop after loop
    std::vector<int> node;      // per kept point, its index among the boundary points
    std::vector<double> angle;  // per kept point, the region's angle there (radians)
    MeshLoops loops;            // per coarse loop, its point count as one count
    // Per coarse side, from a kept point to the next along its loop: the
    // boundary point skipped there, or UNSPLIT.
    std::vector<int> midpoint;
    std::vector<LoopRange> ranges;
    int unsplitSides = 0;

    CoarseBoundary(const std::vector<PntPtr>& pts, const std::vector<LoopRange>& fineLoops)
    {
        for (const LoopRange& loop : fineLoops) {
            std::vector<double> turns(loop.size);
            for (std::size_t k = 0; k < loop.size; ++k)
                turns[k] = turnAt(pts, loop, k);
            const std::vector<std::size_t> kept = keptPositions(turns);
            ranges.push_back({points.size(), kept.size()});
            loops.push_back({static_cast<int>(kept.size())});
            for (std::size_t j = 0; j < kept.size(); ++j) {
                const std::size_t to = kept[(j + 1) % kept.size()];
                const bool unsplit = (kept[j] + 1) % loop.size == to;
                points.push_back(pts[loop.begin + kept[j]]);
                node.push_back(static_cast<int>(loop.begin + kept[j]));
                angle.push_back(M_PI - turns[kept[j]]);
                midpoint.push_back(
                    unsplit ? UNSPLIT : static_cast<int>(loop.begin + (kept[j] + 1) % loop.size));
                unsplitSides += unsplit ? 1 : 0;
            }
        }
    }

    // Calls side(k, next) for each coarse side, by kept point indices.
    template <typename Side> void forEachSide(Side side) const
    {
        for (const LoopRange& loop : ranges)
            for (std::size_t j = 0; j < loop.size; ++j)
                side(loop.begin + j, loop.begin + (j + 1) % loop.size);
    }
};

// The triangle mesh of the region within the coarse loops: the Delaunay
// generator's, sized by the longest loop edge, or, when an element size is
// set, the quality triangles' at that size (the settings' element size is
// that of the coarse elements, which the split halves).
MeshResult triangulate(const CoarseBoundary& coarse, const MeshSettings& settings)
{
    std::unique_ptr<MeshGenerator> generator;
    if (settings.elementSize > 0.0)
        generator = std::make_unique<MeshQualityTriangles>(settings);
    else
        generator = std::make_unique<MeshDelaunay>();
    if (!generator->setLoops(coarse.loops))
        return {};
    return generator->generateMesh(coarse.points);
}

bool isPositive(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    return CompGeom::signOrient2d(a, b, c) == DetSign::POSITIVE;
}

// The mesh under construction: node places (the boundary points first, then
// the inner nodes) and elements by node index.
struct QuadMesh {
    int innerFrom = 0; // the first node that is not a boundary point
    std::vector<Pnt2D> at;
    std::vector<MeshElement> elements;

    int addNode(const Pnt2D& p)
    {
        at.push_back(p);
        return static_cast<int>(at.size()) - 1;
    }

    const Pnt2D& corner(const MeshElement& e, std::size_t i) const
    {
        return at[static_cast<std::size_t>(e[i % e.size()])];
    }

    // Every corner turns left, by exact orientation tests: a triangle
    // counter-clockwise, a quadrilateral strictly convex as well.
    bool isStrictlyConvex(const MeshElement& e) const
    {
        for (std::size_t i = 0; i < e.size(); ++i)
            if (!isPositive(corner(e, i), corner(e, i + 1), corner(e, i + 2)))
                return false;
        return true;
    }

    // The quality of an element that is strictly convex, below -1 for any
    // other. A quadrilateral whose corners all have a sine above
    // CERTAINLY_CONVEX turns left at each for certain, the rounding error of
    // the sines being far smaller; the exact test decides the others.
    double convexQuality(const MeshElement& e) const
    {
        const double q = quality(e);
        const bool convex = (e.size() == 4 && q > CERTAINLY_CONVEX) || isStrictlyConvex(e);
        return convex ? q : std::min(q, 0.0) - 1.0;
    }

    // The radius ratio of a triangle, the scaled Jacobian of a
    // quadrilateral: as MeshQuality's, with one root per corner, since the
    // smoother asks for it most.
    double quality(const MeshElement& e) const
    {
        if (e.size() == 3)
            return MeshQuality::radiusRatio(corner(e, 0), corner(e, 1), corner(e, 2));
        double dx[4];
        double dy[4];
        double lengthSquared[4];
        for (std::size_t i = 0; i < 4; ++i) {
            dx[i] = corner(e, i + 1).x - corner(e, i).x;
            dy[i] = corner(e, i + 1).y - corner(e, i).y;
            lengthSquared[i] = dx[i] * dx[i] + dy[i] * dy[i];
        }
        double smallest = 1.0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t before = (i + 3) % 4;
            const double lengths = std::sqrt(lengthSquared[before] * lengthSquared[i]);
            const double cross = dx[before] * dy[i] - dy[before] * dx[i];
            smallest = std::min(smallest, lengths > 0.0 ? cross / lengths : 0.0);
        }
        return smallest;
    }
};

// The coarse triangles in mesh node indices, the triangle step's inner nodes
// added to the mesh; none when they do not fill the coarse loops: each
// triangle must run counter-clockwise and each coarse side must be the side
// of exactly one triangle, in the loop's direction (exact orientation tests,
// exact node identity).
std::vector<MeshElement> coarseTriangles(const MeshResult& triangles, const CoarseBoundary& coarse,
                                         QuadMesh& mesh)
{
    std::vector<int> nodeOf(coarse.node);
    for (std::size_t v = coarse.node.size(); v < triangles.points.size(); ++v)
        nodeOf.push_back(mesh.addNode(*triangles.points[v]));
    std::unordered_map<std::uint64_t, int> sideUse;
    std::vector<MeshElement> mapped;
    for (const MeshElement& t : triangles.elements) {
        const MeshElement m = {nodeOf[t[0]], nodeOf[t[1]], nodeOf[t[2]]};
        if (!mesh.isStrictlyConvex(m))
            return {};
        for (std::size_t i = 0; i < 3; ++i)
            ++sideUse[directedKey(m[i], m[(i + 1) % 3])];
        mapped.push_back(m);
    }
    bool filled = true;
    coarse.forEachSide([&](std::size_t k, std::size_t next) {
        const auto used = sideUse.find(directedKey(coarse.node[k], coarse.node[next]));
        filled = filled && used != sideUse.end() && used->second == 1;
    });
    return filled ? mapped : std::vector<MeshElement>{};
}

// The midpoint node of each element side: a coarse boundary side's is the
// boundary point skipped there (or UNSPLIT), an inner side's a new node,
// made once for both its elements.
class SideMidpoints {
  public:
    explicit SideMidpoints(const CoarseBoundary& coarse)
    {
        coarse.forEachSide([&](std::size_t k, std::size_t next) {
            midpoints.emplace(sideKey(coarse.node[k], coarse.node[next]), coarse.midpoint[k]);
        });
    }

    int of(int u, int v, QuadMesh& mesh)
    {
        const auto [found, added] = midpoints.emplace(sideKey(u, v), 0);
        if (added)
            found->second = mesh.addNode((mesh.at[u] + mesh.at[v]) / 2.0);
        return found->second;
    }

    bool isUnsplit(int u, int v) const
    {
        const auto found = midpoints.find(sideKey(u, v));
        return found != midpoints.end() && found->second == UNSPLIT;
    }

    // The boundary point skipped on the coarse boundary side u v, or UNSPLIT
    // when u v is no coarse boundary side or an unsplit one. Asked before
    // the split adds the inner sides' midpoints.
    int boundaryMidpoint(int u, int v) const
    {
        const auto found = midpoints.find(sideKey(u, v));
        return found == midpoints.end() ? UNSPLIT : found->second;
    }

  private:
    std::unordered_map<std::uint64_t, int> midpoints;
};

// Whether the split would give a quadrilateral a corner that does not turn
// left (exact test): at a corner of the coarse element between two coarse
// boundary sides, where the boundary points skipped on them and the corner
// lie on a straight wall or turn away from the region. That happens where
// the coarse loop cuts a corner of the region on either side.
bool hasFlatCorner(const MeshElement& e, const SideMidpoints& midpoints, const QuadMesh& mesh)
{
    const std::size_t n = e.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int here = e[i];
        const int before = midpoints.boundaryMidpoint(e[(i + n - 1) % n], here);
        const int after = midpoints.boundaryMidpoint(here, e[(i + 1) % n]);
        if (before != UNSPLIT && after != UNSPLIT &&
            !isPositive(mesh.at[before], mesh.at[here], mesh.at[after]))
            return true;
    }
    return false;
}

// Flips the inner side of each coarse triangle with a flat corner, so that
// the corner's two boundary sides belong to two triangles, when both new
// triangles run counter-clockwise and have no flat corner (exact tests).
// A triangle that cannot be mended stays, and the mesh is refused later.
void flipFlatCorners(std::vector<MeshElement>& triangles, const SideMidpoints& midpoints,
                     const QuadMesh& mesh)
{
    std::unordered_map<std::uint64_t, std::size_t> triangleOnSide;
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (std::size_t i = 0; i < 3; ++i)
            triangleOnSide[directedKey(triangles[t][i], triangles[t][(i + 1) % 3])] = t;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        if (!hasFlatCorner(triangles[t], midpoints, mesh))
            continue;
        for (std::size_t i = 0; i < 3; ++i) {
            // The triangle a b c, flat at b; its neighbour a' d c' across c a.
            const int a = triangles[t][i];
            const int b = triangles[t][(i + 1) % 3];
            const int c = triangles[t][(i + 2) % 3];
            const auto across = triangleOnSide.find(directedKey(a, c));
            if (midpoints.boundaryMidpoint(c, a) != UNSPLIT || across == triangleOnSide.end())
                continue;
            const std::size_t u = across->second;
            const MeshElement& other = triangles[u];
            const int d = other[0] != a && other[0] != c   ? other[0]
                          : other[1] != a && other[1] != c ? other[1]
                                                           : other[2];
            const MeshElement first = {a, b, d};
            const MeshElement second = {b, c, d};
            if (!mesh.isStrictlyConvex(first) || !mesh.isStrictlyConvex(second) ||
                hasFlatCorner(first, midpoints, mesh) || hasFlatCorner(second, midpoints, mesh))
                continue;
            triangles[t] = first;
            triangles[u] = second;
            for (std::size_t k : {t, u})
                for (std::size_t j = 0; j < 3; ++j)
                    triangleOnSide[directedKey(triangles[k][j], triangles[k][(j + 1) % 3])] = k;
            break;
        }
    }
}

bool hasUnsplitSide(const MeshElement& t, const SideMidpoints& midpoints)
{
    for (std::size_t i = 0; i < t.size(); ++i)
        if (midpoints.isUnsplit(t[i], t[(i + 1) % t.size()]))
            return true;
    return false;
}

// The boundary nodes where the region's angle is at most SHARP_CORNER,
// which one element alone should fill.
std::vector<bool> sharpCorners(const CoarseBoundary& coarse, std::size_t nodeCount)
{
    std::vector<bool> sharp(nodeCount, false);
    for (std::size_t k = 0; k < coarse.node.size(); ++k)
        sharp[static_cast<std::size_t>(coarse.node[k])] = coarse.angle[k] <= SHARP_CORNER;
    return sharp;
}

// Whether the union a d b c of two triangles about their side a b, which
// is not strictly convex, fills the sharp corner at a or b, and its angle at
// the other end of that side, an inner node, is below FLAT_ENOUGH (plain
// arithmetic): the smoother moves that node to make the split elements
// convex, and the mesh is refused where it does not.
bool fillsSharpCorner(const MeshElement& quad, const std::vector<bool>& sharp, const QuadMesh& mesh)
{
    const auto flatEnoughInner = [&](std::size_t i) {
        const Pnt2D& here = mesh.corner(quad, i);
        const Pnt2D toNext = mesh.corner(quad, i + 1) - here;
        const Pnt2D toPrevious = mesh.corner(quad, i + 3) - here;
        double angle =
            std::atan2(Pnt2D::crossprod(toNext, toPrevious), Pnt2D::dotprod(toNext, toPrevious));
        if (angle < 0.0)
            angle += 2.0 * M_PI;
        return quad[i] >= mesh.innerFrom && angle < FLAT_ENOUGH;
    };
    return (sharp[static_cast<std::size_t>(quad[0])] && flatEnoughInner(2)) ||
           (sharp[static_cast<std::size_t>(quad[2])] && flatEnoughInner(0));
}

// The triangles, neighbouring pairs of them joined into quadrilaterals
// (a maximal greedy matching). A pair qualifies when its union is strictly
// convex (exact), or fills a sharp corner (see fillsSharpCorner). Pairs that
// take an element from a sharp corner shared by several go first, so that
// one element fills the corner; the others by the scaled Jacobian of their
// union, plus a little for each end of the shared side that comes nearer to
// four elements, each taken as it stands when the pair's turn comes. A
// triangle with an unsplit side stays alone.
std::vector<MeshElement> pairTriangles(const std::vector<MeshElement>& triangles,
                                       const SideMidpoints& midpoints,
                                       const std::vector<bool>& sharp, const QuadMesh& mesh)
{
    struct Pairing {
        double quality;
        std::size_t first;
        std::size_t second;
        MeshElement quad; // a, d, b, c: the shared side is a b
    };
    std::vector<Pairing> pairings;
    std::vector<int> count(sharp.size(), 0);
    std::unordered_map<std::uint64_t, std::size_t> triangleOnSide;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int v : triangles[t])
            ++count[static_cast<std::size_t>(v)];
        if (hasUnsplitSide(triangles[t], midpoints))
            continue;
        for (std::size_t i = 0; i < 3; ++i) {
            const int a = triangles[t][i];
            const int b = triangles[t][(i + 1) % 3];
            const int c = triangles[t][(i + 2) % 3];
            const auto other = triangleOnSide.find(directedKey(b, a));
            if (other == triangleOnSide.end()) {
                triangleOnSide.emplace(directedKey(a, b), t);
                continue;
            }
            const MeshElement& u = triangles[other->second];
            const int d = u[0] != a && u[0] != b ? u[0] : u[1] != a && u[1] != b ? u[1] : u[2];
            const MeshElement quad = {a, d, b, c};
            if ((mesh.isStrictlyConvex(quad) || fillsSharpCorner(quad, sharp, mesh)) &&
                !hasFlatCorner(quad, midpoints, mesh))
                pairings.push_back({mesh.quality(quad), other->second, t, quad});
        }
    }

    const auto relieves = [&](int v) {
        const std::size_t n = static_cast<std::size_t>(v);
        return sharp[n] && count[n] > 1;
    };
    // Whether taking an element from the inner node v brings the elements
    // about it nearer to 4 (1), or farther (-1, -2 below 3).
    const auto towardsFour = [&](int v) {
        const int n = count[static_cast<std::size_t>(v)];
        return v < mesh.innerFrom ? 0.0 : n > 4 ? 1.0 : n == 4 ? -1.0 : -2.0;
    };
    // Relieving a sharp corner puts a pair above every other.
    const auto priority = [&](std::size_t k) {
        const Pairing& p = pairings[k];
        return p.quality + (relieves(p.quad[0]) || relieves(p.quad[2]) ? 2.0 : 0.0) +
               FOUR_ABOUT_INNER_WEIGHT * (towardsFour(p.quad[0]) + towardsFour(p.quad[2]));
    };
    std::priority_queue<std::pair<double, std::size_t>> queue;
    for (std::size_t k = 0; k < pairings.size(); ++k)
        queue.emplace(priority(k), k);
    std::vector<bool> paired(triangles.size(), false);
    std::vector<MeshElement> elements;
    while (!queue.empty()) {
        const auto [queued, k] = queue.top();
        queue.pop();
        const Pairing& p = pairings[k];
        if (paired[p.first] || paired[p.second])
            continue;
        const double now = priority(k);
        if (now < queued) {
            queue.emplace(now, k);
            continue;
        }
        paired[p.first] = paired[p.second] = true;
        --count[static_cast<std::size_t>(p.quad[0])];
        --count[static_cast<std::size_t>(p.quad[2])];
        elements.push_back(p.quad);
    }
    for (std::size_t t = 0; t < triangles.size(); ++t)
        if (!paired[t])
            elements.push_back(triangles[t]);
    return elements;
}

// Splits a coarse element into quadrilaterals through its centroid and side
// midpoints. A triangle a b c whose side a b is unsplit gives instead the
// trapezoid a b m(bc) m(ca) and the triangle m(ca) m(bc) c.
void split(const MeshElement& coarse, SideMidpoints& midpoints, QuadMesh& mesh)
{
    const std::size_t n = coarse.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int a = coarse[i];
        const int b = coarse[(i + 1) % n];
        if (midpoints.isUnsplit(a, b)) {
            const int c = coarse[(i + 2) % n];
            const int bc = midpoints.of(b, c, mesh);
            const int ca = midpoints.of(c, a, mesh);
            mesh.elements.push_back({a, b, bc, ca});
            mesh.elements.push_back({ca, bc, c});
            return;
        }
    }
    Pnt2D sum(0.0, 0.0);
    for (int v : coarse)
        sum += mesh.at[v];
    const int centroid = mesh.addNode(sum / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const int here = coarse[i];
        const int after = midpoints.of(here, coarse[(i + 1) % n], mesh);
        const int before = midpoints.of(coarse[(i + n - 1) % n], here, mesh);
        mesh.elements.push_back({here, after, centroid, before});
    }
}

// Moves the inner nodes to better their elements: first towards the mean of
// their neighbours; then, about the elements still worse than
// OPTIMIZED_QUALITY, by a pattern search for the place where the worst of
// them is best; last, by a shorter search for the place where their sum is
// highest. A move is kept only when the worst element about the node is no
// worse than before, an element that is not strictly convex (exact test,
// see QuadMesh::convexQuality) counting below every convex one: no move
// makes an element non-convex, and a move may mend one.
class Smoother {
  public:
    Smoother(QuadMesh& mesh, int firstInner) : mesh(mesh), firstInner(firstInner)
    {
        const std::size_t nodeCount = mesh.at.size();
        start.assign(nodeCount + 1, 0);
        for (const MeshElement& e : mesh.elements)
            for (int v : e)
                ++start[static_cast<std::size_t>(v) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        around.resize(start.back());
        std::vector<std::size_t> filled(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < mesh.elements.size(); ++e)
            for (int v : mesh.elements[e])
                around[filled[static_cast<std::size_t>(v)]++] = e;
    }

    void smooth()
    {
        for (int sweep = 0; sweep < SMOOTHING_SWEEPS; ++sweep)
            forEachInnerNode([&](int v) { relax(v); });
        for (int sweep = 0; sweep < OPTIMIZING_SWEEPS; ++sweep)
            forEachInnerNode([&](int v) { optimize(v); });
        for (int sweep = 0; sweep < POLISH_SWEEPS; ++sweep)
            forEachInnerNode([&](int v) { polish(v); });
    }

  private:
    static constexpr int SMOOTHING_SWEEPS = 6;
    static constexpr int OPTIMIZING_SWEEPS = 4;
    static constexpr double OPTIMIZED_QUALITY = 0.85;
    // Pattern search steps for the worst, the first a quarter of the mean
    // side about the node, in 8 directions; for the sum, an eighth, in 4.
    static constexpr int SEARCH_STEPS = 8;
    static constexpr int POLISH_SWEEPS = 2;
    static constexpr int POLISH_STEPS = 3;

    QuadMesh& mesh;
    int firstInner;
    std::vector<std::size_t> start;  // per node, where its elements begin in `around`
    std::vector<std::size_t> around; // element indices, node after node

    template <typename Visit> void forEachInnerNode(Visit visit)
    {
        for (int v = firstInner; v < static_cast<int>(mesh.at.size()); ++v)
            if (start[v] != start[v + 1])
                visit(v);
    }

    // Calls visit(element, position of v in it) for each element about v.
    template <typename Visit> void forEachElementAround(int v, Visit visit) const
    {
        for (std::size_t k = start[v]; k < start[v + 1]; ++k) {
            const MeshElement& e = mesh.elements[around[k]];
            visit(e, static_cast<std::size_t>(std::find(e.begin(), e.end(), v) - e.begin()));
        }
    }

    // The mean over the elements about v of the two corners beside v.
    Pnt2D neighbourMean(int v) const
    {
        Pnt2D sum(0.0, 0.0);
        int count = 0;
        forEachElementAround(v, [&](const MeshElement& e, std::size_t i) {
            sum += mesh.corner(e, i + 1) + mesh.corner(e, i + e.size() - 1);
            count += 2;
        });
        return sum / static_cast<double>(count);
    }

    double meanSideAround(int v) const
    {
        double sum = 0.0;
        int count = 0;
        forEachElementAround(v, [&](const MeshElement& e, std::size_t i) {
            sum += Pnt2D::euclidiandistance(mesh.at[v], mesh.corner(e, i + 1));
            ++count;
        });
        return sum / count;
    }

    // The worst quality about v; below -1 when an element there is not
    // strictly convex.
    double worstAround(int v) const
    {
        double worst = 1.0;
        forEachElementAround(v, [&](const MeshElement& e, std::size_t) {
            worst = std::min(worst, mesh.convexQuality(e));
        });
        return worst;
    }

    void relax(int v)
    {
        const Pnt2D from = mesh.at[v];
        const double before = worstAround(v);
        const Pnt2D target = neighbourMean(v);
        for (const Pnt2D& to : {target, (from + target) / 2.0}) {
            mesh.at[v] = to;
            if (worstAround(v) >= before)
                return;
        }
        mesh.at[v] = from;
    }

    void optimize(int v)
    {
        if (worstAround(v) < OPTIMIZED_QUALITY)
            search(v, SEARCH_STEPS, 0.25, 8, [&] { return worstAround(v); });
    }

    // Raises the sum of the qualities about v, its worst kept.
    void polish(int v)
    {
        const double floor = worstAround(v);
        search(v, POLISH_STEPS, 0.125, 4, [&] {
            double sum = 0.0;
            double worst = 1.0;
            forEachElementAround(v, [&](const MeshElement& e, std::size_t) {
                const double q = mesh.convexQuality(e);
                sum += q;
                worst = std::min(worst, q);
            });
            return worst >= floor && worst > -1.0 ? sum : -std::numeric_limits<double>::infinity();
        });
    }

    // Moves v by a pattern search to where score() is highest, in `steps`
    // halving steps from `firstStep` times the mean side about it, along the
    // first `directions` (4 or 8) of the axes and diagonals.
    template <typename Score>
    void search(int v, int steps, double firstStep, std::size_t directions, Score score)
    {
        static const Pnt2D along[8] = {Pnt2D(1, 0),
                                       Pnt2D(0, 1),
                                       Pnt2D(-1, 0),
                                       Pnt2D(0, -1),
                                       Pnt2D(M_SQRT1_2, M_SQRT1_2),
                                       Pnt2D(-M_SQRT1_2, M_SQRT1_2),
                                       Pnt2D(-M_SQRT1_2, -M_SQRT1_2),
                                       Pnt2D(M_SQRT1_2, -M_SQRT1_2)};
        double best = score();
        Pnt2D place = mesh.at[v];
        double step = meanSideAround(v) * firstStep;
        for (int k = 0; k < steps; ++k, step /= 2.0) {
            const Pnt2D from = place;
            for (std::size_t d = 0; d < directions; ++d) {
                mesh.at[v] = from + along[d] * step;
                const double q = score();
                if (q > best) {
                    best = q;
                    place = mesh.at[v];
                }
            }
        }
        mesh.at[v] = place;
    }
};

// The inner nodes as separate point objects in one allocation, which each
// of them keeps alive: a mesh has many nodes, and a heap block for each costs
// more than the meshing.
std::vector<PntPtr> withInnerNodes(const std::vector<PntPtr>& bdryPts, const QuadMesh& mesh)
{
    const auto block =
        std::make_shared<std::vector<Pnt2D>>(mesh.at.begin() + bdryPts.size(), mesh.at.end());
    std::vector<PntPtr> points = bdryPts;
    for (Pnt2D& p : *block)
        points.push_back(PntPtr(block, &p));
    return points;
}

std::string oddLoopNote(int triangles)
{
    if (triangles == 1)
        return "The region's boundary has an odd number of edges, so its mesh has one triangle "
               "among the quadrilaterals.";
    return "The region has " + std::to_string(triangles) +
           " boundary loops with an odd number of edges, so its mesh has as many triangles "
           "among the quadrilaterals.";
}

// A region bounded by one loop of three or four points: that polygon, when
// it is strictly convex (exact).
MeshResult singleElement(const std::vector<PntPtr>& bdryPts)
{
    QuadMesh mesh;
    MeshElement element;
    for (std::size_t i = 0; i < bdryPts.size(); ++i) {
        mesh.addNode(*bdryPts[i]);
        element.push_back(static_cast<int>(i));
    }
    if (!mesh.isStrictlyConvex(element))
        return {};
    return {true, bdryPts, {element}, element.size() == 3 ? oddLoopNote(1) : std::string()};
}

} // namespace

MeshQuadrilaterals::MeshQuadrilaterals(const MeshSettings& settings) : settings(settings) {}

// Every count a subdivision, the outer loop of at least three points and
// each hole of at least five, so that every coarse loop keeps three.
bool MeshQuadrilaterals::setLoops(const MeshLoops& loops)
{
    loopSizes.clear();
    for (const std::vector<int>& counts : loops) {
        const bool countsSubdivisions =
            std::all_of(counts.begin(), counts.end(), [](int count) { return count >= 1; });
        const std::size_t size = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
        if (!countsSubdivisions || size < (loopSizes.empty() ? 3u : 5u)) {
            loopSizes.clear();
            return false;
        }
        loopSizes.push_back(size);
    }
    return !loopSizes.empty();
}

MeshResult MeshQuadrilaterals::generateMesh(const std::vector<PntPtr>& bdryPts)
{
    const std::vector<LoopRange> loops = loopRanges(loopSizes, bdryPts.size());
    if (loops.empty() || !std::all_of(bdryPts.begin(), bdryPts.end(),
                                      [](const PntPtr& p) { return p && isFinite(*p); }))
        return {};
    if (loops.size() == 1 && loops.front().size < 5)
        return singleElement(bdryPts);

    const CoarseBoundary coarse(bdryPts, loops);
    MeshSettings coarseSettings = settings;
    coarseSettings.elementSize *= 2.0;
    const MeshResult triangles = triangulate(coarse, coarseSettings);
    if (!triangles.status)
        return {};
    QuadMesh mesh;
    for (const PntPtr& p : bdryPts)
        mesh.addNode(*p);
    mesh.innerFrom = static_cast<int>(bdryPts.size());
    std::vector<MeshElement> coarseTris = coarseTriangles(triangles, coarse, mesh);
    if (coarseTris.empty())
        return {};

    SideMidpoints midpoints(coarse);
    flipFlatCorners(coarseTris, midpoints, mesh);
    const std::vector<bool> sharp = sharpCorners(coarse, mesh.at.size());
    for (const MeshElement& e : pairTriangles(coarseTris, midpoints, sharp, mesh))
        split(e, midpoints, mesh);
    Smoother(mesh, static_cast<int>(bdryPts.size())).smooth();
    if (!std::all_of(mesh.elements.begin(), mesh.elements.end(),
                     [&](const MeshElement& e) { return mesh.isStrictlyConvex(e); }))
        return {};
    return {true, withInnerNodes(bdryPts, mesh), std::move(mesh.elements),
            coarse.unsplitSides > 0 ? oddLoopNote(coarse.unsplitSides) : std::string()};
}

std::string MeshQuadrilaterals::describeNeeds() const
{
    return "Quadrilateral meshing needs boundary loops with finite coordinates, each hole of at "
           "least five edges, a region wide enough for elements of twice the boundary spacing, "
           "and an even number of edges between its corners.";
}
