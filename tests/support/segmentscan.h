#ifndef SEGMENTSCAN_H
#define SEGMENTSCAN_H

// The plain forms of the view's nearby-segment questions: every segment of
// the model asked in list order. The view asks only the segments its index
// names; these are the answers it must give.

#include "model/appmodel.h"
#include "model/appview.h"

#include <vector>

struct ScannedNearest {
    SegmentPtr segment;
    AppView::SnapResult snap;
};

// The nearest segment strictly within tol, ties to the earlier one, and the
// snap to its closest point.
inline ScannedNearest scanNearestSegment(const AppModel& model, double x, double y, double tol)
{
    ScannedNearest nearest{nullptr, {false, x, y}};
    double best = tol;
    for (const SegmentPtr& segment : model.getSegments()) {
        const Segment::ClosestPoint found = segment->closestPoint(x, y);
        if (found.status && found.distance < best) {
            best = found.distance;
            nearest = {segment, {true, found.x, found.y}};
        }
    }
    return nearest;
}

// The end point strictly nearest within tol, ties to the earlier one, in the
// order of the view's point list.
inline PntPtr scanNearestEndPoint(const AppView& view, double x, double y, double tol)
{
    PntPtr nearest;
    double best = tol;
    for (const PntPtr& point : view.getPoints()) {
        const double distance = Pnt2D::euclidiandistance(*point, Pnt2D(x, y));
        if (distance < best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

// Whether each segment's polyline extent lies in the fence, bounds included.
inline std::vector<bool> scanFenceSegments(const AppModel& model, double xmin, double xmax,
                                           double ymin, double ymax)
{
    std::vector<bool> inside;
    for (const SegmentPtr& segment : model.getSegments()) {
        const BoundBox box = segment->getBoundBox();
        inside.push_back(box.xmin >= xmin && box.xmax <= xmax && box.ymin >= ymin &&
                         box.ymax <= ymax);
    }
    return inside;
}

#endif
