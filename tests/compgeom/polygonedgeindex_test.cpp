/*
 * Checks that PolygonEdgeIndex gives the same answers as plain scans: isPicked must agree with
 * CompGeom::pickLine over every edge, and isInside with CompGeom::isPointInPolygon. Polygons come
 * from dividedPolygon applied to triangles, slanted squares and L-shapes, stars, combs, a circle
 * and a flat polygon. Probe points cluster where the answers change, each checked at three
 * tolerances scaled by the longest edge.
 */
#include "compgeom/polygonedgeindex.h"

#include "compgeom/compgeom.h"
#include "support/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A star whose spikes reach radius 3 between notches at radius 1.
std::vector<Pnt2D> starCorners(int spikes)
{
    // Corners alternate between radius 3 at even k and radius 1 at odd k, 2 * spikes of them,
    // spaced pi / spikes apart.
    std::vector<Pnt2D> corners;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double angle = M_PI * k / spikes;
        const double radius = k % 2 == 0 ? 3.0 : 1.0;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

// n corners evenly spaced on a circle of radius 10 about the origin.
std::vector<Pnt2D> circleCorners(int n)
{
    std::vector<Pnt2D> corners;
    for (int k = 0; k < n; ++k)
        corners.emplace_back(10.0 * std::cos(2.0 * M_PI * k / n),
                             10.0 * std::sin(2.0 * M_PI * k / n));
    return corners;
}

// A comb of tall teeth: every tooth edge spans nearly the whole height.
std::vector<Pnt2D> combCorners(int teeth)
{
    // The base runs from (0, 0) to (2 * teeth, 0); then the teeth are laid from right to left,
    // each going from height 10 down to 1, across by 1 and back up to 10.
    std::vector<Pnt2D> corners = {{0, 0}, {2.0 * teeth, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        corners.emplace_back(2.0 * t + 1.5, 10);
        corners.emplace_back(2.0 * t + 1.5, 1);
        corners.emplace_back(2.0 * t + 0.5, 1);
        corners.emplace_back(2.0 * t + 0.5, 10);
    }
    corners.emplace_back(0, 10);
    return corners;
}

// The reference answer: any edge, including the closing one from the last vertex to the first,
// picks the point.
bool pickedByAnyEdge(const std::vector<PntPtr>& polygon, const Pnt2D& pnt, double tol)
{
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (CompGeom::pickLine(*polygon[i], *polygon[(i + 1) % polygon.size()], pnt, tol))
            return true;
    return false;
}

// The sanitizers slow the all-edges reference scan down about twentyfold, so
// there the probes around the edges take every fifth edge and the lattice is
// coarser; the Release run of the same test probes everything.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t edgeStride = 5;
constexpr int latticeSteps = 16;
#else
constexpr std::size_t edgeStride = 1;
constexpr int latticeSteps = 40;
#endif

// Points where the answers turn: the vertices, points on and just off the
// edges (across them and along the axes, around the pick tolerance), points
// at the height of every vertex where the ray runs through it, and a lattice
// over the polygon's box.
std::vector<Pnt2D> probePoints(const std::vector<PntPtr>& polygon, double tol)
{
    // The bounding box reads polygon[0], so this needs a non-empty polygon.
    double xMin = polygon[0]->x, xMax = xMin, yMin = polygon[0]->y, yMax = yMin;
    for (const PntPtr& p : polygon) {
        xMin = std::min(xMin, p->x);
        xMax = std::max(xMax, p->x);
        yMin = std::min(yMin, p->y);
        yMax = std::max(yMax, p->y);
    }
    std::vector<Pnt2D> probes;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Pnt2D& a = *polygon[i];
        // Four probes at each vertex's height: left of the box, tol left of the vertex, mid box
        // and right of the box, so a horizontal ray from them runs through that vertex.
        for (double x : {xMin - 1.0, a.x - tol, (xMin + xMax) / 2.0, xMax + 1.0})
            probes.emplace_back(x, a.y);
        // Probes along the edges are made only for every edgeStride-th edge.
        if (i % edgeStride != 0)
            continue;
        const Pnt2D& b = *polygon[(i + 1) % polygon.size()];
        // Unit normal to the edge, from (a.y - b.y, b.x - a.x) over its length; for a zero-length
        // edge Pnt2D division by exact zero yields the origin, so its probes collapse onto the
        // vertex.
        const Pnt2D normal = Pnt2D(a.y - b.y, b.x - a.x) / Pnt2D::euclidiandistance(a, b);
        // t stops at 0.999 rather than 1, since the next edge's t = 0 already covers the shared
        // vertex.
        for (double t : {0.0, 1.0 / 3.0, 0.5, 0.999}) {
            const Pnt2D on = a + (b - a) * t;
            // Offsets of -1.5 to 1.5 tolerances along the normal and along each axis straddle the
            // pick distance at plus and minus one tolerance.
            for (double f : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5}) {
                probes.push_back(on + normal * (f * tol));
                probes.emplace_back(on.x + f * tol, on.y);
                probes.emplace_back(on.x, on.y + f * tol);
            }
        }
    }
    for (int i = 0; i <= latticeSteps; ++i)
        for (int j = 0; j <= latticeSteps; ++j) {
            // u and v run from -0.1 to 1.1 of the box, so the lattice reaches a margin outside it;
            // 40 steps give 41 by 41 points.
            const double u = -0.1 + 1.2 * i / latticeSteps;
            const double v = -0.1 + 1.2 * j / latticeSteps;
            probes.emplace_back(xMin + u * (xMax - xMin), yMin + v * (yMax - yMin));
        }
    return probes;
}

std::string text(const Pnt2D& p)
{
    std::ostringstream out;
    // Seventeen significant digits print each double so that it reads back exactly, identifying
    // the failing probe.
    out << std::setprecision(17) << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

} // namespace

TEST(PolygonEdgeIndex, AnswersAsTheScanOverEveryEdge)
{
    const std::vector<Pnt2D> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Pnt2D> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        std::string name;
        std::vector<PntPtr> polygon;
    } cases[] = {
        {"triangle", dividedPolygon({{0, 0}, {3, 0.3}, {1.2, 2.1}}, 1)},
        {"slanted square", dividedPolygon(rotated(square, 30.0), 7)},
        {"L-shape", dividedPolygon(lShape, 4)},
        {"slanted L-shape", dividedPolygon(rotated(lShape, 17.0), 25)},
        {"star", dividedPolygon(starCorners(7), 5)},
        {"comb", dividedPolygon(combCorners(12), 2)},
        {"circle of 200 points", dividedPolygon(circleCorners(200), 1)},
        {"flat polygon", dividedPolygon({{0, 1}, {2, 1}, {5, 1}}, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PolygonEdgeIndex index(c.polygon);
        double longest = 0.0;
        for (std::size_t i = 0; i < c.polygon.size(); ++i)
            longest = std::max(longest, Pnt2D::euclidiandistance(
                                            *c.polygon[i], *c.polygon[(i + 1) % c.polygon.size()]));
        // Tolerance 0 and two fractions of the longest edge; probes are laid out with at least
        // 1e-3 of the longest edge so that zero tolerance still gets probes just off the edges.
        for (double tol : {0.0, 0.001 * longest, 0.3 * longest}) {
            for (const Pnt2D& p : probePoints(c.polygon, std::max(tol, 1e-3 * longest))) {
                ASSERT_EQ(index.isPicked(p, tol), pickedByAnyEdge(c.polygon, p, tol))
                    << text(p) << " with tolerance " << tol;
                ASSERT_EQ(index.isInside(p), CompGeom::isPointInPolygon(c.polygon, p)) << text(p);
            }
        }
    }
}

TEST(PolygonEdgeIndex, EmptyPolygonHoldsAndPicksNothing)
{
    // An empty polygon is built and queried directly, without probePoints, which would read a
    // first vertex.
    const PolygonEdgeIndex index({});
    EXPECT_FALSE(index.isPicked(Pnt2D(0, 0), 1.0));
    EXPECT_FALSE(index.isInside(Pnt2D(0, 0)));
}
