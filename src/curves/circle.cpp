/*
 * A circle given by a centre and one point on it, circ1, which is both its start and its end;
 * parameter t is the angle ang1 + 2πt. The two points come from the constructor or from two
 * clicks. radius and ang1 are cached from them and refreshed by adaptToMovedEnds, placeStart and
 * setCtrlPoint. The polyline is cached in eqPoly, built on demand in getEquivPolyline. Closest
 * points are computed directly, and splitting yields two arcs.
 */
#include "curves/circle.h"

#include "curves/circlearc.h"

namespace {

// One full turn from angInit, beginning and ending at the point object start.
std::vector<PntPtr> fullTurnPolyline(const Pnt2D& center, double radius, double angInit,
                                     const PntPtr& start)
{
    // The loop begins and ends at the same object, start.
    return CircleArc::genArcPolyline(center, radius, angInit, 2.0 * M_PI, start, start);
}

} // namespace

Circle::Circle(PntPtr center, PntPtr circ1)
    : Curve(CurveType::CIRCLE), center(std::move(center)), circ1(std::move(circ1))
{
    nPts = countGiven({this->center, this->circ1});
    if (nPts < 2) {
        return;
    }
    radius = Pnt2D::euclidiandistance(*this->circ1, *this->center);
    // Coinciding points leave ang1 unset: there is no direction from the centre.
    if (radius > 0.0) {
        ang1 = angleAround(*this->center, *this->circ1);
    }
}

std::vector<PntPtr> Circle::freshPolyline() const
{
    if (nPts < 2) {
        return {};
    }
    // Measured from the points, not the cached radius, so the polyline follows moved points.
    const double r = Pnt2D::euclidiandistance(*circ1, *center);
    if (r == 0.0) {
        return {};
    }
    return fullTurnPolyline(*center, r, angleAround(*center, *circ1), circ1);
}

void Circle::computeEquivPolyline()
{
    eqPoly = freshPolyline();
}

void Circle::adaptToMovedEnds()
{
    if (nPts == 2) {
        radius = Pnt2D::euclidiandistance(*circ1, *center);
        ang1 = angleAround(*center, *circ1);
    }
    computeEquivPolyline();
}

void Circle::addCtrlPoint(double x, double y)
{
    // Clicks after the second change nothing. A second click on the centre completes the curve but
    // draws no polyline.
    if (nPts == 0) {
        center = std::make_shared<Pnt2D>(x, y);
        nPts = 1;
    } else if (nPts == 1) {
        circ1 = std::make_shared<Pnt2D>(x, y);
        nPts = 2;
        radius = Pnt2D::euclidiandistance(*circ1, *center);
        if (radius > 0.0) {
            ang1 = angleAround(*center, *circ1);
            computeEquivPolyline();
        }
    }
}

bool Circle::isPossible() const
{
    return nPts >= 2;
}

std::vector<PntPtr> Circle::getCtrlPoints() const
{
    return firstClicked({center, circ1});
}

int Circle::getNumberOfReshapeCtrlPoints() const
{
    return 3;
}

std::vector<PntPtr> Circle::getReshapeCtrlPoints() const
{
    if (nPts < 2) {
        return getCtrlPoints();
    }
    // The third point is circ1 mirrored through the centre: centre (0,0) and circ1 (2,1) give
    // (-2,-1).
    return {center, circ1, std::make_shared<Pnt2D>(*center - (*circ1 - *center))};
}

void Circle::placeStart(const Pnt2D& p, const Pnt2D& radial)
{
    circ1->setCoords(p.x, p.y);
    radius = Pnt2D::size(radial);
    ang1 = normalizedAngle(radial.x, radial.y);
}

bool Circle::setCtrlPoint(int id, double x, double y, double tol)
{
    if (nPts != 2) {
        return false;
    }
    const Pnt2D q(x, y);
    const Pnt2D fromCenter = q - *center;
    switch (id) {
    case 0:
        *circ1 = *circ1 + fromCenter;
        center->setCoords(q.x, q.y);
        break;
    case 1:
    case 2:
        // Refused when the new radius would be tol or less.
        if (Pnt2D::size(fromCenter) <= tol) {
            return false;
        }
        if (id == 1) {
            placeStart(q, fromCenter);
        } else {
            // Dragging the opposite point puts circ1 at its mirror image: centre (0,0) and q =
            // (-3,0) give circ1 (3,0), radius 3, ang1 0.
            placeStart(*center - fromCenter, *center - q);
        }
        break;
    default:
        return false;
    }
    computeEquivPolyline();
    return true;
}

bool Circle::isStraight(double) const
{
    return false;
}

bool Circle::isClosed() const
{
    return nPts == 2;
}

PntPtr Circle::evalPoint(double t) const
{
    // Uses the cached radius and ang1, not the points.
    const double ang = ang1 + 2.0 * M_PI * t;
    return std::make_shared<Pnt2D>(CircleArc::pointAtAngle(*center, radius, ang));
}

PointTangent Circle::evalPointTangent(double t) const
{
    const PntPtr p = evalPoint(t);
    // The radius vector turned a quarter turn counter-clockwise, of length radius.
    return {p, Pnt2D(-(p->y - center->y), p->x - center->x)};
}

// The arc from circ1 to the cut and the arc from there back to circ1; they
// share no point.
SplitResult Circle::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    return CircleArc::arcsMeetingAt(center, circ1, evalPoint(t), std::make_shared<Pnt2D>(*circ1));
}

JoinResult Circle::join(Curve&, const Pnt2D&, double)
{
    return {false, nullptr,
            "Cannot join segments:\n A closed curve may not be joined with another curve."};
}

std::vector<PntPtr> Circle::getEquivPolyline() const
{
    if (nPts != 2) {
        return {};
    }
    if (eqPoly.empty()) {
        eqPoly = freshPolyline();
    }
    return eqPoly;
}

std::vector<PntPtr> Circle::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    // While only the centre is known, previews the circle through the mouse point pt.
    if (nPts != 1 || pt == *center) {
        return {};
    }
    const PntPtr start = std::make_shared<Pnt2D>(pt);
    return fullTurnPolyline(*center, Pnt2D::euclidiandistance(pt, *center),
                            angleAround(*center, pt), start);
}

ClosestPointResult Circle::closestPoint(double x, double y) const
{
    const Pnt2D q(x, y);
    const double d = Pnt2D::euclidiandistance(q, *center);
    // At the centre every point of the circle is equally near, so the status is false.
    if (d == 0.0) {
        return {false, std::make_shared<Pnt2D>(0.0, 0.0), 0.0, 0.0, Pnt2D(0.0, 0.0)};
    }
    // Centre (0,0), radius 2, target (3,4): d = 5, closest point (1.2, 1.6), distance 3.
    const Pnt2D closest = *center + (q - *center) * (radius / d);
    const Pnt2D n = Pnt2D::normalize(closest - *center);
    // The counter-clockwise sweep from the start angle, as a fraction of a full turn.
    const double t = ccwSweep(ang1, angleAround(*center, q)) / (2.0 * M_PI);
    return {true, std::make_shared<Pnt2D>(closest), std::abs(d - radius), t, Pnt2D(-n.y, n.x)};
}

BoundBox Circle::getBoundBox() const
{
    // The square of side 2·radius around the centre, from the cached radius.
    return {center->x - radius, center->x + radius, center->y - radius, center->y + radius};
}

PntPtr Circle::getPntInit() const
{
    return circ1;
}

PntPtr Circle::getPntEnd() const
{
    return circ1;
}

double Circle::length() const
{
    // The exact length, not the polyline's.
    return 2.0 * M_PI * radius;
}

void Circle::restoreEquivPolyline(std::vector<PntPtr> pts)
{
    eqPoly = std::move(pts);
}
