/*
 * Tests Polyline, whose parameter t runs by arc length over its chords. The tests cover evaluation
 * with chord index and local parameter, splitting near vertices, closest point, moves, zero
 * length, copying of given vertices, clicks, closure, straightness and joining. Most use the
 * three-point hook fixture. The last checks that evaluation while points are held still gives, bit
 * for bit, the answers of the plain walk over chords.
 */
#include "curves/polyline.h"

#include "support/builders.h"
#include "support/pointchecks.h"
#include "curves/line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// (0, 0), (1, 0), (1, 3): length 4, with the inner vertex at t = 0.25.
class PolylineHookTest : public ::testing::Test {
  protected:
    // gtest builds a fresh fixture for each TEST_F, so the move in SetCtrlPoint reaches no other
    // test.
    std::shared_ptr<Polyline> hook = makePolyline({{0, 0}, {1, 0}, {1, 3}});
};

TEST_F(PolylineHookTest, EvalPointSegAndTangent)
{
    struct Case {
        double t;
        Pnt2D point;
        int seg;
        double local;
        Pnt2D tangent;
    };
    // Arc length 4 scales t. t = 0.125 is 0.5 along chord 0, local 0.5. t = 0.5 is 2 along, 1 into
    // the chord of length 3, local 1/3, at (1, 1). At the vertex t = 0.25 the answer stays on
    // chord 0 with local 1.0. t outside [0, 1] is clamped, and the tangent is the chord's own
    // vector.
    const Case cases[] = {
        {-1.0, {0, 0}, 0, 0.0, {1, 0}}, {0.125, {0.5, 0}, 0, 0.5, {1, 0}},
        {0.25, {1, 0}, 0, 1.0, {1, 0}}, {0.5, {1, 1}, 1, 1.0 / 3, {0, 3}},
        {1.0, {1, 3}, 2, 1.0, {0, 3}},  {7.0, {1, 3}, 2, 1.0, {0, 3}},
    };
    for (const Case& c : cases) {
        const PolylineSegPoint onPoly = hook->evalPointSeg(c.t);
        expectNear(*onPoly.point, c.point);
        EXPECT_EQ(onPoly.seg, c.seg) << "t = " << c.t;
        EXPECT_DOUBLE_EQ(onPoly.t, c.local) << "t = " << c.t;
        EXPECT_EQ(hook->evalPointTangent(c.t).tangent, c.tangent) << "t = " << c.t;
    }
}

TEST_F(PolylineHookTest, SplitRaw)
{
    struct Case {
        double t;
        std::vector<Pnt2D> left, right;
    };
    // At 0.5 the inner vertex goes into the left piece, and the cut point (1, 1) ends one piece
    // and starts the other. A t offset of 1.25e-8 times the length 4 gives the 5e-8 below.
    const Case cases[] = {
        {0.25, {{0, 0}, {1, 0}}, {{1, 0}, {1, 3}}}, // on the vertex: not doubled
        {0.5, {{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {1, 3}}},
        {0.125, {{0, 0}, {0.5, 0}}, {{0.5, 0}, {1, 0}, {1, 3}}},
        // 5e-8 past the vertex, well within PARAM_TOL in the local parameter of
        // the next chord: the cut replaces the vertex instead of leaving a tiny chord.
        {0.25 + 1.25e-8, {{0, 0}, {1, 5e-8}}, {{1, 5e-8}, {1, 3}}},
        {0.25 - 1.25e-8, {{0, 0}, {1 - 5e-8, 0}}, {{1 - 5e-8, 0}, {1, 3}}},
    };
    for (const Case& c : cases) {
        const SplitResult pieces = hook->splitRaw(c.t);
        ASSERT_TRUE(pieces.left && pieces.right);
        const std::vector<Pnt2D> left = coords(pieces.left->getCtrlPoints());
        const std::vector<Pnt2D> right = coords(pieces.right->getCtrlPoints());
        // Sizes are asserted first, so the loops below never index past an expected list.
        ASSERT_EQ(left.size(), c.left.size()) << "t = " << c.t;
        ASSERT_EQ(right.size(), c.right.size()) << "t = " << c.t;
        for (size_t i = 0; i < left.size(); ++i) {
            expectNear(left[i], c.left[i]);
        }
        for (size_t i = 0; i < right.size(); ++i) {
            expectNear(right[i], c.right[i]);
        }
    }
}

TEST_F(PolylineHookTest, ClosestPoint)
{
    // Chord 0 is sqrt(2) away, chord 1 is 1 away at (1, 1).
    const ClosestPointResult r = hook->closestPoint(2, 1);
    EXPECT_TRUE(r.status);
    EXPECT_EQ(*r.point, Pnt2D(1, 1));
    EXPECT_DOUBLE_EQ(r.distance, 1.0);
    EXPECT_DOUBLE_EQ(r.t, 0.5);
    EXPECT_EQ(r.tangent, Pnt2D(0, 3));

    // s is the arc length from the start to the closest point: 1 along chord 0 plus 1 up chord 1.
    // Over the length 4 that is also the t of 0.5 above.
    const ChainClosestPoint seg = hook->closestPointSeg(2, 1);
    EXPECT_EQ(seg.seg, 1);
    EXPECT_DOUBLE_EQ(seg.s, 2.0);
}

TEST_F(PolylineHookTest, LengthAndBoundBox)
{
    // The sum of the chords, 1 + 3.
    EXPECT_DOUBLE_EQ(hook->length(), 4.0);
    const BoundBox box = hook->getBoundBox();
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 1);
    EXPECT_EQ(box.ymin, 0);
    EXPECT_EQ(box.ymax, 3);
}

TEST_F(PolylineHookTest, SetCtrlPoint)
{
    // Indexes 3 and -1 are out of range.
    EXPECT_FALSE(hook->setCtrlPoint(3, 5, 5, 0.5));
    EXPECT_FALSE(hook->setCtrlPoint(-1, 5, 5, 0.5));
    EXPECT_FALSE(hook->setCtrlPoint(0, 1, 2.5, 0.5)); // exactly tol from a non-neighbour
    // Refusals leave every vertex in place.
    EXPECT_EQ(coords(hook->getCtrlPoints()), (std::vector<Pnt2D>{{0, 0}, {1, 0}, {1, 3}}));

    // An accepted move writes into the existing inner object, and the equivalent polyline holds
    // that same object.
    const PntPtr inner = hook->getCtrlPoints()[1];
    EXPECT_TRUE(hook->setCtrlPoint(1, 2, 0, 0.5));
    EXPECT_EQ(*inner, Pnt2D(2, 0));
    EXPECT_EQ(hook->getEquivPolyline()[1], inner);
}

// Cuts at crossings closer than the model's point tolerance can leave a
// polyline whose vertices all coincide; evaluating it must not divide by its
// zero length.
TEST(PolylineTest, PolylineOfZeroLengthEvaluatesToItsPoint)
{
    const std::shared_ptr<Polyline> collapsed = makePolyline({{2, 3}, {2, 3}, {2, 3}});
    // The answer is the one place, on chord 0 with local 0.
    const PolylineSegPoint onPoly = collapsed->evalPointSeg(0.5);
    EXPECT_EQ(*onPoly.point, Pnt2D(2, 3));
    EXPECT_EQ(onPoly.seg, 0);
    EXPECT_EQ(onPoly.t, 0.0);
}

TEST(PolylineTest, CopiesTheVerticesItIsGiven)
{
    const std::vector<PntPtr> given{pnt(0, 0), pnt(1, 0)};
    // Unlike Line, the constructor copies into new objects with the same coordinates, so a later
    // move of the given points leaves the curve alone.
    Polyline crv(given);
    EXPECT_NE(crv.getPntInit(), given[0]);
    EXPECT_NE(crv.getPntEnd(), given[1]);
    given[0]->setCoords(5, 5);
    EXPECT_EQ(*crv.getPntInit(), Pnt2D(0, 0));
}

TEST(PolylineTest, CollectsAnyNumberOfClicks)
{
    auto crv = std::make_shared<Polyline>();
    // With no clicks the preview is the cursor alone, and there is no control point to move.
    EXPECT_TRUE(crv->isUnlimited());
    EXPECT_EQ(coords(crv->getEquivPolylineCollecting(Pnt2D(3, 3))), (std::vector<Pnt2D>{{3, 3}}));
    EXPECT_FALSE(crv->setCtrlPoint(0, 1, 1, 0.1));

    crv->addCtrlPoint(0, 0);
    EXPECT_FALSE(crv->isPossible());
    EXPECT_TRUE(crv->getEquivPolyline().empty());
    // Four more clicks zigzag between y = 1 and y = 0, and all of them are kept.
    for (int i = 1; i <= 4; ++i) {
        crv->addCtrlPoint(i, i % 2);
    }
    EXPECT_TRUE(crv->isPossible());
    EXPECT_EQ(crv->getNumberOfCtrlPoints(), 5);
    // Once complete, the equivalent polyline is the control-point objects themselves, and the
    // preview adds the cursor as the last entry.
    EXPECT_EQ(crv->getEquivPolyline(), crv->getCtrlPoints());
    EXPECT_EQ(coords(crv->getEquivPolylineCollecting(Pnt2D(9, 9))).back(), Pnt2D(9, 9));
}

TEST(PolylineTest, IsClosedAndIsStraight)
{
    // Closure needs both ends at one place: an end 1e-12 away already counts as open, and two
    // distinct points never close.
    EXPECT_TRUE(makePolyline({{0, 0}, {1, 0}, {0, 0}})->isClosed());
    EXPECT_FALSE(makePolyline({{0, 0}, {1, 0}, {1e-12, 0}})->isClosed());
    EXPECT_FALSE(makePolyline({{0, 0}, {1, 0}})->isClosed());

    // For isStraight(tol), a vertex 0.1 off the chord passes with tolerance 0.1 and one 0.2 off
    // fails. A single point is not straight at any tolerance.
    EXPECT_TRUE(makePolyline({{0, 0}, {4, 0}})->isStraight(0.0));
    EXPECT_TRUE(makePolyline({{0, 0}, {1, 0.1}, {2, -0.1}, {4, 0}})->isStraight(0.1));
    EXPECT_FALSE(makePolyline({{0, 0}, {1, 0.1}, {2, -0.2}, {4, 0}})->isStraight(0.1));
    EXPECT_FALSE(Polyline({pnt(0, 0)}).isStraight(1.0));
}

TEST(PolylineTest, JoinWithLinesAndPolylines)
{
    struct Case {
        const char* name;
        std::shared_ptr<Polyline> self;
        CurvePtr other;
        std::vector<Pnt2D> expected;
    };
    // The result is always a POLYLINE, even in the collinear first case, where the joint (1, 0)
    // stays as a vertex, unlike in Line's join. Reversed inputs are turned so the result runs from
    // self's far end to other's far end.
    const Case cases[] = {
        {"straight line, ending at the joint",
         makePolyline({{0, 0}, {1, 0}}),
         std::make_shared<Line>(pnt(2, 0), pnt(1, 0)),
         {{0, 0}, {1, 0}, {2, 0}}},
        {"this starts at the joint",
         makePolyline({{1, 0}, {0, 0}}),
         makePolyline({{1, 0}, {1, 1}, {2, 1}}),
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"both forward",
         makePolyline({{0, 0}, {0, 1}, {1, 0}}),
         makePolyline({{1, 0}, {1, 1}, {2, 1}}),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}}},
        {"both reversed",
         makePolyline({{1, 0}, {0, 1}, {0, 0}}),
         makePolyline({{2, 1}, {1, 1}, {1, 0}}),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        const JoinResult r = c.self->join(*c.other, Pnt2D(1, 0), 0.001);
        ASSERT_TRUE(r.status) << c.name;
        EXPECT_EQ(r.curve->getType(), CurveType::POLYLINE) << c.name;
        EXPECT_EQ(coords(r.curve->getCtrlPoints()), c.expected) << c.name;
    }
}

// Held still, a polyline finds its chord by bisection over arc lengths kept
// from the start: every evaluation must give the walk's own answer, bit for
// bit, also on repeated vertices, chords of no length, exact vertex
// parameters and parameters outside [0, 1].
TEST(PolylineTest, HeldStillEvaluatesExactlyAsTheWalkDoes)
{
    // A fixed seed keeps the 50 trials repeatable.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> param(-0.1, 1.1);
    for (int trial = 0; trial < 50; ++trial) {
        // The first trial: whole chord lengths adding up to 16, so that the
        // parameters k / 16 land exactly on vertices, repeated ones included.
        std::vector<Pnt2D> vertices{{0, 0}, {1, 0}, {1, 0}, {1, 2}, {3, 2},
                                    {3, 2}, {3, 2}, {3, 5}, {3, 5}, {3, 13}};
        // Trial 0 uses the ten listed vertices, and trial k > 0 draws 2 + 3k, from 5 up to 149.
        const int n = trial == 0 ? static_cast<int>(vertices.size()) : 2 + trial * 3;
        if (trial > 0) {
            vertices.clear();
        }
        for (int i = static_cast<int>(vertices.size()); i < n; ++i) {
            // About one vertex in five repeats the last one, giving chords of no length; the first
            // vertex never repeats.
            const bool repeat = !vertices.empty() && random() % 5 == 0;
            vertices.push_back(repeat ? vertices.back()
                                      : Pnt2D(coordinate(random), coordinate(random)));
        }
        const std::shared_ptr<Polyline> polyline = makePolyline(vertices);
        // Besides random t in [-0.1, 1.1], the list holds both ends, the largest double below 1,
        // the values i / (n - 1), and k / 16. On trial 0 the k / 16 values include exact vertex
        // parameters such as 3 / 16, where the chords reach 3 of 16.
        std::vector<double> params{0.0, 1.0, std::nextafter(1.0, 0.0), 0.5};
        for (int i = 0; i < 200; ++i) {
            params.push_back(param(random));
        }
        for (int i = 1; i < n; ++i) {
            params.push_back(static_cast<double>(i) / (n - 1));
        }
        for (int k = 1; k < 16; ++k) {
            params.push_back(k / 16.0);
        }
        // The reference answers come from the walk, taken before anything is held.
        std::vector<PolylineSegPoint> walked;
        for (double t : params) {
            walked.push_back(polyline->evalPointSeg(t));
        }
        // While held lives, to the end of the trial, evaluation takes the bisection path. Its
        // results must match with EXPECT_EQ, not within a tolerance.
        const Curve::PointsHeldStill held(*polyline);
        for (size_t k = 0; k < params.size(); ++k) {
            const PolylineSegPoint measured = polyline->evalPointSeg(params[k]);
            SCOPED_TRACE("trial " + std::to_string(trial) + ", t = " + std::to_string(params[k]));
            EXPECT_EQ(measured.seg, walked[k].seg);
            EXPECT_EQ(measured.t, walked[k].t);
            EXPECT_EQ(measured.point->x, walked[k].point->x);
            EXPECT_EQ(measured.point->y, walked[k].point->y);
        }
    }
}

} // namespace
