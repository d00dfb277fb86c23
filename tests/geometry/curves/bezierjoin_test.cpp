// Both Bezier kinds: splitting a curve and joining the two pieces back, each
// taken forward or reversed and either one asking, gives the curve again.

#include "curvetesthelpers.h"
#include "geometry/curves/cubicbezier.h"
#include "geometry/curves/quadbezier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr double EPS = 1e-9;

// The arch clicked as (0, 0), (2, 0), (1, 2): start, end, middle control point.
struct Arch {
    static CurvePtr clicked()
    {
        auto crv = std::make_shared<QuadBezier>();
        for (const Pnt2D& click : {Pnt2D(0, 0), Pnt2D(2, 0), Pnt2D(1, 2)})
            crv->addCtrlPoint(click.x, click.y);
        return crv;
    }
    static CurvePtr reversed(const CurvePtr& crv)
    {
        const std::vector<PntPtr> ctrl = crv->getCtrlPoints();
        return std::make_shared<QuadBezier>(ctrl[2], ctrl[1], ctrl[0]);
    }
    static std::vector<Pnt2D> ctrlPoints() { return {{0, 0}, {1, 2}, {2, 0}}; }
    static constexpr std::size_t polylineSize = 23;
};

// The bridge clicked as (0, 0), (3, 0), (0, 3), (3, 3): start, end, first and
// second inner control point.
struct Bridge {
    static CurvePtr clicked()
    {
        auto crv = std::make_shared<CubicBezier>();
        for (const Pnt2D& click : {Pnt2D(0, 0), Pnt2D(3, 0), Pnt2D(0, 3), Pnt2D(3, 3)})
            crv->addCtrlPoint(click.x, click.y);
        return crv;
    }
    static CurvePtr reversed(const CurvePtr& crv)
    {
        const std::vector<PntPtr> ctrl = crv->getCtrlPoints();
        return std::make_shared<CubicBezier>(ctrl[3], ctrl[2], ctrl[1], ctrl[0]);
    }
    static std::vector<Pnt2D> ctrlPoints() { return {{0, 0}, {0, 3}, {3, 3}, {3, 0}}; }
    static constexpr std::size_t polylineSize = 27;
};

template <typename Sample> class BezierJoin : public ::testing::Test {};
using Samples = ::testing::Types<Arch, Bridge>;
TYPED_TEST_SUITE(BezierJoin, Samples);

TYPED_TEST(BezierJoin, JoinsSplitPiecesBackInEveryOrientation)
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
        const SplitResult pieces = TypeParam::clicked()->split(c.t);
        const CurvePtr left = c.leftReversed ? TypeParam::reversed(pieces.left) : pieces.left;
        const CurvePtr right = c.rightReversed ? TypeParam::reversed(pieces.right) : pieces.right;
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

} // namespace
