#include "model/modelinvariants.h"

#include "model/appmodel.h"
#include "model/meshinvariants.h"
#include "compgeom/compgeom.h"
#include "compgeom/loopnesting.h"
#include "compgeom/pointchain.h"
#include "curves/beziercurve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_set>

namespace {

// Points computed on a curve (a circle's polyline, an arc's end projected on
// its circle, a subdivision point evaluated on a line or polyline) are off it
// by rounding, about 1e-16 of the size of their coordinates; one further off
// than ON_CURVE_TOL times the curve's size and place is not on it.
constexpr double ON_CURVE_TOL = 1e-9;
// A Bezier curve's polyline is flattened to BezierCurve::FLATTENING_FACTOR
// times its control polygon's length; its subdivision points, evaluated on
// the curve, may be that far from the polyline, and twice that is allowed.
constexpr double BEZIER_SDV_ALLOWANCE = 2.0 * BezierCurve::FLATTENING_FACTOR;

// The index of the first point that is not set or not finite, or -1.
long long firstNonFinite(const std::vector<PntPtr>& pts)
{
    const auto found =
        std::find_if(pts.begin(), pts.end(), [](const PntPtr& p) { return !p || !isFinite(*p); });
    return found == pts.end() ? -1 : static_cast<long long>(found - pts.begin());
}

bool isBezier(CurveType type)
{
    return type == CurveType::QUADBEZIER || type == CurveType::CUBICBEZIER;
}

double distance(const Pnt2D& p, const Pnt2D& q)
{
    return Pnt2D::euclidiandistance(p, q);
}

std::string at(const std::string& part, std::size_t index)
{
    return part + "/" + std::to_string(index);
}

InvariantCheck finiteParts(const Segment& segment)
{
    const struct {
        const char* part;
        std::vector<PntPtr> points;
    } lists[] = {{"curve/points", segment.getCurve()->getCtrlPoints()},
                 {"polyline", segment.getPolylinePts()},
                 {"subdivision", segment.getSdvPoints()}};
    for (const auto& list : lists) {
        const long long bad = firstNonFinite(list.points);
        if (bad >= 0)
            return InvariantCheck::broken(at(list.part, static_cast<std::size_t>(bad)),
                                          "the point is not set or not finite");
    }
    return {};
}

InvariantCheck polylineFitsCurve(const Segment& segment)
{
    const Curve& curve = *segment.getCurve();
    const std::vector<PntPtr>& polyline = segment.getPolylinePts();
    if (polyline.size() < 2)
        return InvariantCheck::broken("polyline", "the polyline has " +
                                                      std::to_string(polyline.size()) +
                                                      " points, at least two are needed");
    const bool spread = std::any_of(polyline.begin(), polyline.end(),
                                    [&polyline](const PntPtr& p) { return *p != *polyline[0]; });
    if (!spread)
        return InvariantCheck::broken("polyline", "the polyline has no length");
    // The first polyline point of a Bezier piece is a copy placed at the cut
    // point found on the polyline of the curve it was cut from, so it lies on
    // the curve only to that curve's flattening tolerance.
    if (!isBezier(curve.getType()) &&
        distance(*polyline.front(), *curve.getPntInit()) > Curve::COORD_TOL)
        return InvariantCheck::broken("polyline",
                                      "the polyline does not start at the curve's start");
    if (distance(*polyline.back(), *curve.getPntEnd()) > Curve::COORD_TOL)
        return InvariantCheck::broken("polyline", "the polyline does not end at the curve's end");
    return {};
}

// The size and place of a set of points: the largest extent or coordinate.
double scaleOf(const std::vector<PntPtr>& pts)
{
    double scale = 0.0;
    for (const PntPtr& p : pts)
        scale = std::max({scale, std::abs(p->x), std::abs(p->y)});
    const BoundBox box = PointChain::boundBox(pts);
    return std::max({scale, box.xmax - box.xmin, box.ymax - box.ymin});
}

// The distance from p to the straight piece from a to b, without snapping
// to the ends (CompGeom's closest point takes an end within its parameter
// tolerance, which on a long piece is far).
double distanceToPiece(const Pnt2D& p, const Pnt2D& a, const Pnt2D& b)
{
    const Pnt2D ab = b - a;
    const double lengthSquare = Pnt2D::sizesquare(ab);
    const double t =
        lengthSquare > 0.0 ? std::clamp(Pnt2D::dotprod(p - a, ab) / lengthSquare, 0.0, 1.0) : 0.0;
    return distance(p, a + ab * t);
}

double distanceToChain(const Pnt2D& p, const std::vector<PntPtr>& chain)
{
    double nearest = distance(p, *chain.front());
    for (std::size_t i = 1; i < chain.size(); ++i)
        nearest = std::min(nearest, distanceToPiece(p, *chain[i - 1], *chain[i]));
    return nearest;
}

// Whether points lie on the circle through a circle's or arc's start point
// about its centre; nothing for the other kinds.
std::optional<std::function<bool(const Pnt2D&)>> circleOf(const Curve& curve)
{
    const CurveType type = curve.getType();
    if (type != CurveType::CIRCLE && type != CurveType::CIRCLEARC)
        return std::nullopt;
    const std::vector<PntPtr> ctrl = curve.getCtrlPoints();
    const Pnt2D centre = *ctrl[0];
    const double radius = distance(*ctrl[1], centre);
    const double tol = ON_CURVE_TOL * (radius + std::max(std::abs(centre.x), std::abs(centre.y)));
    return [centre, radius, tol](const Pnt2D& p) {
        return std::abs(distance(p, centre) - radius) <= tol;
    };
}

InvariantCheck onItsCircle(const Segment& segment)
{
    const Curve& curve = *segment.getCurve();
    const auto onCircle = circleOf(curve);
    if (!onCircle)
        return {};
    if (curve.getType() == CurveType::CIRCLEARC && !(*onCircle)(*curve.getCtrlPoints()[2]))
        return InvariantCheck::broken("curve/points/2", "the arc's end is off its circle");
    const std::vector<PntPtr>& polyline = segment.getPolylinePts();
    for (std::size_t i = 0; i < polyline.size(); ++i)
        if (!(*onCircle)(*polyline[i]))
            return InvariantCheck::broken(at("polyline", i), "the point is off the circle");
    return {};
}

// Subdivision points are evaluated on the curve: on a circle's or arc's
// circle, near a Bezier curve's polyline, on any other's polyline.
InvariantCheck subdivisionOnCurve(const Segment& segment)
{
    const std::vector<PntPtr> sdv = segment.getSdvPoints();
    if (sdv.empty())
        return {};
    const Curve& curve = *segment.getCurve();
    const std::vector<PntPtr>& polyline = segment.getPolylinePts();
    const auto onCircle = circleOf(curve);
    const double flattening = isBezier(curve.getType())
                                  ? BEZIER_SDV_ALLOWANCE * PointChain::length(curve.getCtrlPoints())
                                  : 0.0;
    const double tol = flattening + ON_CURVE_TOL * scaleOf(polyline);
    for (std::size_t i = 0; i < sdv.size(); ++i) {
        const bool on = onCircle ? (*onCircle)(*sdv[i]) : distanceToChain(*sdv[i], polyline) <= tol;
        if (!on)
            return InvariantCheck::broken(at("subdivision", i), "the point is off the segment");
    }
    return {};
}

// Create Region builds the polygon from the loop as chained; when that runs
// the wrong way, it keeps the reversed polygon and turns the loop round,
// keeping its first segment first. So the polygon is that of the loop, or the
// reverse of that of the loop turned back (whose hand-over points differ
// where two segments meet at two point objects).
bool isPolygonOfLoop(const PatchLoop& loop)
{
    if (loop.pts == Patch::polygonOfLoop(loop.segments, loop.orients))
        return true;
    std::vector<SegmentPtr> chained(loop.segments);
    std::vector<bool> chainedOrients(loop.orients);
    std::reverse(chained.begin() + 1, chained.end());
    std::reverse(chainedOrients.begin() + 1, chainedOrients.end());
    chainedOrients.flip();
    std::vector<PntPtr> reversed = Patch::polygonOfLoop(chained, chainedOrients);
    std::reverse(reversed.begin(), reversed.end());
    return loop.pts == reversed;
}

// A loop's segments and orientations, named by the part of the file that
// holds them ("" for the outer loop, "holes/k/" for a hole).
InvariantCheck checkLoopSegments(const PatchLoop& loop, const std::string& part,
                                 std::unordered_set<const Segment*>& seen)
{
    if (loop.segments.empty())
        return InvariantCheck::broken(part + "segments", "the loop has no segment");
    if (loop.orients.size() != loop.segments.size())
        return InvariantCheck::broken(part + "orientations",
                                      "one orientation per segment is needed");
    for (std::size_t i = 0; i < loop.segments.size(); ++i)
        if (!loop.segments[i] || !seen.insert(loop.segments[i].get()).second)
            return InvariantCheck::broken(at(part + "segments", i),
                                          "the segment is not set or already in the loop");
    const std::size_t n = loop.segments.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = (i + 1) % n;
        const PntPtr leave =
            loop.orients[i] ? loop.segments[i]->getPntEnd() : loop.segments[i]->getPntInit();
        const PntPtr enter = loop.orients[next] ? loop.segments[next]->getPntInit()
                                                : loop.segments[next]->getPntEnd();
        if (distance(*leave, *enter) >= AppModel::DIST_TOL)
            return InvariantCheck::broken(
                part + "segments", "the loop has a gap after its segment " + std::to_string(i));
    }
    return {};
}

InvariantCheck checkLoopPolygon(const PatchLoop& loop, const std::string& part,
                                bool counterClockwise)
{
    const long long bad = firstNonFinite(loop.pts);
    if (bad >= 0)
        return InvariantCheck::broken(at(part + "polygon", static_cast<std::size_t>(bad)),
                                      "the point is not set or not finite");
    if (!isPolygonOfLoop(loop))
        return InvariantCheck::broken(part + "polygon",
                                      "the boundary is not the polygon of the region's segments");
    std::vector<PntPtr> reversed(loop.pts.rbegin(), loop.pts.rend());
    if (!CompGeom::isCounterClockwisePolygon(counterClockwise ? loop.pts : reversed))
        return InvariantCheck::broken(part + "polygon", counterClockwise
                                                            ? "the region's boundary runs clockwise"
                                                            : "the hole runs counter-clockwise");
    return {};
}

std::string holePart(std::size_t k)
{
    return "holes/" + std::to_string(k) + "/";
}

// Every loop is closed and made of its segments, none in two places; the
// outer loop runs counter-clockwise and the holes clockwise.
InvariantCheck checkLoops(const Patch& patch)
{
    std::unordered_set<const Segment*> seen;
    const std::vector<PatchLoop> loops = patch.getLoops();
    InvariantCheck checked;
    for (std::size_t k = 0; k < loops.size() && checked.status; ++k) {
        const std::string part = k == 0 ? "" : holePart(k - 1);
        checked = checkLoopSegments(loops[k], part, seen);
        if (checked.status)
            checked = checkLoopPolygon(loops[k], part, k == 0);
    }
    return checked;
}

// The holes lie strictly inside the outer loop and apart from each other:
// no two loops cross or touch, and a vertex of each hole is inside the
// outer polygon and outside every other hole (exact predicates).
InvariantCheck checkHolesApart(const Patch& patch)
{
    std::vector<std::vector<PntPtr>> loops;
    for (const PatchLoop& loop : patch.getLoops())
        loops.push_back(loop.pts);
    for (std::size_t i = 1; i < loops.size(); ++i) {
        const std::string part = holePart(i - 1) + "polygon";
        for (std::size_t j = 0; j < loops.size(); ++j) {
            if (j == i)
                continue;
            if (j < i && LoopNesting::loopsMeet(loops[i], loops[j]))
                return InvariantCheck::broken(part, j == 0 ? "the hole meets the outer loop"
                                                           : "the hole meets hole " +
                                                                 std::to_string(j - 1));
            const LoopNesting::Side side = LoopNesting::sideOf(*loops[i].front(), loops[j]);
            if (j == 0 && side != LoopNesting::Side::INSIDE)
                return InvariantCheck::broken(part, "the hole is not inside the outer loop");
            if (j > 0 && side != LoopNesting::Side::OUTSIDE)
                return InvariantCheck::broken(part,
                                              "the hole lies inside hole " + std::to_string(j - 1));
        }
    }
    return {};
}

InvariantCheck checkMeshOfGenerator(const Patch& patch)
{
    return patch.getMeshGenerator() == 0 ? InvariantCheck{} : checkPatchMesh(patch);
}

// Whether the selection list holds exactly the selected entities: each
// selected entity is listed, and nothing else is.
template <typename EntityPtr>
bool isSelectionKnown(const std::vector<EntityPtr>& entities, const SelectionList& selection)
{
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

InvariantCheck checkPatchMesh(const Patch& patch)
{
    const PatchMesh& mesh = patch.getMesh();
    if (mesh.points.empty() && mesh.elements.empty())
        return {};
    const InvariantCheck fills =
        checkMeshFillsLoops(mesh.points, mesh.elements, patch.getMeshBdryLoops());
    if (!fills.status)
        return fills.within("mesh");
    const InvariantCheck kinds = checkElementKinds(patch.getMeshGenerator(), mesh.points,
                                                   mesh.elements, patch.getLoops().size());
    if (!kinds.status)
        return kinds.within("mesh");
    std::unordered_set<const Pnt2D*> nodes;
    for (const PntPtr& p : mesh.points)
        nodes.insert(p.get());
    const std::vector<PntPtr> boundary = patch.getMeshBdryPoints();
    for (std::size_t b = 0; b < boundary.size(); ++b)
        if (nodes.count(boundary[b].get()) == 0)
            return InvariantCheck::broken("mesh/nodes", "boundary point " + std::to_string(b) +
                                                            " is not itself a node");
    return {};
}

InvariantCheck checkSegment(const Segment& segment)
{
    if (!segment.getCurve())
        return InvariantCheck::broken("curve", "the segment has no curve");
    for (const auto check : {finiteParts, polylineFitsCurve, onItsCircle, subdivisionOnCurve}) {
        const InvariantCheck checked = check(segment);
        if (!checked.status)
            return checked;
    }
    return {};
}

InvariantCheck checkPatch(const Patch& patch)
{
    for (const auto check : {checkLoops, checkHolesApart, checkMeshOfGenerator}) {
        const InvariantCheck checked = check(patch);
        if (!checked.status)
            return checked;
    }
    return {};
}

std::string findBrokenModelInvariant(const AppModel& model)
{
    const std::vector<SegmentPtr>& segments = model.getSegments();
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const InvariantCheck checked = checkSegment(*segments[s]);
        if (!checked.status)
            return "segment " + std::to_string(s) + ", " + checked.describe();
    }
    const std::unordered_set<const Segment*> inModel = [&segments] {
        std::unordered_set<const Segment*> set;
        for (const SegmentPtr& segment : segments)
            set.insert(segment.get());
        return set;
    }();
    const std::vector<PatchPtr>& patches = model.getPatches();
    for (std::size_t p = 0; p < patches.size(); ++p) {
        const InvariantCheck checked = checkPatch(*patches[p]);
        if (!checked.status)
            return "region " + std::to_string(p) + ", " + checked.describe();
        const std::vector<SegmentPtr> bounds = patches[p]->getAllSegments();
        for (std::size_t i = 0; i < bounds.size(); ++i)
            if (inModel.count(bounds[i].get()) == 0)
                return "region " + std::to_string(p) + ", segment " + std::to_string(i) +
                       " of its loops: the segment is not in the model";
    }
    if (!isSelectionKnown(segments, model.getSegmentSelection()))
        return "the selected segments are not the ones the model keeps as selected";
    if (!isSelectionKnown(patches, model.getPatchSelection()))
        return "the selected regions are not the ones the model keeps as selected";
    return {};
}
