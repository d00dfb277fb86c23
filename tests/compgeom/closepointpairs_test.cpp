#include "compgeom/closepointpairs.h"
#include "support/plainpointpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

// The grid walk of close point pairs against the plain double loop, with a
// visitor that moves the paired points, often into another cell.

namespace {

constexpr double TOL = 0.001;

struct Entries {
    std::vector<PntPtr> pts;
    std::vector<bool> leftOut;
};

// Points in a few clusters about a tolerance wide, so that pairs lie just
// inside and just outside TOL and across cell borders; some entries are an
// earlier entry's point object again, some are left out, and a few lie where
// no cell index fits.
Entries randomEntries(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(-0.01, 0.01);
    std::uniform_real_distribution<double> jitter(-1.5 * TOL, 1.5 * TOL);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<Pnt2D> centres;
    for (int c = 0; c < 6; ++c)
        centres.emplace_back(centre(random), centre(random));
    std::uniform_int_distribution<size_t> whichCentre(0, centres.size() - 1);

    Entries entries;
    const double huge = 1e300;
    for (int k = 0; k < 300; ++k) {
        const int what = kind(random);
        if (what == 0 && !entries.pts.empty()) {
            std::uniform_int_distribution<size_t> earlier(0, entries.pts.size() - 1);
            entries.pts.push_back(entries.pts[earlier(random)]);
        } else if (what == 1) {
            entries.pts.push_back(std::make_shared<Pnt2D>(huge, huge));
        } else if (what == 2) {
            entries.pts.push_back(std::make_shared<Pnt2D>(5e12 + jitter(random), 0.0));
        } else if (what == 3) {
            entries.pts.push_back(
                std::make_shared<Pnt2D>(std::numeric_limits<double>::quiet_NaN(), centre(random)));
        } else {
            const Pnt2D& c = centres[whichCentre(random)];
            entries.pts.push_back(
                std::make_shared<Pnt2D>(c.x + jitter(random), c.y + jitter(random)));
        }
        entries.leftOut.push_back(kind(random) == 0);
    }
    return entries;
}

struct Visit {
    int i;
    int j;
    bool paired;

    bool operator==(const Visit& other) const
    {
        return i == other.i && j == other.j && paired == other.paired;
    }
};

// Walks the entries of the seed with the given walk: it pairs about two
// visits in three and moves both points to a place a few tolerances from
// their midpoint (now and then out of reach of any cell). Returns the visits
// and the points' coordinates at the end.
template <typename Walk>
std::pair<std::vector<Visit>, std::vector<Pnt2D>> walkEntries(unsigned seed, Walk walk)
{
    Entries entries = randomEntries(seed);
    std::vector<PntPtr>& pts = entries.pts;
    std::vector<Visit> visits;
    walk(pts, entries.leftOut, TOL, [&](int i, int j) {
        const bool paired = (7 * i + 3 * j) % 3 != 0;
        visits.push_back({i, j, paired});
        if (paired) {
            const double step = ((i + j) % 5 - 2) * 1.3 * TOL;
            Pnt2D to = (*pts[i] + *pts[j]) * 0.5 + Pnt2D(step, -step);
            if ((i + j) % 41 == 0)
                to = Pnt2D(1e300, 1e300);
            pts[i]->setCoords(to.x, to.y);
            pts[j]->setCoords(to.x, to.y);
        }
        return paired;
    });
    std::vector<Pnt2D> finalCoords;
    for (const PntPtr& p : pts)
        finalCoords.push_back(*p);
    return {visits, finalCoords};
}

bool sameBits(const std::vector<Pnt2D>& a, const std::vector<Pnt2D>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pnt2D)) == 0;
}

TEST(ClosePointPairsTest, VisitsThePairsOfThePlainLoopInItsOrderWhilePointsMove)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const auto plain = walkEntries(seed, [](auto&&... args) {
            forEachClosePointPairPlain(std::forward<decltype(args)>(args)...);
        });
        const auto grid = walkEntries(seed, [](auto&&... args) {
            forEachClosePointPair(std::forward<decltype(args)>(args)...);
        });
        ASSERT_GT(plain.first.size(), 20u);
        EXPECT_EQ(grid.first, plain.first);
        EXPECT_TRUE(sameBits(grid.second, plain.second));
    }
}

} // namespace
