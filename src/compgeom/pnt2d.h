#ifndef PNT2D_H
#define PNT2D_H

#include <memory>
#include <vector>

// A 2D point or vector. Operators and class-level operations return new values
// and leave their operands unchanged; setters and direct assignment of x or y
// change the point in place. Where several holders share one point object they
// hold a PntPtr, so a change through one of them is seen by all.
class Pnt2D {
  public:
    double x = 0.0;
    double y = 0.0;

    // The origin.
    Pnt2D() = default;
    // Both coordinates are always given: a lone number never turns into a
    // point. The brace form {x, y} stays available for point tables.
    Pnt2D(double x, double y) : x(x), y(y) {}

    void setX(double newX) { x = newX; }
    void setY(double newY) { y = newY; }
    void setCoords(double newX, double newY)
    {
        x = newX;
        y = newY;
    }
    double getX() const { return x; }
    double getY() const { return y; }

    // Exact comparisons, no tolerance.
    bool operator==(const Pnt2D& other) const;
    bool operator!=(const Pnt2D& other) const;
    // Lexicographic: x first, then y.
    bool operator<(const Pnt2D& other) const;
    bool operator>(const Pnt2D& other) const;

    Pnt2D operator+(const Pnt2D& other) const;
    Pnt2D operator-(const Pnt2D& other) const;
    Pnt2D& operator+=(const Pnt2D& other);
    Pnt2D& operator-=(const Pnt2D& other);
    Pnt2D operator*(double factor) const;
    // A divisor exactly equal to 0 gives (0, 0).
    Pnt2D operator/(double divisor) const;

    // True when both coordinates differ by less than the per-axis tolerance (strict).
    static bool equal(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& tol);
    static double euclidiandistance(const Pnt2D& p1, const Pnt2D& p2);
    static double manhattandistance(const Pnt2D& p1, const Pnt2D& p2);
    static double sizesquare(const Pnt2D& p);
    static double size(const Pnt2D& p);
    static double dotprod(const Pnt2D& p1, const Pnt2D& p2);
    // The z component of the 3D cross product.
    static double crossprod(const Pnt2D& p1, const Pnt2D& p2);
    // The zero vector stays (0, 0).
    static Pnt2D normalize(const Pnt2D& p);
    // Twice the signed area of p1 p2 p3: positive when counter-clockwise. Exact.
    static double area2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3);
    // p turned about center by ang radians, counter-clockwise for a positive angle.
    static Pnt2D rotate(const Pnt2D& p, const Pnt2D& center, double ang);
};

using PntPtr = std::shared_ptr<Pnt2D>;

// Whether both coordinates are finite numbers.
bool isFinite(const Pnt2D& p);

// A new point object for each point of the list, in the same order.
std::vector<PntPtr> copyPoints(const std::vector<PntPtr>& pts);

#endif
