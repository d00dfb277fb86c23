#include "model/appmodel.h"

#include "compgeom/pointchain.h"
#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"
#include "support/modelbuilder.h"
#include "support/soundmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

double totalLength(const AppModel& model)
{
    double length = 0.0;
    for (const SegmentPtr& segment : model.getSegments())
        length += PointChain::length(segment->getPolylinePts());
    return length;
}

// The model is sound, and every piece has a polyline of positive length that
// starts and ends where its curve does (the start of a Bezier piece too).
void expectSoundPieces(const AppModel& model, const std::string& name)
{
    ASSERT_TRUE(isSoundModel(model)) << name;
    for (const SegmentPtr& segment : model.getSegments()) {
        const std::vector<PntPtr>& poly = segment->getPolylinePts();
        EXPECT_GT(PointChain::length(poly), 0.0) << name;
        const Curve& curve = *segment->getCurve();
        for (const auto& [end, t] : {std::pair{poly.front(), 0.0}, std::pair{poly.back(), 1.0}}) {
            const PntPtr onCurve = curve.evalPoint(t);
            EXPECT_NEAR(end->x, onCurve->x, Curve::COORD_TOL) << name << " t " << t;
            EXPECT_NEAR(end->y, onCurve->y, Curve::COORD_TOL) << name << " t " << t;
        }
    }
}

void expectNearPoint(const PntPtr& p, const Pnt2D& expected, const std::string& what)
{
    EXPECT_NEAR(p->x, expected.x, Curve::COORD_TOL) << what;
    EXPECT_NEAR(p->y, expected.y, Curve::COORD_TOL) << what;
}

TEST(AppModelFoldTest, FoldedCurvesTraceTheirGroundOnce)
{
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

// Two crossing lines at any scale give four pieces that keep their lengths.
TEST(AppModelExactIntersectTest, TinyCrossingLinesLoseNothing)
{
    for (double side : {1.0, 3e-4, 1e-6, 1e-9}) {
        AppModel model(nullptr, nullptr, nullptr);
        const SegmentPtr segA =
            std::make_shared<Segment>(makeLine(0.3, 0.7, 0.3 + side, 0.7 + side));
        const SegmentPtr segB =
            std::make_shared<Segment>(makeLine(0.3, 0.7 + side, 0.3 + side, 0.7));
        const double drawn = segA->length() + segB->length();
        model.intersectTwoSegments(segA, segB);
        const std::string name = "side " + std::to_string(side);
        ASSERT_EQ(model.getSegments().size(), 4u) << name;
        expectSoundPieces(model, name);
        // Rounding of coordinates near 0.5 is below 1e-16.
        EXPECT_NEAR(totalLength(model), drawn, 1e-15) << name;
    }
}

// An arc whose start the snap of Intersect moves is refitted: its centre,
// radius and angles describe an arc through both of its end points again.
TEST(AppModelExactIntersectTest, AnArcMovedAtAnEndStaysOnItsCircle)
{
    AppModel model(nullptr, nullptr, nullptr);
    const CurvePtr arc = collectCurve<CircleArc>({{0, 0}, {5, 0}, {0, 5}});
    model.setCurrTol(0.1);
    model.intersectTwoSegments(std::make_shared<Segment>(arc),
                               std::make_shared<Segment>(makeLine(5.05, -3, 5.05, 3)));

    ASSERT_EQ(model.getSegments().size(), 3u);
    const SegmentPtr moved = model.getSegments()[1];
    ASSERT_EQ(moved->getCurve(), arc);
    EXPECT_EQ(xy(arc->getPntInit()), XY(5.05, 0));
    const Pnt2D centre = *arc->getCtrlPoints()[0];
    const double radius = Pnt2D::euclidiandistance(centre, *arc->getPntEnd());
    EXPECT_NEAR(Pnt2D::euclidiandistance(centre, *arc->getPntInit()), radius, 1e-12);
    for (double t : {1e-9, 0.25, 0.5, 1 - 1e-9})
        EXPECT_NEAR(Pnt2D::euclidiandistance(centre, *arc->evalPoint(t)), radius, 1e-12) << t;
    expectNearPoint(arc->evalPoint(1e-9), *arc->getPntInit(), "near the start");
    expectNearPoint(arc->evalPoint(1 - 1e-9), *arc->getPntEnd(), "near the end");
    expectSoundPieces(model, "arc");
}

// ---- Crossings with a line, against exact roots ----

PntPtr newPnt(const Pnt2D& p)
{
    return std::make_shared<Pnt2D>(p);
}

// The line n . p = d, long enough to cross every curve drawn here.
CurvePtr longLine(const Pnt2D& n, double d)
{
    const Pnt2D along(-n.y, n.x);
    return std::make_shared<Line>(newPnt(n * d - along * 1000.0), newPnt(n * d + along * 1000.0));
}

// A curve, a line that crosses it and the exact crossings in order along the
// curve.
struct CrossingCase {
    std::string name;
    CurvePtr curve;
    Pnt2D n;
    double d;
    std::vector<Pnt2D> crossings;
};

// The Bernstein form of the control points at t, computed independently of
// the curve classes.
Pnt2D bernstein(const std::vector<Pnt2D>& ctrl, double t)
{
    std::vector<Pnt2D> level = ctrl;
    for (size_t m = level.size() - 1; m > 0; --m)
        for (size_t i = 0; i < m; ++i)
            level[i] = level[i] * (1.0 - t) + level[i + 1] * t;
    return level[0];
}

// A root of g in [lo, hi], where g changes sign, by bisection to the
// resolution of a double.
template <typename F> double bisect(const F& g, double lo, double hi)
{
    const bool rising = g(lo) < 0.0;
    for (int k = 0; k < 200 && lo < hi; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        ((g(mid) < 0.0) == rising ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The parameters in [0, 1] where the Bezier curve meets the line n . p = d.
// g(t) = n . B(t) - d is monotone between the roots of its derivative (the
// Bernstein form of the differences of control points), so each monotone
// stretch holds at most one root.
std::vector<double> bezierRoots(const std::vector<Pnt2D>& ctrl, const Pnt2D& n, double d)
{
    std::vector<double> coef; // n . (P[i+1] - P[i]), the derivative's Bernstein coefficients
    for (size_t i = 0; i + 1 < ctrl.size(); ++i)
        coef.push_back(Pnt2D::dotprod(n, ctrl[i + 1] - ctrl[i]));
    std::vector<double> breaks{0.0, 1.0};
    if (coef.size() == 2 && coef[0] != coef[1]) {
        breaks.push_back(coef[0] / (coef[0] - coef[1]));
    } else if (coef.size() == 3) {
        // a (1-t)^2 + 2 b t (1-t) + c t^2 = (a - 2b + c) t^2 + 2 (b - a) t + a
        const double qa = coef[0] - 2 * coef[1] + coef[2];
        const double qb = 2 * (coef[1] - coef[0]);
        const double qc = coef[0];
        const double disc = qb * qb - 4 * qa * qc;
        if (qa != 0.0 && disc >= 0.0) {
            breaks.push_back((-qb - std::sqrt(disc)) / (2 * qa));
            breaks.push_back((-qb + std::sqrt(disc)) / (2 * qa));
        } else if (qa == 0.0 && qb != 0.0) {
            breaks.push_back(-qc / qb);
        }
    }
    breaks.erase(std::remove_if(breaks.begin(), breaks.end(),
                                [](double t) { return !(t >= 0.0 && t <= 1.0); }),
                 breaks.end());
    std::sort(breaks.begin(), breaks.end());
    const auto g = [&](double t) { return Pnt2D::dotprod(n, bernstein(ctrl, t)) - d; };
    std::vector<double> roots;
    for (size_t k = 0; k + 1 < breaks.size(); ++k)
        if ((g(breaks[k]) < 0.0) != (g(breaks[k + 1]) < 0.0))
            roots.push_back(bisect(g, breaks[k], breaks[k + 1]));
    return roots;
}

// Crossings that a tolerance could blur (at an end, close together or almost
// tangent) make a case unfit for an exact comparison. Where the curve reaches
// less than `resolution` beyond the line between two crossings (as given by
// depth), its polyline may show none or one of them.
template <typename Depth>
bool wellApart(const std::vector<double>& params, const std::vector<double>& slopes,
               const Depth& depth, double resolution)
{
    constexpr double margin = 1e-3;
    for (size_t k = 0; k < params.size(); ++k) {
        if (params[k] < margin || params[k] > 1 - margin || std::abs(slopes[k]) < 0.05)
            return false;
        if (k > 0 && params[k] - params[k - 1] < margin)
            return false;
        if (k > 0 && depth(params[k - 1], params[k]) < resolution)
            return false;
    }
    return !params.empty();
}

std::optional<CrossingCase> bezierCase(const std::string& name, const std::vector<Pnt2D>& ctrl,
                                       const Pnt2D& n, double d)
{
    const std::vector<double> roots = bezierRoots(ctrl, n, d);
    std::vector<double> slopes;
    std::vector<Pnt2D> points;
    for (double t : roots) {
        const double h = 1e-7;
        const Pnt2D tangent = (bernstein(ctrl, t + h) - bernstein(ctrl, t - h)) * (0.5 / h);
        slopes.push_back(Pnt2D::dotprod(n, tangent) / Pnt2D::size(tangent));
        points.push_back(bernstein(ctrl, t));
    }
    // Each flattened piece lies within sqrt(2) flattening tolerances of its
    // chord; the depth asked for leaves room for both.
    double polygon = 0.0;
    for (size_t i = 0; i + 1 < ctrl.size(); ++i)
        polygon += Pnt2D::euclidiandistance(ctrl[i], ctrl[i + 1]);
    const double resolution = 2 * std::sqrt(2.0) * BezierCurve::FLATTENING_FACTOR * polygon;
    const auto depth = [&](double t0, double t1) {
        double deepest = 0.0;
        for (int k = 1; k < 64; ++k) {
            const Pnt2D p = bernstein(ctrl, t0 + (t1 - t0) * k / 64.0);
            deepest = std::max(deepest, std::abs(Pnt2D::dotprod(n, p) - d));
        }
        return deepest;
    };
    if (!wellApart(roots, slopes, depth, resolution))
        return std::nullopt;
    CurvePtr curve;
    if (ctrl.size() == 3)
        curve = std::make_shared<QuadBezier>(newPnt(ctrl[0]), newPnt(ctrl[1]), newPnt(ctrl[2]));
    else
        curve = std::make_shared<CubicBezier>(newPnt(ctrl[0]), newPnt(ctrl[1]), newPnt(ctrl[2]),
                                              newPnt(ctrl[3]));
    return CrossingCase{name, curve, n, d, points};
}

// A circle (sweep 2 pi) or an arc around c from the angle a1 over the sweep.
std::optional<CrossingCase> circularCase(const std::string& name, const Pnt2D& c, double r,
                                         double a1, double sweep, const Pnt2D& n, double d)
{
    const double offset = (d - Pnt2D::dotprod(n, c)) / r; // cos of the angle to n
    if (std::abs(offset) >= 1.0)
        return std::nullopt;
    const double phi = std::atan2(n.y, n.x);
    std::vector<std::pair<double, Pnt2D>> found;
    std::vector<double> params;
    std::vector<double> slopes;
    for (double sign : {-1.0, 1.0}) {
        const double theta = phi + sign * std::acos(offset);
        const double t = std::fmod(std::fmod(theta - a1, 2 * M_PI) + 2 * M_PI, 2 * M_PI) / sweep;
        if (t < 1.0)
            found.push_back({t, c + Pnt2D(std::cos(theta), std::sin(theta)) * r});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& p1, const auto& p2) { return p1.first < p2.first; });
    std::vector<Pnt2D> points;
    for (const auto& [t, p] : found) {
        params.push_back(t);
        slopes.push_back(std::sqrt(1 - offset * offset));
        points.push_back(p);
    }
    if (!wellApart(
            params, slopes, [](double, double) { return 1.0; }, 0.0))
        return std::nullopt;
    const PntPtr start = newPnt(c + Pnt2D(std::cos(a1), std::sin(a1)) * r);
    CurvePtr curve;
    if (sweep == 2 * M_PI)
        curve = std::make_shared<Circle>(newPnt(c), start);
    else
        curve = std::make_shared<CircleArc>(
            newPnt(c), start, newPnt(c + Pnt2D(std::cos(a1 + sweep), std::sin(a1 + sweep)) * r));
    return CrossingCase{name, curve, n, d, points};
}

// The reproducers first, then a seeded random table of each kind.
std::vector<CrossingCase> crossingCases()
{
    std::vector<CrossingCase> cases;
    // Refined from length fractions, both crossings slid onto t = 0.829.
    cases.push_back(*bezierCase("strongly curved quadratic",
                                {{4.2863441592868483, -0.32678405741159722},
                                 {5.1112542303174475, 6.1265921095551725},
                                 {4.9965111450340771, 3.742440997295013}},
                                {-0.45214206498202136, 0.89194593618323836}, 1.569788476574135));
    // Crossings at about 20 degrees, where halving the gap stalled far off.
    cases.push_back(*bezierCase("shallow crossings",
                                {{2.1058592208036675, 2.7657264363390013},
                                 {-7.9803946230730292, 8.4139839033011334},
                                 {7.040567367591585, 1.2883780054035441}},
                                {-0.76691129915468836, -0.64175311392222179}, -2.777228052129014));

    std::mt19937 rng(2011);
    std::uniform_real_distribution<> coord(-10.0, 10.0);
    std::uniform_real_distribution<> unit(0.0, 1.0);
    const auto randomNormal = [&] {
        const double a = 2 * M_PI * unit(rng);
        return Pnt2D(std::cos(a), std::sin(a));
    };
    const int perKind = 200;
    for (int nCtrl : {3, 4}) {
        for (int made = 0; made < perKind;) {
            std::vector<Pnt2D> ctrl;
            for (int i = 0; i < nCtrl; ++i)
                ctrl.emplace_back(coord(rng), coord(rng));
            const Pnt2D n = randomNormal();
            const double d = Pnt2D::dotprod(n, bernstein(ctrl, unit(rng)));
            if (auto c = bezierCase("random Bezier", ctrl, n, d)) {
                cases.push_back(*c);
                ++made;
            }
        }
    }
    for (bool full : {true, false}) {
        for (int made = 0; made < perKind;) {
            const Pnt2D c(coord(rng), coord(rng));
            const double r = 0.5 + 5 * unit(rng);
            const double sweep = full ? 2 * M_PI : 2 * M_PI * (0.05 + 0.9 * unit(rng));
            const Pnt2D n = randomNormal();
            const double d = Pnt2D::dotprod(n, c) + r * (2 * unit(rng) - 1);
            if (auto k = circularCase(full ? "random circle" : "random arc", c, r,
                                      2 * M_PI * unit(rng), sweep, n, d)) {
                cases.push_back(*k);
                ++made;
            }
        }
    }
    return cases;
}

// Intersect cuts the curve and the line at every exact crossing: the pieces
// of both alternate, and each pair of pieces meets at the crossing.
void expectCutAtCrossings(const CrossingCase& c, const std::string& name)
{
    AppModel model(nullptr, nullptr, nullptr);
    model.intersectTwoSegments(std::make_shared<Segment>(c.curve),
                               std::make_shared<Segment>(longLine(c.n, c.d)));

    const std::vector<SegmentPtr>& pieces = model.getSegments();
    const size_t n = c.crossings.size();
    ASSERT_EQ(pieces.size(), 2 * (n + 1)) << name;
    expectSoundPieces(model, name);
    // Along the line the crossings come in the order of their position on it.
    std::vector<Pnt2D> alongB = c.crossings;
    const Pnt2D dirB(-c.n.y, c.n.x);
    std::sort(alongB.begin(), alongB.end(), [&dirB](const Pnt2D& p1, const Pnt2D& p2) {
        return Pnt2D::dotprod(dirB, p1) < Pnt2D::dotprod(dirB, p2);
    });
    for (size_t i = 0; i < n; ++i) {
        const std::string at = name + " crossing " + std::to_string(i);
        expectNearPoint(pieces[2 * i]->getPntEnd(), c.crossings[i], at + " A end");
        expectNearPoint(pieces[2 * i + 2]->getPntInit(), c.crossings[i], at + " A start");
        expectNearPoint(pieces[2 * i + 1]->getPntEnd(), alongB[i], at + " B end");
        expectNearPoint(pieces[2 * i + 3]->getPntInit(), alongB[i], at + " B start");
    }
}

TEST(AppModelExactIntersectTest, CurvesAreCutAtEveryExactCrossingWithALine)
{
    const std::vector<CrossingCase> cases = crossingCases();
    for (size_t k = 0; k < cases.size(); ++k)
        expectCutAtCrossings(cases[k], cases[k].name + " #" + std::to_string(k));
}

} // namespace
