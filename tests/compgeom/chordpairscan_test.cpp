#include "compgeom/compgeom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// The polyline scans look only at chords whose boxes come near each other;
// these tests hold them to the answers of the all-pairs reference, bit for bit.

namespace {

// A polyline that wanders over a small lattice, so that chords often cross at
// vertices, overlap collinearly, retrace earlier chords (reusing the earlier
// point objects) and repeat vertices in place; a random scale and offset keep
// the lattice from being the only shape tested.
std::vector<PntPtr> latticeWalk(std::mt19937& random, int n, int latticeSize)
{
    std::uniform_int_distribution<int> node(0, latticeSize);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_real_distribution<double> scale(0.1, 3.0);
    std::uniform_real_distribution<double> offset(-5.0, 5.0);
    const double s = scale(random);
    const double dx = offset(random);
    const double dy = offset(random);

    std::vector<PntPtr> poly;
    while (static_cast<int>(poly.size()) < n) {
        const int a = action(random);
        if (a == 0 && !poly.empty()) {
            poly.push_back(poly.back()); // the same vertex again
        } else if (a == 1 && !poly.empty()) {
            poly.push_back(std::make_shared<Pnt2D>(*poly.back())); // a copy in place
        } else if (a == 2 && poly.size() > 2) {
            // retrace a stretch of earlier vertices backwards
            std::uniform_int_distribution<size_t> from(0, poly.size() - 1);
            const size_t start = from(random);
            for (size_t k = start + 1; k-- > 0 && static_cast<int>(poly.size()) < n;) {
                poly.push_back(poly[k]);
                if (start - k >= 3) {
                    break;
                }
            }
        } else {
            poly.push_back(std::make_shared<Pnt2D>(dx + s * node(random), dy + s * node(random)));
        }
    }
    return poly;
}

// Vertices at random real places: crossings away from vertices, no collinearity.
std::vector<PntPtr> randomWalk(std::mt19937& random, int n)
{
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<PntPtr> poly{std::make_shared<Pnt2D>(0.0, 0.0)};
    while (static_cast<int>(poly.size()) < n) {
        poly.push_back(std::make_shared<Pnt2D>(*poly.back() + Pnt2D(step(random), step(random))));
    }
    return poly;
}

std::vector<PntPtr> randomPolyline(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(2, 80);
    std::uniform_int_distribution<int> lattice(1, 12);
    const int n = count(random);
    return random() % 4 == 0 ? randomWalk(random, n) : latticeWalk(random, n, lattice(random));
}

void expectSamePoints(const std::vector<PntPtr>& pts, const std::vector<PntPtr>& reference)
{
    ASSERT_EQ(pts.size(), reference.size());
    for (size_t k = 0; k < pts.size(); ++k) {
        EXPECT_EQ(*pts[k], *reference[k]) << "place " << k;
    }
}

// A vertex reported as a place is the polyline's own point object.
void expectSameVertexObjects(const std::vector<PntPtr>& pts, const std::vector<PntPtr>& reference,
                             const std::vector<PntPtr>& vertices)
{
    for (size_t k = 0; k < std::min(pts.size(), reference.size()); ++k) {
        if (std::find(vertices.begin(), vertices.end(), reference[k]) != vertices.end()) {
            EXPECT_EQ(pts[k], reference[k]) << "place " << k;
        }
    }
}

TEST(ChordPairScanTest, SelfIntersectionEqualsAllPairs)
{
    std::mt19937 random(1301);
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        const std::vector<PntPtr> poly = randomPolyline(random);
        const SelfIntersectionResult r = CompGeom::splitSelfIntersected(poly);
        const SelfIntersectionResult ref = CompGeom::splitSelfIntersectedAllPairs(poly);
        EXPECT_EQ(r.status, ref.status);
        EXPECT_EQ(r.params, ref.params);
        EXPECT_EQ(r.overlap, ref.overlap);
        expectSamePoints(r.pts, ref.pts);
        expectSameVertexObjects(r.pts, ref.pts, poly);
    }
}

TEST(ChordPairScanTest, PolyPolyIntersectionEqualsAllPairs)
{
    std::mt19937 random(1302);
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        const std::vector<PntPtr> polyA = randomPolyline(random);
        std::vector<PntPtr> polyB = randomPolyline(random);
        if (trial % 5 == 0) {
            // B shares a stretch of A's point objects, in reverse
            polyB.insert(polyB.end(), polyA.rbegin(), polyA.rbegin() + polyA.size() / 2 + 1);
        }
        const PolyPolyIntersectionResult r = CompGeom::computePolyPolyIntersection(polyA, polyB);
        const PolyPolyIntersectionResult ref =
            CompGeom::computePolyPolyIntersectionAllPairs(polyA, polyB);
        EXPECT_EQ(r.status, ref.status);
        EXPECT_EQ(r.paramA, ref.paramA);
        EXPECT_EQ(r.paramB, ref.paramB);
        EXPECT_EQ(r.overlapA, ref.overlapA);
        expectSamePoints(r.pts, ref.pts);
        std::vector<PntPtr> vertices = polyA;
        vertices.insert(vertices.end(), polyB.begin(), polyB.end());
        expectSameVertexObjects(r.pts, ref.pts, vertices);
    }
}

TEST(ChordPairScanTest, CoordinatesThatAreNotFiniteEqualAllPairs)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Pnt2D odd : {Pnt2D(inf, 0.0), Pnt2D(0.0, -inf), Pnt2D(nan, 1.0), Pnt2D(1.0, nan)}) {
        std::vector<PntPtr> poly;
        for (int k = 0; k < 30; ++k) {
            poly.push_back(std::make_shared<Pnt2D>(k % 7, k % 5));
        }
        poly.insert(poly.begin() + 10, std::make_shared<Pnt2D>(odd));
        const SelfIntersectionResult r = CompGeom::splitSelfIntersected(poly);
        const SelfIntersectionResult ref = CompGeom::splitSelfIntersectedAllPairs(poly);
        EXPECT_EQ(r.status, ref.status);
        EXPECT_EQ(r.overlap, ref.overlap);
        ASSERT_EQ(r.params.size(), ref.params.size());
        for (size_t k = 0; k < r.params.size(); ++k) {
            // NaN parameters compare by their bits
            EXPECT_TRUE(r.params[k] == ref.params[k] ||
                        (std::isnan(r.params[k]) && std::isnan(ref.params[k])));
        }
    }
}

} // namespace
