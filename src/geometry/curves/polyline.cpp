/*
 * Holds a polyline as an ordered list of shared vertices that grows one click at a time, and
 * measures it by arc length: t is the fraction of the total length from the first vertex.
 * evalPointSeg, splitRaw and closestPoint all use that measure. Splitting and joining build new
 * polylines through the constructor, which passes the points through copyPoints, while
 * withOwnPoints keeps the given point objects.
 */
#include "geometry/curves/polyline.h"

#include <algorithm>

Polyline::Polyline(const std::vector<PntPtr>& pts)
    : Curve(CurveType::POLYLINE), pts(copyPoints(pts))
{
    nPts = static_cast<int>(this->pts.size());
}

std::shared_ptr<Polyline> Polyline::withOwnPoints(std::vector<PntPtr> pts)
{
    // Unlike the constructor, this keeps the given point objects as they are, so nPts has to be
    // set again to match them.
    auto polyline = std::make_shared<Polyline>();
    polyline->pts = std::move(pts);
    polyline->nPts = static_cast<int>(polyline->pts.size());
    return polyline;
}

bool Polyline::isUnlimited() const
{
    return true;
}

void Polyline::addCtrlPoint(double x, double y)
{
    pts.push_back(std::make_shared<Pnt2D>(x, y));
    ++nPts;
}

bool Polyline::isPossible() const
{
    return nPts >= 2;
}

std::vector<PntPtr> Polyline::getCtrlPoints() const
{
    return pts;
}

bool Polyline::isClosed() const
{
    return nPts >= 3 && *pts.front() == *pts.back();
}

PolylineSegPoint Polyline::evalPointSeg(double t) const
{
    if (t <= 0.0) {
        return {std::make_shared<Pnt2D>(*pts.front()), 0, 0.0};
    }
    if (t >= 1.0) {
        return {std::make_shared<Pnt2D>(*pts.back()), nPts - 1, 1.0};
    }
    // The chords are walked until the running length reaches s. For (0,0), (3,0), (3,4) and t =
    // 0.5, s = 3.5. The first chord ends at 3, so seg = 1 and local = 0.5 / 4, which gives (3,
    // 0.5).
    const double s = t * PointChain::length(pts);
    // These defaults, the end of the last chord, hold when rounding leaves s just past the summed
    // chords.
    int seg = nPts - 2;
    double local = 1.0;
    double lengthBefore = 0.0;
    for (int i = 1; i < nPts; ++i) {
        const double chord = Pnt2D::euclidiandistance(*pts[i - 1], *pts[i]);
        if (lengthBefore + chord >= s) {
            seg = i - 1;
            // A polyline of zero length meets s = 0 on a chord of no length.
            local = chord > 0.0 ? (s - lengthBefore) / chord : 0.0;
            break;
        }
        lengthBefore += chord;
    }
    const Pnt2D& a = *pts[seg];
    const Pnt2D& b = *pts[seg + 1];
    return {std::make_shared<Pnt2D>(a + (b - a) * local), seg, local};
}

PntPtr Polyline::evalPoint(double t) const
{
    return evalPointSeg(t).point;
}

PointTangent Polyline::evalPointTangent(double t) const
{
    const PolylineSegPoint onPoly = evalPointSeg(t);
    // For t >= 1, evalPointSeg reports seg = nPts - 1, which has no following vertex, so the end
    // chords are taken here directly.
    if (t <= 0.0) {
        return {onPoly.point, *pts[1] - *pts[0]};
    }
    if (t >= 1.0) {
        return {onPoly.point, *pts[nPts - 1] - *pts[nPts - 2]};
    }
    return {onPoly.point, *pts[onPoly.seg + 1] - *pts[onPoly.seg]};
}

SplitResult Polyline::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    const PolylineSegPoint cut = evalPointSeg(t);
    const int k = cut.seg;

    // A cut within PARAM_TOL of a chord's end replaces that vertex instead of
    // leaving a tiny chord.
    std::vector<PntPtr> left(pts.begin(), pts.begin() + k);
    // For A, B, C, D cut halfway along B-C, this gives A, B, P and P, C, D. Cut just past B, it
    // gives A, P and P, C, D.
    if (cut.t > PARAM_TOL) {
        left.push_back(pts[k]);
    }
    left.push_back(cut.point);

    std::vector<PntPtr> right{cut.point};
    if (1.0 - cut.t > PARAM_TOL) {
        right.push_back(pts[k + 1]);
    }
    right.insert(right.end(), pts.begin() + k + 2, pts.end());

    // Both pieces copy their vertices, so they share no point object.
    return {std::make_shared<Polyline>(left), std::make_shared<Polyline>(right)};
}

JoinResult Polyline::join(Curve& other, const Pnt2D& pt, double tol)
{
    if (other.getType() != CurveType::LINE && other.getType() != CurveType::POLYLINE) {
        return {false, nullptr,
                "Cannot join segments:\n A POLYLINE curve may be joined only with a LINE or a "
                "POLYLINE."};
    }
    auto atJoint = [&pt, tol](const PntPtr& p) { return Pnt2D::euclidiandistance(*p, pt) < tol; };
    const bool thisEndAtJoint = atJoint(pts.back());
    const bool thisStartAtJoint = atJoint(pts.front());
    const bool otherEndAtJoint = atJoint(other.getPntEnd());
    const bool otherStartAtJoint = atJoint(other.getPntInit());

    // Orient both so that this polyline ends at the joint and the other curve starts there.
    bool thisReversed = false;
    bool otherReversed = false;
    // For example, with this A, B, J and other C, J, both end at J, so the other is reversed to J,
    // C and the result is A, B, J, C. When this ends and the other starts at the joint, or no case
    // applies, neither is reversed.
    if (thisEndAtJoint && otherEndAtJoint) {
        otherReversed = true;
    } else if (thisStartAtJoint && otherStartAtJoint) {
        thisReversed = true;
    } else if (thisStartAtJoint && otherEndAtJoint) {
        thisReversed = true;
        otherReversed = true;
    }

    std::vector<PntPtr> joined = pts;
    if (thisReversed) {
        std::reverse(joined.begin(), joined.end());
    }
    std::vector<PntPtr> otherPts = other.getCtrlPoints();
    if (otherReversed) {
        std::reverse(otherPts.begin(), otherPts.end());
    }
    // The joint occurs once, as this polyline's vertex.
    joined.insert(joined.end(), otherPts.begin() + 1, otherPts.end());
    return {true, std::make_shared<Polyline>(joined), ""};
}

std::vector<PntPtr> Polyline::getEquivPolyline() const
{
    if (nPts < 2) {
        return {};
    }
    // The polyline is its own equivalent polyline, so its vertex objects themselves are returned.
    return pts;
}

std::vector<PntPtr> Polyline::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    // The vertices clicked so far, plus the pointer position as a provisional last vertex.
    std::vector<PntPtr> band = pts;
    band.push_back(std::make_shared<Pnt2D>(pt));
    return band;
}

ChainClosestPoint Polyline::closestPointSeg(double x, double y) const
{
    return PointChain::closestPointSeg(pts, x, y);
}

ClosestPointResult Polyline::closestPoint(double x, double y) const
{
    if (nPts < 2) {
        return {};
    }
    const ChainClosestPoint onPoly = closestPointSeg(x, y);
    const int k = onPoly.seg;
    // s / length() turns the arc length to the foot point into the same t that evalPointSeg takes.
    // The tangent is chord k, not normalized.
    return {true, onPoly.point, onPoly.distance, onPoly.s / length(), *pts[k + 1] - *pts[k]};
}

BoundBox Polyline::getBoundBox() const
{
    return PointChain::boundBox(pts);
}

PntPtr Polyline::getPntInit() const
{
    return pts.front();
}

PntPtr Polyline::getPntEnd() const
{
    return pts.back();
}

double Polyline::length() const
{
    return PointChain::length(pts);
}
