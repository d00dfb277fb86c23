// What the two Bezier kinds share, checked on one sample curve of each:
// collection and the first rubber band, flattening, the polyline's own end, reshaping,
// splitting, joining the pieces of a split back together, and the join
// refusals.

#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"
#include "support/builders.h"
#include "support/pointchecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double EPS = 1e-9;

// The curve of the kind through the given control points, in curve order.
template <typename Kind> std::shared_ptr<Kind> through(const std::vector<Pnt2D>& ctrl);

template <> std::shared_ptr<QuadBezier> through(const std::vector<Pnt2D>& ctrl)
{
    return std::make_shared<QuadBezier>(pnt(ctrl[0].x, ctrl[0].y), pnt(ctrl[1].x, ctrl[1].y),
                                        pnt(ctrl[2].x, ctrl[2].y));
}

template <> std::shared_ptr<CubicBezier> through(const std::vector<Pnt2D>& ctrl)
{
    return std::make_shared<CubicBezier>(pnt(ctrl[0].x, ctrl[0].y), pnt(ctrl[1].x, ctrl[1].y),
                                         pnt(ctrl[2].x, ctrl[2].y), pnt(ctrl[3].x, ctrl[3].y));
}

struct ReshapeCase {
    int id;
    Pnt2D to;
    bool moved;
};

struct JoinRefusal {
    const char* name;
    std::vector<Pnt2D> self;
    std::vector<Pnt2D> other;
    bool straight; // else incompatible control points
};

// The arch clicked as (0, 0), (2, 0), (1, 2): start, end, middle control point.
struct Arch {
    using Kind = QuadBezier;
    static std::vector<Pnt2D> clicks() { return {{0, 0}, {2, 0}, {1, 2}}; }
    static std::vector<Pnt2D> ctrlPoints() { return {{0, 0}, {1, 2}, {2, 0}}; }
    static constexpr std::size_t polylineSize = 23;
    // 0.001 of the control polygon's size.
    static constexpr double flatteningTol = 0.001 * 2.0 * 2.2360679774997896;
    static constexpr double xmax = 2.0;
    static constexpr double ymax = 1.0;
    static std::vector<Pnt2D> leftHalf() { return {{0, 0}, {0.5, 1}, {1, 1}}; }
    static std::vector<Pnt2D> rightHalf() { return {{1, 1}, {1.5, 1}, {2, 0}}; }
    static std::vector<ReshapeCase> reshapes()
    {
        return {
            {0, {-1, 0}, true},   {1, {1, 3}, true},
            {2, {3, 1}, true},    {0, {1, 1.5}, false}, // exactly tol from the middle point
            {1, {2, 0.4}, false}, {2, {0.3, 0.3}, false},
            {3, {5, 5}, false},   {-1, {5, 5}, false},
        };
    }
    static constexpr const char* straightMessage =
        "Cannot join segments:\n A quadratic Bezier curve to be joined is straight.";
    static constexpr const char* incompatibleMessage =
        "Cannot join segments:\n Incompatible control points of quadratic Bezier curves.";
    // The curve (0, 0), (1, 1), (2, 0) ends at the joint (2, 0) with the
    // tangent (1, -1).
    static Pnt2D joint() { return {2, 0}; }
    static std::vector<JoinRefusal> joinRefusals()
    {
        const std::vector<Pnt2D> self = {{0, 0}, {1, 1}, {2, 0}};
        return {
            {"straight other", self, {{2, 0}, {3, -1.0005}, {4, -2}}, true},
            {"straight self", {{4, -2}, {3, -1.0005}, {2, 0}}, self, true},
            {"kink", self, {{2, 0}, {3, 1}, {4, 0}}, false},
            // The start tangent of the other and the end tangent of this one
            // are parallel: no middle point exists.
            {"parallel tangents", self, {{2, 0}, {3, -1}, {4, 0}}, false},
            // The other's end lies on this curve's start tangent line.
            {"end on start tangent", self, {{2, 0}, {3, -1}, {4, 4}}, false},
        };
    }
};

// The bridge clicked as (0, 0), (3, 0), (0, 3), (3, 3): start, end, first and
// second inner control point.
struct Bridge {
    using Kind = CubicBezier;
    static std::vector<Pnt2D> clicks() { return {{0, 0}, {3, 0}, {0, 3}, {3, 3}}; }
    static std::vector<Pnt2D> ctrlPoints() { return {{0, 0}, {0, 3}, {3, 3}, {3, 0}}; }
    static constexpr std::size_t polylineSize = 27;
    static constexpr double flatteningTol = 0.001 * 9.0;
    static constexpr double xmax = 3.0;
    static constexpr double ymax = 2.25;
    static std::vector<Pnt2D> leftHalf() { return {{0, 0}, {0, 1.5}, {0.75, 2.25}, {1.5, 2.25}}; }
    static std::vector<Pnt2D> rightHalf() { return {{1.5, 2.25}, {2.25, 2.25}, {3, 1.5}, {3, 0}}; }
    static std::vector<ReshapeCase> reshapes()
    {
        return {
            {0, {-1, 0}, true},   {1, {0, 4}, true},    {2, {4, 4}, true},
            {3, {4, 0}, true},    {0, {0, 2.5}, false}, // exactly tol from the first inner point
            {1, {3.2, 3}, false}, {2, {3, 0.3}, false}, {3, {0.1, 0.1}, false},
            {4, {5, 5}, false},   {-1, {5, 5}, false},
        };
    }
    static constexpr const char* straightMessage =
        "Cannot join segments:\n A cubic Bezier curve to be joined is straight.";
    static constexpr const char* incompatibleMessage =
        "Cannot join segments:\n Incompatible control points of cubic Bezier curves.";
    // The bridge ends at the joint (3, 0), coming down from (3, 3).
    static Pnt2D joint() { return {3, 0}; }
    static std::vector<JoinRefusal> joinRefusals()
    {
        return {
            {"straight other", ctrlPoints(), {{3, 0}, {3, -1}, {3.0005, -2}, {3, -3}}, true},
            {"straight self",
             {{3, 3}, {3, 2}, {3.0005, 1}, {3, 0}},
             {{3, 0}, {3, -1}, {4, -2}, {5, -2}},
             true},
            {"kink", ctrlPoints(), {{3, 0}, {4, -1}, {5, 0}, {6, 0}}, false},
            // Both inner points around the joint lie on it: the joint divides
            // nothing.
            {"inner points on the joint",
             {{0, 0}, {0, 3}, {3, 0}, {3, 0}},
             {{3, 0}, {3, 0}, {6, -3}, {6, 0}},
             false},
        };
    }
};

template <typename Sample> std::shared_ptr<typename Sample::Kind> clicked()
{
    return collectCurve<typename Sample::Kind>(Sample::clicks());
}

template <typename Sample> CurvePtr reversed(const CurvePtr& crv)
{
    std::vector<Pnt2D> ctrl = coords(crv->getCtrlPoints());
    return through<typename Sample::Kind>({ctrl.rbegin(), ctrl.rend()});
}

template <typename Sample> class BezierCurves : public ::testing::Test {
};
using Samples = ::testing::Types<Arch, Bridge>;
TYPED_TEST_SUITE(BezierCurves, Samples);

TYPED_TEST(BezierCurves, AfterTheFirstClickTheRubberBandIsALine)
{
    auto crv = std::make_shared<typename TypeParam::Kind>();
    crv->addCtrlPoint(0, 0);
    EXPECT_EQ(coords(crv->getEquivPolylineCollecting(Pnt2D(5, 5))),
              (std::vector<Pnt2D>{{0, 0}, {5, 5}}));
    EXPECT_FALSE(crv->isPossible());
}

// Before its last click a curve is not possible and has no polyline; the last
// click completes it, its control points in curve order, and further clicks
// are ignored.
TYPED_TEST(BezierCurves, CollectsItsClicksAndIgnoresMore)
{
    auto crv = std::make_shared<typename TypeParam::Kind>();
    const std::vector<Pnt2D> clicks = TypeParam::clicks();
    for (std::size_t i = 0; i + 1 < clicks.size(); ++i) {
        crv->addCtrlPoint(clicks[i].x, clicks[i].y);
        EXPECT_FALSE(crv->isPossible());
        EXPECT_TRUE(crv->getEquivPolyline().empty());
    }
    crv->addCtrlPoint(clicks.back().x, clicks.back().y);
    crv->addCtrlPoint(7, 7);
    EXPECT_TRUE(crv->isPossible());
    EXPECT_EQ(crv->getNumberOfCtrlPoints(), static_cast<int>(clicks.size()));
    EXPECT_EQ(coords(crv->getCtrlPoints()), TypeParam::ctrlPoints());
    EXPECT_EQ(crv->getReshapeCtrlPoints(), crv->getCtrlPoints());
}

TYPED_TEST(BezierCurves, FlattensByRecursiveHalving)
{
    auto crv = clicked<TypeParam>();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();
    ASSERT_EQ(poly.size(), TypeParam::polylineSize);
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
    EXPECT_NE(poly.front(), crv->getPntInit());
    EXPECT_EQ(poly.back(), crv->getPntEnd());

    // Every vertex lies on the curve, and every chord within the flattening
    // tolerance of it.
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        EXPECT_LT(crv->closestPoint(poly[i]->x, poly[i]->y).distance, 1e-6);
        const Pnt2D chordMid = (*poly[i] + *poly[i + 1]) * 0.5;
        EXPECT_LT(crv->closestPoint(chordMid.x, chordMid.y).distance, TypeParam::flatteningTol);
    }

    const BoundBox box = crv->getBoundBox();
    EXPECT_DOUBLE_EQ(box.xmin, 0.0);
    EXPECT_DOUBLE_EQ(box.xmax, TypeParam::xmax);
    EXPECT_DOUBLE_EQ(box.ymin, 0.0);
    EXPECT_DOUBLE_EQ(box.ymax, TypeParam::ymax);
    double chords = 0.0;
    for (size_t i = 0; i + 1 < poly.size(); ++i)
        chords += Pnt2D::euclidiandistance(*poly[i], *poly[i + 1]);
    EXPECT_DOUBLE_EQ(crv->length(), chords);
}

// The polyline's last point is the curve's own end point; its first is a copy.
TYPED_TEST(BezierCurves, MovingTheOwnEndPointMovesThePolylineEnd)
{
    auto crv = clicked<TypeParam>();
    const std::vector<PntPtr> poly = crv->getEquivPolyline();
    crv->getPntEnd()->setCoords(5, -1);
    EXPECT_EQ(*poly.back(), Pnt2D(5, -1));
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
    crv->getPntInit()->setCoords(-1, 0);
    EXPECT_EQ(*poly.front(), Pnt2D(0, 0));
}

TYPED_TEST(BezierCurves, ReshapesUnlessTooCloseToAnotherControlPoint)
{
    const double tol = 0.5;
    for (const ReshapeCase& c : TypeParam::reshapes()) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id);
        auto crv = clicked<TypeParam>();
        const std::vector<PntPtr> ctrl = crv->getCtrlPoints();
        const std::vector<Pnt2D> polyBefore = coords(crv->getEquivPolyline());
        const bool known = c.id >= 0 && c.id < static_cast<int>(ctrl.size());
        EXPECT_EQ(crv->setCtrlPoint(c.id, c.to.x, c.to.y, tol), c.moved);
        if (c.moved) {
            ASSERT_TRUE(known);
            EXPECT_EQ(crv->getCtrlPoints()[c.id], ctrl[c.id]);
            EXPECT_EQ(*ctrl[c.id], c.to);
            EXPECT_NE(coords(crv->getEquivPolyline()), polyBefore);
        } else {
            EXPECT_EQ(coords(crv->getCtrlPoints()), TypeParam::ctrlPoints());
        }
    }

    std::vector<Pnt2D> fewer = TypeParam::clicks();
    fewer.pop_back();
    EXPECT_FALSE(collectCurve<typename TypeParam::Kind>(fewer)->setCtrlPoint(0, 5, 5, tol));
}

TYPED_TEST(BezierCurves, SplitsByDeCasteljau)
{
    auto crv = clicked<TypeParam>();
    const SplitResult halves = crv->splitRaw(0.5);
    ASSERT_TRUE(halves.left && halves.right);
    expectCtrlPoints(*halves.left, TypeParam::leftHalf(), EPS);
    expectCtrlPoints(*halves.right, TypeParam::rightHalf(), EPS);
    EXPECT_EQ(halves.left->getPntInit(), crv->getPntInit());
    EXPECT_EQ(halves.right->getPntEnd(), crv->getPntEnd());
    EXPECT_NE(halves.left->getPntEnd(), halves.right->getPntInit());

    const SplitResult pieces = crv->split(0.3);
    ASSERT_TRUE(pieces.left && pieces.right);
    expectNear(*pieces.left->getPntEnd(), *crv->evalPoint(0.3), EPS);
    expectNear(*pieces.right->getPntInit(), *crv->evalPoint(0.3), EPS);
    EXPECT_EQ(pieces.left->getEquivPolyline().back(), pieces.left->getPntEnd());
    EXPECT_EQ(pieces.right->getEquivPolyline().back(), crv->getPntEnd());
}

// Splitting a curve and joining the two pieces back, each taken forward or
// reversed and either one asking, gives the curve again.
TYPED_TEST(BezierCurves, JoinsSplitPiecesBackInEveryOrientation)
{
    struct Case {
        double t;
        bool leftReversed;
        bool rightReversed;
        bool callOnLeft;
        bool resultReversed;
    };
    const Case cases[] = {
        {0.5, false, false, true, false}, {0.5, false, false, false, false},
        {0.3, false, true, true, false},  {0.3, true, false, true, true},
        {0.7, true, false, false, false}, {0.7, false, true, false, true},
        {0.2, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const SplitResult pieces = clicked<TypeParam>()->split(c.t);
        const CurvePtr left = c.leftReversed ? reversed<TypeParam>(pieces.left) : pieces.left;
        const CurvePtr right = c.rightReversed ? reversed<TypeParam>(pieces.right) : pieces.right;
        const Pnt2D joint = *pieces.left->getPntEnd();

        const JoinResult joined =
            c.callOnLeft ? left->join(*right, joint, 0.001) : right->join(*left, joint, 0.001);
        ASSERT_TRUE(joined.status);
        EXPECT_TRUE(joined.message.empty());
        std::vector<Pnt2D> expected = TypeParam::ctrlPoints();
        if (c.resultReversed)
            expected = {expected.rbegin(), expected.rend()};
        expectCtrlPoints(*joined.curve, expected, EPS);
        EXPECT_EQ(joined.curve->getEquivPolyline().size(), TypeParam::polylineSize);
    }
}

TYPED_TEST(BezierCurves, JoinRefusals)
{
    using Kind = typename TypeParam::Kind;
    for (const JoinRefusal& c : TypeParam::joinRefusals()) {
        SCOPED_TRACE(c.name);
        const JoinResult joined =
            through<Kind>(c.self)->join(*through<Kind>(c.other), TypeParam::joint(), 0.001);
        EXPECT_FALSE(joined.status);
        EXPECT_EQ(joined.curve, nullptr);
        EXPECT_EQ(joined.message,
                  c.straight ? TypeParam::straightMessage : TypeParam::incompatibleMessage);
    }
}

} // namespace
