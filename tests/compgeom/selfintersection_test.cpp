/*
 * Tests CompGeom::splitSelfIntersected. A table of named polylines gives the expected places:
 * parameters as fractions of the total length, the points there, and overlap flags. Each case is
 * checked as given and again with each vertex doubled. Further tests check which objects are
 * reported, how a run of close records collapses, and that degenerate input gives nothing.
 */
#include "compgeom/compgeom.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// params are ascending. overlap[k] is true when the stretch from place k to place k+1 is covered
// twice.
struct Case {
    std::string name;
    std::vector<Pnt2D> poly;
    std::vector<double> params;
    std::vector<Pnt2D> pts;
    std::vector<bool> overlap;
};

// Sizes are asserted before indexing. Parameters are compared to within 1e-15, points by value,
// and the overlap flags exactly.
void expectResult(const SelfIntersectionResult& r, const Case& c)
{
    EXPECT_EQ(r.status, !c.params.empty());
    ASSERT_EQ(r.params.size(), c.params.size());
    ASSERT_EQ(r.pts.size(), c.params.size());
    for (size_t k = 0; k < c.params.size(); ++k) {
        EXPECT_NEAR(r.params[k], c.params[k], 1e-15) << "place " << k;
        EXPECT_EQ(*r.pts[k], c.pts[k]) << "place " << k;
    }
    EXPECT_EQ(r.overlap, c.overlap);
}

const std::vector<Case>& cases()
{
    // In "folds back on itself" the total length is 2 + 1 = 3. The end (1, 0) lies on the first
    // chord at 1/3, the turn (2, 0) is at 2/3 and the end itself is at 1, and only the stretch
    // from 2/3 to 1 retraces. In "first and fourth chords cross" the total is 2 + 1 + 1 + 2 = 6,
    // and (1, 0) lies at 1/6 and at (4 + 1) / 6 = 5/6.
    static const std::vector<Case> table = {
        {"open, never meets itself", {{0, 0}, {1, 0}, {1, 1}}, {}, {}, {}},
        {"first and fourth chords cross",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}},
         {1.0 / 6, 5.0 / 6},
         {{1, 0}, {1, 0}},
         {false, false}},
        {"closed square",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {0, 1},
         {{0, 0}, {0, 0}},
         {false, false}},
        {"folds back on itself",
         {{0, 0}, {2, 0}, {1, 0}},
         {1.0 / 3, 2.0 / 3, 1},
         {{1, 0}, {2, 0}, {1, 0}},
         {false, true, false}},
        {"comes back onto its first chord",
         {{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 0}, {6, 0}},
         {1.0 / 6, 1.0 / 3, 2.0 / 3, 5.0 / 6},
         {{2, 0}, {4, 0}, {2, 0}, {4, 0}},
         {false, false, true, false}},
        {"retraces two chords back to its start",
         {{0, 0}, {2, 0}, {2, 1}, {2, 0}, {0, 0}},
         {0, 1.0 / 3, 0.5, 2.0 / 3, 1},
         {{0, 0}, {2, 0}, {2, 1}, {2, 0}, {0, 0}},
         {false, false, true, true, false}},
        // The second pass starts at the kink's far vertex, which is the place reported.
        {"turns back through a kink shorter than the tolerance",
         {{0, 0}, {2, 0}, {2, -4e-8}, {0, 0}},
         {0, 2 / (4 + 4e-8), 1},
         {{0, 0}, {2, -4e-8}, {0, 0}},
         {false, true, false}},
        {"straight, three vertices",
         {{0, 0}, {1, 0}, {2, 0}},
         {0, 1},
         {{0, 0}, {2, 0}},
         {false, false}},
        {"straight, four vertices", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}, {}, {}},
        {"passes through its own vertex",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}},
         {1.0 / 6, 5.0 / 6},
         {{1, 0}, {1, 0}},
         {false, false}},
    };
    return table;
}

TEST(SplitSelfIntersectedTest, Examples)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        expectResult(CompGeom::splitSelfIntersected(points(c.poly)), c);
    }
}

TEST(SplitSelfIntersectedTest, RepeatedVertexChangesNothing)
{
    for (const Case& c : cases()) {
        for (size_t k = 0; k < c.poly.size(); ++k) {
            std::vector<Pnt2D> doubled = c.poly;
            // Inserting poly[k] before itself adds a zero-length chord, which must leave every
            // parameter and point unchanged.
            doubled.insert(doubled.begin() + k, c.poly[k]);
            SCOPED_TRACE(c.name + ", vertex " + std::to_string(k) + " repeated");
            expectResult(CompGeom::splitSelfIntersected(points(doubled)), c);
        }
    }
}

TEST(SplitSelfIntersectedTest, PointsAreTheVertexObjectsExceptAtCrossings)
{
    const std::vector<PntPtr> square = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    const SelfIntersectionResult closed = CompGeom::splitSelfIntersected(square);
    ASSERT_EQ(closed.pts.size(), 2u);
    // The last chord touches the first at its start: the first chord's end is reported.
    EXPECT_EQ(closed.pts[0], square[0]);
    EXPECT_EQ(closed.pts[1], square[0]);

    const std::vector<PntPtr> straight = points({{0, 0}, {1, 0}, {2, 0}});
    const SelfIntersectionResult ends = CompGeom::splitSelfIntersected(straight);
    ASSERT_EQ(ends.pts.size(), 2u);
    EXPECT_EQ(ends.pts[0], straight[0]);
    EXPECT_EQ(ends.pts[1], straight[2]);

    const std::vector<PntPtr> fold = points({{0, 0}, {2, 0}, {1, 0}});
    const SelfIntersectionResult folded = CompGeom::splitSelfIntersected(fold);
    ASSERT_EQ(folded.pts.size(), 3u);
    // The fold's end (1, 0) is reported as fold[2] both times, and the turn as fold[1].
    EXPECT_EQ(folded.pts[0], fold[2]);
    EXPECT_EQ(folded.pts[1], fold[1]);
    EXPECT_EQ(folded.pts[2], fold[2]);

    const std::vector<PntPtr> crossing = points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}});
    const SelfIntersectionResult crossed = CompGeom::splitSelfIntersected(crossing);
    ASSERT_EQ(crossed.pts.size(), 2u);
    // Both records of the crossing share one object, and that object is none of the vertices.
    EXPECT_EQ(crossed.pts[0], crossed.pts[1]);
    for (const PntPtr& vertex : crossing) {
        EXPECT_NE(crossed.pts[0], vertex);
    }
}

// The first chord is crossed at x = 5, 5 + 0.6e-7 and 5 + 1.2e-7: each record
// lies within ABSTOL of the one before, so the run collapses into its first
// record although its ends are 1.2e-7 apart.
TEST(SplitSelfIntersectedTest, RunOfCloseRecordsCollapsesIntoItsFirst)
{
    const double d = 0.6e-7;
    const std::vector<PntPtr> zigzag = points({{0, 0},
                                               {10, 0},
                                               {10, 5},
                                               {5, 5},
                                               {5, -1},
                                               {5 + d, -1},
                                               {5 + d, 1},
                                               {5 + 2 * d, 1},
                                               {5 + 2 * d, -1}});
    // The chord lengths are 10, 5, 5, 6, d, 2, d and 2. The vertical chord at x = 5 meets y = 0
    // after 20 + 5 = 25, and the chords at 5 + d and 5 + 2d meet it at 27 + d and 29 + 2d. Those
    // three records are far apart along the polyline, so they stay separate.
    const double total = 30 + 2 * d;
    const SelfIntersectionResult r = CompGeom::splitSelfIntersected(zigzag);
    ASSERT_TRUE(r.status);
    ASSERT_EQ(r.params.size(), 4u);
    EXPECT_NEAR(r.params[0], 5 / total, 1e-15);
    EXPECT_NEAR(r.params[1], 25 / total, 1e-15);
    EXPECT_NEAR(r.params[2], (27 + d) / total, 1e-15);
    EXPECT_NEAR(r.params[3], (29 + 2 * d) / total, 1e-15);
    EXPECT_EQ(r.overlap, std::vector<bool>(4, false));
}

TEST(SplitSelfIntersectedTest, DegenerateInputGivesNothing)
{
    // Empty input, one vertex, one chord and four equal vertices each yield no places.
    const std::vector<std::vector<Pnt2D>> inputs = {
        {}, {{1, 1}}, {{0, 0}, {1, 0}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
    for (const std::vector<Pnt2D>& input : inputs) {
        const SelfIntersectionResult r = CompGeom::splitSelfIntersected(points(input));
        EXPECT_FALSE(r.status) << input.size() << " vertices";
        EXPECT_TRUE(r.pts.empty());
        EXPECT_TRUE(r.params.empty());
        EXPECT_TRUE(r.overlap.empty());
    }
}

} // namespace
