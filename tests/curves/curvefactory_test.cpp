/*
 * Checks that CurveFactory::build turns a kind and a list of point objects into a curve, or
 * refuses it with status false, a null curve and a message naming the problem. It also checks that
 * check gives the same verdict as build on coincident points. kindCases holds one complete curve
 * of each of the six kinds. The tests for good builds, wrong counts and bad points all reuse it,
 * so each kind is checked the same way. forClicks is checked separately: it gives a fresh empty
 * curve for clicking, and nothing for NONE.
 */
#include "curves/curvefactory.h"

#include "support/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One valid input per kind, whose midway is compared with evalPoint(0.5). For the cubic
// (0,0),(0,4),(4,4),(4,0), the weights 1/8, 3/8, 3/8 and 1/8 give (2, 3). For the circle with
// centre (1, 1) through (3, 1), t = 0.5 is the opposite point (-1, 1).
struct KindCase {
    CurveType kind;
    std::vector<Pnt2D> points;
    // Where the curve is at t = 0.5, by its closed form.
    Pnt2D midway;
};

// Complete curves of every kind, with points in the file's order.
const KindCase kindCases[] = {
    {CurveType::LINE, {{0, 0}, {4, 2}}, {2, 1}},
    {CurveType::POLYLINE, {{0, 0}, {3, 0}, {3, 4}, {6, 4}}, {3, 2}},
    {CurveType::QUADBEZIER, {{0, 0}, {2, 4}, {4, 0}}, {2, 2}},
    {CurveType::CUBICBEZIER, {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {2, 3}},
    {CurveType::CIRCLE, {{1, 1}, {3, 1}}, {-1, 1}},
    // The end (0, 3) is put onto the circle of radius 2, at (0, 2).
    {CurveType::CIRCLEARC, {{0, 0}, {2, 0}, {0, 3}}, {std::sqrt(2.0), std::sqrt(2.0)}},
};

// A margin of 1e-12 leaves room only for rounding, such as in the square roots of the arc's
// midway.
void expectNear(const Pnt2D& actual, const Pnt2D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(CurveFactoryTest, BuildsEachKindOnTheGivenPointObjects)
{
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(toString(c.kind));
        const std::vector<PntPtr> pts = points(c.points);
        // The factory must keep the very point objects passed in: the control-point check below
        // compares pointers, not coordinates.
        const CurveBuild built = CurveFactory::build(c.kind, pts);
        ASSERT_TRUE(built.status) << built.message;
        EXPECT_EQ(built.message, "");
        EXPECT_EQ(built.curve->getType(), c.kind);
        EXPECT_EQ(built.curve->getCtrlPoints(), pts);
        // For CIRCLE and CIRCLEARC the centre comes first, so the curve starts at the second
        // point. A circle also ends where it starts, while an arc ends at its last point.
        const bool centreFirst = c.kind == CurveType::CIRCLE || c.kind == CurveType::CIRCLEARC;
        EXPECT_EQ(built.curve->getPntInit(), centreFirst ? pts[1] : pts.front());
        EXPECT_EQ(built.curve->getPntEnd(), c.kind == CurveType::CIRCLE ? pts[1] : pts.back());
        expectNear(*built.curve->evalPoint(0.5), c.midway);
        EXPECT_GE(built.curve->getEquivPolyline().size(), 2u);
    }
}

TEST(CurveFactoryTest, RefusesAWrongNumberOfPoints)
{
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(toString(c.kind));
        const std::string count = std::to_string(c.points.size());
        // fewer drops the last point and more adds (9, 9). For LINE that makes 1 and 3 points,
        // refused as "LINE takes 2 points, not 1" and "not 3".
        std::vector<Pnt2D> fewer(c.points.begin(), c.points.end() - 1);
        std::vector<Pnt2D> more = c.points;
        more.push_back({9, 9});
        // A polyline takes any count from 2 up, so its five points are accepted. Only a single
        // point is too few, and the message says "at least 2".
        if (c.kind == CurveType::POLYLINE) {
            fewer = {{0, 0}};
            EXPECT_TRUE(CurveFactory::build(c.kind, points(more)).status);
        } else {
            const CurveBuild tooMany = CurveFactory::build(c.kind, points(more));
            EXPECT_FALSE(tooMany.status);
            EXPECT_EQ(tooMany.curve, nullptr);
            EXPECT_EQ(tooMany.message, toString(c.kind) + " takes " + count + " points, not " +
                                           std::to_string(more.size()));
        }
        const CurveBuild tooFew = CurveFactory::build(c.kind, points(fewer));
        EXPECT_FALSE(tooFew.status);
        EXPECT_EQ(tooFew.curve, nullptr);
        const std::string takes = c.kind == CurveType::POLYLINE ? "at least 2" : count;
        EXPECT_EQ(tooFew.message, toString(c.kind) + " takes " + takes + " points, not " +
                                      std::to_string(fewer.size()));
    }
    // An empty list is reported like any other wrong count.
    EXPECT_EQ(CurveFactory::build(CurveType::LINE, {}).message, "LINE takes 2 points, not 0");
}

TEST(CurveFactoryTest, RefusesPointsThatAreNotSetOrNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(toString(c.kind));
        const std::size_t last = c.points.size() - 1;
        // NaN, infinity and a mix of both are each put at the last index, so the message must
        // carry that index, for a cubic 3.
        for (const Pnt2D& bad : {Pnt2D(nan, 0), Pnt2D(0, inf), Pnt2D(-inf, nan)}) {
            std::vector<PntPtr> pts = points(c.points);
            pts[last] = std::make_shared<Pnt2D>(bad);
            const CurveBuild built = CurveFactory::build(c.kind, pts);
            EXPECT_FALSE(built.status);
            EXPECT_EQ(built.curve, nullptr);
            EXPECT_EQ(built.message, "point " + std::to_string(last) + " is not a finite point");
        }
        // A null pointer gets the same message as a non-finite point, here with index 0.
        std::vector<PntPtr> unset = points(c.points);
        unset[0] = nullptr;
        EXPECT_EQ(CurveFactory::build(c.kind, unset).message, "point 0 is not a finite point");
    }
}

TEST(CurveFactoryTest, RefusesExactlyTheCoincidencesAKindCannotHave)
{
    // degenerate marks the inputs that must be refused. Moving one LINE end by 1e-9 is enough to
    // pass. An arc is refused only when its centre sits on the start or end, not when start and
    // end meet. Beziers are refused only when all points coincide, and polylines never for
    // coincidence.
    const struct {
        CurveType kind;
        std::vector<Pnt2D> points;
        bool degenerate;
    } cases[] = {
        {CurveType::LINE, {{1, 2}, {1, 2}}, true},
        {CurveType::LINE, {{1, 2}, {1, 2.000000001}}, false},
        {CurveType::CIRCLE, {{1, 2}, {1, 2}}, true},
        {CurveType::CIRCLEARC, {{1, 2}, {1, 2}, {3, 2}}, true},
        {CurveType::CIRCLEARC, {{1, 2}, {3, 2}, {1, 2}}, true},
        // A whole turn: start and end on one place.
        {CurveType::CIRCLEARC, {{1, 2}, {3, 2}, {3, 2}}, false},
        {CurveType::QUADBEZIER, {{1, 2}, {1, 2}, {1, 2}}, true},
        {CurveType::QUADBEZIER, {{1, 2}, {5, 5}, {1, 2}}, false},
        {CurveType::QUADBEZIER, {{1, 2}, {1, 2}, {5, 5}}, false},
        {CurveType::CUBICBEZIER, {{1, 2}, {1, 2}, {1, 2}, {1, 2}}, true},
        {CurveType::CUBICBEZIER, {{1, 2}, {1, 2}, {1, 2}, {1, 3}}, false},
        {CurveType::CUBICBEZIER, {{1, 2}, {0, 5}, {2, 5}, {1, 2}}, false},
        // A cut next to a vertex may leave a polyline ending on a copy of it.
        {CurveType::POLYLINE, {{1, 2}, {4, 2}, {4, 2}}, false},
        {CurveType::POLYLINE, {{1, 2}, {1, 2}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.kind) + " on " + std::to_string(c.points.size()) + " points");
        const std::vector<PntPtr> pts = points(c.points);
        const CurvePointsCheck checked = CurveFactory::check(c.kind, pts);
        const CurveBuild built = CurveFactory::build(c.kind, pts);
        // A refusal gives the fixed sentence naming the kind, and an accepted input gives an empty
        // message, from check and build alike.
        EXPECT_EQ(checked.status, !c.degenerate);
        EXPECT_EQ(built.status, !c.degenerate);
        EXPECT_EQ(built.curve == nullptr, c.degenerate);
        const std::string refusal = "the points do not make a " + toString(c.kind) + " curve";
        EXPECT_EQ(checked.message, c.degenerate ? refusal : "");
        EXPECT_EQ(built.message, checked.message);
    }
}

TEST(CurveFactoryTest, NoneIsNoCurveKind)
{
    // NONE is refused by its kind with its own message, even though the two points would make a
    // valid LINE.
    const CurveBuild built = CurveFactory::build(CurveType::NONE, points({{0, 0}, {1, 0}}));
    EXPECT_FALSE(built.status);
    EXPECT_EQ(built.curve, nullptr);
    EXPECT_EQ(built.message, "NONE is not a curve kind");
    EXPECT_EQ(CurveFactory::forClicks(CurveType::NONE), nullptr);
}

TEST(CurveFactoryTest, CurvesForClicksStartEmpty)
{
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(toString(c.kind));
        // forClicks takes no points: the curve starts with none and is filled by clicks.
        const CurvePtr curve = CurveFactory::forClicks(c.kind);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->getType(), c.kind);
        EXPECT_EQ(curve->getNumberOfCtrlPoints(), 0);
        // Each call must hand out a new object, so two collections never share one curve.
        EXPECT_NE(curve, CurveFactory::forClicks(c.kind));
    }
}

} // namespace
