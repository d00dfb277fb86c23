#include "mesh/meshquality.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<PntPtr> nodes(const std::vector<Pnt2D>& places)
{
    std::vector<PntPtr> result;
    for (const Pnt2D& p : places)
        result.push_back(std::make_shared<Pnt2D>(p));
    return result;
}

} // namespace

// Closed forms: the radius ratio 2r/R of a right isosceles triangle is
// 2(sqrt 2 - 1), of a 30-60-90 one sqrt 3 - 1; a w x h parallelogram with a
// corner angle t has scaled Jacobian sin t.
TEST(MeshQuality, MeasuresMatchClosedForms)
{
    const double s3 = std::sqrt(3.0);
    EXPECT_NEAR(MeshQuality::radiusRatio({0, 0}, {1, 0}, {0.5, s3 / 2}), 1.0, 1e-15);
    EXPECT_NEAR(MeshQuality::radiusRatio({0, 0}, {1, 0}, {0, 1}), 2 * (std::sqrt(2.0) - 1), 1e-15);
    EXPECT_NEAR(MeshQuality::radiusRatio({0, 0}, {s3, 0}, {0, 1}), s3 - 1, 1e-15);
    EXPECT_NEAR(MeshQuality::radiusRatio({0, 0}, {0, 1}, {1, 0}), -2 * (std::sqrt(2.0) - 1), 1e-15);
    EXPECT_EQ(MeshQuality::radiusRatio({0, 0}, {1, 1}, {2, 2}), 0.0);
    EXPECT_EQ(MeshQuality::radiusRatio({1, 1}, {1, 1}, {1, 1}), 0.0);

    EXPECT_NEAR(MeshQuality::scaledJacobian({0, 0}, {3, 0}, {3, 2}, {0, 2}), 1.0, 1e-15);
    const double t = M_PI / 5;
    const Pnt2D side(std::cos(t), std::sin(t));
    EXPECT_NEAR(MeshQuality::scaledJacobian({0, 0}, {2, 0}, Pnt2D(2, 0) + side, side), std::sin(t),
                1e-15);
    // A dart: its reflex corner has a negative sine.
    EXPECT_LT(MeshQuality::scaledJacobian({0, 0}, {2, 1}, {0, 0.5}, {-2, 1}), 0.0);
    // Clockwise corners read as inverted.
    EXPECT_NEAR(MeshQuality::scaledJacobian({0, 0}, {0, 2}, {3, 2}, {3, 0}), -1.0, 1e-15);
}

TEST(MeshQuality, AnglesOfCounterClockwisePolygons)
{
    const double s3 = std::sqrt(3.0);
    EXPECT_NEAR(MeshQuality::smallestAngle({{0, 0}, {s3, 0}, {0, 1}}), 30.0, 1e-12);
    EXPECT_NEAR(MeshQuality::largestAngle({{0, 0}, {s3, 0}, {0, 1}}), 90.0, 1e-12);
    // The dart's reflex corner reads above 180 degrees.
    const std::vector<Pnt2D> dart = {{0, 0}, {2, 1}, {0, 0.5}, {-2, 1}};
    EXPECT_GT(MeshQuality::largestAngle(dart), 180.0);
}

TEST(MeshQuality, SummaryOverTrianglesAndQuadrilaterals)
{
    const double s3 = std::sqrt(3.0);
    const auto pts =
        nodes({{0, 0}, {1, 0}, {0.5, s3 / 2}, {s3, 0}, {0, 1}, {2, 0}, {2, 1}, {0, 1}});
    const std::vector<MeshElement> elements = {{0, 1, 2}, {0, 3, 4}, {0, 5, 6, 7}, {0, 1}};
    const MeshQuality::Summary summary = MeshQuality::summarize(pts, elements);
    EXPECT_EQ(summary.elementCount, 3);
    EXPECT_EQ(summary.triangleCount, 2);
    // The 30-60-90 triangle's smallest angle is 30 up to rounding: it may
    // count either way, so the count is checked on a clearly sharper one.
    EXPECT_NEAR(summary.smallest, s3 - 1, 1e-12);
    EXPECT_NEAR(summary.mean, (1.0 + (s3 - 1) + 1.0) / 3, 1e-12);

    const auto sharp = nodes({{0, 0}, {10, 0}, {0, 1}});
    EXPECT_EQ(MeshQuality::summarize(sharp, {{0, 1, 2}}).trianglesUnder30, 1);
    EXPECT_EQ(MeshQuality::summarize(sharp, {}).elementCount, 0);
}
