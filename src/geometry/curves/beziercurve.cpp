#include "geometry/curves/beziercurve.h"

#include <algorithm>

namespace {

// The start of the polyline as a closest-point result, its first chord as tangent.
ClosestPointResult polylineStart(const std::vector<PntPtr>& poly)
{
    return {true, poly.front(), 0.0, 0.0, *poly[1] - *poly[0]};
}

// The end of the polyline (the own end point), its last chord as tangent.
ClosestPointResult polylineEnd(const std::vector<PntPtr>& poly)
{
    const size_t m = poly.size() - 1;
    return {true, poly[m], 0.0, 1.0, *poly[m] - *poly[m - 1]};
}

std::vector<PntPtr> reversed(std::vector<PntPtr> pts)
{
    std::reverse(pts.begin(), pts.end());
    return pts;
}

} // namespace

bool BezierCurve::isClosed() const
{
    return isPossible() && *getPntInit() == *getPntEnd();
}

double BezierCurve::flatteningTol() const
{
    return FLATTENING_FACTOR * chainLength(getCtrlPoints());
}

std::vector<PntPtr> BezierCurve::flatten(double tol, std::vector<double>& params)
{
    std::vector<PntPtr> pts;
    params.clear();
    genEquivPolyline(*this, pts, params, tol);
    pts.push_back(getPntEnd());
    params.push_back(1.0);
    return pts;
}

void BezierCurve::computeEquivPolyline()
{
    eqPoly = flatten(flatteningTol(), eqParams);
}

double BezierCurve::polylineParam(double fraction)
{
    const std::vector<PntPtr>& poly = cachedPolyline();
    return chainParam(poly, eqParams, fraction * chainLength(poly));
}

const std::vector<PntPtr>& BezierCurve::cachedPolyline()
{
    if (eqPoly.empty()) {
        computeEquivPolyline();
    }
    return eqPoly;
}

std::vector<PntPtr> BezierCurve::getEquivPolyline()
{
    if (!isPossible()) {
        return {};
    }
    return cachedPolyline();
}

std::vector<PntPtr> BezierCurve::rubberBand(const PntPtr& moving)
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

BezierJointOrder BezierCurve::orderAtJoint(const Curve& other, const Pnt2D& pt, double tol) const
{
    auto atJoint = [&pt, tol](const PntPtr& p) { return Pnt2D::euclidiandistance(*p, pt) < tol; };
    const std::vector<PntPtr> self = getCtrlPoints();
    const std::vector<PntPtr> others = other.getCtrlPoints();
    if (atJoint(self.back()) && atJoint(others.back())) {
        return {self, reversed(others)};
    }
    if (atJoint(self.front())) {
        return {atJoint(others.front()) ? reversed(others) : others, self};
    }
    return {self, others};
}

ChainClosestPoint BezierCurve::closestPointSeg(double x, double y)
{
    return Curve::closestPointSeg(cachedPolyline(), x, y);
}

ClosestPointResult BezierCurve::newtonFrom(double x, double y, double tStart) const
{
    const ParamClosestPtResult newton = ParamCurveClosestPt(*this, x, y, tStart);
    return {newton.status, newton.point, Pnt2D::euclidiandistance(*newton.point, Pnt2D(x, y)),
            newton.t, newton.tangent};
}

double BezierCurve::paramOnPolyline(const ChainClosestPoint& onPoly)
{
    const std::vector<PntPtr>& poly = cachedPolyline();
    const double along = Pnt2D::euclidiandistance(*poly[onPoly.seg], *onPoly.point);
    return chainParam({poly[onPoly.seg], poly[onPoly.seg + 1]},
                      {eqParams[onPoly.seg], eqParams[onPoly.seg + 1]}, along);
}

// The seed is the curve parameter of the closest point on the polyline; seeds
// within PARAM_TOL of an end take that end of the polyline as it is. Newton
// refinement from the seed may end on a farther branch of the curve, or fail:
// the curve's point at the seed is kept then.
ClosestPointResult BezierCurve::closestPoint(double x, double y)
{
    if (!isPossible()) {
        return {};
    }
    const std::vector<PntPtr>& poly = cachedPolyline();
    const double t = paramOnPolyline(closestPointSeg(x, y));
    ClosestPointResult result;
    if (t < PARAM_TOL) {
        result = polylineStart(poly);
    } else if (t > 1.0 - PARAM_TOL) {
        result = polylineEnd(poly);
    } else {
        const PointTangent atSeed = evalPointTangent(t);
        result = {true, atSeed.point, 0.0, t, atSeed.tangent};
        result.distance = Pnt2D::euclidiandistance(*atSeed.point, Pnt2D(x, y));
        const ClosestPointResult refined = newtonFrom(x, y, t);
        if (refined.status && refined.distance < result.distance) {
            return refined;
        }
        return result;
    }
    result.distance = Pnt2D::euclidiandistance(*result.point, Pnt2D(x, y));
    return result;
}

// Start parameters within PARAM_TOL of an end take that end of the polyline,
// whatever the target; on a failure of Newton refinement the distance is 0.
ClosestPointResult BezierCurve::closestPointParam(double x, double y, double tStart)
{
    if (!isPossible()) {
        return {};
    }
    const std::vector<PntPtr>& poly = cachedPolyline();
    ClosestPointResult result;
    if (tStart < PARAM_TOL) {
        result = polylineStart(poly);
    } else if (tStart > 1.0 - PARAM_TOL) {
        result = polylineEnd(poly);
    } else {
        result = newtonFrom(x, y, tStart);
    }
    result.distance = result.status ? Pnt2D::euclidiandistance(*result.point, Pnt2D(x, y)) : 0.0;
    return result;
}

// An incomplete curve, still under collection, is bounded by the points clicked so far.
BoundBox BezierCurve::getBoundBox()
{
    if (!isPossible()) {
        return nPts == 0 ? BoundBox{} : chainBoundBox(getCtrlPoints());
    }
    return chainBoundBox(cachedPolyline());
}

double BezierCurve::length()
{
    if (!isPossible()) {
        return 0.0;
    }
    return chainLength(cachedPolyline());
}

// The restored vertices take their curve parameters from their nearest points
// on a fresh flattening, whose vertices know theirs.
void BezierCurve::restoreEquivPolyline(std::vector<PntPtr> pts)
{
    std::vector<double> freshParams;
    const std::vector<PntPtr> fresh = flatten(flatteningTol(), freshParams);
    eqParams.clear();
    for (const PntPtr& p : pts) {
        const ChainClosestPoint near = Curve::closestPointSeg(fresh, p->x, p->y);
        const double along = Pnt2D::euclidiandistance(*fresh[near.seg], *near.point);
        eqParams.push_back(chainParam({fresh[near.seg], fresh[near.seg + 1]},
                                      {freshParams[near.seg], freshParams[near.seg + 1]}, along));
    }
    eqPoly = std::move(pts);
}
