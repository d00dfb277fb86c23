/*
 * Implements the segment, which passes geometric questions to its curve and keeps the curve's
 * equivalent polyline and an optional subdivision alongside it. Each change of polyline or
 * subdivision goes through shapeChanged, which renews both stamps; a name change renews only the
 * change stamp. split cuts the curve in one call and turns each piece with extent into a new
 * segment with the same name.
 */
#include "model/segment.h"

#include "compgeom/pointchain.h"

#include <algorithm>
#include <cassert>
#include <utility>

Segment::Segment(CurvePtr curve) : curve(std::move(curve))
{
    resetEquivPolyline();
}

void Segment::resetEquivPolyline()
{
    // Replaces the stored polyline; without this call after a reshape, the polyline would not
    // match the curve.
    polyline = curve->getEquivPolyline();
    shapeChanged();
}

void Segment::shapeChanged()
{
    changeStamp.renew();
    shapeStamp.renew();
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
    // No subdivision set means the segment is one part.
    return nSdv.value_or(1);
}

void Segment::setSdvPoints(std::vector<PntPtr> points)
{
    // k interior points make k + 1 parts. An empty list thus gives 1, the same count as no
    // subdivision.
    nSdv = static_cast<int>(points.size()) + 1;
    sdvPoints = std::move(points);
    shapeChanged();
}

void Segment::delSdvPoints()
{
    sdvPoints.clear();
    nSdv.reset();
    shapeChanged();
}

std::vector<PntPtr> Segment::getSdvPoints() const
{
    return nSdv ? sdvPoints : std::vector<PntPtr>{};
}

Segment::ClosestPoint Segment::closestPoint(double x, double y) const
{
    const ClosestPointResult found = curve->closestPoint(x, y);
    // Without a point, the query coordinates come back unchanged with status false.
    if (!found.point)
        return {false, x, y, found.distance};
    // A parameter outside [0, 1] is a foot on the curve's extension, not on the segment.
    const bool onCurve = found.t >= 0.0 && found.t <= 1.0;
    return {found.status && onCurve, found.point->x, found.point->y, found.distance};
}

BoundBox Segment::getBoundBox() const
{
    return PointChain::boundBox(polyline);
}

namespace {

// Whether all the points are at the very same place.
bool isAtOnePlace(const std::vector<PntPtr>& pts)
{
    // An empty list counts as one place, since std::all_of never calls the predicate.
    return std::all_of(pts.begin(), pts.end(), [&pts](const PntPtr& p) { return *p == *pts[0]; });
}

} // namespace

std::vector<SegmentPtr> Segment::split(const std::vector<double>& params,
                                       const std::vector<PntPtr>& pts) const
{
    const size_t n = pts.size();
    assert(params.size() == n);
    assert(std::all_of(pts.begin(), pts.end(), [](const PntPtr& p) { return p != nullptr; }));
    const std::vector<CurvePtr> curves = curve->splitAtPoints(params, pts);
    assert(curves.size() == n + 1);

    // Piece k lies between the cuts k - 1 and k: its own end points move onto
    // those cut points, and the piece adapts its shape and polyline to them.
    std::vector<SegmentPtr> pieces;
    for (size_t k = 0; k <= n; ++k) {
        const CurvePtr& piece = curves[k];
        if (!piece) {
            pieces.push_back(nullptr);
            continue;
        }
        // The first piece keeps the curve's start and the last piece keeps its end; only the ends
        // at cuts are moved.
        if (k > 0)
            piece->getPntInit()->setCoords(pts[k - 1]->x, pts[k - 1]->y);
        if (k < n)
            piece->getPntEnd()->setCoords(pts[k]->x, pts[k]->y);
        // The ends must be moved before this call, because the piece reshapes to where its ends
        // now are.
        piece->adaptToMovedEnds();
        auto segment = std::make_shared<Segment>(piece);
        // Only the name is carried over; the new segment has no subdivision and is not selected.
        segment->setName(name);
        // A piece whose polyline sits at one place, as at a cut on the curve's start, becomes a
        // null entry.
        pieces.push_back(isAtOnePlace(segment->getPolylinePts()) ? nullptr : segment);
    }
    return pieces;
}
