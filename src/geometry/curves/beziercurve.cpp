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

std::vector<PntPtr> BezierCurve::flatten(double tol)
{
    std::vector<PntPtr> pts;
    genEquivPolyline(*this, pts, tol);
    pts.push_back(getPntEnd());
    return pts;
}

void BezierCurve::computeEquivPolyline()
{
    eqPoly = flatten(flatteningTol());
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
    return flatten(tol);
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
    return {newton.status, newton.point, 0.0, newton.t, newton.tangent};
}

// The seed is the arc-length fraction of the closest point on the polyline;
// seeds within PARAM_TOL of an end take that end of the polyline as it is.
// On a failure of Newton refinement the distance is the one on the polyline.
ClosestPointResult BezierCurve::closestPoint(double x, double y)
{
    if (!isPossible()) {
        return {};
    }
    const std::vector<PntPtr>& poly = cachedPolyline();
    const ChainClosestPoint onPoly = closestPointSeg(x, y);
    const double t = onPoly.s / chainLength(poly);
    ClosestPointResult result;
    if (-PARAM_TOL < t && t < PARAM_TOL) {
        result = polylineStart(poly);
    } else if (1.0 - PARAM_TOL < t && t < 1.0 + PARAM_TOL) {
        result = polylineEnd(poly);
    } else {
        result = newtonFrom(x, y, t);
    }
    result.distance =
        result.status ? Pnt2D::euclidiandistance(*result.point, Pnt2D(x, y)) : onPoly.distance;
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

void BezierCurve::restoreEquivPolyline(std::vector<PntPtr> pts)
{
    eqPoly = std::move(pts);
}
