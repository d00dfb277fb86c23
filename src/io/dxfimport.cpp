/*
 * Adds the curves of a DXF drawing to an AppModel. fromText and fromFile read the drawing through
 * DxfDrawing and, on refusal, return its message with the model untouched; otherwise install
 * builds each curve with CurveFactory, inserts it at the model's current tolerance and names every
 * segment that insertion added. A failed build or insertion is counted under "degenerate <kind>"
 * in a copy of the drawing's own skipped map.
 */
#include "io/dxfimport.h"

#include "curves/curvefactory.h"
#include "model/appmodel.h"
#include "io/dxfdrawing.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

DxfImport::Result install(const DxfDrawing::Reading& drawing, AppModel& model)
{
    // status is true even when every curve is skipped; curves counts only successful insertions.
    DxfImport::Result result{true, 0, drawing.skipped, drawing.insUnits, {}};
    for (const DxfCurve& item : drawing.curves) {
        std::vector<PntPtr> pts;
        for (const Pnt2D& p : item.pts)
            pts.push_back(std::make_shared<Pnt2D>(p));
        const CurveBuild built = CurveFactory::build(item.kind, pts);
        // insertCurve may add several segments, and those from index before onwards are the ones
        // this curve produced and must be named.
        const std::size_t before = model.getSegments().size();
        if (!built.status || !model.insertCurve(built.curve, model.getCurrTol())) {
            ++result.skipped["degenerate " + toString(item.kind)];
            continue;
        }
        ++result.curves;
        const std::vector<SegmentPtr>& segments = model.getSegments();
        for (std::size_t k = before; k < segments.size(); ++k)
            segments[k]->setName(item.name);
    }
    return result;
}

} // namespace

DxfImport::Result DxfImport::fromText(const std::string& text, AppModel& model)
{
    const DxfDrawing::Reading drawing = DxfDrawing::fromText(text);
    if (!drawing.status)
        return {false, 0, {}, 0, drawing.message};
    return install(drawing, model);
}

DxfImport::Result DxfImport::fromFile(const std::string& path, AppModel& model)
{
    const DxfDrawing::Reading drawing = DxfDrawing::readFile(path);
    if (!drawing.status)
        return {false, 0, {}, 0, drawing.message};
    return install(drawing, model);
}

std::string DxfImport::summary(const Result& result)
{
    if (!result.status)
        return result.message;
    // For curves 1 and skipped {TEXT: 3} this gives "1 curve imported (<unit>); skipped: 3 TEXT".
    // Kinds follow the map's key order; the first gets "; skipped: " and the rest ", ", and an
    // empty map adds nothing.
    std::string text = std::to_string(result.curves) + (result.curves == 1 ? " curve" : " curves") +
                       " imported (" + DxfDrawing::unitName(result.insUnits) + ")";
    std::string separator = "; skipped: ";
    for (const auto& [kind, count] : result.skipped) {
        text += separator + std::to_string(count) + " " + kind;
        separator = ", ";
    }
    return text;
}
