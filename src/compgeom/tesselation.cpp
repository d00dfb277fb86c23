#include "compgeom/tesselation.h"

#include "compgeom/boxgrid.h"
#include "compgeom/compgeom.h"

#include <algorithm>
#include <limits>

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
        bool blocked = false;
        forEachCellNear(t, [&](int row, int column) {
            grid.forEachInCell(row, column, [&](int id) {
                const int m = reflex[id];
                const Pnt2D& p = *polygon[m];
                blocked = blocked || (isPolyPt[m] && p != t[0] && p != t[1] && p != t[2] &&
                                      Tesselation::point_in_triangle(p, t));
            });
            return !blocked;
        });
        return !blocked;
    }

  private:
    // Calls visit(row, column) for the cells the triangle may reach, row by
    // row, until visit returns false. A long thin ear crosses far fewer cells
    // than its bounding box holds. In each row the triangle's extent is taken
    // over the row's band widened by CELL_MARGIN, and widened again by it;
    // the margin is far beyond the rounding of the band edges, of the edge
    // crossings and of the cell of a coordinate, so no cell that holds a point
    // of the closed triangle is left out.
    template <typename Visit>
    void forEachCellNear(const std::array<Pnt2D, 3>& t, Visit&& visit) const
    {
        constexpr double CELL_MARGIN = 1e-9;
        const double ymin = std::min({t[0].y, t[1].y, t[2].y});
        const double ymax = std::max({t[0].y, t[1].y, t[2].y});
        const double size = std::max({std::abs(t[0].x), std::abs(t[0].y), std::abs(t[1].x),
                                      std::abs(t[1].y), std::abs(t[2].x), std::abs(t[2].y)});
        const double margin = CELL_MARGIN * (size + grid.getCellHeight());
        const int lastRow = grid.getRows() - 1;
        for (int row = grid.rowOf(ymin); row <= grid.rowOf(ymax); ++row) {
            const double low = row == 0 ? ymin : std::max(ymin, grid.rowBottom(row) - margin);
            const double high =
                row == lastRow ? ymax : std::min(ymax, grid.rowBottom(row + 1) + margin);
            double xmin = std::numeric_limits<double>::infinity();
            double xmax = -xmin;
            for (int e = 0; e < 3; ++e) {
                extendOverBand(t[e], t[(e + 1) % 3], low, high, xmin, xmax);
            }
            if (xmin > xmax) {
                continue;
            }
            const int last = grid.columnOf(xmax + margin);
            for (int column = grid.columnOf(xmin - margin); column <= last; ++column) {
                if (!visit(row, column)) {
                    return;
                }
            }
        }
    }

    // Widens [xmin, xmax] by the part of the segment ab within low <= y <= high.
    static void extendOverBand(const Pnt2D& a, const Pnt2D& b, double low, double high,
                               double& xmin, double& xmax)
    {
        const Pnt2D& lower = a.y <= b.y ? a : b;
        const Pnt2D& upper = a.y <= b.y ? b : a;
        if (upper.y < low || lower.y > high) {
            return;
        }
        const auto xAt = [&](double y) {
            if (y <= lower.y) {
                return lower.x;
            }
            if (y >= upper.y) {
                return upper.x;
            }
            return lower.x + (upper.x - lower.x) * ((y - lower.y) / (upper.y - lower.y));
        };
        for (double x : {xAt(std::max(low, lower.y)), xAt(std::min(high, upper.y))}) {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
        }
    }

  private:
    std::vector<int> reflex;
    BoxGrid grid{{}};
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
