#include "model/appmodel.h"

#include "compgeom/closepointpairs.h"
#include "compgeom/compgeom.h"
#include "curves/polyline.h"
#include "support/plainpointpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

// The places where a new curve meets itself are paired through a grid, while
// their refinement moves them; these tests hold the pairing to the plain
// double loop on random self-crossing polylines, bit for bit.

namespace {

// A walk over a lattice whose step is now below DIST_TOL, so that crossings
// and touches come closer than DIST_TOL to each other, now larger; it repeats
// vertices in place and retraces stretches of itself backwards.
std::vector<PntPtr> latticeWalk(unsigned seed)
{
    std::mt19937 random(seed);
    const double steps[] = {0.3 * AppModel::DIST_TOL, 0.7 * AppModel::DIST_TOL, 0.05};
    const double step = steps[seed % 3];
    std::uniform_int_distribution<int> node(0, 6);
    std::uniform_int_distribution<int> action(0, 9);
    std::vector<PntPtr> walk{std::make_shared<Pnt2D>(0.0, 0.0)};
    while (walk.size() < 40) {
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

// The places of the polyline of the seed refined as insertion refines them,
// paired by the given walk; the places that begin a retrace are left out.
template <typename Walk> Refined refineSelfCrossings(unsigned seed, Walk walk)
{
    const auto polyline = std::make_shared<Polyline>(latticeWalk(seed));
    SelfIntersectionResult self = CompGeom::splitSelfIntersected(polyline->getCtrlPoints());
    Refined refined;
    walk(self.pts, self.overlap, AppModel::DIST_TOL, [&](int i, int j) {
        const CurvesIntersectionResult crossing =
            Curve::paramCurvesIntersection(*polyline, *polyline, self.params[i], self.params[j]);
        if (!crossing.status || std::abs(crossing.tA - crossing.tB) <= Curve::PARAM_TOL)
            return false;
        refined.pairs.emplace_back(i, j);
        self.params[i] = crossing.tA;
        self.params[j] = crossing.tB;
        self.pts[i]->setCoords(crossing.point->x, crossing.point->y);
        self.pts[j]->setCoords(crossing.point->x, crossing.point->y);
        return true;
    });
    refined.params = self.params;
    for (const PntPtr& p : self.pts)
        refined.pts.push_back(*p);
    return refined;
}

template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(AppModelSelfCrossingTest, GridPairingRefinesExactlyAsThePlainLoop)
{
    size_t pairs = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        const Refined plain = refineSelfCrossings(seed, [](auto&&... args) {
            forEachClosePointPairPlain(std::forward<decltype(args)>(args)...);
        });
        const Refined grid = refineSelfCrossings(seed, [](auto&&... args) {
            forEachClosePointPair(std::forward<decltype(args)>(args)...);
        });
        EXPECT_EQ(grid.pairs, plain.pairs);
        EXPECT_TRUE(sameBits(grid.params, plain.params));
        EXPECT_TRUE(sameBits(grid.pts, plain.pts));
        pairs += plain.pairs.size();
    }
    EXPECT_GT(pairs, 60u) << pairs;
}

} // namespace
