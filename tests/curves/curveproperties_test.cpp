// Properties that every curve kind shares, checked on one curve of each kind
// built click by click as the collector builds it.

#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/curve.h"
#include "curves/line.h"
#include "curves/polyline.h"
#include "curves/quadbezier.h"
#include "support/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Pairs each sample with the kind it must report, so a curve of the wrong type shows up in the
// first test.
struct KindSample {
    CurveType type;
    CurvePtr curve;
};

// Each test calls this anew, so the tests that move an end point in place work on curves built for
// them and not on a shared set.
std::vector<KindSample> sampleOfEachKind()
{
    return {
        {CurveType::LINE, collectCurve<Line>({{0, 0}, {3, 1}})},
        {CurveType::POLYLINE, collectCurve<Polyline>({{0, 0}, {1, 2}, {3, 1}, {4, 3}})},
        {CurveType::QUADBEZIER, collectCurve<QuadBezier>({{0, 0}, {2, 0}, {1, 2}})},
        {CurveType::CUBICBEZIER, collectCurve<CubicBezier>({{0, 0}, {3, 0}, {0, 3}, {3, 3}})},
        {CurveType::CIRCLE, collectCurve<Circle>({{1, 1}, {3, 1}})},
        {CurveType::CIRCLEARC, collectCurve<CircleArc>({{0, 0}, {2, 0}, {-1, 1}})},
    };
}

// The kinds held to the shortcut checked at the end of this file; the two Bezier kinds are left
// out of that test.
bool isDirectScheme(CurveType type)
{
    return type == CurveType::LINE || type == CurveType::POLYLINE || type == CurveType::CIRCLE ||
           type == CurveType::CIRCLEARC;
}

// A margin of 1e-9 is used because split pieces and closest-point answers are computed, not
// copied. what labels a failure with the kind and parameters.
void expectSamePlace(const Pnt2D& actual, const Pnt2D& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// Every point object a curve hands out.
std::vector<PntPtr> pointsOf(const CurvePtr& crv)
{
    // Duplicates within one curve do no harm: the caller only counts how often each right-piece
    // pointer occurs among the left piece's.
    std::vector<PntPtr> pts = crv->getCtrlPoints();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();
    pts.insert(pts.end(), poly.begin(), poly.end());
    pts.push_back(crv->getPntInit());
    pts.push_back(crv->getPntEnd());
    return pts;
}

TEST(CurvePropertiesTest, SamplesAreCompleteCurvesOfTheirKind)
{
    for (const KindSample& k : sampleOfEachKind()) {
        EXPECT_EQ(k.curve->getType(), k.type);
        // isPossible says the clicks made a whole curve, and its polyline must then have at least
        // two entries.
        EXPECT_TRUE(k.curve->isPossible()) << toString(k.type);
        EXPECT_GE(k.curve->getEquivPolyline().size(), 2u) << toString(k.type);
    }
}

// The end coordinates are those of the parameters 0 and 1.
TEST(CurvePropertiesTest, EndCoordinatesAreTheParameterEnds)
{
    for (const KindSample& k : sampleOfEachKind()) {
        const std::string name = toString(k.type);
        // For a circle both ends are the same point on the circle, so evalPoint(0.0) and
        // evalPoint(1.0) must both land there.
        expectSamePlace(Pnt2D(k.curve->getXinit(), k.curve->getYinit()), *k.curve->evalPoint(0.0),
                        name);
        expectSamePlace(Pnt2D(k.curve->getXend(), k.curve->getYend()), *k.curve->evalPoint(1.0),
                        name);
    }
}

// The left piece of split(t) at u is the curve at u * t; the right piece at u
// is the curve at t + u * (1 - t).
TEST(CurvePropertiesTest, SplitPiecesKeepTheParametrization)
{
    // A fixed seed draws the same cases on every run. Cuts stay within [0.01, 0.99], away from the
    // ends where split hands back the curve itself. For t = 0.4 and u = 0.5, the left piece must
    // be at the curve's 0.2 and the right at 0.4 + 0.5 * 0.6 = 0.7.
    std::mt19937 random(20240501);
    std::uniform_real_distribution<double> cut(0.01, 0.99);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    for (const KindSample& k : sampleOfEachKind()) {
        for (int trial = 0; trial < 20; ++trial) {
            const double t = cut(random);
            const double u = along(random);
            const SplitResult pieces = k.curve->split(t);
            // A null piece would leave the checks below nothing to evaluate, so the test stops
            // here.
            ASSERT_TRUE(pieces.left && pieces.right) << toString(k.type) << " t = " << t;
            const std::string what =
                toString(k.type) + " t = " + std::to_string(t) + " u = " + std::to_string(u);
            expectSamePlace(*pieces.left->evalPoint(u), *k.curve->evalPoint(u * t), what);
            expectSamePlace(*pieces.right->evalPoint(u), *k.curve->evalPoint(t + u * (1 - t)),
                            what);
        }
    }
}

TEST(CurvePropertiesTest, SplitNearAnEndReturnsTheCurveItself)
{
    for (const KindSample& k : sampleOfEachKind()) {
        // At or below 1e-7, including 0 and negative values, both splits give no left piece and
        // the very same curve object as the right. The mirror case holds from 1 - 1e-7 upward.
        for (double t : {-0.5, 0.0, 1e-7}) {
            for (const SplitResult& pieces : {k.curve->splitRaw(t), k.curve->split(t)}) {
                EXPECT_EQ(pieces.left, nullptr) << toString(k.type) << " t = " << t;
                EXPECT_EQ(pieces.right, k.curve) << toString(k.type) << " t = " << t;
            }
        }
        for (double t : {1 - 1e-7, 1.0, 1.5}) {
            for (const SplitResult& pieces : {k.curve->splitRaw(t), k.curve->split(t)}) {
                EXPECT_EQ(pieces.left, k.curve) << toString(k.type) << " t = " << t;
                EXPECT_EQ(pieces.right, nullptr) << toString(k.type) << " t = " << t;
            }
        }
    }
}

// The model moves an end point in place and then splits; a Bezier curve
// handed back whole must come with a polyline that follows the moved point.
TEST(CurvePropertiesTest, SplitRefreshesTheCachedPolylineOfTheCurveHandedBack)
{
    for (const KindSample& k : sampleOfEachKind()) {
        if (k.type != CurveType::QUADBEZIER && k.type != CurveType::CUBICBEZIER) {
            continue;
        }
        // This first call fills the cache, so the call after the move must rebuild it and not
        // return the old polyline.
        k.curve->getEquivPolyline();
        // Moves the end one unit in x through the shared point object, without telling the curve.
        k.curve->getPntEnd()->setCoords(k.curve->getXend() + 1.0, k.curve->getYend());
        // A cut at 1.0 returns the curve whole as the left piece, as the test above expects.
        const SplitResult whole = k.curve->split(1.0);
        ASSERT_EQ(whole.left, k.curve);
        for (const PntPtr& p : k.curve->getEquivPolyline()) {
            // Every polyline vertex must lie on the moved curve, within 1e-6.
            EXPECT_LT(k.curve->closestPoint(p->x, p->y).distance, 1e-6) << toString(k.type);
        }
    }
}

TEST(CurvePropertiesTest, SplitPiecesShareNoPoint)
{
    for (const KindSample& k : sampleOfEachKind()) {
        for (double t : {0.3, 0.5}) {
            const SplitResult pieces = k.curve->split(t);
            ASSERT_TRUE(pieces.left && pieces.right);
            const std::vector<PntPtr> left = pointsOf(pieces.left);
            for (const PntPtr& p : pointsOf(pieces.right)) {
                // No point object may be held by both pieces, so moving the cut end of one piece
                // in place cannot drag the other.
                EXPECT_EQ(std::count(left.begin(), left.end(), p), 0)
                    << toString(k.type) << " t = " << t;
            }
        }
    }
}

TEST(CurvePropertiesTest, ClosestPointOfAPointOnTheCurveIsAtDistanceZero)
{
    for (const KindSample& k : sampleOfEachKind()) {
        // The parameters include both ends and uneven interior values. Each answer must be within
        // 1e-7 in distance and at the same place within 1e-9.
        for (double t : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0}) {
            const PntPtr onCurve = k.curve->evalPoint(t);
            const ClosestPointResult r = k.curve->closestPoint(onCurve->x, onCurve->y);
            EXPECT_TRUE(r.status) << toString(k.type) << " t = " << t;
            EXPECT_NEAR(r.distance, 0.0, 1e-7) << toString(k.type) << " t = " << t;
            expectSamePlace(*r.point, *onCurve, toString(k.type));
        }
    }
}

// The polyline's end entries are the curve's own end points where the kind
// says so; the moving of an own point in place then moves the entry.
TEST(CurvePropertiesTest, EquivPolylineEndsAreOwnPointsByKind)
{
    // firstOwn says whether the polyline's first entry is the curve's own start object.
    // interiorOwn says whether its inner entries are control-point objects. The last entry is
    // checked to be the own end object for every kind.
    struct Ownership {
        CurveType type;
        bool firstOwn, interiorOwn;
    };
    const Ownership table[] = {
        {CurveType::LINE, true, true},         {CurveType::POLYLINE, true, true},
        {CurveType::QUADBEZIER, false, false}, {CurveType::CUBICBEZIER, false, false},
        {CurveType::CIRCLE, true, false},      {CurveType::CIRCLEARC, true, false},
    };
    for (const KindSample& k : sampleOfEachKind()) {
        // The table has a row for each of the six sample kinds, so the search always finds one.
        const Ownership own = *std::find_if(std::begin(table), std::end(table),
                                            [&k](const Ownership& o) { return o.type == k.type; });
        const std::vector<PntPtr> poly = k.curve->getEquivPolyline();
        const std::vector<PntPtr> ctrl = k.curve->getCtrlPoints();
        const std::string name = toString(k.type);

        EXPECT_EQ(poly.front() == k.curve->getPntInit(), own.firstOwn) << name;
        EXPECT_EQ(poly.back(), k.curve->getPntEnd()) << name;
        // Only the inner entries are checked; a two-entry polyline, as a line's, has none.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            const bool isCtrl = std::count(ctrl.begin(), ctrl.end(), poly[i]) > 0;
            EXPECT_EQ(isCtrl, own.interiorOwn) << name << " entry " << i;
        }

        // Moves the end in place after the polyline was read, so the next read must follow it,
        // whether cached or not.
        k.curve->getPntEnd()->setCoords(-7, -7);
        EXPECT_EQ(*k.curve->getEquivPolyline().back(), Pnt2D(-7, -7)) << name;
    }
}

// Within COORD_TOL of evalPoint(tStart) the direct scheme answers at once:
// distance 0 and tStart unchanged; farther away it is closestPoint.
TEST(CurvePropertiesTest, DirectSchemeShortCut)
{
    for (const KindSample& k : sampleOfEachKind()) {
        if (!isDirectScheme(k.type)) {
            continue;
        }
        // At tStart = 0.4, an offset of 9e-6 on both axes must still count as at the start point.
        // The distance must be exactly 0 and t must come back unchanged, compared with EXPECT_EQ.
        const double tStart = 0.4;
        const PntPtr start = k.curve->evalPoint(tStart);
        const ClosestPointResult near =
            k.curve->closestPointParam(start->x + 9e-6, start->y - 9e-6, tStart);
        EXPECT_TRUE(near.status) << toString(k.type);
        EXPECT_EQ(near.distance, 0.0) << toString(k.type);
        EXPECT_EQ(near.t, tStart) << toString(k.type);

        // An offset of 2e-5 in x alone is outside, so the answer must match closestPoint's bit for
        // bit, with a distance above zero.
        const ClosestPointResult far =
            k.curve->closestPointParam(start->x + 2e-5, start->y, tStart);
        const ClosestPointResult direct = k.curve->closestPoint(start->x + 2e-5, start->y);
        EXPECT_EQ(far.t, direct.t) << toString(k.type);
        EXPECT_EQ(far.distance, direct.distance) << toString(k.type);
        EXPECT_GT(far.distance, 0.0) << toString(k.type);
    }
}

} // namespace
