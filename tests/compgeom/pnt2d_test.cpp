/*
 * Checks Pnt2D's value arithmetic, exact and tolerant comparisons, vector products, distances and
 * rotation, and contrasts copying a Pnt2D with sharing one through a PntPtr. Results that are
 * exactly representable are compared with EXPECT_EQ, so any rounding in these operations shows up.
 */
#include "compgeom/pnt2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Compares both coordinates exactly, so it suits only results computed without rounding.
void expectPoint(const Pnt2D& actual, double x, double y)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

TEST(Pnt2DTest, ArithmeticMakesNewPoints)
{
    const Pnt2D p(3, 4);
    const Pnt2D q(1, -2);
    expectPoint(p + q, 4, 2);
    expectPoint(p - q, 2, 6);
    expectPoint(p * 2.0, 6, 8);
    expectPoint(p / 2.0, 1.5, 2);
    // The operators return new points and leave p as it was.
    expectPoint(p, 3, 4);
}

TEST(Pnt2DTest, DivisionByExactZeroGivesOrigin)
{
    // Dividing by 0.0 or -0.0 gives the origin rather than infinities.
    expectPoint(Pnt2D(3, 4) / 0.0, 0, 0);
    expectPoint(Pnt2D(3, 4) / -0.0, 0, 0);
    // A tiny but nonzero divisor is divided normally, so only an exact zero gets the origin.
    const Pnt2D tiny = Pnt2D(3e-300, 4e-300) / 1e-300;
    EXPECT_DOUBLE_EQ(tiny.x, 3);
    EXPECT_DOUBLE_EQ(tiny.y, 4);
}

TEST(Pnt2DTest, IsFiniteOnlyWhenBothCoordinatesAre)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    const struct {
        Pnt2D p;
        bool finite;
    } cases[] = {
        {{0, 0}, true},    {{-big, big}, true}, {{inf, 0}, false},   {{0, -inf}, false},
        {{nan, 0}, false}, {{0, nan}, false},   {{inf, nan}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isFinite(c.p), c.finite) << c.p.x << ", " << c.p.y;
}

TEST(Pnt2DTest, NormalizeKeepsZeroVector)
{
    expectPoint(Pnt2D::normalize(Pnt2D(0, 0)), 0, 0);
    const Pnt2D unit = Pnt2D::normalize(Pnt2D(3, 4));
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    EXPECT_DOUBLE_EQ(unit.y, 0.8);
}

TEST(Pnt2DTest, ComparisonsAreExactAndLexicographic)
{
    // 0.1 + 0.2 differs from 0.3 in its last bit, and == sees that, so equality has no tolerance.
    EXPECT_FALSE(Pnt2D(0.1 + 0.2, 0) == Pnt2D(0.3, 0));
    EXPECT_TRUE(Pnt2D(0.1 + 0.2, 0) != Pnt2D(0.3, 0));
    EXPECT_TRUE(Pnt2D(1, 2) == Pnt2D(1, 2));

    struct Case {
        Pnt2D a;
        Pnt2D b;
        bool less;
        bool greater;
    };
    // Ordering is by x first and by y only when x ties; equal points are neither less nor greater.
    const Case cases[] = {
        {{1, 5}, {2, 0}, true, false},  {{2, 0}, {1, 5}, false, true},
        {{1, 2}, {1, 3}, true, false},  {{1, 3}, {1, 2}, false, true},
        {{1, 2}, {1, 2}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a > c.b, c.greater) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
    }
}

TEST(Pnt2DTest, EqualUsesStrictPerAxisTolerance)
{
    // The third argument holds the tolerance per axis, x then y: a difference of 0.5 in y against
    // a y tolerance of 0.5 is not equal, and -1 in x against 1 is not either, so the bound is
    // strict on both sides.
    EXPECT_FALSE(Pnt2D::equal(Pnt2D(0, 0), Pnt2D(0.5, 0.5), Pnt2D(1, 0.5)));
    EXPECT_TRUE(Pnt2D::equal(Pnt2D(0, 0), Pnt2D(0.5, 0.4), Pnt2D(1, 0.5)));
    EXPECT_FALSE(Pnt2D::equal(Pnt2D(0, 0), Pnt2D(-1, 0), Pnt2D(1, 0.5)));
}

TEST(Pnt2DTest, VectorProducts)
{
    EXPECT_EQ(Pnt2D::crossprod(Pnt2D(1, 0), Pnt2D(0, 1)), 1);
    EXPECT_EQ(Pnt2D::crossprod(Pnt2D(0, 1), Pnt2D(1, 0)), -1);
    EXPECT_EQ(Pnt2D::dotprod(Pnt2D(1, 2), Pnt2D(3, -4)), -5);
    // area2d is twice the signed triangle area: positive for a counterclockwise turn, negative for
    // clockwise, zero for collinear points; legs 2 and 3 in the last case give 6.
    EXPECT_EQ(Pnt2D::area2d(Pnt2D(0, 0), Pnt2D(1, 0), Pnt2D(0, 1)), 1);
    EXPECT_EQ(Pnt2D::area2d(Pnt2D(0, 0), Pnt2D(0, 1), Pnt2D(1, 0)), -1);
    EXPECT_EQ(Pnt2D::area2d(Pnt2D(0, 0), Pnt2D(1, 1), Pnt2D(2, 2)), 0);
    EXPECT_EQ(Pnt2D::area2d(Pnt2D(1, 1), Pnt2D(3, 1), Pnt2D(1, 4)), 6);
}

TEST(Pnt2DTest, Distances)
{
    EXPECT_EQ(Pnt2D::euclidiandistance(Pnt2D(1, 1), Pnt2D(4, 5)), 5);
    EXPECT_EQ(Pnt2D::manhattandistance(Pnt2D(1, 1), Pnt2D(4, -3)), 7);
    EXPECT_EQ(Pnt2D::sizesquare(Pnt2D(3, -4)), 25);
    EXPECT_EQ(Pnt2D::size(Pnt2D(3, -4)), 5);
}

TEST(Pnt2DTest, RotateTurnsCounterClockwiseAboutCentre)
{
    // Angles are in radians, turning counterclockwise; cos(pi/2) is not exactly zero in doubles,
    // hence EXPECT_NEAR.
    const Pnt2D quarter = Pnt2D::rotate(Pnt2D(1, 0), Pnt2D(0, 0), M_PI / 2);
    EXPECT_NEAR(quarter.x, 0, 1e-15);
    EXPECT_NEAR(quarter.y, 1, 1e-15);
    const Pnt2D half = Pnt2D::rotate(Pnt2D(2, 1), Pnt2D(1, 1), M_PI);
    EXPECT_NEAR(half.x, 0, 1e-15);
    EXPECT_NEAR(half.y, 1, 1e-15);
}

TEST(Pnt2DTest, CompoundAssignmentLeavesCopiesAloneWhileSharedPointsMoveTogether)
{
    Pnt2D p(1, 2);
    const Pnt2D q = p;
    p += Pnt2D(10, 10);
    expectPoint(p, 11, 12);
    expectPoint(q, 1, 2);
    p -= Pnt2D(1, 1);
    expectPoint(p, 10, 11);

    // Both PntPtr handles refer to one Pnt2D, so a change made through either is seen through the
    // other.
    const PntPtr shared = std::make_shared<Pnt2D>(1, 2);
    const PntPtr holder = shared;
    shared->setX(7);
    shared->y = 8;
    expectPoint(*holder, 7, 8);
    holder->setCoords(-1, -2);
    EXPECT_EQ(shared->getX(), -1);
    EXPECT_EQ(shared->getY(), -2);
}

} // namespace
