/*
 * Checks that inserting a curve which doubles back over its own ground leaves pieces that cover
 * that ground only once. Each case goes into a fresh model at tolerance zero. The pieces must pass
 * the soundness checks, and their polylines must add up to the expected trace length within 1e-9.
 */
#include "appmodel.h"

#include "geometry/curves/circlearc.h"
#include "geometry/curves/quadbezier.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sums the chord lengths of every segment's polyline, so a stretch kept twice counts twice and
// pushes the total past the expected trace.
double totalLength(const AppModel& model)
{
    double length = 0.0;
    for (const SegmentPtr& segment : model.getSegments())
        length += Curve::chainLength(segment->getPolylinePts());
    return length;
}

// Every piece has a polyline of at least two finite points, of positive
// length, that starts and ends where its curve does.
void expectSoundPieces(const AppModel& model, const std::string& name)
{
    for (const SegmentPtr& segment : model.getSegments()) {
        const std::vector<PntPtr>& poly = segment->getPolylinePts();
        ASSERT_GE(poly.size(), 2u) << name;
        for (const PntPtr& p : poly)
            ASSERT_TRUE(std::isfinite(p->x) && std::isfinite(p->y)) << name;
        EXPECT_GT(Curve::chainLength(poly), 0.0) << name;
        const Curve& curve = *segment->getCurve();
        // Parameter 0 must land on the polyline's first point and parameter 1 on its last.
        for (const auto& [end, t] : {std::pair{poly.front(), 0.0}, std::pair{poly.back(), 1.0}}) {
            const PntPtr onCurve = curve.evalPoint(t);
            EXPECT_NEAR(end->x, onCurve->x, Curve::COORD_TOL) << name << " t " << t;
            EXPECT_NEAR(end->y, onCurve->y, Curve::COORD_TOL) << name << " t " << t;
        }
    }
}

TEST(AppModelFoldTest, FoldedCurvesTraceTheirGroundOnce)
{
    // In the crossing case the chord (0,1)-(3,2) of length √10 is drawn out and back but counts
    // once. The chords to (1,0) and (2,2) then add √2 and √5. Each tiny polyline goes out and
    // straight back along one chord with sides d and 2d, so its trace is √5·d.
    const struct {
        const char* name;
        CurvePtr curve;
        double trace;
    } cases[] = {
        {"quadratic folded on a grid line",
         std::make_shared<QuadBezier>(std::make_shared<Pnt2D>(0, 0), std::make_shared<Pnt2D>(4, 0),
                                      std::make_shared<Pnt2D>(1, 0)),
         16.0 / 7.0},
        {"quadratic clicked in a row", collectCurve<QuadBezier>({{0, 3}, {1, 3}, {2, 3}}),
         4.0 / 3.0},
        {"polyline retraced at 1e-8 a pixel", makePolyline({{5, 5}, {5 + 1e-7, 5 - 2e-7}, {5, 5}}),
         std::sqrt(5.0) * 1e-7},
        {"polyline retraced at 1e-9 a pixel", makePolyline({{5, 5}, {5 + 1e-8, 5 - 2e-8}, {5, 5}}),
         std::sqrt(5.0) * 1e-8},
        {"polyline retraced at 1e-10 a pixel",
         makePolyline({{0.3, 0.7}, {0.3 + 1e-9, 0.7 - 2e-9}, {0.3, 0.7}}), std::sqrt(5.0) * 1e-9},
        {"polyline that retraces a crossing",
         makePolyline({{0, 1}, {3, 2}, {0, 1}, {1, 0}, {2, 2}}),
         std::sqrt(10.0) + std::sqrt(2.0) + std::sqrt(5.0)},
    };
    for (const auto& c : cases) {
        AppModel model(nullptr, nullptr, nullptr);
        model.insertCurve(c.curve, 0.0);
        expectSoundPieces(model, c.name);
        EXPECT_NEAR(totalLength(model), c.trace, 1e-9) << c.name;
    }
}

} // namespace
