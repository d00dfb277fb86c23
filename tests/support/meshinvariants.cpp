/*
 * Checks a mesh, given as node points and elements of node indices, and returns a gtest assertion
 * result. isValidMesh walks the elements in order and stops at the first fault, naming its
 * element: an unset node, an element of other than three or four nodes, an index out of range, a
 * signed area that is not positive, or corners collinear up to rounding. isValidMeshCovering runs
 * isValidMesh first. It then requires the elements' summed signed areas to match the boundary
 * polygon's area, so an element missing from the region shows up as a difference in area.
 */
#include "support/meshinvariants.h"

#include <algorithm>
#include <cmath>

// Each coordinate becomes its own point object, so no two entries share one.
std::vector<PntPtr> makePoints(std::initializer_list<Pnt2D> coords)
{
    std::vector<PntPtr> points;
    for (const Pnt2D& p : coords)
        points.push_back(std::make_shared<Pnt2D>(p));
    return points;
}

// Shoelace sum over consecutive pairs, with the last point paired with the first by the modulo;
// the result is positive when the points run counter-clockwise. For the square (0,0), (1,0),
// (1,1), (0,1) the terms are 0, 1, 1 and 0, giving 2. An empty list, one point or two points give
// 0.
double signedArea2(const std::vector<PntPtr>& polygon)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Pnt2D& p = *polygon[i];
        const Pnt2D& q = *polygon[(i + 1) % polygon.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

namespace {

// The corners in the element's node order; it indexes without checks, so callers pass only
// elements whose indices isValidMesh has already accepted.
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

// Compares twice the area with the longest edge squared, which scale alike, so the test does not
// depend on the model's units. A right triangle with legs 1 and 1e-6 has area2 1e-6 against a
// longest square of about 1, which is far above the limit.
bool isFlat(const std::vector<PntPtr>& polygon, double area2)
{
    double longestSquare = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        longestSquare = std::max(
            longestSquare, Pnt2D::sizesquare(*polygon[(i + 1) % polygon.size()] - *polygon[i]));
    return area2 <= FLATNESS_LIMIT * longestSquare;
}

} // namespace

::testing::AssertionResult isValidMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements)
{
    // Nodes are checked before any element, because elementPolygon and isFlat dereference them.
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
        // The negated comparison also rejects a NaN area, which fails every comparison.
        if (!(area2 > 0.0))
            return ::testing::AssertionFailure() << "element " << e << " is not counter-clockwise"
                                                 << " (twice its area is " << area2 << ")";
        if (isFlat(polygon, area2))
            return ::testing::AssertionFailure()
                   << "element " << e << " is flat (twice its area is " << area2 << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isValidMeshCovering(const std::vector<PntPtr>& points,
                                               const std::vector<MeshElement>& elements,
                                               const std::vector<PntPtr>& boundary)
{
    ::testing::AssertionResult valid = isValidMesh(points, elements);
    if (!valid)
        return valid;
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
