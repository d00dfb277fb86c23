/*
 * Computes shape measures for mesh elements, reading corners from points by each element's node
 * indices. Triangles get a signed radius ratio, quadrilaterals the smallest corner sine, and any
 * polygon its inner angles in degrees. ofElement chooses the measure by corner count, and
 * summarize folds it over an element list into the smallest value, the mean and counts, including
 * triangles with an angle under 30 degrees.
 */
#include "mesh/meshquality.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / M_PI;

// The inner angle at corner b of the counter-clockwise polygon a b c ...,
// in degrees within [0, 360).
double innerAngle(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    // The angle turns from the next edge toward the previous one. For corner (1,0) between (0,0)
    // and (1,1), this gives atan2(1, 0), which is 90.
    const Pnt2D toNext = c - b;
    const Pnt2D toPrevious = a - b;
    double angle =
        std::atan2(Pnt2D::crossprod(toNext, toPrevious), Pnt2D::dotprod(toNext, toPrevious)) *
        DEGREES_PER_RADIAN;
    // atan2 returns values in (-180, 180], so a negative result is a reflex corner, shifted here
    // into [0, 360).
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

std::vector<double> innerAngles(const std::vector<Pnt2D>& corners)
{
    const std::size_t n = corners.size();
    std::vector<double> angles;
    for (std::size_t i = 0; i < n; ++i)
        angles.push_back(innerAngle(corners[(i + n - 1) % n], corners[i], corners[(i + 1) % n]));
    return angles;
}

double sineBetween(const Pnt2D& u, const Pnt2D& v)
{
    const double lengths = Pnt2D::size(u) * Pnt2D::size(v);
    // A zero-length edge yields 0 instead of a division by zero.
    return lengths > 0.0 ? Pnt2D::crossprod(u, v) / lengths : 0.0;
}

std::vector<Pnt2D> cornersOf(const std::vector<PntPtr>& points, const MeshElement& element)
{
    std::vector<Pnt2D> corners;
    for (int node : element)
        corners.push_back(*points[static_cast<std::size_t>(node)]);
    return corners;
}

} // namespace

namespace MeshQuality {

double radiusRatio(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    // r = 2 A / (la + lb + lc) and R = la lb lc / (4 A), so 2 r / R is
    // 16 A^2 / ((la + lb + lc) la lb lc), signed by the orientation.
    const double la = Pnt2D::euclidiandistance(b, c);
    const double lb = Pnt2D::euclidiandistance(c, a);
    const double lc = Pnt2D::euclidiandistance(a, b);
    const double product = (la + lb + lc) * la * lb * lc;
    // The negated test also catches NaN, so coincident points score 0.
    if (!(product > 0.0))
        return 0.0;
    const double twiceArea = Pnt2D::crossprod(b - a, c - a);
    // For an equilateral triangle of side 1, twiceArea is sqrt(3)/2 and product is 3, giving 1. A
    // clockwise triangle scores negative.
    return 4.0 * twiceArea * std::abs(twiceArea) / product;
}

double scaledJacobian(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    const Pnt2D corners[4] = {a, b, c, d};
    // Starting at 1 caps the result at 1, which a square reaches. A reflex or reversed corner
    // drives it negative.
    double smallest = 1.0;
    for (int i = 0; i < 4; ++i) {
        const Pnt2D& corner = corners[i];
        const Pnt2D toNext = corners[(i + 1) % 4] - corner;
        const Pnt2D toPrevious = corners[(i + 3) % 4] - corner;
        smallest = std::min(smallest, sineBetween(toNext, toPrevious));
    }
    return smallest;
}

double smallestAngle(const std::vector<Pnt2D>& corners)
{
    const std::vector<double> angles = innerAngles(corners);
    return angles.empty() ? 0.0 : *std::min_element(angles.begin(), angles.end());
}

double largestAngle(const std::vector<Pnt2D>& corners)
{
    const std::vector<double> angles = innerAngles(corners);
    return angles.empty() ? 0.0 : *std::max_element(angles.begin(), angles.end());
}

double ofElement(const std::vector<PntPtr>& points, const MeshElement& element)
{
    const std::vector<Pnt2D> c = cornersOf(points, element);
    if (c.size() == 3)
        return radiusRatio(c[0], c[1], c[2]);
    if (c.size() == 4)
        return scaledJacobian(c[0], c[1], c[2], c[3]);
    // Elements of five or more corners score 1 without being measured.
    return 1.0;
}

Summary summarize(const std::vector<PntPtr>& points, const std::vector<MeshElement>& elements)
{
    Summary summary;
    double sum = 0.0;
    for (const MeshElement& element : elements) {
        // Elements of fewer than three nodes are neither scored nor counted.
        if (element.size() < 3)
            continue;
        const double quality = ofElement(points, element);
        summary.smallest =
            summary.elementCount == 0 ? quality : std::min(summary.smallest, quality);
        sum += quality;
        ++summary.elementCount;
        if (element.size() == 3) {
            ++summary.triangleCount;
            if (smallestAngle(cornersOf(points, element)) < 30.0)
                ++summary.trianglesUnder30;
        }
    }
    // An empty or all-skipped list leaves mean untouched.
    if (summary.elementCount > 0)
        summary.mean = sum / summary.elementCount;
    return summary;
}

} // namespace MeshQuality
