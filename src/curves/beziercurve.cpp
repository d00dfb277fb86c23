#include "curves/beziercurve.h"

#include "compgeom/compgeom.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<PntPtr> reversed(std::vector<PntPtr> pts)
{
    std::reverse(pts.begin(), pts.end());
    return pts;
}

} // namespace

BezierCurve::BezierCurve(CurveType type, const BezierJoinMessages& joinMessages)
    : Curve(type), joinMessages(joinMessages)
{
}

bool BezierCurve::isClosed() const
{
    return isPossible() && *getPntInit() == *getPntEnd();
}

double BezierCurve::flatteningTol() const
{
    return FLATTENING_FACTOR * PointChain::length(getCtrlPoints());
}

// genEquivPolyline splits the curve it flattens, and a split may hand back the
// curve itself, open to change; a query flattens a twin on the same points.
std::vector<PntPtr> BezierCurve::flatten(double tol, std::vector<double>& params) const
{
    std::vector<PntPtr> pts;
    params.clear();
    genEquivPolyline(*withSamePoints(), pts, params, tol);
    pts.push_back(getPntEnd());
    params.push_back(1.0);
    return pts;
}

void BezierCurve::computeEquivPolyline()
{
    eqPoly = flatten(flatteningTol(), eqParams);
}

double BezierCurve::polylineParam(double fraction) const
{
    const std::vector<PntPtr>& poly = cachedPolyline();
    return PointChain::paramAt(poly, eqParams, fraction * PointChain::length(poly));
}

const std::vector<PntPtr>& BezierCurve::cachedPolyline() const
{
    if (eqPoly.empty()) {
        eqPoly = flatten(flatteningTol(), eqParams);
    }
    return eqPoly;
}

std::vector<PntPtr> BezierCurve::getEquivPolyline() const
{
    if (!isPossible()) {
        return {};
    }
    return cachedPolyline();
}

void BezierCurve::takeClick(const std::vector<PntPtr*>& ctrl, double x, double y)
{
    const int count = static_cast<int>(ctrl.size());
    if (nPts >= count) {
        return;
    }
    const int field = nPts == 0 ? 0 : nPts == 1 ? count - 1 : nPts - 1;
    *ctrl[field] = std::make_shared<Pnt2D>(x, y);
    ++nPts;
    if (nPts == count) {
        computeEquivPolyline();
    }
}

std::vector<PntPtr> BezierCurve::clickedSoFar(const std::vector<PntPtr>& ctrl) const
{
    if (nPts < 2) {
        return firstClicked(ctrl);
    }
    std::vector<PntPtr> clicked(ctrl.begin(), ctrl.begin() + (nPts - 1));
    clicked.push_back(ctrl.back());
    return clicked;
}

std::vector<PntPtr> BezierCurve::rubberBand(const PntPtr& moving) const
{
    const double tol = flatteningTol();
    for (const PntPtr& fixed : getCtrlPoints()) {
        if (fixed != moving && Pnt2D::euclidiandistance(*moving, *fixed) <= tol) {
            return {};
        }
    }
    std::vector<double> params;
    return flatten(tol, params);
}

JointOrder BezierCurve::orderAtJoint(const Curve& other, const Pnt2D& pt, double tol) const
{
    const JointOrder order = facingJoint(getCtrlPoints(), other.getCtrlPoints(), pt, tol);
    if (!order.firstTurned) {
        return order;
    }
    return {reversed(order.b), reversed(order.a), false};
}

JoinResult BezierCurve::join(Curve& other, const Pnt2D& pt, double tol)
{
    if (other.getType() != getType()) {
        return {false, nullptr, joinMessages.wrongKind};
    }
    if (isStraight(tol) || other.isStraight(tol)) {
        return {false, nullptr, joinMessages.straight};
    }
    const CurvePtr joined = joinedAt(orderAtJoint(other, pt, tol), pt, tol);
    if (!joined) {
        return {false, nullptr, joinMessages.incompatible};
    }
    joined->computeEquivPolyline();
    return {true, joined, ""};
}

ChainClosestPoint BezierCurve::closestPointSeg(double x, double y) const
{
    return PointChain::closestPointSeg(cachedPolyline(), x, y);
}

ClosestPointResult BezierCurve::newtonFrom(double x, double y, double tStart) const
{
    const ParamClosestPtResult newton = ParamCurveClosestPt(*this, x, y, tStart);
    return {newton.status, newton.point, Pnt2D::euclidiandistance(*newton.point, Pnt2D(x, y)),
            newton.t, newton.tangent};
}

double BezierCurve::paramOnPolyline(const ChainClosestPoint& onPoly) const
{
    const std::vector<PntPtr>& poly = cachedPolyline();
    const double along = Pnt2D::euclidiandistance(*poly[onPoly.seg], *onPoly.point);
    return PointChain::paramAt({poly[onPoly.seg], poly[onPoly.seg + 1]},
                               {eqParams[onPoly.seg], eqParams[onPoly.seg + 1]}, along);
}

// Newton refinement creeps near the centre of curvature and may run out of
// iterations there; golden-section search over the chord's neighbourhood then
// finds the nearest point without derivatives.
ClosestPointResult BezierCurve::refinedFromSeed(double x, double y, int seg, double tSeed) const
{
    const Pnt2D target(x, y);
    const auto pointAt = [this, &target](double t) -> ClosestPointResult {
        const PointTangent at = evalPointTangent(t);
        return {true, at.point, Pnt2D::euclidiandistance(*at.point, target), t, at.tangent};
    };
    const ClosestPointResult seed = pointAt(tSeed);
    ClosestPointResult refined = newtonFrom(x, y, tSeed);
    if (!refined.status) {
        const int last = static_cast<int>(eqParams.size()) - 1;
        refined = pointAt(nearestByGoldenSection(target, eqParams[std::max(seg - 1, 0)],
                                                 eqParams[std::min(seg + 2, last)]));
    }
    return refined.distance < seed.distance ? refined : seed;
}

double BezierCurve::nearestByGoldenSection(const Pnt2D& target, double lo, double hi) const
{
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    const auto dist = [this, &target](double t) {
        return Pnt2D::euclidiandistance(*evalPoint(t), target);
    };
    double t1 = hi - ratio * (hi - lo);
    double t2 = lo + ratio * (hi - lo);
    double d1 = dist(t1);
    double d2 = dist(t2);
    for (int k = 0; k < MAX_NUM_ITERAT; ++k) {
        if (d1 <= d2) {
            hi = t2;
            t2 = t1;
            d2 = d1;
            t1 = hi - ratio * (hi - lo);
            d1 = dist(t1);
        } else {
            lo = t1;
            t1 = t2;
            d1 = d2;
            t2 = lo + ratio * (hi - lo);
            d2 = dist(t2);
        }
    }
    return d1 <= d2 ? t1 : t2;
}

// The start of the polyline with its first chord as tangent, or its end (the
// own end point) with its last chord as tangent.
std::optional<ClosestPointResult> BezierCurve::polylineEndAt(double t) const
{
    const double end = snapParamToEnds(std::clamp(t, 0.0, 1.0));
    if (end == 0.0) {
        const std::vector<PntPtr>& poly = cachedPolyline();
        return ClosestPointResult{true, poly.front(), 0.0, 0.0, *poly[1] - *poly[0]};
    }
    if (end == 1.0) {
        const std::vector<PntPtr>& poly = cachedPolyline();
        const size_t m = poly.size() - 1;
        return ClosestPointResult{true, poly[m], 0.0, 1.0, *poly[m] - *poly[m - 1]};
    }
    return std::nullopt;
}

// The seed is the curve parameter of the closest point on the polyline; seeds
// within PARAM_TOL of an end take that end of the polyline as it is.
//
// Every flattened piece of the curve lies within sqrt(2) times the flattening
// tolerance of its chord (the chord meets the tolerance square around each of
// the piece's control points, and the piece lies in their hull). So the
// curve's nearest point lies near a chord that comes within twice that bound
// of the polyline's nearest point; from each such chord a seed is refined as
// well, and the nearest of all answers is kept.
ClosestPointResult BezierCurve::closestPoint(double x, double y) const
{
    if (!isPossible()) {
        return {};
    }
    const std::vector<PntPtr>& poly = cachedPolyline();
    const Pnt2D target(x, y);
    const ChainClosestPoint nearest = closestPointSeg(x, y);
    const double t = paramOnPolyline(nearest);
    ClosestPointResult best;
    if (const std::optional<ClosestPointResult> end = polylineEndAt(t)) {
        best = *end;
        best.distance = Pnt2D::euclidiandistance(*best.point, target);
    } else {
        best = refinedFromSeed(x, y, nearest.seg, t);
    }

    const double reach = nearest.distance + 2.0 * std::sqrt(2.0) * flatteningTol();
    for (int i = 0; i + 1 < static_cast<int>(poly.size()); ++i) {
        const ClosestPointSegmentResult onChord =
            CompGeom::getClosestPointSegment(poly[i], poly[i + 1], target);
        if (i == nearest.seg || onChord.distance > reach) {
            continue;
        }
        const ClosestPointResult other =
            refinedFromSeed(x, y, i, paramOnPolyline({onChord.point, onChord.distance, i, 0.0}));
        if (other.distance < best.distance) {
            best = other;
        }
    }
    return best;
}

// Start parameters within PARAM_TOL of an end take that end of the polyline,
// whatever the target; on a failure of Newton refinement the distance is 0.
// Refinement needs no polyline: a curve that is being cut into pieces is not
// flattened for every cut.
ClosestPointResult BezierCurve::closestPointParam(double x, double y, double tStart) const
{
    if (!isPossible()) {
        return {};
    }
    const std::optional<ClosestPointResult> end = polylineEndAt(tStart);
    ClosestPointResult result = end ? *end : newtonFrom(x, y, tStart);
    result.distance = result.status ? Pnt2D::euclidiandistance(*result.point, Pnt2D(x, y)) : 0.0;
    return result;
}

// An incomplete curve, still under collection, is bounded by the points clicked so far.
BoundBox BezierCurve::getBoundBox() const
{
    if (!isPossible()) {
        return nPts == 0 ? BoundBox{} : PointChain::boundBox(getCtrlPoints());
    }
    return PointChain::boundBox(cachedPolyline());
}

double BezierCurve::length() const
{
    if (!isPossible()) {
        return 0.0;
    }
    return PointChain::length(cachedPolyline());
}

// The restored vertices take their curve parameters from their nearest points
// on a fresh flattening, whose vertices know theirs.
void BezierCurve::restoreEquivPolyline(std::vector<PntPtr> pts)
{
    std::vector<double> freshParams;
    const std::vector<PntPtr> fresh = flatten(flatteningTol(), freshParams);
    eqParams.clear();
    for (const PntPtr& p : pts) {
        const ChainClosestPoint near = PointChain::closestPointSeg(fresh, p->x, p->y);
        const double along = Pnt2D::euclidiandistance(*fresh[near.seg], *near.point);
        eqParams.push_back(PointChain::paramAt({fresh[near.seg], fresh[near.seg + 1]},
                                               {freshParams[near.seg], freshParams[near.seg + 1]},
                                               along));
    }
    eqPoly = std::move(pts);
}
