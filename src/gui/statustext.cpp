/*
 * Builds the status bar line from a StatusState: the pointer coordinates, a hint for the mode's
 * next step, then a typed-point refusal, a measurement and a grid snap note, each added only when
 * present. Curve and Measure hints come from tables of steps indexed by how many points are
 * collected so far. Every user-facing phrase goes through translation under the "StatusText"
 * context, and table strings are translated only when a hint is shown.
 */
#include "gui/statustext.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One command's name and step hints, shared by the curve table and by Measure so that both go
// through stepHint.
struct CurveSteps {
    CurveType type;
    const char* command;
    // The hint after 0, 1, 2, ... collected points; the last one repeats.
    std::vector<const char*> steps;
};

// A curve type without a row here gets an empty hint from collectionHint.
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

// Measure's steps, in the form of a curve's.
const CurveSteps MEASURE_STEPS = {
    CurveType::NONE, "Measure", {"click the first point", "click the second point; Esc to finish"}};

// The table holds plain char strings, so each name and step is translated here, at display time,
// under the "StatusText" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("StatusText", text);
}

QString stepHint(const CurveSteps& command, int collectedPoints)
{
    const auto last = static_cast<int>(command.steps.size()) - 1;
    // The count is clamped to the table, so extra points keep the last hint: PolyLine with 5
    // points gives last = 2, step = 2, "click the next point; right click or Esc to finish", and a
    // negative count reads as step 0.
    const int step = std::clamp(collectedPoints, 0, last);
    return tr(command.command) + QStringLiteral(": ") + tr(command.steps[step]);
}

QString collectionHint(CurveType curveType, int collectedPoints)
{
    for (const CurveSteps& curve : CURVE_STEPS)
        if (curve.type == curveType)
            return stepHint(curve, collectedPoints);
    // Reached for NONE or any type missing from the table, giving an empty hint.
    return QString();
}

// Six significant digits; a negative zero shows as 0.
QString coordinate(double value)
{
    // Adding 0.0 turns -0.0 into +0.0; 'g' switches to exponent form for large values, so 1234567
    // shows as 1.23457e+06.
    return QString::number(value + 0.0, 'g', 6);
}

// To a tenth of a degree within (-180, 180]: -179.96 shows as 180.0, -0.04
// as 0.0.
QString angleText(double degrees)
{
    // The -180 test is made on the rounded value, so anything that rounds to -180.0 reads as
    // 180.0.
    const double tenths = std::round(degrees * 10.0) / 10.0 + 0.0;
    return QString::number(tenths == -180.0 ? 180.0 : tenths, 'f', 1) + QChar(0x00B0);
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
    case GLCanvas::MouseAction::MEASURE:
        return stepHint(MEASURE_STEPS, collectedPoints);
    }
    // Reached only for a value outside the enum, since each enumerator returns inside the switch.
    return QString();
}

QString measurementText(const Measure::Result& measurement)
{
    // Without a valid angle, distance, dx and dy still show and only the angle reads "none".
    const QString angle = measurement.status ? angleText(measurement.angle) : tr("none");
    // The multi-argument arg fills %1 to %4 in one pass, so a '%' inside a formatted number is not
    // substituted again.
    return tr("Distance %1 \u00B7 Angle %2 (dx %3, dy %4)")
        .arg(coordinate(measurement.distance), angle, coordinate(measurement.dx),
             coordinate(measurement.dy));
}

QString statusText(const StatusState& state)
{
    QString text = QStringLiteral("x: %1  y: %2    %3")
                       .arg(coordinate(state.pointer.x), coordinate(state.pointer.y),
                            modeHint(state.mode, state.curveType, state.collectedPoints));
    // Each optional part is appended after four spaces, in the order refusal, measurement, grid
    // snap.
    if (!state.typedPointRefusal.isEmpty())
        text += QStringLiteral("    ") + state.typedPointRefusal;
    if (state.measurement)
        text += QStringLiteral("    ") + measurementText(*state.measurement);
    if (state.gridSnap)
        text += QStringLiteral("    ") + tr("Grid snap on");
    return text;
}
