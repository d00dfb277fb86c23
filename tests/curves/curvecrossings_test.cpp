#include "curves/curvecrossings.h"

#include "curves/line.h"
#include "curves/polyline.h"
#include "curves/quadbezier.h"
#include "support/plainpointpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// The model's tolerance on distances between places.
constexpr double DIST_TOL = 0.001;

// A walk over a lattice whose step is now below DIST_TOL, so that crossings
// and touches come closer than DIST_TOL to each other, now larger; it repeats
// vertices in place and retraces stretches of itself backwards.
std::vector<PntPtr> latticeWalk(unsigned seed)
{
    std::mt19937 random(seed);
    const double steps[] = {0.3 * DIST_TOL, 0.7 * DIST_TOL, 0.05};
    const double step = steps[seed % 3];
    std::uniform_int_distribution<int> node(0, 6);
    std::uniform_int_distribution<int> action(0, 9);
    std::vector<PntPtr> walk{std::make_shared<Pnt2D>(0.0, 0.0)};
    while (walk.size() < 24) {
        const int a = action(random);
        if (a == 0) {
            walk.push_back(std::make_shared<Pnt2D>(*walk.back()));
        } else if (a == 1 && walk.size() > 3) {
            std::uniform_int_distribution<size_t> from(1, walk.size() - 2);
            for (size_t k = from(random), back = 0; k-- > 0 && back < 4; ++back)
                walk.push_back(std::make_shared<Pnt2D>(*walk[k]));
        } else {
            walk.push_back(std::make_shared<Pnt2D>(step * node(random), step * node(random)));
        }
    }
    return walk;
}

struct Refined {
    std::vector<std::pair<int, int>> pairs;
    std::vector<double> params;
    std::vector<Pnt2D> pts;
};

// The cuts of the polyline of the seed where it meets itself, its places
// paired by the given walk.
Refined refinedCuts(unsigned seed, const CurveCrossings::ClosePairWalk& walk)
{
    const auto polyline = std::make_shared<Polyline>(latticeWalk(seed));
    Refined refined;
    const auto recordingWalk = [&](const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                                   double tol, const CurveCrossings::PairVisit& visit) {
        walk(pts, leftOut, tol, [&](int i, int j) {
            const bool paired = visit(i, j);
            if (paired)
                refined.pairs.emplace_back(i, j);
            return paired;
        });
    };
    const SelfCrossingCuts self = CurveCrossings::selfCrossingCuts(
        *polyline, polyline->getCtrlPoints(), DIST_TOL, recordingWalk);
    refined.params = self.cuts.params;
    for (const PntPtr& p : self.cuts.pts)
        refined.pts.push_back(*p);
    return refined;
}

template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// The places where a curve meets itself are paired through a grid while their
// refinement moves them: the cuts are those of the plain double loop, bit for
// bit, on random self-crossing polylines.
TEST(CurveCrossingsTest, GridPairingCutsExactlyAsThePlainLoop)
{
    size_t pairs = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        const Refined plain = refinedCuts(seed, [](auto&&... args) {
            forEachClosePointPairPlain(std::forward<decltype(args)>(args)...);
        });
        const Refined grid = refinedCuts(seed, CurveCrossings::gridPairWalk);
        EXPECT_EQ(grid.pairs, plain.pairs);
        EXPECT_TRUE(sameBits(grid.params, plain.params));
        EXPECT_TRUE(sameBits(grid.pts, plain.pts));
        pairs += plain.pairs.size();
    }
    EXPECT_GT(pairs, 60u) << pairs;
}

// The arch B(t) = (4 (1 - t), -1 + 8 t (1 - t)) runs against the line A from
// (0, 0) to (4, 0) and crosses it at t = 1/2 -+ sqrt(2)/4, x = 2 +- sqrt(2):
// the cuts lie on both curves, in order along each, one point object each.
TEST(CurveCrossingsTest, TwoCurvesAreCutAtTheirCrossingsInOrderAlongEach)
{
    const auto p = [](double x, double y) { return std::make_shared<Pnt2D>(x, y); };
    const auto line = std::make_shared<Line>(p(0, 0), p(4, 0));
    const auto arch = std::make_shared<QuadBezier>(p(4, -1), p(2, 3), p(0, -1));

    const CurvesCrossingCuts common = CurveCrossings::crossingCuts(
        *line, line->getEquivPolyline(), *arch, arch->getEquivPolyline(), DIST_TOL);

    ASSERT_TRUE(common.status);
    const double early = 0.5 - std::sqrt(2.0) / 4.0;
    const double late = 0.5 + std::sqrt(2.0) / 4.0;
    const struct {
        const char* name;
        const Curve& curve;
        const CutPlaces& cuts;
        double xs[2];
    } sides[] = {{"line", *line, common.cutsA, {2.0 - std::sqrt(2.0), 2.0 + std::sqrt(2.0)}},
                 {"arch", *arch, common.cutsB, {2.0 + std::sqrt(2.0), 2.0 - std::sqrt(2.0)}}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        ASSERT_EQ(side.cuts.params.size(), 2u);
        ASSERT_EQ(side.cuts.pts.size(), 2u);
        EXPECT_NEAR(side.cuts.params[0], early, Curve::PARAM_TOL);
        EXPECT_NEAR(side.cuts.params[1], late, Curve::PARAM_TOL);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(side.cuts.pts[k]->x, side.xs[k], Curve::COORD_TOL);
            EXPECT_NEAR(side.cuts.pts[k]->y, 0.0, Curve::COORD_TOL);
            const PntPtr onCurve = side.curve.evalPoint(side.cuts.params[k]);
            EXPECT_TRUE(Curve::isWithinCoordTol(*side.cuts.pts[k], onCurve->x, onCurve->y));
        }
    }
    EXPECT_EQ(common.cutsB.pts[0], common.cutsA.pts[1]);
    EXPECT_EQ(common.cutsB.pts[1], common.cutsA.pts[0]);
    EXPECT_EQ(common.overlapA, std::vector<bool>(2, false));

    const auto apart = std::make_shared<Line>(p(0, 2), p(4, 2));
    EXPECT_FALSE(CurveCrossings::crossingCuts(*line, line->getEquivPolyline(), *apart,
                                              apart->getEquivPolyline(), DIST_TOL)
                     .status);
}

} // namespace
