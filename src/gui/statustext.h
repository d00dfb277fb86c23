#ifndef STATUSTEXT_H
#define STATUSTEXT_H

#include "compgeom/measure.h"
#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "gui/glcanvas.h"

#include <QString>

#include <optional>

// What the status bar tells the user: where the pointer is (after snapping),
// what the current mode expects next, whether grid snapping applies, what was
// measured and why a typed point was refused.
struct StatusState {
    Pnt2D pointer;
    GLCanvas::MouseAction mode = GLCanvas::MouseAction::SELECTION;
    // The type of the curve under collection, else of the next curve.
    CurveType curveType = CurveType::NONE;
    // The points of the curve, or of the measured pair, picked so far.
    int collectedPoints = 0;
    bool gridSnap = false;
    std::optional<Measure::Result> measurement;
    // Why the last typed point was refused; empty when it was not.
    QString typedPointRefusal;
};

// The hint of the mode and its next step, e.g. "Line: click the end point".
QString modeHint(GLCanvas::MouseAction mode, CurveType curveType, int collectedPoints);

// A measurement as "Distance 5 · Angle 53.1° (dx 3, dy 4)": lengths to six
// significant digits, the angle to a tenth of a degree.
QString measurementText(const Measure::Result& measurement);

// The whole status line: coordinates, hint, the refusal of a typed point, the
// measurement and the grid snap note.
QString statusText(const StatusState& state);

#endif
