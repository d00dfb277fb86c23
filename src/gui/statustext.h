#ifndef STATUSTEXT_H
#define STATUSTEXT_H

#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "gui/glcanvas.h"

#include <QString>

// What the status bar tells the user: where the pointer is (after snapping),
// what the current mode expects next, and whether grid snapping applies.
struct StatusState {
    Pnt2D pointer;
    GLCanvas::MouseAction mode = GLCanvas::MouseAction::SELECTION;
    // The type of the curve under collection, else of the next curve.
    CurveType curveType = CurveType::NONE;
    int collectedPoints = 0;
    bool gridSnap = false;
};

// The hint of the mode and its next step, e.g. "Line: click the end point".
QString modeHint(GLCanvas::MouseAction mode, CurveType curveType, int collectedPoints);

// The whole status line: coordinates, hint and the grid snap note.
QString statusText(const StatusState& state);

#endif
