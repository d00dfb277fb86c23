#include "model/segment.h"

#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/line.h"
#include "curves/polyline.h"
#include "curves/quadbezier.h"
#include "support/builders.h"
#include "support/restcutsplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

// Segment::split cuts in one pass; splitting what is left after every cut
// (support/restcutsplit.h) is the reference. Both must give the same pieces
// for random curves of every kind, cut the way the model cuts them: many
// cuts, cuts at vertices and at the ends, repeated cuts, and estimates that
// miss their points.
namespace {

// The clicks of a random curve of the kind, and the curve built from them:
// building twice gives two curves that share no point object.
struct RandomCurve {
    CurveType kind;
    std::vector<Pnt2D> clicks;

    CurvePtr build() const
    {
        switch (kind) {
        case CurveType::LINE:
            return collectCurve<Line>(clicks);
        case CurveType::POLYLINE:
            return collectCurve<Polyline>(clicks);
        case CurveType::QUADBEZIER:
            return collectCurve<QuadBezier>(clicks);
        case CurveType::CUBICBEZIER:
            return collectCurve<CubicBezier>(clicks);
        case CurveType::CIRCLE:
            return collectCurve<Circle>(clicks);
        default:
            return collectCurve<CircleArc>(clicks);
        }
    }
};

RandomCurve randomCurve(CurveType kind, std::mt19937& random)
{
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    const auto anyPoint = [&]() { return Pnt2D(coord(random), coord(random)); };
    switch (kind) {
    case CurveType::POLYLINE: {
        // A random walk: it crosses and comes back over itself, so that a cut
        // looked for on the whole rest could find an earlier pass.
        const int n = std::uniform_int_distribution<int>(2, 200)(random);
        std::vector<Pnt2D> walk{anyPoint()};
        while (static_cast<int>(walk.size()) < n) {
            const Pnt2D next(walk.back().x + step(random), walk.back().y + step(random));
            if (Pnt2D::euclidiandistance(next, walk.back()) > 1e-3)
                walk.push_back(next);
        }
        return {kind, walk};
    }
    case CurveType::LINE:
        return {kind, {anyPoint(), anyPoint()}};
    case CurveType::QUADBEZIER:
        return {kind, {anyPoint(), anyPoint(), anyPoint()}};
    case CurveType::CUBICBEZIER:
        return {kind, {anyPoint(), anyPoint(), anyPoint(), anyPoint()}};
    case CurveType::CIRCLE:
        return {kind, {anyPoint(), anyPoint()}};
    default:
        return {kind, {anyPoint(), anyPoint(), anyPoint()}};
    }
}

struct Cuts {
    std::vector<double> params;
    std::vector<PntPtr> pts;
};

// Cut places in increasing order: anywhere, on a vertex of the curve's
// polyline, at either end, or again at the place before. Each point is the
// curve's point at its place, sometimes a little off it; each estimate is the
// place itself or, now and then, one that misses it.
Cuts randomCuts(Curve& curve, int maxCount, std::mt19937& random)
{
    const std::vector<PntPtr> poly = curve.getEquivPolyline();
    std::vector<double> vertexPlaces{0.0};
    for (size_t j = 1; j < poly.size(); ++j)
        vertexPlaces.push_back(vertexPlaces.back() +
                               Pnt2D::euclidiandistance(*poly[j - 1], *poly[j]));
    for (double& place : vertexPlaces)
        place = curve.polylineParam(place / vertexPlaces.back());

    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<size_t> anyVertex(0, vertexPlaces.size() - 1);
    const int count = std::uniform_int_distribution<int>(1, maxCount)(random);
    std::vector<double> places;
    for (int i = 0; i < count; ++i) {
        const double kind = unit(random);
        if (kind < 0.4)
            places.push_back(unit(random));
        else if (kind < 0.7)
            places.push_back(vertexPlaces[anyVertex(random)]);
        else if (kind < 0.8)
            places.push_back(unit(random) < 0.5 ? 0.0 : 1.0);
        else
            places.push_back(places.empty() ? 0.0 : places.back());
    }
    std::sort(places.begin(), places.end());

    Cuts cuts;
    for (double place : places) {
        const PntPtr at = curve.evalPoint(place);
        if (unit(random) < 0.2)
            at->setCoords(at->x + 1e-6 * (unit(random) - 0.5), at->y + 1e-6 * (unit(random) - 0.5));
        cuts.pts.push_back(at);
        cuts.params.push_back(unit(random) < 0.15 ? place + 0.01 * (unit(random) - 0.5) : place);
    }
    return cuts;
}

std::vector<PntPtr> copies(const std::vector<PntPtr>& pts)
{
    std::vector<PntPtr> copied;
    for (const PntPtr& p : pts)
        copied.push_back(std::make_shared<Pnt2D>(*p));
    return copied;
}

// The largest difference of two point lists' coordinates; infinite when
// their lengths differ.
double pointsApart(const std::vector<PntPtr>& a, const std::vector<PntPtr>& b)
{
    if (a.size() != b.size())
        return INFINITY;
    double apart = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        apart = std::max({apart, std::abs(a[i]->x - b[i]->x), std::abs(a[i]->y - b[i]->y)});
    return apart;
}

// The same pieces: empty at the same cuts, the same curve kept whole, and
// control points and polylines that agree within tol.
void expectSamePieces(const std::vector<SegmentPtr>& pieces, const CurvePtr& curve,
                      const std::vector<SegmentPtr>& expected, const CurvePtr& expectedCurve,
                      double tol)
{
    ASSERT_EQ(pieces.size(), expected.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        ASSERT_EQ(pieces[k] == nullptr, expected[k] == nullptr);
        if (!pieces[k])
            continue;
        const CurvePtr& piece = pieces[k]->getCurve();
        const CurvePtr& expectedPiece = expected[k]->getCurve();
        EXPECT_EQ(piece->getType(), expectedPiece->getType());
        EXPECT_EQ(piece == curve, expectedPiece == expectedCurve);
        EXPECT_LE(pointsApart(piece->getCtrlPoints(), expectedPiece->getCtrlPoints()), tol);
        EXPECT_LE(pointsApart(pieces[k]->getPolylinePts(), expected[k]->getPolylinePts()), tol);
        EXPECT_GE(pieces[k]->getPolylinePts().size(), 2u);
        EXPECT_GT(piece->length(), 0.0);
    }
}

TEST(SegmentSplitTest, OnePassGivesThePiecesOfCuttingWhatIsLeftAfterEachCut)
{
    // Polyline pieces are the polyline's own vertices between cut points
    // that the pieces' ends are moved onto: they agree exactly. The other
    // kinds' pieces are computed from their parameters, which agree up to
    // the rounding of the restated estimates.
    const struct {
        CurveType kind;
        int curves;
        int maxCuts;
        double tol;
    } kinds[] = {{CurveType::POLYLINE, 200, 60, 0.0},    {CurveType::LINE, 100, 8, 1e-12},
                 {CurveType::QUADBEZIER, 100, 8, 1e-12}, {CurveType::CUBICBEZIER, 100, 8, 1e-12},
                 {CurveType::CIRCLE, 100, 8, 1e-12},     {CurveType::CIRCLEARC, 100, 8, 1e-12}};
    std::mt19937 random(20261214);
    for (const auto& kind : kinds) {
        for (int c = 0; c < kind.curves; ++c) {
            const RandomCurve drawn = randomCurve(kind.kind, random);
            const CurvePtr curve = drawn.build();
            const CurvePtr expectedCurve = drawn.build();
            const Cuts cuts = randomCuts(*curve, kind.maxCuts, random);
            SCOPED_TRACE(toString(kind.kind) + " curve " + std::to_string(c) + ", " +
                         std::to_string(cuts.pts.size()) + " cuts");

            const std::vector<SegmentPtr> pieces = Segment(curve).split(cuts.params, cuts.pts);
            const std::vector<SegmentPtr> expected =
                splitByRestCuts(Segment(expectedCurve), cuts.params, copies(cuts.pts));
            expectSamePieces(pieces, curve, expected, expectedCurve, kind.tol);
        }
    }
}

} // namespace

// Two cuts at one place whose estimates lie apart (by more than PARAM_TOL,
// within COORD_TOL of each other's points) would leave a piece between them
// whose ends both move onto that place: no piece is made there, and the
// pieces on either side meet at the place.
TEST(SegmentSplitTest, ACutAtThePlaceOfTheCutBeforeMakesNoPiece)
{
    const struct {
        const char* name;
        CurvePtr curve;
        Pnt2D place;
        double t;
    } cases[] = {
        {"line", collectCurve<Line>({{0, 0}, {10, 0}}), {5, 0}, 0.5},
        {"polyline", collectCurve<Polyline>({{0, 0}, {4, 0}, {10, 0}}), {5, 0}, 0.5},
        {"arc", collectCurve<CircleArc>({{0, 0}, {10, 0}, {-10, 0}}), {0, 10}, 0.5},
    };
    for (const auto& c : cases) {
        const Segment segment(c.curve);
        const std::vector<PntPtr> cuts = {std::make_shared<Pnt2D>(c.place),
                                          std::make_shared<Pnt2D>(c.place)};
        const std::vector<SegmentPtr> pieces = segment.split({c.t, c.t + 2e-7}, cuts);
        ASSERT_EQ(pieces.size(), 3u) << c.name;
        EXPECT_EQ(pieces[1], nullptr) << c.name;
        ASSERT_TRUE(pieces[0] && pieces[2]) << c.name;
        EXPECT_EQ(*pieces[0]->getPntEnd(), c.place) << c.name;
        EXPECT_EQ(*pieces[2]->getPntInit(), c.place) << c.name;
    }
}
