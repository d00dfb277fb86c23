#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The smallest distance from (x, y) to the curve over dense samples: an upper
// bound of the true distance that is off by less than COORD_TOL for these
// curves.
double sampledDistance(const Curve& crv, const Pnt2D& q)
{
    constexpr int SAMPLES = 40000;
    double best = Pnt2D::euclidiandistance(*crv.evalPoint(0.0), q);
    for (int k = 1; k <= SAMPLES; ++k)
        best = std::min(best, Pnt2D::euclidiandistance(*crv.evalPoint(double(k) / SAMPLES), q));
    return best;
}

CurvePtr randomBezier(std::mt19937& rng, int nCtrl)
{
    std::uniform_real_distribution<> coord(-10.0, 10.0);
    std::vector<PntPtr> p;
    for (int i = 0; i < nCtrl; ++i)
        p.push_back(pnt(coord(rng), coord(rng)));
    if (nCtrl == 3)
        return std::make_shared<QuadBezier>(p[0], p[1], p[2]);
    return std::make_shared<CubicBezier>(p[0], p[1], p[2], p[3]);
}

// A click within the pick tolerance of a random point of the curve.
Pnt2D randomClickNear(std::mt19937& rng, const Curve& crv, double tol)
{
    std::uniform_real_distribution<> unit(0.0, 1.0);
    const PntPtr on = crv.evalPoint(unit(rng));
    const double angle = 2.0 * M_PI * unit(rng);
    const double r = tol * unit(rng);
    return {on->x + r * std::cos(angle), on->y + r * std::sin(angle)};
}

// The closest point is checked against dense sampling, for random quadratic
// and cubic curves and for clicks near them; the first row is a cubic whose
// polyline's arc-length fraction, taken as the curve parameter, led Newton
// iteration onto a far branch of the curve.
TEST(BezierClosestPointTest, FindsTheNearestPointOfRandomCurves)
{
    struct Case {
        CurvePtr curve;
        Pnt2D click;
    };
    std::vector<Case> cases{
        {std::make_shared<CubicBezier>(pnt(8.963861, 5.371933), pnt(-5.557455, 3.806520),
                                       pnt(8.543248, 7.885606), pnt(8.461428, 7.523610)),
         Pnt2D(3.8759018917821169, 4.9296047931968703)}};
    std::mt19937 rng(11);
    for (int nCtrl : {3, 4}) {
        for (int k = 0; k < 300; ++k) {
            CurvePtr crv = randomBezier(rng, nCtrl);
            const Pnt2D click = randomClickNear(rng, *crv, 0.22);
            cases.push_back({crv, click});
        }
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const ClosestPointResult found = c.curve->closestPoint(c.click.x, c.click.y);
        ASSERT_TRUE(found.status) << "case " << k;
        const Pnt2D onCurve = *c.curve->evalPoint(found.t);
        EXPECT_NEAR(found.point->x, onCurve.x, 1e-9) << "case " << k;
        EXPECT_NEAR(found.point->y, onCurve.y, 1e-9) << "case " << k;
        EXPECT_DOUBLE_EQ(found.distance, Pnt2D::euclidiandistance(*found.point, c.click))
            << "case " << k;
        EXPECT_LE(found.distance, sampledDistance(*c.curve, c.click) + Curve::COORD_TOL)
            << "case " << k;
    }
}

} // namespace
