#include "compgeom/compgeom.h"
#include "compgeom/exactorientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Coordinates on the lattice of multiples of 2^-53 below 2^6 in magnitude:
// as integers they fit in 59 bits, so the determinant's products fit in
// 128-bit integers and its sign is known exactly.
constexpr double LATTICE_STEP = 0x1p-53;

__int128 lattice(double coordinate)
{
    return static_cast<__int128>(std::llround(coordinate / LATTICE_STEP));
}

int latticeSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const __int128 det = (lattice(ax) - lattice(cx)) * (lattice(by) - lattice(cy)) -
                         (lattice(ay) - lattice(cy)) * (lattice(bx) - lattice(cx));
    return (det > 0) - (det < 0);
}

int plainSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double det = CompGeom::orient2d(ax, ay, bx, by, cx, cy);
    return (det > 0.0) - (det < 0.0);
}

// The classic near-collinear grid: a point a few units in the last place
// away from (0.5, 0.5), against two far points on the line y = x. The plain
// determinant's sign is wrong for many of them; the exact one never is.
TEST(ExactOrientationTest, AgreesWithIntegerArithmeticWhereThePlainDeterminantFails)
{
    const double bx = 12.0, by = 12.0, cx = 24.0, cy = 24.0;
    int plainWrong = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const double ax = 0.5 + i * LATTICE_STEP;
            const double ay = 0.5 + j * LATTICE_STEP;
            const int truth = latticeSign(ax, ay, bx, by, cx, cy);
            EXPECT_EQ(exactOrientationSign(ax, ay, bx, by, cx, cy), truth) << i << " " << j;
            plainWrong += plainSign(ax, ay, bx, by, cx, cy) != truth;
        }
    }
    // The grid does show the fault the exact predicate mends.
    EXPECT_GT(plainWrong, 100);
}

TEST(ExactOrientationTest, AgreesWithIntegerArithmeticOnRandomNearlyCollinearPoints)
{
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<long long> coordinate(-(1LL << 58), 1LL << 58);
    std::uniform_int_distribution<int> nudge(-4, 4);
    std::uniform_real_distribution<double> along(-2.0, 2.0);
    for (int trial = 0; trial < 20000; ++trial) {
        const double ax = coordinate(rng) * LATTICE_STEP, ay = coordinate(rng) * LATTICE_STEP;
        const double bx = coordinate(rng) * LATTICE_STEP, by = coordinate(rng) * LATTICE_STEP;
        // c on the line ab, rounded to the lattice, then nudged a few steps.
        const double t = along(rng);
        const double cx = std::round((ax + t * (bx - ax)) / LATTICE_STEP) * LATTICE_STEP +
                          nudge(rng) * LATTICE_STEP;
        const double cy = std::round((ay + t * (by - ay)) / LATTICE_STEP) * LATTICE_STEP +
                          nudge(rng) * LATTICE_STEP;
        if (std::abs(cx) >= 64.0 || std::abs(cy) >= 64.0)
            continue;
        ASSERT_EQ(exactOrientationSign(ax, ay, bx, by, cx, cy), latticeSign(ax, ay, bx, by, cx, cy))
            << ax << " " << ay << " " << bx << " " << by << " " << cx << " " << cy;
    }
}

TEST(ExactOrientationTest, SymmetriesHoldExactly)
{
    // A permutation of the points changes the sign by the permutation's
    // parity, which the plain determinant does not keep near collinearity.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> steps(-8, 8);
    for (int trial = 0; trial < 2000; ++trial) {
        const double ax = 0.5 + steps(rng) * LATTICE_STEP, ay = 0.5 + steps(rng) * LATTICE_STEP;
        const double bx = 17.0 + steps(rng) * 0x1p-48, by = 17.0 + steps(rng) * 0x1p-48;
        const double cx = 24.0, cy = 24.0;
        const int abc = exactOrientationSign(ax, ay, bx, by, cx, cy);
        EXPECT_EQ(exactOrientationSign(bx, by, cx, cy, ax, ay), abc);
        EXPECT_EQ(exactOrientationSign(cx, cy, ax, ay, bx, by), abc);
        EXPECT_EQ(exactOrientationSign(bx, by, ax, ay, cx, cy), -abc);
        EXPECT_EQ(exactOrientationSign(ax, ay, cx, cy, bx, by), -abc);
    }
}

TEST(ExactOrientationTest, TheNamedPredicatesAreExact)
{
    const Pnt2D a(0.5 + 3 * LATTICE_STEP, 0.5);
    const Pnt2D b(12.0, 12.0);
    const Pnt2D c(24.0, 24.0);
    const int truth = latticeSign(a.x, a.y, b.x, b.y, c.x, c.y);
    ASSERT_EQ(truth, -1);
    EXPECT_EQ(CompGeom::signOrient2d(a, b, c), DetSign::NEGATIVE);
    EXPECT_TRUE(CompGeom::isRightSide(a, b, c));
    EXPECT_FALSE(CompGeom::areCollinear(a, b, c));
}

TEST(ExactOrientationTest, NonFiniteCoordinatesGiveThePlainSign)
{
    const double inf = HUGE_VAL;
    const double nan = std::nan("");
    const double cases[][6] = {
        {0, 0, 1, 0, 0.5, inf},
        {0, 0, 1, 0, 0.5, -inf},
        {0, 0, 1, 0, 0, nan},
        {inf, 0, 1, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exactOrientationSign(c[0], c[1], c[2], c[3], c[4], c[5]),
                  plainSign(c[0], c[1], c[2], c[3], c[4], c[5]));
    EXPECT_EQ(exactOrientationSign(0, 0, 1, 0, 0.5, inf), 1);
}

} // namespace
