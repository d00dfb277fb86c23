/*
 * Value arithmetic on 2D points, with the static measures built on one another: the distances come
 * from subtraction and size, normalize from size and the zero-guarded division, and area2d from
 * crossprod of two edge vectors. The compound assignments reuse the binary operators. copyPoints
 * gives a list whose point objects are not shared with the source list.
 */
#include "compgeom/pnt2d.h"

#include <cmath>

bool Pnt2D::operator==(const Pnt2D& other) const
{
    return x == other.x && y == other.y;
}

bool Pnt2D::operator!=(const Pnt2D& other) const
{
    return !(*this == other);
}

bool Pnt2D::operator<(const Pnt2D& other) const
{
    // Equal x falls to y, so (1, 2) < (1, 3), while (0, 9) < (1, 0) on x alone.
    if (x == other.x) {
        return y < other.y;
    }
    return x < other.x;
}

bool Pnt2D::operator>(const Pnt2D& other) const
{
    if (x == other.x) {
        return y > other.y;
    }
    return x > other.x;
}

Pnt2D Pnt2D::operator+(const Pnt2D& other) const
{
    return Pnt2D(x + other.x, y + other.y);
}

Pnt2D Pnt2D::operator-(const Pnt2D& other) const
{
    return Pnt2D(x - other.x, y - other.y);
}

Pnt2D& Pnt2D::operator+=(const Pnt2D& other)
{
    *this = *this + other;
    return *this;
}

Pnt2D& Pnt2D::operator-=(const Pnt2D& other)
{
    *this = *this - other;
    return *this;
}

Pnt2D Pnt2D::operator*(double factor) const
{
    return Pnt2D(x * factor, y * factor);
}

Pnt2D Pnt2D::operator/(double divisor) const
{
    // Only an exact zero is caught; any other divisor, however small, divides normally.
    if (divisor == 0.0) {
        return Pnt2D(0.0, 0.0);
    }
    return Pnt2D(x / divisor, y / divisor);
}

bool Pnt2D::equal(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& tol)
{
    return std::abs(p1.x - p2.x) < tol.x && std::abs(p1.y - p2.y) < tol.y;
}

double Pnt2D::euclidiandistance(const Pnt2D& p1, const Pnt2D& p2)
{
    return size(p1 - p2);
}

double Pnt2D::manhattandistance(const Pnt2D& p1, const Pnt2D& p2)
{
    return std::abs(p1.x - p2.x) + std::abs(p1.y - p2.y);
}

double Pnt2D::sizesquare(const Pnt2D& p)
{
    return p.x * p.x + p.y * p.y;
}

double Pnt2D::size(const Pnt2D& p)
{
    return std::sqrt(sizesquare(p));
}

double Pnt2D::dotprod(const Pnt2D& p1, const Pnt2D& p2)
{
    return p1.x * p2.x + p1.y * p2.y;
}

double Pnt2D::crossprod(const Pnt2D& p1, const Pnt2D& p2)
{
    // Example: (1, 0) and (0, 1) give 1*1 - 0*0 = 1, positive because p2 lies counter-clockwise of
    // p1.
    return p1.x * p2.y - p2.x * p1.y;
}

Pnt2D Pnt2D::normalize(const Pnt2D& p)
{
    return p / size(p);
}

double Pnt2D::area2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3)
{
    // Example: (0, 0), (1, 0), (0, 1) give crossprod((1, 0), (0, 1)) = 1, twice the triangle's
    // area of 0.5.
    return crossprod(p2 - p1, p3 - p1);
}

Pnt2D Pnt2D::rotate(const Pnt2D& p, const Pnt2D& center, double ang)
{
    const double c = std::cos(ang);
    const double s = std::sin(ang);
    const Pnt2D d = p - center;
    // The offset from center goes through the rotation matrix; p = (1, 0), center (0, 0), ang =
    // pi/2 gives about (0, 1).
    return center + Pnt2D(c * d.x - s * d.y, s * d.x + c * d.y);
}

bool isFinite(const Pnt2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::vector<PntPtr> copyPoints(const std::vector<PntPtr>& pts)
{
    std::vector<PntPtr> copies;
    copies.reserve(pts.size());
    for (const PntPtr& p : pts) {
        // Each copy is a new object, so later edits to it leave the source point unchanged.
        copies.push_back(std::make_shared<Pnt2D>(*p));
    }
    return copies;
}
