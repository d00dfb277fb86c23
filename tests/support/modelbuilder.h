#ifndef MODELBUILDER_H
#define MODELBUILDER_H

// Small helpers that build models for the model tests and read them back.

#include "model/appmodel.h"
#include "model/segment.h"
#include "support/builders.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Inserts the curve, which must not cross itself, and returns its segment.
inline SegmentPtr addCurve(AppModel& model, const CurvePtr& curve)
{
    model.insertCurve(curve, model.getCurrTol());
    return model.getSegments().back();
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
