#include "gui/statustext.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

struct CurveSteps {
    CurveType type;
    const char* command;
    // The hint after 0, 1, 2, ... collected points; the last one repeats.
    std::vector<const char*> steps;
};

const CurveSteps CURVE_STEPS[] = {
    {CurveType::LINE, "Line", {"click the start point", "click the end point"}},
    {CurveType::POLYLINE,
     "PolyLine",
     {"click the first point", "click the next point",
      "click the next point; right click or Esc to finish"}},
    {CurveType::QUADBEZIER,
     "QuadBezier",
     {"click the start point", "click the end point", "click the middle control point"}},
    {CurveType::CUBICBEZIER,
     "CubicBezier",
     {"click the start point", "click the end point", "click the first inner control point",
      "click the second inner control point"}},
    {CurveType::CIRCLE, "Circle", {"click the centre", "click a point on the circle"}},
    {CurveType::CIRCLEARC,
     "CircleArc",
     {"click the centre", "click the start of the arc", "click a point giving the end direction"}},
};

QString tr(const char* text)
{
    return QCoreApplication::translate("StatusText", text);
}

QString collectionHint(CurveType curveType, int collectedPoints)
{
    for (const CurveSteps& curve : CURVE_STEPS) {
        if (curve.type != curveType)
            continue;
        const auto last = static_cast<int>(curve.steps.size()) - 1;
        const int step = std::clamp(collectedPoints, 0, last);
        return tr(curve.command) + QStringLiteral(": ") + tr(curve.steps[step]);
    }
    return QString();
}

// Six significant digits; a negative zero shows as 0.
QString coordinate(double value)
{
    return QString::number(value + 0.0, 'g', 6);
}

} // namespace

QString modeHint(GLCanvas::MouseAction mode, CurveType curveType, int collectedPoints)
{
    switch (mode) {
    case GLCanvas::MouseAction::SELECTION:
        return tr("Select: click or drag a fence; Shift adds; double-click a curve to reshape it");
    case GLCanvas::MouseAction::COLLECTION:
        return collectionHint(curveType, collectedPoints);
    case GLCanvas::MouseAction::RESHAPE:
        return tr("Reshape: drag a handle; Esc to finish");
    }
    return QString();
}

QString statusText(const StatusState& state)
{
    QString text = QStringLiteral("x: %1  y: %2    %3")
                       .arg(coordinate(state.pointer.x), coordinate(state.pointer.y),
                            modeHint(state.mode, state.curveType, state.collectedPoints));
    if (state.gridSnap)
        text += QStringLiteral("    ") + tr("Grid snap on");
    return text;
}
