/*
 * Evaluates, splits, joins and previews the cubic Bezier curve over the four shared control
 * points, whose leading non-null count is nPts. splitRaw cuts the curve with de Casteljau's
 * construction. joinedAt undoes that construction, turning two facing cubics back into one. The
 * collecting preview grows from a segment to a quadratic curve and then to a cubic as points are
 * clicked.
 */
#include "curves/cubicbezier.h"

#include "compgeom/compgeom.h"
#include "curves/quadbezier.h"

namespace {

const BezierJoinMessages JOIN_MESSAGES{
    "Cannot join segments:\n A cubic Bezier curve may be joined only with another cubic Bezier.",
    "Cannot join segments:\n A cubic Bezier curve to be joined is straight.",
    "Cannot join segments:\n Incompatible control points of cubic Bezier curves."};

} // namespace

CubicBezier::CubicBezier(PntPtr pt0, PntPtr pt1, PntPtr pt2, PntPtr pt3)
    : BezierCurve(CurveType::CUBICBEZIER, JOIN_MESSAGES), pt0(std::move(pt0)), pt1(std::move(pt1)),
      pt2(std::move(pt2)), pt3(std::move(pt3))
{
    // countGiven stops at the first null, so nPts counts only the leading points given: pt0 and
    // pt2 without pt1 give 1.
    nPts = countGiven({this->pt0, this->pt1, this->pt2, this->pt3});
}

void CubicBezier::addCtrlPoint(double x, double y)
{
    takeClick({&pt0, &pt1, &pt2, &pt3}, x, y);
}

bool CubicBezier::isPossible() const
{
    return nPts >= 4;
}

std::vector<PntPtr> CubicBezier::getCtrlPoints() const
{
    return clickedSoFar({pt0, pt1, pt2, pt3});
}

std::shared_ptr<BezierCurve> CubicBezier::withSamePoints() const
{
    return std::make_shared<CubicBezier>(pt0, pt1, pt2, pt3);
}

PntPtr CubicBezier::evalPoint(double t) const
{
    const double s = 1.0 - t;
    // Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8, summing to 1.
    return std::make_shared<Pnt2D>(*pt0 * (s * s * s) + *pt1 * (3.0 * s * s * t) +
                                   *pt2 * (3.0 * s * t * t) + *pt3 * (t * t * t));
}

PointTangent CubicBezier::evalPointTangent(double t) const
{
    const double s = 1.0 - t;
    // The derivative of the Bernstein form; at t = 0 it is 3 (P1 - P0), at t = 1 it is 3 (P3 -
    // P2).
    const Pnt2D tangent =
        ((*pt1 - *pt0) * (s * s) + (*pt2 - *pt1) * (2.0 * s * t) + (*pt3 - *pt2) * (t * t)) * 3.0;
    return {evalPoint(t), tangent};
}

SplitResult CubicBezier::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    // The cut comes from evalPoint, so it matches de Casteljau's last point only up to rounding.
    const PntPtr cut = evalPoint(t);
    const Pnt2D inner = *pt1 + (*pt2 - *pt1) * t;
    const Pnt2D left1 = *pt0 + (*pt1 - *pt0) * t;
    const Pnt2D left2 = left1 + (inner - left1) * t;
    const Pnt2D right2 = *pt2 + (*pt3 - *pt2) * t;
    const Pnt2D right1 = inner + (right2 - inner) * t;
    // The left piece keeps pt0 and the cut, and the right piece gets its own copy of the cut and
    // keeps pt3, so the pieces share no joint object.
    return {std::make_shared<CubicBezier>(pt0, std::make_shared<Pnt2D>(left1),
                                          std::make_shared<Pnt2D>(left2), cut),
            std::make_shared<CubicBezier>(std::make_shared<Pnt2D>(*cut),
                                          std::make_shared<Pnt2D>(right1),
                                          std::make_shared<Pnt2D>(right2), pt3)};
}

CurvePtr CubicBezier::joinedAt(const JointOrder& order, const Pnt2D& pt, double tol) const
{
    const Pnt2D& a0 = *order.a[0];
    const Pnt2D& a1 = *order.a[1];
    const Pnt2D& a2 = *order.a[2];
    const Pnt2D& b1 = *order.b[1];
    const Pnt2D& b2 = *order.b[2];
    const Pnt2D& b3 = *order.b[3];

    // Both curves must share their tangent at the joint, and the two inner
    // points around it must be apart for the joint to divide them.
    const double innerGap = Pnt2D::euclidiandistance(a2, b1);
    if (!CompGeom::pickLine(a2, b1, pt, tol) || innerGap == 0.0) {
        return nullptr;
    }
    // Undo de Casteljau's construction: the joint divides the segment from
    // A's second inner point to B's first at the parameter of the split.
    const double tau = Pnt2D::euclidiandistance(a2, pt) / innerGap;
    const PntPtr inner1 = std::make_shared<Pnt2D>(a0 + (a1 - a0) / tau);
    const PntPtr inner2 = std::make_shared<Pnt2D>(b3 + (b2 - b3) / (1.0 - tau));
    return std::make_shared<CubicBezier>(order.a[0], inner1, inner2, order.b[3]);
}

std::vector<PntPtr> CubicBezier::previewPolyline(const Pnt2D& secondInner) const
{
    const PntPtr temporary = std::make_shared<Pnt2D>(secondInner);
    // The temporary curve shares pt0, pt1 and pt3, so the cursor never moves this curve's pt2.
    return std::make_shared<CubicBezier>(pt0, pt1, temporary, pt3)->rubberBand(temporary);
}

std::vector<PntPtr> CubicBezier::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    switch (nPts) {
    case 1:
        return {pt0, std::make_shared<Pnt2D>(pt)};
    case 2:
        // With only the two ends clicked, the cursor previews a quadratic curve's single inner
        // point.
        return QuadBezier::previewPolyline(pt0, pt, pt3);
    case 3:
        return previewPolyline(pt);
    default:
        return eqPoly;
    }
}

PntPtr CubicBezier::getPntInit() const
{
    return pt0;
}

PntPtr CubicBezier::getPntEnd() const
{
    return pt3;
}
