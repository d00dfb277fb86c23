#include "model/meshinvariants.h"

#include "compgeom/compgeom.h"
#include "mesh/meshgenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

std::vector<PntPtr> elementPolygon(const std::vector<PntPtr>& nodes, const MeshElement& element)
{
    std::vector<PntPtr> polygon;
    for (int index : element)
        polygon.push_back(nodes[static_cast<std::size_t>(index)]);
    return polygon;
}

// Twice the signed area of the closed polygon (positive when counter-clockwise).
double signedArea2(const std::vector<PntPtr>& polygon)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        sum += Pnt2D::crossprod(*polygon[i], *polygon[(i + 1) % polygon.size()]);
    return sum;
}

// signedArea2 of the element's polygon, without making the polygon.
double elementArea2(const std::vector<PntPtr>& nodes, const MeshElement& element)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < element.size(); ++i)
        sum +=
            Pnt2D::crossprod(*nodes[static_cast<std::size_t>(element[i])],
                             *nodes[static_cast<std::size_t>(element[(i + 1) % element.size()])]);
    return sum;
}

// Twice an element's area is below this fraction of its squared longest side
// only when its corners are collinear up to rounding: rounding errs by about
// 1e-16 of the squared size, while a real element, however thin, stays far above.
constexpr double FLATNESS_LIMIT = 1e-10;

bool isFlat(const std::vector<PntPtr>& polygon, double area2)
{
    double longestSquare = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        longestSquare = std::max(
            longestSquare, Pnt2D::sizesquare(*polygon[(i + 1) % polygon.size()] - *polygon[i]));
    return area2 <= FLATNESS_LIMIT * longestSquare;
}

bool turnsLeft(const PntPtr& a, const PntPtr& b, const PntPtr& c)
{
    return CompGeom::signOrient2d(*a, *b, *c) == DetSign::POSITIVE;
}

// A simple quadrilateral, convex or not, has a diagonal that cuts it into two
// counter-clockwise triangles; one whose sides cross has none.
bool sidesCross(const std::vector<PntPtr>& quad)
{
    const auto cutsWell = [&quad](std::size_t a) {
        const PntPtr& p = quad[a];
        const PntPtr& q = quad[(a + 1) % 4];
        const PntPtr& r = quad[(a + 2) % 4];
        const PntPtr& s = quad[(a + 3) % 4];
        return turnsLeft(p, q, r) && turnsLeft(p, r, s);
    };
    return !cutsWell(0) && !cutsWell(1);
}

// The common case of checkElement without its lists and texts: a triangle
// of nodes in range, at three places, counter-clockwise and not flat.
bool isPlainSoundTriangle(const std::vector<PntPtr>& nodes, const MeshElement& element)
{
    const Pnt2D* corners[3];
    for (std::size_t c = 0; c < 3; ++c) {
        const int index = element[c];
        if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
            return false;
        corners[c] = nodes[static_cast<std::size_t>(index)].get();
    }
    const Pnt2D& a = *corners[0];
    const Pnt2D& b = *corners[1];
    const Pnt2D& c = *corners[2];
    if (a == b || a == c || b == c)
        return false;
    // The sum in the order signedArea2 adds it, so that the answer is the same.
    const double area2 = Pnt2D::crossprod(a, b) + Pnt2D::crossprod(b, c) + Pnt2D::crossprod(c, a);
    const double longestSquare =
        std::max({Pnt2D::sizesquare(b - a), Pnt2D::sizesquare(c - b), Pnt2D::sizesquare(a - c)});
    return area2 > 0.0 && area2 > FLATNESS_LIMIT * longestSquare;
}

std::string element(std::size_t e)
{
    return "elements/" + std::to_string(e);
}

InvariantCheck checkElement(const std::vector<PntPtr>& nodes, const MeshElement& element,
                            std::size_t e)
{
    if (element.size() == 3 && isPlainSoundTriangle(nodes, element))
        return {};
    const std::string part = ::element(e);
    if (element.size() != 3 && element.size() != 4)
        return InvariantCheck::broken(part, "the element has " + std::to_string(element.size()) +
                                                " nodes, not three or four");
    for (std::size_t c = 0; c < element.size(); ++c) {
        const int index = element[c];
        if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
            return InvariantCheck::broken(part + "/" + std::to_string(c),
                                          "the element refers to node " + std::to_string(index) +
                                              " of " + std::to_string(nodes.size()));
    }
    const std::vector<PntPtr> polygon = elementPolygon(nodes, element);
    for (std::size_t c = 0; c < polygon.size(); ++c)
        for (std::size_t d = 0; d < c; ++d)
            if (*polygon[c] == *polygon[d])
                return InvariantCheck::broken(part, "the element has corners " + std::to_string(d) +
                                                        " and " + std::to_string(c) +
                                                        " at one place");
    const double area2 = signedArea2(polygon);
    const auto areaText = [area2] {
        std::ostringstream area;
        area << area2 / 2.0;
        return area.str();
    };
    if (!(area2 > 0.0))
        return InvariantCheck::broken(part, "the element runs clockwise (its area is " +
                                                areaText() + ")");
    if (isFlat(polygon, area2))
        return InvariantCheck::broken(part, "the element is flat (its area is " + areaText() + ")");
    if (polygon.size() == 4 && sidesCross(polygon))
        return InvariantCheck::broken(part, "the element's sides cross each other");
    return {};
}

// Nodes are compared by place: the checks hold for a mesh whose boundary
// nodes are copies of the boundary points as well.
using Place = std::pair<double, double>;

Place placeOf(const PntPtr& p)
{
    return {p->x, p->y};
}

std::string describe(const Place& from, const Place& to)
{
    std::ostringstream text;
    text << "(" << from.first << ", " << from.second << ")-(" << to.first << ", " << to.second
         << ")";
    return text.str();
}

// How often an edge is run in each direction, by the boundary and by the
// element sides; "forth" is the run from the edge's lower end (by place) to
// its higher one.
struct EdgeRuns {
    int boundaryForth = 0;
    int boundaryBack = 0;
    int elementsForth = 0;
    int elementsBack = 0;
};

using Loops = std::vector<std::vector<PntPtr>>;

// The distinct places of the nodes in increasing order, and each node's
// number among them.
struct NodePlaces {
    explicit NodePlaces(const std::vector<PntPtr>& nodes) : ofNode(nodes.size())
    {
        std::vector<std::uint32_t> order(nodes.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&nodes](std::uint32_t a, std::uint32_t b) {
            return placeOf(nodes[a]) < placeOf(nodes[b]);
        });
        for (const std::uint32_t n : order) {
            if (places.empty() || places.back() != placeOf(nodes[n]))
                places.push_back(placeOf(nodes[n]));
            ofNode[n] = static_cast<std::uint32_t>(places.size() - 1);
        }
    }

    // The number of a place, or none when no node is there.
    std::optional<std::uint32_t> find(const Place& place) const
    {
        const auto found = std::lower_bound(places.begin(), places.end(), place);
        if (found == places.end() || *found != place)
            return std::nullopt;
        return static_cast<std::uint32_t>(found - places.begin());
    }

    std::vector<Place> places;
    std::vector<std::uint32_t> ofNode;
};

// Every run of an edge, grouped by the edge's lower end: the higher end and
// the kind of run (boundary or element side, forth or back) of each, so that
// the edges come out in increasing order of their ends' places.
class EdgeRunTable {
  public:
    static constexpr std::uint64_t BOUNDARY_FORTH = 0, BOUNDARY_BACK = 1, ELEMENTS_FORTH = 2,
                                   ELEMENTS_BACK = 3;

    explicit EdgeRunTable(std::size_t placeCount) : starts(placeCount + 1, 0) {}

    // Runs are counted in a first pass and filled in a second, with the same calls.
    void add(std::uint32_t from, std::uint32_t to, bool onBoundary)
    {
        if (from == to)
            return;
        const bool forth = from < to;
        const std::uint32_t low = forth ? from : to;
        if (!filling) {
            ++starts[low + 1];
            return;
        }
        const std::uint64_t kind = onBoundary ? (forth ? BOUNDARY_FORTH : BOUNDARY_BACK)
                                              : (forth ? ELEMENTS_FORTH : ELEMENTS_BACK);
        runs[next[low]++] = (std::uint64_t{forth ? to : from} << 2) | kind;
    }

    void startFilling()
    {
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        runs.resize(starts.back());
        next.assign(starts.begin(), starts.end() - 1);
        filling = true;
    }

    // Calls visit(low, high, runs) for every edge in increasing order until it returns false.
    template <typename Visit> bool eachEdge(Visit visit)
    {
        for (std::size_t low = 0; low + 1 < starts.size(); ++low) {
            const auto first = runs.begin() + static_cast<std::ptrdiff_t>(starts[low]);
            const auto last = runs.begin() + static_cast<std::ptrdiff_t>(starts[low + 1]);
            std::sort(first, last);
            for (auto run = first; run != last;) {
                const std::uint64_t high = *run >> 2;
                EdgeRuns counts;
                for (; run != last && (*run >> 2) == high; ++run)
                    count(*run & 3, counts);
                if (!visit(low, high, counts))
                    return false;
            }
        }
        return true;
    }

  private:
    static void count(std::uint64_t kind, EdgeRuns& counts)
    {
        int* const kinds[] = {&counts.boundaryForth, &counts.boundaryBack, &counts.elementsForth,
                              &counts.elementsBack};
        ++*kinds[kind];
    }

    std::vector<std::size_t> starts;
    std::vector<std::size_t> next;
    std::vector<std::uint64_t> runs;
    bool filling = false;
};

InvariantCheck conformsToBoundary(const std::vector<PntPtr>& nodes,
                                  const std::vector<MeshElement>& elements, const Loops& loops)
{
    const NodePlaces places(nodes);
    std::vector<std::vector<std::uint32_t>> loopPlaces;
    std::size_t b = 0;
    for (const std::vector<PntPtr>& loop : loops) {
        loopPlaces.emplace_back();
        for (const PntPtr& p : loop) {
            const std::optional<std::uint32_t> place = places.find(placeOf(p));
            if (!place)
                return InvariantCheck::broken("nodes", "boundary point " + std::to_string(b) +
                                                           " is no node");
            loopPlaces.back().push_back(*place);
            ++b;
        }
    }

    EdgeRunTable edges(places.places.size());
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            edges.startFilling();
        for (const std::vector<std::uint32_t>& loop : loopPlaces)
            for (std::size_t k = 0; k < loop.size(); ++k)
                edges.add(loop[k], loop[(k + 1) % loop.size()], true);
        for (const MeshElement& element : elements)
            for (std::size_t k = 0; k < element.size(); ++k)
                edges.add(
                    places.ofNode[static_cast<std::size_t>(element[k])],
                    places.ofNode[static_cast<std::size_t>(element[(k + 1) % element.size()])],
                    false);
    }
    // An element side runs each way at most once; along the boundary the
    // sides run its way once, and elsewhere they pair up, one each way.
    InvariantCheck checked;
    edges.eachEdge([&](std::size_t low, std::size_t high, const EdgeRuns& runs) {
        const bool overused = runs.elementsForth > 1 || runs.elementsBack > 1;
        if (!overused &&
            runs.elementsForth - runs.elementsBack == runs.boundaryForth - runs.boundaryBack)
            return true;
        std::ostringstream text;
        text << "the edge " << describe(places.places[low], places.places[high]) << " is a side of "
             << runs.elementsForth << " element(s) one way and " << runs.elementsBack
             << " the other, and runs " << runs.boundaryForth << " and " << runs.boundaryBack
             << " time(s) along the boundary";
        checked = InvariantCheck::broken("elements", text.str());
        return false;
    });
    return checked;
}

InvariantCheck coversTheRegion(const std::vector<PntPtr>& nodes,
                               const std::vector<MeshElement>& elements, const Loops& loops)
{
    double elementsArea2 = 0.0;
    for (const MeshElement& element : elements)
        elementsArea2 += elementArea2(nodes, element);
    double regionArea2 = 0.0;
    for (const std::vector<PntPtr>& loop : loops)
        regionArea2 += signedArea2(loop);
    // Summing many small areas rounds; a relative 1e-9 is far below any missing element.
    if (std::abs(elementsArea2 - regionArea2) > 1e-9 * std::abs(regionArea2)) {
        std::ostringstream text;
        text << "the elements cover an area of " << elementsArea2 / 2.0 << ", the region "
             << regionArea2 / 2.0;
        return InvariantCheck::broken("elements", text.str());
    }
    return {};
}

// Rounding moves a computed node by about 1e-16 of the coordinates' size; a
// node beyond 1e-9 of it outside the boundary's extent is misplaced.
constexpr double EXTENT_MARGIN = 1e-9;

InvariantCheck staysNearTheRegion(const std::vector<PntPtr>& nodes, const Loops& loops)
{
    std::vector<PntPtr> boundary;
    for (const std::vector<PntPtr>& loop : loops)
        boundary.insert(boundary.end(), loop.begin(), loop.end());
    if (boundary.empty())
        return {};
    double xmin = boundary.front()->x, xmax = xmin;
    double ymin = boundary.front()->y, ymax = ymin;
    for (const PntPtr& p : boundary) {
        xmin = std::min(xmin, p->x);
        xmax = std::max(xmax, p->x);
        ymin = std::min(ymin, p->y);
        ymax = std::max(ymax, p->y);
    }
    const double size = std::max(
        {xmax - xmin, ymax - ymin, std::abs(xmin), std::abs(xmax), std::abs(ymin), std::abs(ymax)});
    const double margin = EXTENT_MARGIN * size;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Pnt2D& p = *nodes[n];
        if (p.x < xmin - margin || p.x > xmax + margin || p.y < ymin - margin ||
            p.y > ymax + margin)
            return InvariantCheck::broken("nodes/" + std::to_string(n),
                                          "the node lies outside the region");
    }
    return {};
}

struct PlaceHash {
    std::size_t operator()(const Place& place) const
    {
        const std::hash<double> hash;
        return hash(place.first) * 31 + hash(place.second);
    }
};

} // namespace

InvariantCheck checkMeshElements(const std::vector<PntPtr>& nodes,
                                 const std::vector<MeshElement>& elements)
{
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (!nodes[n] || !isFinite(*nodes[n]))
            return InvariantCheck::broken("nodes/" + std::to_string(n),
                                          "the node is not set or not finite");
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const InvariantCheck checked = checkElement(nodes, elements[e], e);
        if (!checked.status)
            return checked;
    }
    return {};
}

InvariantCheck checkMeshFillsBoundary(const std::vector<PntPtr>& nodes,
                                      const std::vector<MeshElement>& elements,
                                      const std::vector<PntPtr>& boundary)
{
    return checkMeshFillsLoops(nodes, elements, {boundary});
}

InvariantCheck checkMeshFillsLoops(const std::vector<PntPtr>& nodes,
                                   const std::vector<MeshElement>& elements, const Loops& loops)
{
    // In turn: the later checks read the nodes the elements refer to.
    InvariantCheck checked = checkMeshElements(nodes, elements);
    if (checked.status)
        checked = conformsToBoundary(nodes, elements, loops);
    if (checked.status)
        checked = coversTheRegion(nodes, elements, loops);
    if (checked.status)
        checked = staysNearTheRegion(nodes, loops);
    return checked;
}

namespace {

bool isStrictlyConvex(const std::vector<PntPtr>& polygon)
{
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!turnsLeft(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]))
            return false;
    return true;
}

InvariantCheck quadrilateralsAndFewTriangles(const std::vector<PntPtr>& nodes,
                                             const std::vector<MeshElement>& elements,
                                             std::size_t loopCount)
{
    std::size_t triangles = 0;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (elements[e].size() == 3) {
            if (++triangles > loopCount)
                return InvariantCheck::broken(
                    element(e), "the quadrilateral mesh has more triangles (" +
                                    std::to_string(triangles) + ") than boundary loops (" +
                                    std::to_string(loopCount) + ")");
        } else if (!isStrictlyConvex(elementPolygon(nodes, elements[e]))) {
            return InvariantCheck::broken(element(e), "the quadrilateral is not convex");
        }
    }
    return {};
}

} // namespace

InvariantCheck checkElementKinds(int generatorCode, const std::vector<PntPtr>& nodes,
                                 const std::vector<MeshElement>& elements, std::size_t loopCount)
{
    switch (generatorCode) {
    case MeshGenerator::DELAUNAY_TRIANGULATION:
    case MeshGenerator::QUALITY_TRIANGLES:
        for (std::size_t e = 0; e < elements.size(); ++e)
            if (elements[e].size() != 3)
                return InvariantCheck::broken(element(e), "the triangle mesh has an element of " +
                                                              std::to_string(elements[e].size()) +
                                                              " nodes");
        return {};
    case MeshGenerator::QUADRILATERALS:
        return quadrilateralsAndFewTriangles(nodes, elements, loopCount);
    default:
        return {};
    }
}

namespace {

bool holdsAll(const std::vector<PntPtr>& nodes, const std::vector<PntPtr>& boundary)
{
    std::unordered_set<const Pnt2D*> missing;
    for (const PntPtr& p : boundary)
        missing.insert(p.get());
    for (const PntPtr& node : nodes)
        missing.erase(node.get());
    return missing.empty();
}

} // namespace

void adoptBoundaryPoints(std::vector<PntPtr>& nodes, const std::vector<PntPtr>& boundary)
{
    // The usual case, with no copy to look for.
    if (holdsAll(nodes, boundary))
        return;
    const auto objectsOf = [](const std::vector<PntPtr>& points) {
        std::unordered_set<const Pnt2D*> objects;
        for (const PntPtr& p : points)
            objects.insert(p.get());
        return objects;
    };
    const std::unordered_set<const Pnt2D*> boundaryObjects = objectsOf(boundary);
    const std::unordered_set<const Pnt2D*> nodeObjects = objectsOf(nodes);
    // The nodes that may be copies, by place; -1 where several share one.
    std::unordered_map<Place, long long, PlaceHash> copyAt;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (boundaryObjects.count(nodes[n].get()) != 0)
            continue;
        const auto [entry, added] = copyAt.emplace(placeOf(nodes[n]), static_cast<long long>(n));
        if (!added)
            entry->second = -1;
    }
    for (const PntPtr& p : boundary) {
        if (nodeObjects.count(p.get()) != 0)
            continue;
        const auto found = copyAt.find(placeOf(p));
        if (found == copyAt.end() || found->second < 0)
            continue;
        nodes[static_cast<std::size_t>(found->second)] = p;
        copyAt.erase(found);
    }
}
