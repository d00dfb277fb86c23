#include "model/segmentindex.h"

#include "compgeom/pointchain.h"

#include <algorithm>
#include <cmath>

// Why no segment that can come within tol is left out. A segment is filed
// under a box that holds its whole curve, not only its polyline: the curve's
// own extent, its control points (a Bezier curve lies in their convex hull)
// and its polyline together. Points that a closest-point search evaluates on
// the curve may stray from it by rounding, and a distance computed from them
// may round below tol; both boxes are grown by REACH_MARGIN of their size and
// place, which is far beyond either rounding. A curve point within tol of
// (x, y) therefore lies in both grown boxes, and the grid names every box
// that meets the query box.

namespace {

constexpr double REACH_MARGIN = 1e-9;

void extend(BoundBox& box, const BoundBox& other)
{
    box.xmin = std::min(box.xmin, other.xmin);
    box.xmax = std::max(box.xmax, other.xmax);
    box.ymin = std::min(box.ymin, other.ymin);
    box.ymax = std::max(box.ymax, other.ymax);
}

BoundBox grown(BoundBox box)
{
    const double size =
        std::max({std::abs(box.xmin), std::abs(box.xmax), std::abs(box.ymin), std::abs(box.ymax)});
    const double margin = REACH_MARGIN * size;
    return {box.xmin - margin, box.xmax + margin, box.ymin - margin, box.ymax + margin};
}

BoundBox curveReach(const Segment& segment, const BoundBox& polylineBox)
{
    BoundBox box = polylineBox;
    const Curve& curve = *segment.getCurve();
    extend(box, curve.getBoundBox());
    const std::vector<PntPtr> ctrlPoints = curve.getCtrlPoints();
    if (!ctrlPoints.empty()) {
        extend(box, PointChain::boundBox(ctrlPoints));
    }
    return grown(box);
}

std::vector<BoundBox> curveReaches(const std::vector<SegmentPtr>& segments,
                                   const std::vector<BoundBox>& polylineBoxes)
{
    std::vector<BoundBox> boxes;
    for (size_t k = 0; k < segments.size(); ++k) {
        boxes.push_back(curveReach(*segments[k], polylineBoxes[k]));
    }
    return boxes;
}

std::vector<BoundBox> polylineBoxesOf(const std::vector<SegmentPtr>& segments)
{
    std::vector<BoundBox> boxes;
    for (const SegmentPtr& segment : segments) {
        boxes.push_back(segment->getBoundBox());
    }
    return boxes;
}

} // namespace

SegmentIndex::SegmentIndex(const std::vector<SegmentPtr>& segments)
    : polylineBoxes(polylineBoxesOf(segments)), reaches(curveReaches(segments, polylineBoxes)),
      grid(reaches)
{
}

void SegmentIndex::segmentsNear(double x, double y, double tol, std::vector<int>& ids) const
{
    const BoundBox place = grown({x - tol, x + tol, y - tol, y + tol});
    grid.query(place, ids);
    // The grid names whole cells; keep the boxes that meet the place itself.
    const auto apart = [&](int k) {
        const BoundBox& box = reaches[k];
        return box.xmax < place.xmin || place.xmax < box.xmin || box.ymax < place.ymin ||
               place.ymax < box.ymin;
    };
    ids.erase(std::remove_if(ids.begin(), ids.end(), apart), ids.end());
}
