#ifndef CURVEFACTORY_H
#define CURVEFACTORY_H

#include "curves/curve.h"

#include <string>
#include <vector>

// Whether defining points make a curve of a kind; on refusal, the reason.
struct CurvePointsCheck {
    bool status = false;
    std::string message;
};

// A curve built from its defining points; on refusal, no curve and the reason.
struct CurveBuild {
    bool status = false;
    CurvePtr curve;
    std::string message;
};

// The way from a curve kind and its defining points to a curve, and the one
// place that knows how many points each kind takes and which of them may not
// coincide. The points come in the order the model file writes them:
//
//   LINE         start, end
//   POLYLINE     its vertices, at least two
//   QUADBEZIER   start, control point, end
//   CUBICBEZIER  start, the two control points, end
//   CIRCLE       centre, the point where it starts and ends
//   CIRCLEARC    centre, start, end (counter-clockwise)
namespace CurveFactory {

// Refuses, in this order: CurveType::NONE, a number of points the kind does
// not take, a point that is not set or not finite, and points that coincide
// (exact comparison) where no curve of the kind can have them: the ends of a
// line, a circle's centre and start, an arc's centre and either end, or all
// the points of a Bezier curve. A polyline may repeat a vertex: a cut next to
// one of its vertices can leave a piece that ends on a copy of it.
CurvePointsCheck check(CurveType kind, const std::vector<PntPtr>& pts);

// A curve of the kind whose own points are the given point objects, once
// check accepts them. An arc puts its end onto its circle in place. The
// equivalent polyline is computed when first asked for.
CurveBuild build(CurveType kind, const std::vector<PntPtr>& pts);

// An empty curve of the kind that takes its points one click at a time
// (Curve::addCtrlPoint); null for CurveType::NONE.
CurvePtr forClicks(CurveType kind);

} // namespace CurveFactory

#endif
