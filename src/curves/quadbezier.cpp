/*
 * Evaluates, splits and joins a quadratic Bezier curve kept as three shared point objects, and
 * gives its rubber band while it is being clicked. nPts counts the points given so far. The start
 * and end come before the middle, so with two points the pointer stands in for the middle one.
 * Joining replaces two curves by one whose middle point is where their outer tangent lines meet.
 */
#include "curves/quadbezier.h"

#include "compgeom/compgeom.h"

#include <cmath>

namespace {

const BezierJoinMessages JOIN_MESSAGES{
    "Cannot join segments:\n A quadratic Bezier curve may be joined only with another quadratic "
    "Bezier.",
    "Cannot join segments:\n A quadratic Bezier curve to be joined is straight.",
    "Cannot join segments:\n Incompatible control points of quadratic Bezier curves."};

} // namespace

QuadBezier::QuadBezier(PntPtr pt0, PntPtr pt1, PntPtr pt2)
    : BezierCurve(CurveType::QUADBEZIER, JOIN_MESSAGES), pt0(std::move(pt0)), pt1(std::move(pt1)),
      pt2(std::move(pt2))
{
    nPts = countGiven({this->pt0, this->pt1, this->pt2});
}

void QuadBezier::addCtrlPoint(double x, double y)
{
    takeClick({&pt0, &pt1, &pt2}, x, y);
}

bool QuadBezier::isPossible() const
{
    return nPts >= 3;
}

std::vector<PntPtr> QuadBezier::getCtrlPoints() const
{
    return clickedSoFar({pt0, pt1, pt2});
}

std::shared_ptr<BezierCurve> QuadBezier::withSamePoints() const
{
    return std::make_shared<QuadBezier>(pt0, pt1, pt2);
}

PntPtr QuadBezier::evalPoint(double t) const
{
    const double s = 1.0 - t;
    // With t = 0.5 the weights are 0.25, 0.5 and 0.25, so the point lies halfway between pt1 and
    // the midpoint of pt0 and pt2.
    return std::make_shared<Pnt2D>(*pt0 * (s * s) + *pt1 * (2.0 * s * t) + *pt2 * (t * t));
}

PointTangent QuadBezier::evalPointTangent(double t) const
{
    const Pnt2D tangent = (*pt1 - *pt0) * (2.0 * (1.0 - t)) + (*pt2 - *pt1) * (2.0 * t);
    return {evalPoint(t), tangent};
}

SplitResult QuadBezier::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    // De Casteljau at t: left1 and right1 lie on the two control legs, and the cut lies between
    // them. The right piece gets its own copy of the cut, so the two pieces share no point object
    // there.
    const PntPtr cut = evalPoint(t);
    const PntPtr left1 = std::make_shared<Pnt2D>(*pt0 + (*pt1 - *pt0) * t);
    const PntPtr right1 = std::make_shared<Pnt2D>(*pt1 + (*pt2 - *pt1) * t);
    return {std::make_shared<QuadBezier>(pt0, left1, cut),
            std::make_shared<QuadBezier>(std::make_shared<Pnt2D>(*cut), right1, pt2)};
}

CurvePtr QuadBezier::joinedAt(const JointOrder& order, const Pnt2D& pt, double tol) const
{
    const Pnt2D& a0 = *order.a[0];
    const Pnt2D& a1 = *order.a[1];
    const Pnt2D& b1 = *order.b[1];
    const Pnt2D& b2 = *order.b[2];

    // Both curves must share their tangent at the joint.
    if (!CompGeom::pickLine(a1, b1, pt, tol)) {
        return nullptr;
    }
    // The new middle point is where A's start tangent line meets B's end
    // tangent line; parallel tangent lines do not meet.
    const double area1 = Pnt2D::area2d(a0, a1, b1);
    const double area2 = Pnt2D::area2d(a0, a1, b2);
    if (std::abs(area1) < CompGeom::ABSTOL || std::abs(area2) < CompGeom::ABSTOL ||
        area1 == area2) {
        return nullptr;
    }
    // The signed area against line a0-a1 goes linearly from area2 at b2 to area1 at b1, so it is
    // zero at this s. For example, areas 3 and 1 give s = 1.5, which lies past b1.
    const double s = area2 / (area2 - area1);
    const PntPtr middle = std::make_shared<Pnt2D>(b2 + (b1 - b2) * s);
    return std::make_shared<QuadBezier>(order.a[0], middle, order.b[2]);
}

std::vector<PntPtr> QuadBezier::previewPolyline(const PntPtr& start, const Pnt2D& middle,
                                                const PntPtr& end)
{
    const PntPtr temporary = std::make_shared<Pnt2D>(middle);
    return std::make_shared<QuadBezier>(start, temporary, end)->rubberBand(temporary);
}

std::vector<PntPtr> QuadBezier::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    if (nPts == 2) {
        return previewPolyline(pt0, pt, pt2);
    }
    // With only the start given, the band is the straight line from it to the pointer.
    if (nPts == 1) {
        return {pt0, std::make_shared<Pnt2D>(pt)};
    }
    return eqPoly;
}

PntPtr QuadBezier::getPntInit() const
{
    return pt0;
}

PntPtr QuadBezier::getPntEnd() const
{
    return pt2;
}
