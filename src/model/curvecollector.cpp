/*
 * CurveCollector holds one curve under construction, created by CurveFactory for the current curve
 * type. It feeds the curve clicked points, previews it with the temporary pointer point, and in
 * endCollection passes it to the model only if its points form a valid curve. The expected order
 * is startCollection, then any mix of insertCtrlPoint and addTempCtrlPoint, then endCollection.
 * prevPt outlives each curve, while the curve itself and tempPt do not outlive endCollection.
 */
#include "model/curvecollector.h"

#include "model/appmodel.h"
#include "curves/curvefactory.h"

#include <cmath>
#include <memory>

void CurveCollector::startCollection()
{
    // Replaces any curve in progress. prevPt and tempPt are left as they are.
    curve = CurveFactory::forClicks(curveType);
}

bool CurveCollector::isCollecting() const
{
    // A started curve with no points yet is active but not collecting.
    return curve != nullptr && curve->getNumberOfCtrlPoints() > 0;
}

bool CurveCollector::hasFinished() const
{
    return curve != nullptr && curve->isPossible();
}

bool CurveCollector::isUnlimited() const
{
    return curve != nullptr && curve->isUnlimited();
}

bool CurveCollector::insertCtrlPoint(double x, double y, double tol)
{
    if (curve == nullptr)
        return false;
    // A square around the previous point, not a circle; the first point of a
    // new curve may fall on the last point of the previous one.
    const bool nearPrevious =
        prevPt.has_value() && std::abs(x - prevPt->x) <= tol && std::abs(y - prevPt->y) <= tol;
    // The first point is never refused. Later points are: with tol 0.5 and the previous point at
    // (1, 1), a click at (1.4, 0.6) is refused.
    if (curve->getNumberOfCtrlPoints() > 0 && nearPrevious)
        return false;
    curve->addCtrlPoint(x, y);
    prevPt = Pnt2D(x, y);
    // Clearing the temporary point removes the rubber band until the pointer moves again.
    tempPt.reset();
    return true;
}

std::optional<Pnt2D> CurveCollector::getPreviousPoint() const
{
    if (!isCollecting())
        return std::nullopt;
    return prevPt;
}

void CurveCollector::addTempCtrlPoint(double x, double y)
{
    tempPt = Pnt2D(x, y);
}

std::vector<PntPtr> CurveCollector::getDrawPoints() const
{
    if (curve == nullptr || !tempPt.has_value())
        return {};
    return curve->getEquivPolylineCollecting(*tempPt);
}

std::vector<PntPtr> CurveCollector::getCtrlPoints() const
{
    std::vector<PntPtr> points;
    if (curve != nullptr)
        points = curve->getCtrlPoints();
    // The temporary point is appended as a fresh Pnt2D, not one held by the curve.
    if (tempPt.has_value())
        points.push_back(std::make_shared<Pnt2D>(*tempPt));
    return points;
}

std::optional<BoundBox> CurveCollector::getBoundBox() const
{
    if (curve == nullptr)
        return std::nullopt;
    return curve->getBoundBox();
}

void CurveCollector::endCollection(double tol)
{
    // A curve that fails the check is dropped without any report.
    if (curve != nullptr && CurveFactory::check(curve->getType(), curve->getCtrlPoints()).status)
        model->insertCurve(curve, tol);
    curve = nullptr;
    tempPt.reset();
}

CurveCollector::SnapResult CurveCollector::snapToCurrentCurve(double x, double y, double tol) const
{
    const SnapResult notSnapped{false, x, y};
    // Fewer than 3 vertices cannot close a polyline, so no snap is offered.
    if (curve == nullptr || !curve->isUnlimited() || curve->getNumberOfCtrlPoints() < 3)
        return notSnapped;

    PntPtr nearestVertex;
    double nearestDistance = tol;
    for (const PntPtr& vertex : curve->getCtrlPoints()) {
        const double d = Pnt2D::euclidiandistance(*vertex, Pnt2D(x, y));
        // Strict: a vertex exactly tol away does not count, and the edges are tried instead.
        if (d < nearestDistance) {
            nearestVertex = vertex;
            nearestDistance = d;
        }
    }
    if (nearestVertex != nullptr)
        return {true, nearestVertex->x, nearestVertex->y};

    const ClosestPointResult closest = curve->closestPoint(x, y);
    if (!closest.status || closest.distance >= tol)
        return notSnapped;
    return {true, closest.point->x, closest.point->y};
}
