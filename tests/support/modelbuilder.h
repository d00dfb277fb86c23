#ifndef MODELBUILDER_H
#define MODELBUILDER_H

// Small helpers that build curves and models for the model tests.

#include "appmodel.h"
#include "compgeom/pnt2d.h"
#include "geometry/curves/curve.h"
#include "geometry/curves/line.h"
#include "geometry/curves/polyline.h"
#include "geometry/segment.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

using XY = std::pair<double, double>;

// A curve of the given kind built the way the collector builds it, one
// clicked point after the other.
template <typename Kind> CurvePtr collectCurve(std::initializer_list<Pnt2D> clicks)
{
    CurvePtr curve = std::make_shared<Kind>();
    for (const Pnt2D& click : clicks)
        curve->addCtrlPoint(click.x, click.y);
    return curve;
}

inline CurvePtr makeLine(double x0, double y0, double x1, double y1)
{
    return collectCurve<Line>({{x0, y0}, {x1, y1}});
}

inline CurvePtr makePolyline(std::initializer_list<Pnt2D> vertices)
{
    return collectCurve<Polyline>(vertices);
}

// Inserts the curve, which must not cross itself, and returns its segment.
inline SegmentPtr addCurve(AppModel& model, const CurvePtr& curve)
{
    model.insertCurve(curve, model.getCurrTol());
    return model.getSegments().back();
}

inline XY xy(const PntPtr& p)
{
    return {p->x, p->y};
}

inline std::vector<XY> xys(const std::vector<PntPtr>& pts)
{
    std::vector<XY> coords;
    for (const PntPtr& p : pts)
        coords.push_back(xy(p));
    return coords;
}

// The polyline of each segment of the model, in list order.
inline std::vector<std::vector<XY>> segmentPolylines(const AppModel& model)
{
    std::vector<std::vector<XY>> polylines;
    for (const SegmentPtr& segment : model.getSegments())
        polylines.push_back(xys(segment->getPolylinePts()));
    return polylines;
}

inline std::vector<bool> selectionFlags(const AppModel& model)
{
    std::vector<bool> flags;
    for (const SegmentPtr& segment : model.getSegments())
        flags.push_back(segment->isSelected());
    return flags;
}

inline void selectSegments(const AppModel& model, std::initializer_list<int> indices)
{
    for (int i : indices)
        model.getSegments()[i]->setSelected(true);
}

#endif
