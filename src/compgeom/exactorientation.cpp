#include "compgeom/exactorientation.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Half the distance from 1.0 to the next double: the unit roundoff.
constexpr double UNIT_ROUNDOFF = std::numeric_limits<double>::epsilon() / 2.0;
// The filter's bound on the rounding error of the plain determinant,
// relative to the sum of the magnitudes of its two products.
constexpr double FILTER_BOUND = (3.0 + 16.0 * UNIT_ROUNDOFF) * UNIT_ROUNDOFF;
// Products beyond these magnitudes may overflow or lose their rounding error
// to underflow; the exact sum then no longer holds.
constexpr double SMALLEST_SAFE = 1e-140;
constexpr double LARGEST_SAFE = 1e140;

int signOf(double value)
{
    return (value > 0.0) - (value < 0.0);
}

// A sum of doubles with no rounding: components in increasing magnitude,
// none overlapping the next, zeros left out; the value is their exact sum,
// so its sign is the sign of the largest component.
class Expansion {
  public:
    // Adds a * b exactly: the rounded product and its rounding error.
    void addProduct(double a, double b)
    {
        const double product = a * b;
        add(std::fma(a, b, -product));
        add(product);
    }

    int sign() const { return count == 0 ? 0 : signOf(components[count - 1]); }

  private:
    // Grows the expansion by one double, with Knuth's two-sum at each step.
    void add(double x)
    {
        double carry = x;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const double sum = carry + components[i];
            const double carryPart = sum - components[i];
            const double error = (carry - carryPart) + (components[i] - (sum - carryPart));
            if (error != 0.0)
                components[kept++] = error;
            carry = sum;
        }
        if (carry != 0.0)
            components[kept++] = carry;
        count = kept;
    }

    // Twelve terms make at most thirteen components.
    std::array<double, 13> components{};
    int count = 0;
};

bool isSafe(double value)
{
    const double magnitude = std::abs(value);
    return magnitude == 0.0 || (magnitude >= SMALLEST_SAFE && magnitude <= LARGEST_SAFE);
}

// The determinant expanded over the coordinates themselves, so that no
// difference is rounded:
// ax by - ax cy - cx by - ay bx + ay cx + cy bx.
int exactSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    Expansion sum;
    sum.addProduct(ax, by);
    sum.addProduct(-ax, cy);
    sum.addProduct(-cx, by);
    sum.addProduct(-ay, bx);
    sum.addProduct(ay, cx);
    sum.addProduct(cy, bx);
    return sum.sign();
}

} // namespace

int exactOrientationSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    // Products of opposite signs (or a zero one) cannot cancel: the rounded
    // difference has the exact difference's sign.
    if ((left > 0.0 && right <= 0.0) || (left < 0.0 && right >= 0.0) || left == 0.0)
        return signOf(det);
    if (std::abs(det) >= FILTER_BOUND * (std::abs(left) + std::abs(right)))
        return signOf(det);
    const double coords[] = {ax, ay, bx, by, cx, cy};
    for (double c : coords)
        if (!std::isfinite(c) || !isSafe(c))
            return signOf(det);
    return exactSign(ax, ay, bx, by, cx, cy);
}
