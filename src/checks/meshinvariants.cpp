#include "support/meshinvariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::vector<PntPtr> elementPolygon(const std::vector<PntPtr>& points, const MeshElement& element)
{
    std::vector<PntPtr> polygon;
    for (int index : element)
        polygon.push_back(points[static_cast<std::size_t>(index)]);
    return polygon;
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

// Nodes are compared by place: the structured generators reuse the boundary
// point objects, Delaunay triangulation gives copies at the same places.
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
// element sides; an edge is keyed by its ends in increasing order, "forth"
// being the run from the first key end to the second.
struct EdgeRuns {
    int boundaryForth = 0;
    int boundaryBack = 0;
    int elementsForth = 0;
    int elementsBack = 0;
};

void addRun(std::map<std::pair<Place, Place>, EdgeRuns>& edges, const Place& from, const Place& to,
            bool onBoundary)
{
    if (from == to)
        return;
    const bool forth = from < to;
    EdgeRuns& runs = edges[forth ? std::make_pair(from, to) : std::make_pair(to, from)];
    int& count = onBoundary ? (forth ? runs.boundaryForth : runs.boundaryBack)
                            : (forth ? runs.elementsForth : runs.elementsBack);
    ++count;
}

::testing::AssertionResult conformsToBoundary(const std::vector<PntPtr>& points,
                                              const std::vector<MeshElement>& elements,
                                              const std::vector<PntPtr>& boundary)
{
    std::set<Place> nodes;
    for (const PntPtr& p : points)
        nodes.insert(placeOf(p));
    for (std::size_t b = 0; b < boundary.size(); ++b)
        if (nodes.count(placeOf(boundary[b])) == 0)
            return ::testing::AssertionFailure() << "boundary point " << b << " is no node";

    std::map<std::pair<Place, Place>, EdgeRuns> edges;
    for (std::size_t b = 0; b < boundary.size(); ++b)
        addRun(edges, placeOf(boundary[b]), placeOf(boundary[(b + 1) % boundary.size()]), true);
    for (const MeshElement& element : elements)
        for (std::size_t k = 0; k < element.size(); ++k)
            addRun(edges, placeOf(points[static_cast<std::size_t>(element[k])]),
                   placeOf(points[static_cast<std::size_t>(element[(k + 1) % element.size()])]),
                   false);
    // An element side runs each way at most once; along the boundary the
    // sides run its way once, and elsewhere they pair up, one each way.
    for (const auto& [ends, runs] : edges) {
        const bool overused = runs.elementsForth > 1 || runs.elementsBack > 1;
        if (overused ||
            runs.elementsForth - runs.elementsBack != runs.boundaryForth - runs.boundaryBack)
            return ::testing::AssertionFailure()
                   << "edge " << describe(ends.first, ends.second) << " is a side of "
                   << runs.elementsForth << " element(s) one way and " << runs.elementsBack
                   << " the other, and runs " << runs.boundaryForth << " and " << runs.boundaryBack
                   << " time(s) along the boundary";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult isValidMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements)
{
    for (std::size_t p = 0; p < points.size(); ++p)
        if (!points[p])
            return ::testing::AssertionFailure() << "node " << p << " is not set";
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const MeshElement& element = elements[e];
        if (element.size() != 3 && element.size() != 4)
            return ::testing::AssertionFailure()
                   << "element " << e << " has " << element.size() << " nodes";
        for (int index : element)
            if (index < 0 || static_cast<std::size_t>(index) >= points.size())
                return ::testing::AssertionFailure()
                       << "element " << e << " refers to node " << index << " of " << points.size();
        const std::vector<PntPtr> polygon = elementPolygon(points, element);
        const double area2 = signedArea2(polygon);
        if (!(area2 > 0.0))
            return ::testing::AssertionFailure() << "element " << e << " is not counter-clockwise"
                                                 << " (twice its area is " << area2 << ")";
        if (isFlat(polygon, area2))
            return ::testing::AssertionFailure()
                   << "element " << e << " is flat (twice its area is " << area2 << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isSoundMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements,
                                       const std::vector<PntPtr>& boundary)
{
    ::testing::AssertionResult valid = isValidMesh(points, elements);
    if (!valid)
        return valid;
    ::testing::AssertionResult conforming = conformsToBoundary(points, elements, boundary);
    if (!conforming)
        return conforming;
    double elementsArea2 = 0.0;
    for (const MeshElement& element : elements)
        elementsArea2 += signedArea2(elementPolygon(points, element));
    const double regionArea2 = signedArea2(boundary);
    // Summing many small areas rounds; a relative 1e-9 is far below any missing element.
    if (std::abs(elementsArea2 - regionArea2) > 1e-9 * std::abs(regionArea2))
        return ::testing::AssertionFailure() << "elements cover an area of " << elementsArea2 / 2.0
                                             << ", the region " << regionArea2 / 2.0;
    return ::testing::AssertionSuccess();
}
