/*
 * Tests CompGeom::computePolyPolyIntersection. A table of named cases is checked through
 * expectResult, and then checked again with each vertex of either polyline doubled. Further tests
 * check that reported points are the callers' own vertex objects, that degenerate polylines give
 * an empty result, and that on random input swapping the two polylines only swaps the parameters.
 * Parameters are fractions of a polyline's whole length, so a repeated vertex, which adds a
 * zero-length chord, leaves every expected number unchanged.
 */
#include "compgeom/compgeom.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// One expected result. The k-th entries of pts, paramA, paramB and overlapA describe the k-th
// reported place. overlapA[k] is true when the stretch from place k to place k+1 lies on both
// polylines, so in "overlap" the pair {true, false} marks (2, 0) as the start of the shared
// stretch and (4, 0) as its end.
struct Case {
    std::string name;
    std::vector<Pnt2D> polyA;
    std::vector<Pnt2D> polyB;
    std::vector<Pnt2D> pts;
    std::vector<double> paramA;
    std::vector<double> paramB;
    std::vector<bool> overlapA;
};

// Sizes are asserted before the loop so that indexing c's vectors cannot run past r's. Points are
// compared by value, and parameters to within 1e-15. status must be true exactly when any place is
// expected.
void expectResult(const PolyPolyIntersectionResult& r, const Case& c)
{
    EXPECT_EQ(r.status, !c.pts.empty());
    ASSERT_EQ(r.pts.size(), c.pts.size());
    ASSERT_EQ(r.paramA.size(), c.pts.size());
    ASSERT_EQ(r.paramB.size(), c.pts.size());
    for (size_t k = 0; k < c.pts.size(); ++k) {
        EXPECT_EQ(*r.pts[k], c.pts[k]) << "place " << k;
        EXPECT_NEAR(r.paramA[k], c.paramA[k], 1e-15) << "place " << k;
        EXPECT_NEAR(r.paramB[k], c.paramB[k], 1e-15) << "place " << k;
    }
    EXPECT_EQ(r.overlapA, c.overlapA);
}

const std::vector<Case>& cases()
{
    // Built once and reused by both table-driven tests. In "crossing at a vertex of B", B has
    // chords of length 1 and sqrt(1 + 0.25), and (0, 0) comes after the first, so paramB = 1 / (1
    // + sqrt(1.25)), about 0.472. In "B reversed", B starts at (6, 0), so (2, 0) sits at paramB 1.
    // The closed B of the "closing vertex" case gives one place at paramB 0, not a second at 1. A
    // gap of 2e-7 counts as apart.
    static const std::vector<Case> table = {
        {"crossing", {{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, {{1, 0}}, {0.5}, {0.5}, {false}},
        {"overlap",
         {{0, 0}, {4, 0}},
         {{2, 0}, {6, 0}},
         {{2, 0}, {4, 0}},
         {0.5, 1},
         {0, 0.5},
         {true, false}},
        {"overlap, B reversed",
         {{0, 0}, {4, 0}},
         {{6, 0}, {2, 0}},
         {{2, 0}, {4, 0}},
         {0.5, 1},
         {1, 0.5},
         {true, false}},
        {"both chords of B on A",
         {{0, 0}, {10, 0}},
         {{2, 0}, {5, 0}, {8, 0}},
         {{2, 0}, {5, 0}, {8, 0}},
         {0.2, 0.5, 0.8},
         {0, 0.5, 1},
         {true, true, false}},
        {"crossing at a vertex of B",
         {{0, -1}, {0, 1}},
         {{-1, 0}, {0, 0}, {1, 0.5}},
         {{0, 0}},
         {0.5},
         {1 / (1 + std::sqrt(1.25))},
         {false}},
        {"touching the closing vertex of B",
         {{-1, 0}, {1, 0}},
         {{0, 0}, {1, 1}, {-1, 1}, {0, 0}},
         {{0, 0}},
         {0.5},
         {0},
         {false}},
        {"end contact", {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}}, {1}, {0}, {false}},
        {"apart", {{0, 0}, {1, 0}}, {{1 + 2e-7, 0}, {2, 0}}, {}, {}, {}, {}},
    };
    return table;
}

TEST(PolyPolyIntersectionTest, Examples)
{
    for (const Case& c : cases()) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        expectResult(CompGeom::computePolyPolyIntersection(points(c.polyA), points(c.polyB)), c);
    }
}

TEST(PolyPolyIntersectionTest, RepeatedVertexChangesNothing)
{
    for (const Case& c : cases()) {
        // Inserting polyA[k] before itself makes a zero-length chord at vertex k. The expected
        // result is the unmodified case, including every parameter.
        for (size_t k = 0; k < c.polyA.size(); ++k) {
            std::vector<Pnt2D> doubled = c.polyA;
            doubled.insert(doubled.begin() + k, c.polyA[k]);
            SCOPED_TRACE(c.name + ", vertex " + std::to_string(k) + " of A repeated");
            expectResult(CompGeom::computePolyPolyIntersection(points(doubled), points(c.polyB)),
                         c);
        }
        for (size_t k = 0; k < c.polyB.size(); ++k) {
            std::vector<Pnt2D> doubled = c.polyB;
            doubled.insert(doubled.begin() + k, c.polyB[k]);
            SCOPED_TRACE(c.name + ", vertex " + std::to_string(k) + " of B repeated");
            expectResult(CompGeom::computePolyPolyIntersection(points(c.polyA), points(doubled)),
                         c);
        }
    }
}

// Compares pointers, not values: (2, 0) must be B's start object and (4, 0) must be A's end
// object, with no new point made for either.
TEST(PolyPolyIntersectionTest, PointsAreVertexObjectsOfEitherPolyline)
{
    const std::vector<PntPtr> a = points({{0, 0}, {4, 0}});
    const std::vector<PntPtr> b = points({{2, 0}, {6, 0}});
    const PolyPolyIntersectionResult r = CompGeom::computePolyPolyIntersection(a, b);
    ASSERT_EQ(r.pts.size(), 2u);
    EXPECT_EQ(r.pts[0], b[0]);
    EXPECT_EQ(r.pts[1], a[1]);
}

TEST(PolyPolyIntersectionTest, DegenerateInputGivesNothing)
{
    const std::vector<Pnt2D> line = {{0, 0}, {2, 0}};
    // Empty, single-vertex and zero-length polylines are tried as either argument against a real
    // segment.
    const std::vector<std::vector<Pnt2D>> degenerate = {{}, {{1, 0}}, {{1, 0}, {1, 0}}};
    for (const std::vector<Pnt2D>& other : degenerate) {
        for (const auto& r : {CompGeom::computePolyPolyIntersection(points(line), points(other)),
                              CompGeom::computePolyPolyIntersection(points(other), points(line))}) {
            EXPECT_FALSE(r.status) << other.size() << " vertices";
            EXPECT_TRUE(r.pts.empty());
            EXPECT_TRUE(r.paramA.empty());
            EXPECT_TRUE(r.paramB.empty());
            EXPECT_TRUE(r.overlapA.empty());
        }
    }
}

// One place with A's parameter first, whichever argument order produced it.
struct Place {
    double paramA;
    double paramB;
    Pnt2D point;
};

// When swapped is true, the call had B as its first argument, so its paramA belongs to B and is
// moved into paramB. Sorting by paramA then lines both calls up entry by entry.
std::vector<Place> placesOf(const PolyPolyIntersectionResult& r, bool swapped)
{
    std::vector<Place> places;
    for (size_t k = 0; k < r.pts.size(); ++k) {
        places.push_back(swapped ? Place{r.paramB[k], r.paramA[k], *r.pts[k]}
                                 : Place{r.paramA[k], r.paramB[k], *r.pts[k]});
    }
    std::sort(places.begin(), places.end(),
              [](const Place& p, const Place& q) { return p.paramA < q.paramA; });
    return places;
}

// Random polylines in general position meet only at proper crossings, which
// must not depend on which polyline comes first.
TEST(PolyPolyIntersectionTest, SwappingThePolylinesSwapsTheParameters)
{
    // The fixed seed makes all 50 trials repeat exactly. Each polyline has 8 vertices in the
    // square [0, 10] x [0, 10].
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(0.0, 10.0);
    const auto randomPolyline = [&]() {
        std::vector<PntPtr> poly;
        for (int k = 0; k < 8; ++k) {
            poly.push_back(pnt(coord(random), coord(random)));
        }
        return poly;
    };
    // Totals the places found, so the test cannot pass just because random polylines never met.
    int crossings = 0;
    for (int trial = 0; trial < 50; ++trial) {
        const std::vector<PntPtr> a = randomPolyline();
        const std::vector<PntPtr> b = randomPolyline();
        const std::vector<Place> ab = placesOf(CompGeom::computePolyPolyIntersection(a, b), false);
        const std::vector<Place> ba = placesOf(CompGeom::computePolyPolyIntersection(b, a), true);
        ASSERT_EQ(ab.size(), ba.size()) << "trial " << trial;
        for (size_t k = 0; k < ab.size(); ++k) {
            // The positions of the reported places may differ only by rounding, 1e-12.
            EXPECT_NEAR(ab[k].paramA, ba[k].paramA, 1e-12) << "trial " << trial;
            EXPECT_NEAR(ab[k].paramB, ba[k].paramB, 1e-12) << "trial " << trial;
            EXPECT_NEAR(ab[k].point.x, ba[k].point.x, 1e-12) << "trial " << trial;
            EXPECT_NEAR(ab[k].point.y, ba[k].point.y, 1e-12) << "trial " << trial;
        }
        crossings += static_cast<int>(ab.size());
    }
    EXPECT_GT(crossings, 50);
}

} // namespace
