#include "mesh/meshqualitytriangles.h"

#include "compgeom/compgeom.h"
#include "compgeom/decimaltext.h"
#include "mesh/meshquality.h"
#include "mesh/triangleloops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// The library's header defines short macro names, so it comes after every
// other header (<cstdlib> included before, as the header pulls in <stdlib.h>).
extern "C" {
#include <triangle.h>
}

namespace {

using TriangleLoops::LoopRange;

// A triangle's area bound over that of the equilateral triangle whose side
// is the size asked for. The library's triangles fill their bound only in
// part; with this factor, measured on the quality shapes, the element count
// after optimisation is that of a frontal mesher with the same sizes on the
// same boundary nodes (0.93 to 1.02 times).
constexpr double AREA_BOUND_FACTOR = 1.55;

// Rounds of the optimisation, each a pass of edge flips and sweeps of node
// moves: a third raises the mean radius ratio by about 0.002 at half again
// the time.
constexpr int OPTIMISATION_ROUNDS = 2;
constexpr int SWEEPS_PER_ROUND = 2;

// The size asked for at each boundary point: the mean length of its two
// edges along its loop, capped.
std::vector<double> boundarySizes(const std::vector<PntPtr>& pts,
                                  const std::vector<LoopRange>& loops, double cap)
{
    std::vector<double> sizes(pts.size(), 0.0);
    TriangleLoops::forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) {
        const double half = Pnt2D::euclidiandistance(*pts[i], *pts[j]) / 2.0;
        sizes[i] += half;
        sizes[j] += half;
    });
    for (double& size : sizes)
        size = std::min(size, cap);
    return sizes;
}

// "r" refines the given triangulation, "a" bounds each triangle's area by
// the triangles' list and "q" refines to the smallest angle; see MeshDelaunay
// for "pzQY", "Y" above all: no node is added on a loop.
std::string refinementSwitches(double minimumAngle)
{
    std::string options = "rpzQYa";
    if (minimumAngle > 0.0)
        options += "q" + DecimalText::fromDouble(
                             std::min(minimumAngle, MeshQualityTriangles::LARGEST_MINIMUM_ANGLE));
    return options;
}

// Each triangle's area bound from the mean of its corners' sizes.
std::vector<REAL> areaBounds(const triangulateio& mesh)
{
    std::vector<REAL> bounds(static_cast<std::size_t>(mesh.numberoftriangles));
    for (std::size_t t = 0; t < bounds.size(); ++t) {
        const int* corner = &mesh.trianglelist[3 * t];
        const double size =
            (mesh.pointattributelist[corner[0]] + mesh.pointattributelist[corner[1]] +
             mesh.pointattributelist[corner[2]]) /
            3.0;
        bounds[t] = AREA_BOUND_FACTOR * size * size * std::sqrt(3.0) / 4.0;
    }
    return bounds;
}

// The library's input that refines its own earlier output.
triangulateio refinementInput(triangulateio& mesh, std::vector<REAL>& bounds)
{
    triangulateio in{};
    in.pointlist = mesh.pointlist;
    in.numberofpoints = mesh.numberofpoints;
    in.pointattributelist = mesh.pointattributelist;
    in.numberofpointattributes = mesh.numberofpointattributes;
    in.trianglelist = mesh.trianglelist;
    in.numberoftriangles = mesh.numberoftriangles;
    in.numberofcorners = 3;
    in.trianglearealist = bounds.data();
    in.segmentlist = mesh.segmentlist;
    in.numberofsegments = mesh.numberofsegments;
    return in;
}

// The triangulation of the loops alone, whose nodes are the boundary places
// with their sizes, then its refinement into `out`: each triangle's area is
// bounded by the sizes at its corners, which the library blends linearly
// into the nodes it adds.
void refine(triangulateio& in, triangulateio& out, double minimumAngle)
{
    std::string first = "pzQY";
    std::string again = refinementSwitches(minimumAngle);
    TriangleLoops::TriangleOutput loopsAlone;
    triangulate(first.data(), &in, &loopsAlone.io(), nullptr);
    std::vector<REAL> bounds = areaBounds(loopsAlone.io());
    triangulateio refinement = refinementInput(loopsAlone.io(), bounds);
    triangulate(again.data(), &refinement, &out, nullptr);
}

// The triangles around each node, in one array: those of node v from
// start[v] to start[v + 1].
struct NodeStars {
    std::vector<std::size_t> start;
    std::vector<std::size_t> triangles;

    NodeStars(std::size_t nodeCount, const std::vector<MeshElement>& elements)
        : start(nodeCount + 1, 0)
    {
        for (const MeshElement& e : elements)
            for (int v : e)
                ++start[static_cast<std::size_t>(v) + 1];
        for (std::size_t v = 0; v < nodeCount; ++v)
            start[v + 1] += start[v];
        triangles.resize(start.back());
        std::vector<std::size_t> filled(start.begin(), start.end() - 1);
        for (std::size_t t = 0; t < elements.size(); ++t)
            for (int v : elements[t])
                triangles[filled[static_cast<std::size_t>(v)]++] = t;
    }
};

// The shape of a set of triangles, each with its corners counter-clockwise:
// their smallest radius ratio (as MeshQuality::radiusRatio gives it) and
// smallest-angle sine, and the sum of their radius ratios. The sine of a
// triangle's smallest angle (at most 60 degrees, where the sine grows with
// the angle) is twice its area times the shortest side over the product of
// the sides. Both come from one computation of the side lengths, as the
// optimisation takes them for every move it tries.
struct Shape {
    double smallestRatio = 1.0;
    double smallestSine = 1.0;
    double ratioSum = 0.0;

    void add(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
    {
        const auto length = [](double dx, double dy) { return std::sqrt(dx * dx + dy * dy); };
        const double la = length(c.x - b.x, c.y - b.y);
        const double lb = length(a.x - c.x, a.y - c.y);
        const double lc = length(b.x - a.x, b.y - a.y);
        const double twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const double product = la * lb * lc;
        const bool degenerate = !(product > 0.0);
        const double ratio =
            degenerate ? 0.0 : 4.0 * twiceArea * std::abs(twiceArea) / ((la + lb + lc) * product);
        const double sine = degenerate ? 0.0 : twiceArea * std::min({la, lb, lc}) / product;
        smallestRatio = std::min(smallestRatio, ratio);
        smallestSine = std::min(smallestSine, sine);
        ratioSum += ratio;
    }
};

// What the optimisation keeps: no triangle falls below the mesh's smallest
// radius ratio before it, nor below the smallest angle asked for unless the
// triangles it replaces were already below it. So the mesh's smallest
// radius ratio never drops, nor does its smallest angle below the one asked
// for. Plain double arithmetic: a change that would invert or flatten a
// triangle gives it a ratio of zero or less, which is always refused.
struct Floors {
    double ratio = 0.0;
    double sineAskedFor = 0.0;

    bool keeps(const Shape& after, const Shape& before) const
    {
        return after.smallestRatio >= ratio &&
               after.smallestSine >= std::min(before.smallestSine, sineAskedFor);
    }
};

// The valence of a regular mesh at each boundary point: one edge more than
// the number of triangles of about 60 degrees that fill its inner angle.
std::vector<int> boundaryValences(const std::vector<PntPtr>& pts,
                                  const std::vector<LoopRange>& loops)
{
    std::vector<std::size_t> previous(pts.size());
    TriangleLoops::forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) { previous[j] = i; });
    std::vector<int> valences(pts.size());
    TriangleLoops::forEachLoopEdge(loops, [&](std::size_t i, std::size_t j) {
        const Pnt2D ahead = *pts[j] - *pts[i];
        const Pnt2D back = *pts[previous[i]] - *pts[i];
        double angle =
            std::atan2(ahead.x * back.y - ahead.y * back.x, ahead.x * back.x + ahead.y * back.y);
        if (angle < 0.0)
            angle += 2.0 * M_PI;
        valences[i] = std::max(1, static_cast<int>(std::lround(angle / (M_PI / 3.0)))) + 1;
    });
    return valences;
}

// Swaps the diagonal of pairs of triangles around an interior edge where
// that brings the corners' valences nearer those of a regular mesh (six
// inside, boundaryValences on the loops), as long as both new triangles run
// counter-clockwise (exact orientation test) and keep to the floors. An edge
// between two boundary nodes stays, as it may be a loop's edge with the
// region on both sides; a triangle changes at most once per pass.
void flipTowardsValenceSix(const std::vector<Pnt2D>& places, std::vector<MeshElement>& elements,
                           const std::vector<int>& boundaryValence, const Floors& floors)
{
    const std::size_t boundaryCount = boundaryValence.size();
    const NodeStars stars(places.size(), elements);
    // A node's neighbours: one per triangle around it, one more on a loop.
    std::vector<int> valence(places.size());
    for (std::size_t v = 0; v < places.size(); ++v)
        valence[v] = static_cast<int>(stars.start[v + 1] - stars.start[v]) + (v < boundaryCount);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t t = 0; t < elements.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int from = elements[t][k];
            const int to = elements[t][(k + 1) % 3];
            if (static_cast<std::size_t>(std::max(from, to)) < boundaryCount)
                continue;
            for (std::size_t i = stars.start[from]; i < stars.start[from + 1]; ++i) {
                const std::size_t other = stars.triangles[i];
                const MeshElement& e = elements[other];
                if (other > t && std::find(e.begin(), e.end(), to) != e.end())
                    pairs.emplace_back(t, other);
            }
        }
    }
    const auto deviation = [&](int v, int change) {
        const int ideal = static_cast<std::size_t>(v) < boundaryCount ? boundaryValence[v] : 6;
        const int d = valence[v] + change - ideal;
        return d * d;
    };
    std::vector<bool> changed(elements.size(), false);
    for (const auto& [s, t] : pairs) {
        if (changed[s] || changed[t])
            continue;
        // s = (a, b, c) and t = (b, a, d) around the edge a-b.
        const MeshElement& first = elements[s];
        const MeshElement& second = elements[t];
        const auto inSecond = [&](int v) {
            return std::find(second.begin(), second.end(), v) != second.end();
        };
        int k = 0;
        while (!inSecond(first[k]) || !inSecond(first[(k + 1) % 3]))
            ++k;
        const int a = first[k];
        const int b = first[(k + 1) % 3];
        const int c = first[(k + 2) % 3];
        const int d =
            *std::find_if(second.begin(), second.end(), [&](int v) { return v != a && v != b; });
        const int deviationBefore =
            deviation(a, 0) + deviation(b, 0) + deviation(c, 0) + deviation(d, 0);
        const int deviationAfter =
            deviation(a, -1) + deviation(b, -1) + deviation(c, 1) + deviation(d, 1);
        if (deviationAfter >= deviationBefore)
            continue;
        const Pnt2D &pa = places[a], &pb = places[b], &pc = places[c], &pd = places[d];
        if (CompGeom::signOrient2d(pa, pd, pc) != DetSign::POSITIVE ||
            CompGeom::signOrient2d(pd, pb, pc) != DetSign::POSITIVE)
            continue;
        Shape before;
        before.add(pa, pb, pc);
        before.add(pb, pa, pd);
        Shape flipped;
        flipped.add(pa, pd, pc);
        flipped.add(pd, pb, pc);
        if (!floors.keeps(flipped, before))
            continue;
        elements[s] = {a, d, c};
        elements[t] = {d, b, c};
        changed[s] = changed[t] = true;
        --valence[a];
        --valence[b];
        ++valence[c];
        ++valence[d];
    }
}

// Moves interior nodes, one at a time, where their triangles keep to the
// floors: a node in a triangle under the smallest angle asked for goes where
// its triangles' smallest angle is largest, any other node towards the mean
// of its neighbours (the whole way, else half or a quarter of it) when that
// raises its triangles' sum of radius ratios.
class StarOptimiser {
  public:
    StarOptimiser(std::vector<Pnt2D>& places, const std::vector<MeshElement>& elements,
                  std::size_t boundaryCount, const Floors& floors)
        : places(places), elements(elements), stars(places.size(), elements),
          firstInterior(boundaryCount), floors(floors)
    {
    }

    // Each node whose star changed since its last visit: at first all.
    void sweep()
    {
        for (std::size_t v = firstInterior; v < places.size(); ++v) {
            if (!unsettled[v])
                continue;
            unsettled[v] = false;
            const Pnt2D before = places[v];
            improve(v);
            if (places[v] != before)
                unsettle(v);
        }
    }

  private:
    // The triangle's other two corners after node v, counter-clockwise.
    std::pair<const Pnt2D*, const Pnt2D*> outerEdge(std::size_t t, std::size_t v) const
    {
        const MeshElement& e = elements[t];
        const int k = static_cast<std::size_t>(e[0]) == v   ? 0
                      : static_cast<std::size_t>(e[1]) == v ? 1
                                                            : 2;
        return {&places[e[(k + 1) % 3]], &places[e[(k + 2) % 3]]};
    }

    Shape starShape(std::size_t v, const Pnt2D& place) const
    {
        Shape shape;
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i) {
            const auto [a, b] = outerEdge(stars.triangles[i], v);
            shape.add(place, *a, *b);
        }
        return shape;
    }

    void unsettle(std::size_t v)
    {
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i)
            for (int corner : elements[stars.triangles[i]])
                unsettled[static_cast<std::size_t>(corner)] = true;
    }

    // The mean of the neighbours, each counted on both of its star edges.
    Pnt2D neighbourMean(std::size_t v) const
    {
        Pnt2D sum(0.0, 0.0);
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i) {
            const auto [a, b] = outerEdge(stars.triangles[i], v);
            sum = sum + *a + *b;
        }
        return sum / (2.0 * static_cast<double>(stars.start[v + 1] - stars.start[v]));
    }

    void improve(std::size_t v)
    {
        if (stars.start[v] == stars.start[v + 1])
            return;
        const Shape before = starShape(v, places[v]);
        if (before.smallestSine < floors.sineAskedFor)
            raiseSmallestAngle(v, before);
        else
            raiseMeanRatio(v, before);
    }

    void raiseMeanRatio(std::size_t v, const Shape& before)
    {
        const Pnt2D here = places[v];
        const Pnt2D step = neighbourMean(v) - here;
        for (double part : {1.0, 0.5, 0.25}) {
            const Pnt2D moved = here + step * part;
            const Shape after = starShape(v, moved);
            if (after.ratioSum > before.ratioSum && floors.keeps(after, before)) {
                places[v] = moved;
                return;
            }
        }
    }

    // A compass search for the place of the largest smallest angle, in
    // steps from a quarter of the star's shortest edge down to a sixteenth.
    void raiseSmallestAngle(std::size_t v, const Shape& before)
    {
        double step = std::numeric_limits<double>::infinity();
        for (std::size_t i = stars.start[v]; i < stars.start[v + 1]; ++i) {
            const auto [a, b] = outerEdge(stars.triangles[i], v);
            step = std::min(
                {step, Pnt2D::euclidiandistance(places[v], *a), Pnt2D::euclidiandistance(*a, *b)});
        }
        step /= 4.0;
        Shape best = before;
        for (int halving = 0; halving < 3; step /= 2.0, ++halving) {
            bool moved = true;
            while (moved) {
                moved = false;
                for (const Pnt2D& direction :
                     {Pnt2D(1, 0), Pnt2D(0, 1), Pnt2D(-1, 0), Pnt2D(0, -1)}) {
                    const Pnt2D place = places[v] + direction * step;
                    const Shape shape = starShape(v, place);
                    if (shape.smallestSine > best.smallestSine && floors.keeps(shape, before)) {
                        places[v] = place;
                        best = shape;
                        moved = true;
                    }
                }
            }
        }
    }

    std::vector<Pnt2D>& places;
    const std::vector<MeshElement>& elements;
    const NodeStars stars;
    const std::size_t firstInterior;
    const Floors floors;
    std::vector<bool> unsettled = std::vector<bool>(places.size(), true);
};

MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
                           double sizeCap, double minimumAngle)
{
    MeshResult mesh = TriangleLoops::meshInUnitFrame(
        bdryPts, loops, boundarySizes(bdryPts, loops, sizeCap),
        [&](triangulateio& in, triangulateio& out) { refine(in, out, minimumAngle); });
    if (!mesh.status)
        return mesh;
    // The nodes' places side by side while they move, then back in place.
    std::vector<Pnt2D> places;
    places.reserve(mesh.points.size());
    for (const PntPtr& p : mesh.points)
        places.push_back(*p);
    Shape start;
    for (const MeshElement& e : mesh.elements)
        start.add(places[e[0]], places[e[1]], places[e[2]]);
    const Floors floors{start.smallestRatio,
                        std::sin(std::clamp(minimumAngle, 0.0, 60.0) * M_PI / 180.0)};
    const std::vector<int> boundaryValence = boundaryValences(bdryPts, loops);
    for (int round = 0; round < OPTIMISATION_ROUNDS; ++round) {
        flipTowardsValenceSix(places, mesh.elements, boundaryValence, floors);
        StarOptimiser optimiser(places, mesh.elements, bdryPts.size(), floors);
        for (int sweep = 0; sweep < SWEEPS_PER_ROUND; ++sweep)
            optimiser.sweep();
    }
    for (std::size_t v = bdryPts.size(); v < places.size(); ++v)
        *mesh.points[v] = places[v];
    return mesh;
}

} // namespace

MeshQualityTriangles::MeshQualityTriangles(const MeshSettings& settings) : settings(settings) {}

bool MeshQualityTriangles::setLoops(const MeshLoops& loops)
{
    return TriangleLoops::takeLoopSizes(loops, loopSizes);
}

MeshResult MeshQualityTriangles::generateMesh(const std::vector<PntPtr>& givenPts)
{
    return TriangleLoops::meshLoops(
        givenPts, loopSizes,
        [&](const std::vector<PntPtr>& bdryPts, const std::vector<LoopRange>& loops,
            double unitsPerLength) {
            const double cap = settings.elementSize > 0.0 ? settings.elementSize * unitsPerLength
                                                          : std::numeric_limits<double>::infinity();
            return meshInUnitFrame(bdryPts, loops, cap, settings.minimumAngle);
        });
}

std::string MeshQualityTriangles::describeNeeds() const
{
    return "Quality triangles need boundary loops with finite coordinates, each hole enclosing "
           "an area.";
}
