#include "model/appmodel.h"
#include "model/appview.h"
#include "model/curvereshape.h"
#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"
#include "support/modelbuilder.h"
#include "support/segmentscan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Snap, pick and fence look only at the segments the model's index names
// near a place; these tests hold them to a scan of every segment.
namespace {

class SegmentIndexTest : public ::testing::Test {
  protected:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }

    Pnt2D randomPlace() { return {uniform(-50, 50), uniform(-50, 50)}; }

    // Curves of every kind, of many sizes, some crossing each other.
    void fillModel(int count)
    {
        for (int k = 0; k < count; ++k) {
            const Pnt2D a = randomPlace();
            const double size = std::pow(10.0, uniform(-2, 1.5));
            const auto near = [&]() -> Pnt2D {
                return {a.x + uniform(-size, size), a.y + uniform(-size, size)};
            };
            switch (k % 6) {
            case 0:
                model.insertCurve(collectCurve<Line>({a, near()}), 0.01);
                break;
            case 1:
                model.insertCurve(collectCurve<Polyline>({a, near(), near(), near()}), 0.01);
                break;
            case 2:
                model.insertCurve(collectCurve<QuadBezier>({a, near(), near()}), 0.01);
                break;
            case 3:
                model.insertCurve(collectCurve<CubicBezier>({a, near(), near(), near()}), 0.01);
                break;
            case 4:
                model.insertCurve(collectCurve<Circle>({a, near()}), 0.01);
                break;
            default:
                model.insertCurve(collectCurve<CircleArc>({a, near(), near()}), 0.01);
                break;
            }
        }
    }

    // Places on and just off the curves, at their control points (off a
    // Bezier curve but inside its hull) and anywhere.
    Pnt2D randomQuery(double tol)
    {
        const auto& segments = model.getSegments();
        const SegmentPtr& segment =
            segments[std::uniform_int_distribution<size_t>(0, segments.size() - 1)(rng)];
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0: {
            const Pnt2D on = *segment->evalPoint(uniform(0, 1));
            return {on.x + uniform(-tol, tol), on.y + uniform(-tol, tol)};
        }
        case 1: {
            const std::vector<PntPtr> ctrl = segment->getCurve()->getCtrlPoints();
            return *ctrl[std::uniform_int_distribution<size_t>(0, ctrl.size() - 1)(rng)];
        }
        case 2: {
            const Pnt2D on = *segment->evalPoint(uniform(0, 1));
            return {on.x + tol, on.y};
        }
        default:
            return randomPlace();
        }
    }

    std::mt19937 rng{1306};
    AppModel model{nullptr, nullptr, nullptr};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
};

TEST_F(SegmentIndexTest, SnapAndPickChooseAsAScanOfEverySegment)
{
    fillModel(150);
    for (int query = 0; query < 1500; ++query) {
        const double tol = std::pow(10.0, uniform(-3, 1));
        const Pnt2D p = randomQuery(tol);
        SCOPED_TRACE(query);
        const ScannedNearest scanned = scanNearestSegment(model, p.x, p.y, tol);

        const AppView::SnapResult snapped = view.snapToSegment(p.x, p.y, tol);
        EXPECT_EQ(snapped.snapped, scanned.snap.snapped);
        EXPECT_EQ(snapped.x, scanned.snap.x);
        EXPECT_EQ(snapped.y, scanned.snap.y);

        const CurvePtr picked = view.selectReshapeCurve(p.x, p.y, tol);
        EXPECT_EQ(picked, scanned.segment ? scanned.segment->getCurve() : nullptr);

        const PntPtr end = scanNearestEndPoint(view, p.x, p.y, tol);
        const AppView::SnapResult onEnd = view.snapToPoint(p.x, p.y, tol);
        EXPECT_EQ(onEnd.snapped, end != nullptr);
        if (end) {
            EXPECT_EQ(onEnd.x, end->x);
            EXPECT_EQ(onEnd.y, end->y);
        }
    }
}

TEST_F(SegmentIndexTest, FenceSelectsAsAScanOfEverySegment)
{
    fillModel(300);
    for (int query = 0; query < 300; ++query) {
        const Pnt2D a = randomPlace();
        const double size = std::pow(10.0, uniform(-1, 2));
        const double xmin = a.x - size;
        const double ymin = a.y - size;
        view.selectFence(xmin, a.x + size, ymin, a.y + size, false);
        EXPECT_EQ(selectionFlags(model),
                  scanFenceSegments(model, xmin, a.x + size, ymin, a.y + size));
    }
}

// A circle stepped from a start a half step past its rightmost point: its
// polyline stops short of x = 10 by 10 (1 - cos(pi / 64)), about 0.012, but
// the circle itself is within reach of a place beyond x = 10.
TEST_F(SegmentIndexTest, SnapReachesTheCurveWhereItsPolylineCutsTheCorner)
{
    const double start = M_PI / 64;
    addCurve(model, collectCurve<Circle>({{0, 0}, {10 * std::cos(start), 10 * std::sin(start)}}));
    ASSERT_LT(model.getSegments()[0]->getBoundBox().xmax, 9.99);

    const AppView::SnapResult snapped = view.snapToSegment(10.05, 0, 0.06);
    EXPECT_TRUE(snapped.snapped);
    EXPECT_NEAR(snapped.x, 10.0, 1e-9);
    EXPECT_NEAR(snapped.y, 0.0, 1e-9);
}

// The index is taken anew after each change of the segments, including
// points moved in place by a reshape.
TEST_F(SegmentIndexTest, AnswersFollowTheModelAfterItChanges)
{
    const SegmentPtr line = addCurve(model, makeLine(0, 0, 10, 0));
    EXPECT_TRUE(view.snapToSegment(5, 0.1, 0.5).snapped);

    reshape.startReshape(line->getCurve());
    ASSERT_TRUE(reshape.setCtrlPointId(1));
    reshape.changeCtrlPoint(10, 10, 0.01);
    reshape.reset();
    EXPECT_FALSE(view.snapToSegment(5, 0.1, 0.5).snapped);
    EXPECT_TRUE(view.snapToSegment(5, 5.1, 0.5).snapped);

    addCurve(model, makeLine(20, 0, 30, 0));
    EXPECT_TRUE(view.snapToSegment(25, 0.1, 0.5).snapped);

    selectSegments(model, {0});
    view.delSelectEntities();
    EXPECT_FALSE(view.snapToSegment(5, 5.1, 0.5).snapped);
    EXPECT_TRUE(view.snapToSegment(25, 0.1, 0.5).snapped);
}

} // namespace
