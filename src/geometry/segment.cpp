#include "geometry/segment.h"

#include "compgeom/pointchain.h"

#include <utility>

Segment::Segment(CurvePtr curve) : curve(std::move(curve))
{
    resetEquivPolyline();
}

void Segment::resetEquivPolyline()
{
    polyline = curve->getEquivPolyline();
}

PntPtr Segment::getPntInit() const
{
    return curve->getPntInit();
}

PntPtr Segment::getPntEnd() const
{
    return curve->getPntEnd();
}

double Segment::length() const
{
    return curve->length();
}

PntPtr Segment::evalPoint(double t) const
{
    return curve->evalPoint(t);
}

int Segment::getNumberSdv() const
{
    return nSdv.value_or(1);
}

void Segment::setSdvPoints(std::vector<PntPtr> points)
{
    nSdv = static_cast<int>(points.size()) + 1;
    sdvPoints = std::move(points);
}

void Segment::delSdvPoints()
{
    sdvPoints.clear();
    nSdv.reset();
}

std::vector<PntPtr> Segment::getSdvPoints() const
{
    return nSdv ? sdvPoints : std::vector<PntPtr>{};
}

Segment::ClosestPoint Segment::closestPoint(double x, double y) const
{
    const ClosestPointResult found = curve->closestPoint(x, y);
    if (!found.point)
        return {false, x, y, found.distance};
    const bool onCurve = found.t >= 0.0 && found.t <= 1.0;
    return {found.status && onCurve, found.point->x, found.point->y, found.distance};
}

BoundBox Segment::getBoundBox() const
{
    return PointChain::boundBox(polyline);
}

std::vector<SegmentPtr> Segment::split(std::vector<double> params,
                                       const std::vector<PntPtr>& pts) const
{
    const size_t n = pts.size();
    std::vector<CurvePtr> curves;
    CurvePtr rest = curve;
    for (size_t i = 0; i < n; ++i) {
        // Once a cut has consumed the whole curve there is nothing left to
        // cut: the remaining cuts give empty entries.
        if (!rest) {
            curves.push_back(nullptr);
            continue;
        }
        const double t = rest->closestPointParam(pts[i]->x, pts[i]->y, params[i]).t;
        const SplitResult cut = rest->split(t);
        curves.push_back(cut.left);
        rest = cut.right;
        // Later estimates were taken on the whole curve; restate them on the
        // rest, which starts at params[i]. Past an estimate of 1 the later
        // points can only lie at the end of the rest.
        const double restSpan = 1.0 - params[i];
        for (size_t j = i + 1; j < n; ++j)
            params[j] = restSpan > 0.0 ? (params[j] - params[i]) / restSpan : 1.0;
    }
    curves.push_back(rest);

    // Piece k lies between the cuts k - 1 and k: its own end points move onto
    // those cut points, and the piece adapts its shape and polyline to them.
    std::vector<SegmentPtr> pieces;
    for (size_t k = 0; k <= n; ++k) {
        const CurvePtr& piece = curves[k];
        if (!piece) {
            pieces.push_back(nullptr);
            continue;
        }
        if (k > 0)
            piece->getPntInit()->setCoords(pts[k - 1]->x, pts[k - 1]->y);
        if (k < n)
            piece->getPntEnd()->setCoords(pts[k]->x, pts[k]->y);
        piece->adaptToMovedEnds();
        pieces.push_back(std::make_shared<Segment>(piece));
    }
    return pieces;
}
