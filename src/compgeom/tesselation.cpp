#include "compgeom/tesselation.h"

#include "compgeom/compgeom.h"

std::vector<TriangleIndices> Tesselation::tessellate(const std::vector<PntPtr>& polygon)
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
        if (ear_Q(left[i], i, right[i], polygon, isPolyPt)) {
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
