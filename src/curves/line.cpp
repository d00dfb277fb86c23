/*
 * A straight curve between two point objects, set either by the constructor or by two clicks, with
 * nPts counting how many are set. Evaluation clamps t to the segment. Splitting cuts at
 * evalPoint's point, and join merges with a line or polyline into one Line when the joint lies on
 * the straight path, otherwise into a Polyline.
 */
#include "curves/line.h"

#include "compgeom/compgeom.h"
#include "compgeom/pointchain.h"
#include "curves/polyline.h"

Line::Line(PntPtr pt0, PntPtr pt1)
    : Curve(CurveType::LINE), pt0(std::move(pt0)), pt1(std::move(pt1))
{
    nPts = countGiven({this->pt0, this->pt1});
}

void Line::addCtrlPoint(double x, double y)
{
    // Clicks after the second are ignored and leave nPts at 2.
    if (nPts == 0) {
        pt0 = std::make_shared<Pnt2D>(x, y);
    } else if (nPts == 1) {
        pt1 = std::make_shared<Pnt2D>(x, y);
    } else {
        return;
    }
    ++nPts;
}

bool Line::isPossible() const
{
    return nPts >= 2;
}

std::vector<PntPtr> Line::getCtrlPoints() const
{
    return firstClicked({pt0, pt1});
}

bool Line::isClosed() const
{
    return false;
}

PntPtr Line::evalPoint(double t) const
{
    // Each call returns a new point object, never pt0 or pt1 themselves; for example, t = 1.5
    // gives a copy of pt1.
    if (t < 0.0) {
        return std::make_shared<Pnt2D>(*pt0);
    }
    if (t > 1.0) {
        return std::make_shared<Pnt2D>(*pt1);
    }
    return std::make_shared<Pnt2D>(*pt0 + (*pt1 - *pt0) * t);
}

PointTangent Line::evalPointTangent(double t) const
{
    // The tangent is the unnormalised chord pt1 - pt0, the same for every t.
    return {evalPoint(t), *pt1 - *pt0};
}

SplitResult Line::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    const PntPtr cut = evalPoint(t);
    // The left piece ends on the cut object and the right starts on a copy of it, so the two
    // pieces share no cut point; each keeps one of this line's own end objects.
    return {std::make_shared<Line>(pt0, cut),
            std::make_shared<Line>(std::make_shared<Pnt2D>(*cut), pt1)};
}

JoinResult Line::join(Curve& other, const Pnt2D& pt, double tol)
{
    if (other.getType() != CurveType::LINE && other.getType() != CurveType::POLYLINE) {
        return {false, nullptr,
                "Cannot join segments:\n A LINE curve may be joined only with a LINE or a "
                "POLYLINE."};
    }
    const JointOrder order = facingJoint({pt0, pt1}, other.getCtrlPoints(), pt, tol);
    // The joined curve runs from this line's far end through the joint to the
    // other curve's far end.
    const PntPtr& ptInit = order.a.front();
    const PntPtr& ptMid = order.a.back();
    const PntPtr& ptEnd = order.b.back();
    // Against a straight other curve only the two far ends and the joint matter: a Line when
    // pickLine accepts the joint within tol, otherwise a three-point polyline.
    if (other.isStraight(tol)) {
        if (CompGeom::pickLine(*ptInit, *ptEnd, *ptMid, tol)) {
            return {true, std::make_shared<Line>(ptInit, ptEnd), ""};
        }
        return {true, std::make_shared<Polyline>(std::vector<PntPtr>{ptInit, ptMid, ptEnd}), ""};
    }
    // The result runs from this line's far end through every point of order.b in order.
    std::vector<PntPtr> joined{ptInit};
    joined.insert(joined.end(), order.b.begin(), order.b.end());
    return {true, std::make_shared<Polyline>(joined), ""};
}

std::vector<PntPtr> Line::getEquivPolyline() const
{
    // With fewer than two points set, the polyline is empty.
    if (nPts != 2) {
        return {};
    }
    return {pt0, pt1};
}

std::vector<PntPtr> Line::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    // With one point set, a copy of pt serves as the second end; with both set, pt is ignored.
    if (nPts == 2) {
        return {pt0, pt1};
    }
    if (nPts == 1) {
        return {pt0, std::make_shared<Pnt2D>(pt)};
    }
    return {};
}

ClosestPointResult Line::closestPoint(double x, double y) const
{
    const ClosestPointSegmentResult onLine =
        CompGeom::getClosestPointSegment(pt0, pt1, Pnt2D(x, y));
    return {true, onLine.point, onLine.distance, onLine.t, *pt1 - *pt0};
}

BoundBox Line::getBoundBox() const
{
    return PointChain::boundBox({pt0, pt1});
}

PntPtr Line::getPntInit() const
{
    return pt0;
}

PntPtr Line::getPntEnd() const
{
    return pt1;
}

double Line::length() const
{
    // An unfinished line has length 0.
    if (nPts != 2) {
        return 0.0;
    }
    return Pnt2D::euclidiandistance(*pt0, *pt1);
}
