/*
 * Exact tests of where a point lies against a polygon and whether segments or polygons meet, all
 * built on the orientation sign, plus a doubled area in plain arithmetic. Each polygon is walked
 * edge by edge, with its last vertex joined back to its first, and loopsMeet builds on
 * segmentsMeet.
 */
#include "compgeom/loopnesting.h"

#include "compgeom/compgeom.h"

#include <algorithm>

namespace {

// Maps the exact sign to 1, -1 or 0, so that a negative product of two signs means strictly
// opposite sides.
int sign(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    switch (CompGeom::signOrient2d(a, b, c)) {
    case DetSign::POSITIVE:
        return 1;
    case DetSign::NEGATIVE:
        return -1;
    default:
        return 0;
    }
}

// p, known to lie on the line ab, lies on the closed segment ab.
bool isWithin(const Pnt2D& a, const Pnt2D& b, const Pnt2D& p)
{
    // A box test is enough here, because for a point on the line the box holds exactly the points
    // of the segment.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

struct Edge {
    Pnt2D a;
    Pnt2D b;
    double xmin() const { return std::min(a.x, b.x); }
    double xmax() const { return std::max(a.x, b.x); }
};

std::vector<Edge> edgesOf(const std::vector<PntPtr>& polygon)
{
    std::vector<Edge> edges;
    edges.reserve(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i)
        edges.push_back({*polygon[i], *polygon[(i + 1) % polygon.size()]});
    return edges;
}

} // namespace

LoopNesting::Side LoopNesting::sideOf(const Pnt2D& p, const std::vector<PntPtr>& polygon)
{
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Pnt2D& a = *polygon[i];
        const Pnt2D& b = *polygon[(i + 1) % polygon.size()];
        // ON is returned at the first edge that holds p, so a point on the boundary never reaches
        // the parity count.
        const int turn = sign(a, b, p);
        if (turn == 0 && isWithin(a, b, p))
            return Side::ON;
        // An edge counts when it goes up past p's height (its lower end on
        // the ray's line counts, its upper end does not) on the ray's side:
        // p left of an upward edge, right of a downward one.
        if (a.y <= p.y && p.y < b.y && turn > 0)
            inside = !inside;
        else if (b.y <= p.y && p.y < a.y && turn < 0)
            inside = !inside;
    }
    // For the square (0,0),(2,0),(2,2),(0,2) and p (1,1), only the upward edge at x = 2 toggles.
    // The downward edge at x = 0 has p on its left and is skipped, and the horizontal edges fail
    // both tests, so p is INSIDE.
    return inside ? Side::INSIDE : Side::OUTSIDE;
}

bool LoopNesting::segmentsMeet(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    const int abc = sign(a, b, c);
    const int abd = sign(a, b, d);
    const int cda = sign(c, d, a);
    const int cdb = sign(c, d, b);
    if (abc * abd < 0 && cda * cdb < 0)
        return true;
    // Otherwise they meet only where an end of one lies on the other closed segment, which covers
    // touching and collinear overlap.
    return (abc == 0 && isWithin(a, b, c)) || (abd == 0 && isWithin(a, b, d)) ||
           (cda == 0 && isWithin(c, d, a)) || (cdb == 0 && isWithin(c, d, b));
}

bool LoopNesting::loopsMeet(const std::vector<PntPtr>& a, const std::vector<PntPtr>& b)
{
    const std::vector<Edge> edgesA = edgesOf(a);
    std::vector<Edge> edgesB = edgesOf(b);
    std::sort(edgesB.begin(), edgesB.end(),
              [](const Edge& e, const Edge& f) { return e.xmin() < f.xmin(); });
    for (const Edge& e : edgesA) {
        const double xmax = e.xmax();
        // edgesB is sorted by xmin, so upper_bound drops every edge that starts right of e's xmax.
        // The edges kept still need the xmax and y box checks below.
        const auto end = std::upper_bound(edgesB.begin(), edgesB.end(), xmax,
                                          [](double x, const Edge& f) { return x < f.xmin(); });
        for (auto f = edgesB.begin(); f != end; ++f) {
            if (f->xmax() < e.xmin() || std::max(e.a.y, e.b.y) < std::min(f->a.y, f->b.y) ||
                std::max(f->a.y, f->b.y) < std::min(e.a.y, e.b.y))
                continue;
            if (segmentsMeet(e.a, e.b, f->a, f->b))
                return true;
        }
    }
    return false;
}

double LoopNesting::signedArea2(const std::vector<PntPtr>& polygon)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        sum += Pnt2D::crossprod(*polygon[i], *polygon[(i + 1) % polygon.size()]);
    return sum;
}
