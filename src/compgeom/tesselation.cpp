#include "compgeom/tesselation.h"

#include "compgeom/boxgrid.h"
#include "compgeom/compgeom.h"

#include <algorithm>

namespace {

int signOf(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double det = CompGeom::valOrient2d(a, b, c);
    return (det > 0.0) - (det < 0.0);
}

// p, known to lie on the line ab, lies on the closed segment ab.
bool isWithin(const Pnt2D& a, const Pnt2D& b, const Pnt2D& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd have a point in common.
bool segmentsMeet(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    const int abc = signOf(a, b, c);
    const int abd = signOf(a, b, d);
    const int cda = signOf(c, d, a);
    const int cdb = signOf(c, d, b);
    if (abc != abd && cda != cdb) {
        return true;
    }
    return (abc == 0 && isWithin(a, b, c)) || (abd == 0 && isWithin(a, b, d)) ||
           (cda == 0 && isWithin(c, d, a)) || (cdb == 0 && isWithin(c, d, b));
}

// Two edges that follow each other at s, coming from a and going to c, fold
// back over each other when they run on one line in the same direction from s.
bool foldsBack(const Pnt2D& a, const Pnt2D& s, const Pnt2D& c)
{
    return signOf(a, s, c) == 0 && Pnt2D::dotprod(a - s, c - s) > 0.0;
}

GridBox boxOf(const Pnt2D& a, const Pnt2D& b)
{
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// True when no two edges of the polygon have a point in common other than the
// vertex two consecutive edges share, and no edge has zero length.
bool isSimplePolygon(const std::vector<PntPtr>& polygon)
{
    const int n = static_cast<int>(polygon.size());
    const auto at = [&](int k) -> const Pnt2D& { return *polygon[k % n]; };
    std::vector<GridBox> edgeBoxes;
    for (int k = 0; k < n; ++k) {
        if (at(k) == at(k + 1)) {
            return false;
        }
        edgeBoxes.push_back(boxOf(at(k), at(k + 1)));
    }
    const BoxGrid grid(edgeBoxes);
    std::vector<int> near;
    for (int k = 0; k < n; ++k) {
        grid.query(edgeBoxes[k], near);
        for (auto l = std::upper_bound(near.begin(), near.end(), k); l != near.end(); ++l) {
            const int m = *l;
            if (m == k + 1) {
                if (foldsBack(at(k), at(m), at(m + 1))) {
                    return false;
                }
            } else if (k == 0 && m == n - 1) {
                if (foldsBack(at(m), at(0), at(1))) {
                    return false;
                }
            } else if (segmentsMeet(at(k), at(k + 1), at(m), at(m + 1))) {
                return false;
            }
        }
    }
    return true;
}

// Of a simple polygon, only a vertex that does not turn strictly left can lie
// in an ear candidate: were another vertex in the candidate's closed triangle,
// the one nearest its ear vertex would see the inside of the polygon over a
// straight angle or more. Cutting an ear only narrows the corners at its two
// neighbours, so a vertex that turns strictly left keeps doing so, and the
// vertices that did not at the start are all the candidates ever needed.
class ReflexVertexGrid {
  public:
    explicit ReflexVertexGrid(const std::vector<PntPtr>& polygon)
    {
        const int n = static_cast<int>(polygon.size());
        std::vector<GridBox> boxes;
        for (int k = 0; k < n; ++k) {
            const Pnt2D& p = *polygon[k];
            if (Tesselation::cw(*polygon[(k - 1 + n) % n], p, *polygon[(k + 1) % n])) {
                reflex.push_back(k);
                boxes.push_back({p.x, p.x, p.y, p.y});
            }
        }
        grid = BoxGrid(boxes);
    }

    // The same answer as Tesselation::ear_Q for a simple polygon.
    bool isEar(int i, int j, int k, const std::vector<PntPtr>& polygon,
               const std::vector<bool>& isPolyPt) const
    {
        const std::array<Pnt2D, 3> t = {*polygon[i], *polygon[j], *polygon[k]};
        if (Tesselation::cw(t[0], t[1], t[2])) {
            return false;
        }
        GridBox box = boxOf(t[0], t[1]);
        box.xmin = std::min(box.xmin, t[2].x);
        box.xmax = std::max(box.xmax, t[2].x);
        box.ymin = std::min(box.ymin, t[2].y);
        box.ymax = std::max(box.ymax, t[2].y);
        grid.query(box, near);
        for (int id : near) {
            const int m = reflex[id];
            const Pnt2D& p = *polygon[m];
            if (isPolyPt[m] && p != t[0] && p != t[1] && p != t[2] &&
                Tesselation::point_in_triangle(p, t)) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<int> reflex;
    BoxGrid grid{{}};
    mutable std::vector<int> near;
};

// Ear clipping over a doubly linked ring of vertex indices, asking isEar
// whether the corner at the middle index is an ear.
template <typename EarTest>
std::vector<TriangleIndices> clipEars(const std::vector<PntPtr>& polygon, const EarTest& isEar)
{
    const int pn = static_cast<int>(polygon.size());
    std::vector<int> left(pn);
    std::vector<int> right(pn);
    std::vector<bool> isPolyPt(pn, true);
    for (int k = 0; k < pn; ++k) {
        left[k] = (k - 1 + pn) % pn;
        right[k] = (k + 1) % pn;
    }

    std::vector<TriangleIndices> triangles;
    int i = pn - 1;
    int currSize = pn;
    int loopCount = 0;
    while (static_cast<int>(triangles.size()) < pn - 2) {
        i = right[i];
        if (isEar(left[i], i, right[i], polygon, isPolyPt)) {
            triangles.push_back({left[i], i, right[i]});
            isPolyPt[i] = false;
            left[right[i]] = left[i];
            right[left[i]] = right[i];
            --currSize;
            loopCount = 0;
        } else {
            ++loopCount;
        }
        // A full turn around the remaining polygon without an ear: give up.
        if (loopCount >= currSize) {
            return {};
        }
    }
    return triangles;
}

} // namespace

std::vector<TriangleIndices> Tesselation::tessellate(const std::vector<PntPtr>& polygon)
{
    if (polygon.size() < 3 || !isSimplePolygon(polygon)) {
        return tessellateAllVertices(polygon);
    }
    const ReflexVertexGrid reflexVertices(polygon);
    return clipEars(polygon, [&](int i, int j, int k, const std::vector<PntPtr>& poly,
                                 const std::vector<bool>& isPolyPt) {
        return reflexVertices.isEar(i, j, k, poly, isPolyPt);
    });
}

std::vector<TriangleIndices> Tesselation::tessellateAllVertices(const std::vector<PntPtr>& polygon)
{
    return clipEars(polygon, ear_Q);
}

bool Tesselation::ear_Q(int i, int j, int k, const std::vector<PntPtr>& polygon,
                        const std::vector<bool>& isPolyPt)
{
    const std::array<Pnt2D, 3> t = {*polygon[i], *polygon[j], *polygon[k]};
    if (cw(t[0], t[1], t[2])) {
        return false;
    }
    for (size_t m = 0; m < polygon.size(); ++m) {
        const Pnt2D& p = *polygon[m];
        if (!isPolyPt[m] || p == t[0] || p == t[1] || p == t[2]) {
            continue;
        }
        if (point_in_triangle(p, t)) {
            return false;
        }
    }
    return true;
}

bool Tesselation::cw(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    return !CompGeom::isLeftSide(a, b, c);
}

bool Tesselation::point_in_triangle(const Pnt2D& p, const std::array<Pnt2D, 3>& triangle)
{
    const Pnt2D& t0 = triangle[0];
    const Pnt2D& t1 = triangle[1];
    const Pnt2D& t2 = triangle[2];
    return !(CompGeom::isRightSide(t0, t1, p) || CompGeom::isRightSide(t1, t2, p) ||
             CompGeom::isRightSide(t2, t0, p));
}
