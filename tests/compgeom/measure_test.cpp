/*
 * Checks Measure::between, which gives the distance from the first point to the second, the
 * direction's angle in degrees, the raw differences dx and dy, and a status that is false for
 * coincident points. Angles are compared with closed forms from Pythagorean triples and with a
 * sweep all round a circle.
 */
#include "compgeom/measure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Degrees per radian, to turn the std::atan closed forms into the degrees that Measure::between
// reports.
constexpr double DEGREES = 180.0 / M_PI;

} // namespace

// Distances and angles against closed forms: Pythagorean triples, the axes,
// the diagonals, and the side of the x axis a direction along it comes from.
TEST(MeasureTest, DistanceAndAngleFromTheFirstPointToTheSecond)
{
    // The 1e8 case uses the 8-15-17 triple far from the origin: the differences are exact, so the
    // distance must still come out exactly 17.
    const struct {
        Pnt2D from;
        Pnt2D to;
        double distance;
        double angle;
    } cases[] = {
        {{0.0, 0.0}, {3.0, 4.0}, 5.0, std::atan(4.0 / 3.0) * DEGREES},
        {{1.0, 1.0}, {4.0, 5.0}, 5.0, std::atan(4.0 / 3.0) * DEGREES},
        {{4.0, 5.0}, {1.0, 1.0}, 5.0, std::atan(4.0 / 3.0) * DEGREES - 180.0},
        {{-2.0, 7.0}, {10.0, 2.0}, 13.0, -std::atan(5.0 / 12.0) * DEGREES},
        {{1e8, -1e8}, {1e8 - 8.0, -1e8 + 15.0}, 17.0, 180.0 - std::atan(15.0 / 8.0) * DEGREES},
        {{0.0, 0.0}, {2.0, 0.0}, 2.0, 0.0},
        {{0.0, 0.0}, {0.0, 2.0}, 2.0, 90.0},
        {{0.0, 0.0}, {-2.0, 0.0}, 2.0, 180.0},
        {{0.0, 0.0}, {-2.0, -0.0}, 2.0, 180.0},
        {{0.0, 0.0}, {0.0, -2.0}, 2.0, -90.0},
        {{0.0, 0.0}, {1.0, 1.0}, std::sqrt(2.0), 45.0},
        {{0.0, 0.0}, {-1.0, -1.0}, std::sqrt(2.0), -135.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to ("
                                          << c.to.x << ", " << c.to.y << ")");
        const Measure::Result result = Measure::between(c.from, c.to);
        EXPECT_TRUE(result.status);
        // Distance and the differences are compared exactly, while the angle is allowed 1e-12 for
        // the rounding in the closed forms.
        EXPECT_EQ(result.distance, c.distance);
        EXPECT_NEAR(result.angle, c.angle, 1e-12);
        EXPECT_EQ(result.dx, c.to.x - c.from.x);
        EXPECT_EQ(result.dy, c.to.y - c.from.y);
    }
}

// All round the circle, half a degree apart, the angle is the direction's
// within (-180, 180].
TEST(MeasureTest, AnglesRunOverHalfOpenRangeAllRound)
{
    const Pnt2D from(3.0, -2.0);
    // Steps from -359 to 360 give angles from -179.5 to 180.0 in half degrees, so the included end
    // 180 is hit and the excluded -180 is not.
    for (int step = -359; step <= 360; ++step) {
        const double degrees = step / 2.0;
        const Pnt2D to(from.x + 7.0 * std::cos(degrees / DEGREES),
                       from.y + 7.0 * std::sin(degrees / DEGREES));
        const Measure::Result result = Measure::between(from, to);
        EXPECT_GT(result.angle, -180.0) << degrees;
        EXPECT_LE(result.angle, 180.0) << degrees;
        EXPECT_NEAR(result.angle, degrees, 1e-9) << degrees;
        EXPECT_NEAR(result.distance, 7.0, 1e-14 * 7.0) << degrees;
    }
}

TEST(MeasureTest, CoincidentPointsHaveNoDirection)
{
    // With no direction, status is false and both distance and angle are reported as 0.
    const Measure::Result result = Measure::between({2.5, -1.0}, {2.5, -1.0});
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.distance, 0.0);
    EXPECT_EQ(result.angle, 0.0);
}
