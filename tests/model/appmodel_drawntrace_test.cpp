#include "model/appmodel.h"

#include "compgeom/compgeom.h"
#include "model/curvecollector.h"
#include "curves/circlearc.h"
#include "support/modelbuilder.h"
#include "support/modelroundtrip.h"
#include "support/soundmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// What a drawn curve leaves in the model is what was drawn, each stretch
// once, and nothing that the model file would refuse.

namespace {

constexpr double PICK_TOL = 0.01;

using Insertion = std::function<void(AppModel&, const std::vector<Pnt2D>&)>;

// The two ways a drawn curve reaches the model: clicked into the collector,
// or handed to insertCurve whole.
template <typename Kind> std::vector<std::pair<std::string, Insertion>> insertions(CurveType type)
{
    return {{"collector",
             [type](AppModel& model, const std::vector<Pnt2D>& clicks) {
                 CurveCollector collector(&model);
                 collector.setCurveType(type);
                 collector.startCollection();
                 for (const Pnt2D& p : clicks)
                     collector.insertCtrlPoint(p.x, p.y, PICK_TOL);
                 ASSERT_TRUE(collector.hasFinished());
                 collector.endCollection(PICK_TOL);
             }},
            {"insertCurve", [](AppModel& model, const std::vector<Pnt2D>& clicks) {
                 model.insertCurve(collectCurve<Kind>(clicks), PICK_TOL);
             }}};
}

struct Stretch {
    Pnt2D a;
    Pnt2D b;
};

// Whether p lies on the closed stretch, by an exact orientation test and the
// stretch's box.
bool liesOn(const Pnt2D& p, const Stretch& s)
{
    return CompGeom::signOrient2d(s.a, s.b, p) == DetSign::ZERO && std::min(s.a.x, s.b.x) <= p.x &&
           p.x <= std::max(s.a.x, s.b.x) && std::min(s.a.y, s.b.y) <= p.y &&
           p.y <= std::max(s.a.y, s.b.y);
}

double groundLength(const std::vector<Stretch>& ground)
{
    double length = 0.0;
    for (const Stretch& s : ground)
        length += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    return length;
}

double modelLength(const AppModel& model)
{
    double length = 0.0;
    for (const SegmentPtr& segment : model.getSegments())
        length += segment->length();
    return length;
}

// Every chord of every piece lies on one stretch of the ground, and every
// piece together measure the ground's length: the model holds no chord that
// was never drawn, and (the ground being covered once) no stretch twice.
void expectTheGroundOnce(const AppModel& model, const std::vector<Stretch>& ground,
                         const std::string& name)
{
    for (const SegmentPtr& segment : model.getSegments()) {
        const std::vector<PntPtr>& poly = segment->getPolylinePts();
        for (size_t k = 0; k + 1 < poly.size(); ++k) {
            const bool drawn = std::any_of(ground.begin(), ground.end(), [&](const Stretch& s) {
                return liesOn(*poly[k], s) && liesOn(*poly[k + 1], s);
            });
            EXPECT_TRUE(drawn) << name << ": chord from (" << poly[k]->x << ", " << poly[k]->y
                               << ") to (" << poly[k + 1]->x << ", " << poly[k + 1]->y << ")";
        }
    }
    EXPECT_NEAR(modelLength(model), groundLength(ground), 1e-12) << name;
}

// The polyline comes back to its second vertex from elsewhere and retraces
// its first stretch downwards before going on: the retrace begins where the
// curve does not turn back, after a loop.
TEST(AppModelDrawnTraceTest, ARetraceAfterALoopKeepsEachStretchOnce)
{
    const std::vector<Pnt2D> clicks = {{4, 3}, {4, 4}, {3, 3}, {2, 4}, {4, 4}, {4, 1}};
    const std::vector<Stretch> ground = {
        {{4, 3}, {4, 4}}, {{4, 4}, {3, 3}}, {{3, 3}, {2, 4}}, {{2, 4}, {4, 4}}, {{4, 3}, {4, 1}}};
    for (const auto& [way, insert] : insertions<Polyline>(CurveType::POLYLINE)) {
        AppModel model(nullptr, nullptr, nullptr);
        insert(model, clicks);
        ASSERT_TRUE(isSoundModel(model)) << way;
        expectTheGroundOnce(model, ground, way);
        EXPECT_EQ(findRoundTripFault(model), "") << way;
    }
}

// Three clicks whose end lies a hair from the start's direction make an arc
// of almost no sweep on one side, of almost a whole turn on the other: the
// model takes neither. An end a little further off, on either side, makes
// the arc it shows.
TEST(AppModelDrawnTraceTest, AnArcWhoseEndFallsOnItsStartIsRefusedOnEitherSide)
{
    const struct {
        const char* name;
        std::vector<Pnt2D> clicks;
    } refused[] = {
        {"clockwise of the start, far from the axes", {{7, 7}, {-7, -7.000000128}, {-10, -10}}},
        {"counter-clockwise of the start, far from the axes",
         {{7, 7}, {-7.000000128, -7}, {-10, -10}}},
        {"clockwise of the start on an axis", {{-10, -7}, {-10, -10}, {-10.000000001, -16}}},
        {"counter-clockwise of the start on an axis", {{-10, -7}, {-10, -10}, {-9.999999999, -16}}},
    };
    for (const auto& [way, insert] : insertions<CircleArc>(CurveType::CIRCLEARC)) {
        for (const auto& c : refused) {
            AppModel model(nullptr, nullptr, nullptr);
            insert(model, c.clicks);
            EXPECT_TRUE(model.isEmpty()) << way << ", " << c.name;
        }
    }

    // Radius 3 from (-10, -7) down to (-10, -10), the end 1e-5 off the
    // start's direction at 9 from the centre.
    const double off = std::atan(1e-5 / 9.0);
    const struct {
        const char* name;
        double endX;
        double sweep;
    } taken[] = {{"clockwise", -10.00001, 2.0 * M_PI - off}, {"counter-clockwise", -9.99999, off}};
    for (const auto& [way, insert] : insertions<CircleArc>(CurveType::CIRCLEARC)) {
        for (const auto& c : taken) {
            AppModel model(nullptr, nullptr, nullptr);
            insert(model, {{-10, -7}, {-10, -10}, {c.endX, -16}});
            ASSERT_EQ(model.getSegments().size(), 1u) << way << ", " << c.name;
            EXPECT_NEAR(model.getSegments()[0]->length(), 3.0 * c.sweep, 1e-12)
                << way << ", " << c.name;
            EXPECT_EQ(findRoundTripFault(model), "") << way << ", " << c.name;
        }
    }
}

} // namespace
