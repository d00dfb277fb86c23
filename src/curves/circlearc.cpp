#include "curves/circlearc.h"

#include "compgeom/pointchain.h"
#include "curves/circle.h"

#include <algorithm>

namespace {

const char* const NOT_AN_ARC_MESSAGE =
    "Cannot join segments:\n A circle arc curve may be joined only with another circle arc.";
const char* const CENTERS_MESSAGE =
    "Cannot join segments:\n The two circle arcs must have centers in the same location.";
const char* const RADIUS_MESSAGE =
    "Cannot join segments:\n The two circle arcs must have the same radius.";

// Quadrants I to IV of an angle in [0, 2*pi), numbered 0 to 3.
int quadrant(double ang)
{
    if (ang < M_PI / 2.0) {
        return 0;
    }
    if (ang < M_PI) {
        return 1;
    }
    if (ang < 1.5 * M_PI) {
        return 2;
    }
    return 3;
}

// Widens box to the extreme point of the circle that an arc reaches on
// entering quadrant q counter-clockwise.
void extendOnEntering(int q, const Pnt2D& center, double radius, BoundBox& box)
{
    switch (q) {
    case 0:
        box.xmax = center.x + radius;
        break;
    case 1:
        box.ymax = center.y + radius;
        break;
    case 2:
        box.xmin = center.x - radius;
        break;
    default:
        box.ymin = center.y - radius;
        break;
    }
}

} // namespace

CircleArc::CircleArc(PntPtr center, PntPtr circ1, PntPtr circ2)
    : Curve(CurveType::CIRCLEARC), center(std::move(center)), circ1(std::move(circ1)),
      circ2(std::move(circ2))
{
    if (!this->center) {
        return;
    }
    nPts = 1;
    if (!this->circ1 || Pnt2D::euclidiandistance(*this->circ1, *this->center) == 0.0) {
        return;
    }
    radius = Pnt2D::euclidiandistance(*this->circ1, *this->center);
    ang1 = angleAround(*this->center, *this->circ1);
    nPts = 2;
    if (!this->circ2 || Pnt2D::euclidiandistance(*this->circ2, *this->center) == 0.0) {
        return;
    }
    const Pnt2D end = projectOnCircle(*this->circ2);
    this->circ2->setCoords(end.x, end.y);
    ang2 = angleAround(*this->center, end);
    nPts = 3;
}

Pnt2D CircleArc::pointAtAngle(const Pnt2D& center, double radius, double ang)
{
    return Pnt2D(center.x + radius * std::cos(ang), center.y + radius * std::sin(ang));
}

std::vector<PntPtr> CircleArc::genArcPolyline(const Pnt2D& center, double radius, double angInit,
                                              double sweep, const PntPtr& first, const PntPtr& last)
{
    const int nChords = std::max(1, static_cast<int>(sweep / deltaAng));
    std::vector<PntPtr> pts{first};
    double ang = angInit;
    for (int k = 1; k < nChords; ++k) {
        ang += deltaAng;
        pts.push_back(std::make_shared<Pnt2D>(pointAtAngle(center, radius, ang)));
    }
    pts.push_back(last);
    return pts;
}

std::vector<PntPtr> CircleArc::freshPolyline() const
{
    if (nPts < 3) {
        return {};
    }
    return genArcPolyline(*center, radius, ang1, sweep(), circ1, circ2);
}

SplitResult CircleArc::arcsMeetingAt(const PntPtr& center, const PntPtr& start, const PntPtr& cut,
                                     const PntPtr& end)
{
    return {std::make_shared<CircleArc>(center, start, cut),
            std::make_shared<CircleArc>(std::make_shared<Pnt2D>(*center),
                                        std::make_shared<Pnt2D>(*cut), end)};
}

void CircleArc::computeEquivPolyline()
{
    eqPoly = freshPolyline();
}

void CircleArc::adaptToMovedEnds()
{
    if (nPts == 3) {
        const Pnt2D chord = *circ2 - *circ1;
        if (Pnt2D::sizesquare(chord) > 0.0) {
            const Pnt2D mid = (*circ1 + *circ2) * 0.5;
            const Pnt2D normal = Pnt2D::normalize(Pnt2D(-chord.y, chord.x));
            center = std::make_shared<Pnt2D>(mid + normal * Pnt2D::dotprod(*center - mid, normal));
        }
        radius = Pnt2D::euclidiandistance(*circ1, *center);
        ang1 = angleAround(*center, *circ1);
        ang2 = angleAround(*center, *circ2);
    }
    computeEquivPolyline();
}

// The polyline's vertices step by deltaAng from the start; the last chord
// is the longer remainder.
double CircleArc::polylineParam(double fraction) const
{
    const std::vector<PntPtr> poly = getEquivPolyline();
    if (poly.size() < 2) {
        return fraction;
    }
    std::vector<double> params;
    for (size_t k = 0; k + 1 < poly.size(); ++k) {
        params.push_back(static_cast<double>(k) * deltaAng / sweep());
    }
    params.push_back(1.0);
    return PointChain::paramAt(poly, params, fraction * PointChain::length(poly));
}

double CircleArc::sweep() const
{
    return ccwSweep(ang1, ang2);
}

Pnt2D CircleArc::projectOnCircle(const Pnt2D& p) const
{
    return *center + (p - *center) * (radius / Pnt2D::euclidiandistance(p, *center));
}

// A third click in the very direction of the start point would give an arc
// with no sweep at all; like a click on the centre it is not taken.
void CircleArc::addCtrlPoint(double x, double y)
{
    const Pnt2D q(x, y);
    if (nPts == 0) {
        center = std::make_shared<Pnt2D>(q);
        nPts = 1;
    } else if (nPts == 1) {
        circ1 = std::make_shared<Pnt2D>(q);
        radius = Pnt2D::euclidiandistance(q, *center);
        if (radius > 0.0) {
            ang1 = angleAround(*center, q);
            nPts = 2;
        }
    } else if (nPts == 2) {
        if (Pnt2D::euclidiandistance(q, *center) == 0.0 || angleAround(*center, q) == ang1) {
            return;
        }
        circ2 = std::make_shared<Pnt2D>(projectOnCircle(q));
        ang2 = angleAround(*center, q);
        nPts = 3;
        computeEquivPolyline();
    }
}

bool CircleArc::isPossible() const
{
    return nPts >= 3;
}

std::vector<PntPtr> CircleArc::getCtrlPoints() const
{
    return firstClicked({center, circ1, circ2});
}

int CircleArc::getNumberOfReshapeCtrlPoints() const
{
    return 4;
}

std::vector<PntPtr> CircleArc::getReshapeCtrlPoints() const
{
    if (nPts < 3) {
        return getCtrlPoints();
    }
    return {center, circ1, circ2, evalPoint(0.5)};
}

// Moves one end point (end, with its angle endAng) towards q, keeping the
// radius. Refused when q is within tol of the other end, on the centre, or in
// the very direction of the other end (the arc would have no sweep).
bool CircleArc::moveEndPoint(Pnt2D& end, double& endAng, const Pnt2D& q, const Pnt2D& otherEnd,
                             double otherAng, double tol)
{
    if (Pnt2D::euclidiandistance(q, otherEnd) <= tol ||
        Pnt2D::euclidiandistance(q, *center) == 0.0) {
        return false;
    }
    const double ang = angleAround(*center, q);
    if (ang == otherAng) {
        return false;
    }
    const Pnt2D projected = projectOnCircle(q);
    end.setCoords(projected.x, projected.y);
    endAng = ang;
    return true;
}

bool CircleArc::setCtrlPoint(int id, double x, double y, double tol)
{
    if (nPts != 3) {
        return false;
    }
    const Pnt2D q(x, y);
    switch (id) {
    case 0: {
        const Pnt2D shift = q - *center;
        *circ1 = *circ1 + shift;
        *circ2 = *circ2 + shift;
        center->setCoords(q.x, q.y);
        break;
    }
    case 1:
        if (!moveEndPoint(*circ1, ang1, q, *circ2, ang2, tol)) {
            return false;
        }
        break;
    case 2:
        if (!moveEndPoint(*circ2, ang2, q, *circ1, ang1, tol)) {
            return false;
        }
        break;
    case 3: {
        const double newRadius = Pnt2D::euclidiandistance(q, *center);
        if (newRadius <= tol) {
            return false;
        }
        radius = newRadius;
        *circ1 = *center + Pnt2D::normalize(*circ1 - *center) * radius;
        *circ2 = *center + Pnt2D::normalize(*circ2 - *center) * radius;
        break;
    }
    default:
        return false;
    }
    computeEquivPolyline();
    return true;
}

bool CircleArc::isStraight(double) const
{
    return false;
}

bool CircleArc::isClosed() const
{
    return nPts == 3 && *circ1 == *circ2;
}

PntPtr CircleArc::evalPoint(double t) const
{
    if (t <= 0.0) {
        return std::make_shared<Pnt2D>(*circ1);
    }
    if (t >= 1.0) {
        return std::make_shared<Pnt2D>(*circ2);
    }
    const double ang = ang1 + t * sweep();
    return std::make_shared<Pnt2D>(pointAtAngle(*center, radius, ang));
}

PointTangent CircleArc::evalPointTangent(double t) const
{
    const PntPtr p = evalPoint(t);
    return {p, Pnt2D(-(p->y - center->y), p->x - center->x)};
}

SplitResult CircleArc::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    return arcsMeetingAt(center, circ1, evalPoint(t), circ2);
}

// Arc 1 is taken to end at pt and arc 2 to start there; the joined arc runs
// from arc 1's start to arc 2's end. Two cases do not fit that picture:
// - both arcs start, or both end, at pt: running the same way from a common
//   end, one lies on the other, and the joined arc is the longer one;
// - arc 2 ends where arc 1 starts: together they make the whole circle, which
//   an arc cannot represent (its sweep would be 0), so the result is a circle.
JoinResult CircleArc::join(Curve& other, const Pnt2D& pt, double tol)
{
    if (other.getType() != CurveType::CIRCLEARC) {
        return {false, nullptr, NOT_AN_ARC_MESSAGE};
    }
    auto atJoint = [&pt, tol](const PntPtr& p) { return Pnt2D::euclidiandistance(*p, pt) < tol; };
    CircleArc& otherArc = static_cast<CircleArc&>(other);
    const bool thisStartsThere = atJoint(circ1);
    const CircleArc& arc1 = thisStartsThere ? otherArc : *this;
    const CircleArc& arc2 = thisStartsThere ? *this : otherArc;

    if (Pnt2D::euclidiandistance(*arc1.center, *arc2.center) > tol) {
        return {false, nullptr, CENTERS_MESSAGE};
    }
    const PntPtr start = arc1.circ1;
    const PntPtr end = arc2.circ2;
    const double r1 = Pnt2D::euclidiandistance(*start, *arc1.center);
    const double r2 = Pnt2D::euclidiandistance(*end, *arc2.center);
    if (std::abs(r1 - r2) > tol) {
        return {false, nullptr, RADIUS_MESSAGE};
    }

    std::shared_ptr<Curve> joined;
    if (!atJoint(arc1.circ2) || !atJoint(arc2.circ1)) {
        const CircleArc& longer = arc1.sweep() >= arc2.sweep() ? arc1 : arc2;
        auto arc = std::make_shared<CircleArc>(longer.center, longer.circ1, longer.circ2);
        arc->computeEquivPolyline();
        joined = arc;
    } else if (Pnt2D::euclidiandistance(*start, *end) < tol) {
        auto circle = std::make_shared<Circle>(arc1.center, start);
        circle->computeEquivPolyline();
        joined = circle;
    } else {
        auto arc = std::make_shared<CircleArc>(arc1.center, start, end);
        arc->computeEquivPolyline();
        joined = arc;
    }
    return {true, joined, ""};
}

std::vector<PntPtr> CircleArc::getEquivPolyline() const
{
    if (nPts != 3) {
        return {};
    }
    if (eqPoly.empty()) {
        eqPoly = freshPolyline();
    }
    return eqPoly;
}

std::vector<PntPtr> CircleArc::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    if (nPts == 1) {
        return {center, std::make_shared<Pnt2D>(pt)};
    }
    if (nPts != 2 || Pnt2D::euclidiandistance(pt, *center) == 0.0) {
        return {};
    }
    const PntPtr end = std::make_shared<Pnt2D>(projectOnCircle(pt));
    const double endAng = angleAround(*center, pt);
    return genArcPolyline(*center, radius, ang1, ccwSweep(ang1, endAng), circ1, end);
}

// The parameter is taken from the angles of the target (or is the end chosen)
// rather than measured back from the point found, so that rounding cannot put
// an end point a whole turn away from its parameter.
ClosestPointResult CircleArc::closestPoint(double x, double y) const
{
    const Pnt2D q(x, y);
    if (Pnt2D::euclidiandistance(q, *center) == 0.0) {
        return {false, std::make_shared<Pnt2D>(0.0, 0.0), 0.0, 0.0, Pnt2D(0.0, 0.0)};
    }
    const double arcSweep = sweep();
    const double ang = angleAround(*center, q);
    const double pastStart = ccwSweep(ang1, ang);
    const double pastEnd = ccwSweep(ang2, ang);

    Pnt2D closest;
    double t = 0.0;
    if (pastStart <= arcSweep) {
        closest = projectOnCircle(q);
        t = arcSweep > 0.0 ? pastStart / arcSweep : 0.0;
    } else if (pastEnd > 2.0 * M_PI - pastStart) {
        closest = *circ1;
        t = 0.0;
    } else {
        closest = *circ2;
        t = 1.0;
    }
    const Pnt2D n = Pnt2D::normalize(closest - *center);
    return {true, std::make_shared<Pnt2D>(closest), Pnt2D::euclidiandistance(closest, q), t,
            Pnt2D(-n.y, n.x)};
}

BoundBox CircleArc::getBoundBox() const
{
    const int q1 = quadrant(ang1);
    const int q2 = quadrant(ang2);
    if (q1 == q2 && ang1 >= ang2) {
        return {center->x - radius, center->x + radius, center->y - radius, center->y + radius};
    }
    BoundBox box = PointChain::boundBox({circ1, circ2});
    for (int q = q1; q != q2;) {
        q = (q + 1) % 4;
        extendOnEntering(q, *center, radius, box);
    }
    return box;
}

PntPtr CircleArc::getPntInit() const
{
    return circ1;
}

PntPtr CircleArc::getPntEnd() const
{
    return circ2;
}

double CircleArc::length() const
{
    if (nPts < 3) {
        return 0.0;
    }
    return sweep() * radius;
}

void CircleArc::restoreEquivPolyline(std::vector<PntPtr> pts)
{
    eqPoly = std::move(pts);
}
