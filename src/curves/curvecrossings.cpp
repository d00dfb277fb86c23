#include "curves/curvecrossings.h"

#include "compgeom/closepointpairs.h"
#include "compgeom/compgeom.h"
#include "curves/polyline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_set>

namespace {

double distance(const PntPtr& p1, const PntPtr& p2)
{
    return Pnt2D::euclidiandistance(*p1, *p2);
}

// The extent of the two points: the larger of their distances along x and y.
double extentOf(const Pnt2D& a, const Pnt2D& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Replaces each place's arc-length fraction along the curve's polyline by the
// curve parameter of the place on the polyline, the start of its refinement.
void seedParams(const Curve& curve, std::vector<double>& params)
{
    for (double& param : params)
        param = Curve::snapParamToEnds(curve.polylineParam(param));
}

// The range in which the refinement of each place may move: up to halfway to
// the neighbouring places along the curve, so that two places can neither
// collapse onto one crossing nor change their order.
std::vector<ParamRange> placeRanges(const std::vector<double>& params)
{
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&params](size_t i, size_t j) { return params[i] < params[j]; });
    std::vector<ParamRange> ranges(params.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const double t = params[order[k]];
        ranges[order[k]] = {k > 0 ? 0.5 * (params[order[k - 1]] + t) : 0.0,
                            k + 1 < order.size() ? 0.5 * (t + params[order[k + 1]]) : 1.0};
    }
    return ranges;
}

// A closed curve's start is also its end, its seam. The polyline searches
// meet the seam from either side, and a cut refined beside it would leave a
// sliver piece or cuts out of order; so a cut within distTol of the seam is
// made at the seam itself, at parameter 0 when it was found in the first half
// of the polyline and at 1 when in the second.
void putCutsNearTheSeamOnIt(const Curve& curve, const std::vector<double>& positions,
                            double distTol, std::vector<double>& params, std::vector<PntPtr>& pts)
{
    if (!curve.isClosed())
        return;
    const PntPtr seam = curve.getPntInit();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (distance(pts[i], seam) < distTol) {
            pts[i] = std::make_shared<Pnt2D>(*seam);
            params[i] = positions[i] < 0.5 ? 0.0 : 1.0;
        }
    }
}

// A curve held still while places on it are refined. A place's point may be
// one of the curve's own points (where a polyline touches itself at a vertex
// or runs back along itself), and moving that point reshapes the curve: the
// hold is let go for the move and taken again, so the curve measures itself
// anew.
class CurveHeldStill {
  public:
    CurveHeldStill(const Curve& curve, const std::vector<PntPtr>& places) : curve(curve)
    {
        std::unordered_set<const Pnt2D*> placePoints;
        for (const PntPtr& place : places)
            placePoints.insert(place.get());
        for (const PntPtr& own : curve.getCtrlPoints())
            if (placePoints.count(own.get()) > 0)
                ownPlacePoints.insert(own.get());
        hold = std::make_unique<Curve::PointsHeldStill>(curve);
    }

    const Curve& get() const { return curve; }

    void movePoint(Pnt2D& point, const Pnt2D& to)
    {
        if (ownPlacePoints.count(&point) == 0 || point == to) {
            point.setCoords(to.x, to.y);
            return;
        }
        hold.reset();
        point.setCoords(to.x, to.y);
        hold = std::make_unique<Curve::PointsHeldStill>(curve);
    }

  private:
    const Curve& curve;
    std::unordered_set<const Pnt2D*> ownPlacePoints;
    std::unique_ptr<Curve::PointsHeldStill> hold;
};

// Whether the curve's polyline is made of the curve's own points (a line's or
// a polyline's), so that it is the curve itself and not an approximation.
bool isItsOwnPolyline(const Curve& curve)
{
    return curve.getEquivPolyline() == curve.getCtrlPoints();
}

// A place where a retrace begins may be where the curve turns back along
// itself. Found on the polyline of a curve that the polyline approximates, it
// is only the vertex nearest the turn: it moves onto the curve's turning
// point, between the places before and after it, unless that lies within
// COORD_TOL of it. On a curve that is its own polyline the place is exact,
// and a retrace may begin there without any turn, where the curve comes to an
// older stretch from elsewhere: a turn found away from the place (beyond
// COORD_TOL) is some other corner between the neighbouring places, and the
// place is no turning point. Returns which places are turning points.
std::vector<bool> refineTurningPoints(CurveHeldStill& held, SelfIntersectionResult& self)
{
    const Curve& curve = held.get();
    const bool exactPlaces = isItsOwnPolyline(curve);
    const size_t n = self.params.size();
    std::vector<bool> turning(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (!self.overlap[i])
            continue;
        const double before = i > 0 ? self.params[i - 1] : 0.0;
        const double after = i + 1 < n ? self.params[i + 1] : 1.0;
        const std::optional<double> turn = Curve::turningParam(
            curve, 0.5 * (before + self.params[i]), 0.5 * (self.params[i] + after));
        if (!turn)
            continue;
        const PntPtr point = curve.evalPoint(*turn);
        const bool atThePlace = Curve::isWithinCoordTol(*self.pts[i], point->x, point->y);
        if (exactPlaces && !atThePlace)
            continue;
        turning[i] = true;
        self.params[i] = *turn;
        if (!atThePlace)
            held.movePoint(*self.pts[i], *point);
    }
    return turning;
}

// Each crossing is listed once per pass through it: the two entries, paired
// while they lie within distTol of each other, are refined together onto
// the point where the curve meets itself. A turning point is no crossing.
void refineSelfCrossings(CurveHeldStill& held, const std::vector<bool>& turning, double distTol,
                         const CurveCrossings::ClosePairWalk& pairWalk,
                         SelfIntersectionResult& self)
{
    const Curve& curve = held.get();
    std::vector<PntPtr>& pts = self.pts;
    std::vector<double>& params = self.params;
    const std::vector<ParamRange> ranges = placeRanges(params);
    pairWalk(pts, turning, distTol, [&](int i, int j) {
        const CurvesIntersectionResult crossing = Curve::paramCurvesIntersection(
            curve, curve, params[i], params[j], ranges[i], ranges[j]);
        // Both passes refined onto one place of the curve is no crossing: on
        // a short, nearly straight curve whose ends the search paired, moving
        // the ends there would fold the curve onto that point.
        if (!crossing.status || std::abs(crossing.tA - crossing.tB) <= Curve::PARAM_TOL)
            return false;
        params[i] = crossing.tA;
        params[j] = crossing.tB;
        held.movePoint(*pts[i], *crossing.point);
        held.movePoint(*pts[j], *crossing.point);
        return true;
    });
}

// Puts the cuts of B in increasing order along B. The places come in A's
// order: B runs along them either way, which the first two parameters tell;
// when they come in no consistent order along B they are sorted.
void orderAlongB(std::vector<double>& params, std::vector<PntPtr>& pts)
{
    if (params.size() > 1 && params[0] > params[1]) {
        std::reverse(params.begin(), params.end());
        std::reverse(pts.begin(), pts.end());
    }
    if (std::is_sorted(params.begin(), params.end()))
        return;
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&params](size_t i, size_t j) { return params[i] < params[j]; });
    std::vector<double> sortedParams;
    std::vector<PntPtr> sortedPts;
    for (size_t i : order) {
        sortedParams.push_back(params[i]);
        sortedPts.push_back(pts[i]);
    }
    params = std::move(sortedParams);
    pts = std::move(sortedPts);
}

} // namespace

void CurveCrossings::gridPairWalk(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                                  double tol, const PairVisit& visit)
{
    forEachClosePointPair(pts, leftOut, tol, visit);
}

SelfCrossingCuts CurveCrossings::selfCrossingCuts(const Curve& curve,
                                                  const std::vector<PntPtr>& polyline,
                                                  double distTol, const ClosePairWalk& pairWalk)
{
    SelfIntersectionResult self = CompGeom::splitSelfIntersected(polyline);
    if (!self.status)
        return {};
    seedParams(curve, self.params);
    {
        CurveHeldStill held(curve, self.pts);
        const std::vector<bool> turning = refineTurningPoints(held, self);
        refineSelfCrossings(held, turning, distTol, pairWalk, self);
    }
    return {true, {std::move(self.params), std::move(self.pts)}, std::move(self.overlap)};
}

CurvesCrossingCuts CurveCrossings::crossingCuts(const Curve& curveA,
                                                const std::vector<PntPtr>& polyA,
                                                const Curve& curveB,
                                                const std::vector<PntPtr>& polyB, double distTol)
{
    PolyPolyIntersectionResult common = CompGeom::computePolyPolyIntersection(polyA, polyB);
    if (!common.status)
        return {};
    const std::vector<double> positionsA = common.paramA;
    const std::vector<double> positionsB = common.paramB;
    std::vector<double>& paramsA = common.paramA;
    std::vector<double>& paramsB = common.paramB;
    seedParams(curveA, paramsA);
    seedParams(curveB, paramsB);
    // The places come in order along A: kept apart there, no two of them can
    // refine onto one crossing.
    const std::vector<ParamRange> rangesA = placeRanges(paramsA);

    std::vector<PntPtr> cutPts;
    {
        const Curve::PointsHeldStill stillA(curveA);
        const Curve::PointsHeldStill stillB(curveB);
        for (size_t i = 0; i < common.pts.size(); ++i) {
            const CurvesIntersectionResult crossing = Curve::paramCurvesIntersection(
                curveA, curveB, paramsA[i], paramsB[i], rangesA[i], ParamRange{});
            if (!crossing.status) {
                cutPts.push_back(common.pts[i]);
                continue;
            }
            cutPts.push_back(crossing.point);
            paramsA[i] = crossing.tA;
            paramsB[i] = crossing.tB;
        }
    }
    putCutsNearTheSeamOnIt(curveA, positionsA, distTol, paramsA, cutPts);
    putCutsNearTheSeamOnIt(curveB, positionsB, distTol, paramsB, cutPts);
    CutPlaces cutsB{paramsB, cutPts};
    orderAlongB(cutsB.params, cutsB.pts);
    return {true,
            {std::move(paramsA), std::move(cutPts)},
            std::move(cutsB),
            std::move(common.overlapA)};
}

// A closed curve has no free end to snap: its start is a point of the curve
// like any other, and moving it would reshape the curve behind its back. Nor
// does an end snap onto the place of the other end (their extent within
// ABSTOL, as insertion measures a curve): a short curve whose two ends are
// both near one place of the target would fold up there, a line into a point
// and an arc into no sweep.
bool CurveCrossings::snapEndsOnto(Curve& curve, const std::vector<PntPtr>& target, double tol)
{
    if (curve.isClosed())
        return false;
    const auto targetCurve = std::make_shared<Polyline>(target);
    bool moved = false;
    const PntPtr ends[] = {curve.getPntInit(), curve.getPntEnd()};
    for (int i = 0; i < 2; ++i) {
        const PntPtr& end = ends[i];
        const ClosestPointResult found = targetCurve->closestPoint(end->x, end->y);
        if (found.status && found.distance <= tol &&
            extentOf(*found.point, *ends[1 - i]) > CompGeom::ABSTOL) {
            end->setCoords(found.point->x, found.point->y);
            moved = true;
        }
    }
    if (moved)
        curve.adaptToMovedEnds();
    return moved;
}
