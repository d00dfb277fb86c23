#ifndef SEGMENTSCAN_H
#define SEGMENTSCAN_H

// The plain forms of the view's nearby-segment questions: every segment of
// the model asked in list order. The view asks only the segments its index
// names; these are the answers it must give.

#include "appmodel.h"
#include "appview.h"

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
