/*
 * Checks an AppModel against its invariants and returns the first broken one as a short text, or
 * an empty string when all hold. findBrokenModelInvariant checks in a fixed order: every segment,
 * then every region, then the two selection lists. Each helper returns an empty string on success
 * or a fragment that the caller prefixes with what it was checking, such as "segment 3: " or
 * "region 0: ". brokenPatch runs brokenLoop first and stops at its message.
 */
#include "support/modelinvariants.h"

#include "appmodel.h"
#include "compgeom/compgeom.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinite(const PntPtr& p)
{
    // A null point counts as not finite, so a missing point fails the same checks as a NaN or
    // infinite coordinate.
    return p && std::isfinite(p->x) && std::isfinite(p->y);
}

bool allFinite(const std::vector<PntPtr>& pts)
{
    // True for an empty list, so a curve without control points or a segment without subdivision
    // points passes this test.
    return std::all_of(pts.begin(), pts.end(), isFinite);
}

bool isBezier(CurveType type)
{
    return type == CurveType::QUADBEZIER || type == CurveType::CUBICBEZIER;
}

double distance(const PntPtr& p, const PntPtr& q)
{
    // Dereferences both points, so neither may be null.
    return Pnt2D::euclidiandistance(*p, *q);
}

// Each check relies on the ones before it: the curve must exist before its type and points are
// read, and the polyline must have at least two finite points before its front and back are
// compared.
std::string brokenSegment(const Segment& segment)
{
    const CurvePtr& curve = segment.getCurve();
    if (!curve)
        return "has no curve";
    const std::string kind = toString(curve->getType());
    if (!allFinite(curve->getCtrlPoints()))
        return kind + " has a non-finite control point";
    const std::vector<PntPtr>& polyline = segment.getPolylinePts();
    if (polyline.size() < 2)
        return kind + " has a polyline of " + std::to_string(polyline.size()) + " points";
    if (!allFinite(polyline))
        return kind + " has a non-finite polyline point";
    if (!allFinite(segment.getSdvPoints()))
        return kind + " has a non-finite subdivision point";
    // The first polyline point of a Bezier piece is a copy placed at the cut
    // point found on the polyline of the curve it was cut from, so it lies on
    // the curve only to that curve's flattening tolerance. Every other end
    // entry is the curve's own point.
    if (!isBezier(curve->getType()) &&
        distance(polyline.front(), curve->getPntInit()) > Curve::COORD_TOL)
        return kind + "'s polyline does not start at its curve's start";
    // The last polyline point is compared for every curve type, Bezier pieces included.
    if (distance(polyline.back(), curve->getPntEnd()) > Curve::COORD_TOL)
        return kind + "'s polyline does not end at its curve's end";
    return {};
}

// The loop closes when each segment's leaving end, chosen by its orientation, lies within DIST_TOL
// of the next segment's entering end; the modulo wraps the last segment around to the first, so
// with 3 segments, i = 2 checks segment 2 against segment 0.
std::string brokenLoop(const Patch& patch, const std::vector<SegmentPtr>& modelSegments)
{
    const std::vector<SegmentPtr>& loop = patch.getSegments();
    const std::vector<bool>& orients = patch.getSegOrients();
    // An empty loop or a mismatched orientation count is reported before orients is indexed.
    if (loop.empty() || orients.size() != loop.size())
        return "has " + std::to_string(loop.size()) + " segments and " +
               std::to_string(orients.size()) + " orientations";
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (std::find(modelSegments.begin(), modelSegments.end(), loop[i]) == modelSegments.end())
            return "has segment " + std::to_string(i) + " that is not in the model";
        const std::size_t next = (i + 1) % loop.size();
        // A true orientation means the segment is walked from its start to its end, so it leaves
        // at its end point and the next one is entered at its start.
        const PntPtr leave = orients[i] ? loop[i]->getPntEnd() : loop[i]->getPntInit();
        const PntPtr enter = orients[next] ? loop[next]->getPntInit() : loop[next]->getPntEnd();
        // The test is >=, so a gap of exactly DIST_TOL already fails.
        if (distance(leave, enter) >= AppModel::DIST_TOL)
            return "has a gap after segment " + std::to_string(i);
    }
    return {};
}

std::string brokenPatch(const Patch& patch, const std::vector<SegmentPtr>& modelSegments)
{
    const std::string loop = brokenLoop(patch, modelSegments);
    if (!loop.empty())
        return loop;
    if (!allFinite(patch.getPoints()))
        return "has a non-finite boundary point";
    if (!CompGeom::isCounterClockwisePolygon(patch.getPoints()))
        return "has a boundary that is not counter-clockwise";
    const PatchMesh& mesh = patch.getMesh();
    if (!allFinite(mesh.points))
        return "has a non-finite mesh node";
    // Indices are checked against this region's own node list: a negative index or one at or past
    // the size fails, e.g. index 5 in a mesh of 5 nodes.
    for (std::size_t e = 0; e < mesh.elements.size(); ++e)
        for (int index : mesh.elements[e])
            if (index < 0 || static_cast<std::size_t>(index) >= mesh.points.size())
                return "has mesh element " + std::to_string(e) + " referring to node " +
                       std::to_string(index) + " of " + std::to_string(mesh.points.size());
    return {};
}

// Whether the selection list holds exactly the selected entities: each
// selected entity is listed, and nothing else is.
template <typename EntityPtr>
bool isSelectionKnown(const std::vector<EntityPtr>& entities, const SelectionList& selection)
{
    // If k distinct selected entities are all found in a list of exactly k entries, there is no
    // room for anything else, so the final count comparison catches extra or duplicate entries.
    std::size_t selected = 0;
    for (const EntityPtr& entity : entities) {
        if (!entity->isSelected())
            continue;
        if (!selection.lists(*entity))
            return false;
        ++selected;
    }
    return selected == selection.size();
}

} // namespace

// Segments are checked first, so a region is checked only after every segment has passed. Indices
// in the messages start at 0.
std::string findBrokenModelInvariant(const AppModel& model)
{
    const std::vector<SegmentPtr>& segments = model.getSegments();
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const std::string broken = brokenSegment(*segments[s]);
        if (!broken.empty())
            return "segment " + std::to_string(s) + ": " + broken;
    }
    const std::vector<PatchPtr>& patches = model.getPatches();
    for (std::size_t p = 0; p < patches.size(); ++p) {
        const std::string broken = brokenPatch(*patches[p], segments);
        if (!broken.empty())
            return "region " + std::to_string(p) + ": " + broken;
    }
    if (!isSelectionKnown(segments, model.getSegmentSelection()))
        return "the selected segments are not the ones the model keeps as selected";
    if (!isSelectionKnown(patches, model.getPatchSelection()))
        return "the selected regions are not the ones the model keeps as selected";
    return {};
}
