/*
 * Drives a model through random user-like actions, each choice drawn from `in`. doCommand first
 * remembers a current segment and patch, then runs one kind of step. A step may draw through the
 * curve collector, select by pick or fence through the view, run model commands, reshape or
 * subdivide, mesh, issue script commands through the document, or insert curves with non-finite or
 * tiny coordinates. Every click updates `last`, which later nearby points and tolerances follow.
 * The kept former entities let script commands receive segments and patches that may already have
 * left the model.
 */
#include "support/modelsession.h"

#include "curves/circle.h"
#include "curves/line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

// Pick tolerances of windows from the smallest to the largest the canvas
// allows (1.5 % of its larger side). Far from the origin the canvas keeps
// its window at least 1e-9 of the distance from the axes, and so the
// tolerance at least 1.5e-11 of it.
double ModelSession::tolerance()
{
    // The result never falls below the distance floor. At last = (1e9, 0) the floor is 1.5e-2, so
    // a drawn 1.5e-5 becomes 0.015.
    static const double tols[] = {1.5e-5, 1e-4, 0.015, 0.1, 0.5, 1.5e7};
    return std::max(tols[in.below(6)], 1.5e-11 * std::max(std::abs(last.x), std::abs(last.y)));
}

// A point of the kinds a user clicks: a grid node, a point on or a vertex
// of a segment, a point near the last click, or a free point at a scale
// the canvas can show.
Pnt2D ModelSession::point()
{
    const auto& segments = model.getSegments();
    const int count = static_cast<int>(segments.size());
    // Cases 1 and 2 need a segment; on an empty model they break out to the free point at the end,
    // as the default does.
    switch (in.below(6)) {
    case 0:
        // A grid node: integer coordinates, shifted by 20 so that they straddle the origin.
        return {double(in.below(41) - 20), double(in.below(41) - 20)};
    case 1:
        if (count > 0)
            return *segments[in.below(count)]->evalPoint(in.unit());
        break;
    case 2:
        if (count > 0) {
            const auto& pts = segments[in.below(count)]->getPolylinePts();
            // A vertex of the segment's polyline, taken exactly as stored, so the click lands on
            // existing geometry.
            return *pts[in.below(static_cast<int>(pts.size()))];
        }
        break;
    case 3: {
        // eps is a power of ten starting at 0.1 and shrinking with the draw, which puts the point
        // at a scale near the last click.
        const double eps = std::pow(10.0, -1.0 - in.below(9));
        return {last.x + eps * (2 * in.unit() - 1), last.y + eps * (2 * in.unit() - 1)};
    }
    case 4: {
        // The scale is 10 to the power (k - 3), starting at 1e-3, so free points range from tiny
        // to large coordinates.
        const double scale = std::pow(10.0, in.below(13) - 3);
        return {scale * (2 * in.unit() - 1), scale * (2 * in.unit() - 1)};
    }
    default:
        break;
    }
    return {40 * in.unit() - 20, 40 * in.unit() - 20};
}

// A click as the canvas makes it: snapped onto a nearby segment and onto
// the polyline under collection.
Pnt2D ModelSession::click(double tol)
{
    last = point();
    // Snapping happens only on a flag, in this order: first onto a segment, then onto the polyline
    // under collection, which sees the point already snapped.
    if (in.flag()) {
        const AppView::SnapResult onSegment = view.snapToSegment(last.x, last.y, tol);
        last = {onSegment.x, onSegment.y};
        const CurveCollector::SnapResult onCurve =
            collector.snapToCurrentCurve(last.x, last.y, tol);
        last = {onCurve.x, onCurve.y};
    }
    return last;
}

std::string ModelSession::doCommand()
{
    // Remembering comes before the command, so a kept entity may be one that this command deletes.
    remember();
    switch (in.below(13)) {
    case 0:
    case 1:
        return drawCurve();
    case 2: {
        const double tol = tolerance();
        const Pnt2D p = click(tol);
        view.selectPick(p.x, p.y, tol, in.flag());
        return "pick";
    }
    case 3: {
        const Pnt2D a = point();
        const Pnt2D b = point();
        // The corners are sorted, so the fence arrives as xmin, xmax, ymin, ymax whatever order
        // the two points came in.
        view.selectFence(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                         std::max(a.y, b.y), in.flag());
        return "fence";
    }
    case 4:
        model.intersectSelectedSegments();
        return "intersect";
    case 5:
        model.joinSelectedSegments();
        return "join";
    case 6:
        model.createPatch();
        return "create region";
    case 7:
        if (in.flag()) {
            view.delSelectEntities();
            return "delete";
        }
        view.unselectAll();
        return "unselect";
    case 8:
        return reshapeCurve();
    case 9: {
        // 1.0 is listed twice, so equal spacing is drawn twice as often as each other ratio.
        static const double ratios[] = {0.0, 0.5, 1.0, 1.0, 2.0, 9.99};
        meshSegment.setNumberOfSubdivisions(in.below(100));
        meshSegment.setSubdivisionRatio(ratios[in.below(6)]);
        model.applySdvToSelectedSegments();
        return "subdivide";
    }
    case 10:
        return meshRegions();
    case 11:
        return scriptCommand();
    default:
        return insertHostileCurve();
    }
}

std::string ModelSession::drawCurve()
{
    static const CurveType kinds[] = {CurveType::LINE,       CurveType::POLYLINE,
                                      CurveType::QUADBEZIER, CurveType::CUBICBEZIER,
                                      CurveType::CIRCLE,     CurveType::CIRCLEARC};
    const CurveType kind = kinds[in.below(6)];
    if (trace)
        std::fprintf(stderr, "  %s\n", toString(kind).c_str());
    collector.setCurveType(kind);
    collector.startCollection();
    const double tol = tolerance();
    // Unlimited kinds end after polylineClicks clicks; other kinds end as soon as the collector
    // reports that it has finished.
    const int polylineClicks = 2 + in.below(6);
    // At most twelve clicks. A curve not finished by then is dropped with reset, so no half-made
    // curve reaches the next command.
    for (int clicks = 0; clicks < 12; ++clicks) {
        const Pnt2D p = click(tol);
        if (trace)
            std::fprintf(stderr, "  click (%.17g, %.17g), tolerance %g\n", p.x, p.y, tol);
        collector.insertCtrlPoint(p.x, p.y, tol);
        const bool done =
            collector.isUnlimited() ? clicks + 1 >= polylineClicks : collector.hasFinished();
        // Even an unlimited kind that has reached its click count still needs the collector to
        // report finished before it is ended.
        if (done && collector.hasFinished()) {
            collector.endCollection(tol);
            return "draw " + toString(kind);
        }
    }
    collector.reset();
    return "abandon " + toString(kind);
}

std::string ModelSession::reshapeCurve()
{
    const auto& segments = model.getSegments();
    if (segments.empty())
        return "reshape nothing";
    const double tol = tolerance();
    // The pick point lies on an existing segment, so selectReshapeCurve usually finds a curve; a
    // null result is reported as a miss.
    const Pnt2D on = *segments[in.below(static_cast<int>(segments.size()))]->evalPoint(in.unit());
    const CurvePtr curve = view.selectReshapeCurve(on.x, on.y, tol);
    if (!curve)
        return "reshape missed";
    reshape.startReshape(curve);
    // Only a control point id that the reshaper accepts is moved; reset follows either way and
    // ends the reshape.
    if (reshape.setCtrlPointId(in.below(curve->getNumberOfReshapeCtrlPoints()))) {
        const Pnt2D to = click(tol);
        reshape.changeCtrlPoint(to.x, to.y, tol);
    }
    reshape.reset();
    return "reshape " + toString(curve->getType());
}

namespace {

// Settings within the valid ranges: any minimum angle down to a small one,
// and the size from the boundary or down to a twentieth of the model's
// extent, which keeps the meshes of a session small.
MeshSettings meshSettings(SessionChoices& in, const BoundBox& extent)
{
    // As unit runs from 0 to 1, the factor runs from 0.05 to 1 times the largest minimum angle.
    const double angle = MeshPatch::MAX_MINIMUM_ANGLE * (0.05 + 0.95 * in.unit());
    // A size of 0.0 is the choice the comment above calls the size from the boundary.
    if (in.flag())
        return {angle, 0.0};
    // The size lies between 5 % and 50 % of the extent's diagonal. For a 3 by 4 extent the
    // diagonal is 5, which gives sizes from 0.25 to 2.5.
    const double diagonal = std::hypot(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
    return {angle, diagonal * (0.05 + 0.45 * in.unit())};
}

} // namespace

std::string ModelSession::meshRegions()
{
    // Without the flag only the patches that are already selected get meshed.
    if (in.flag())
        for (const PatchPtr& patch : model.getPatches())
            patch->setSelected(true);
    // The added 1 keeps code 0 out of this path; the script path can still pass it.
    const int code = 1 + in.below(5);
    meshPatch.setMeshGenerator(code, meshSettings(in, view.getBoundBox()));
    model.applyMeshToSelectedPatches();
    return "mesh with generator " + std::to_string(code);
}

// A coordinate no click can give: not finite, or so near 0 that the
// curve's size underflows. The model must refuse such a curve or keep it sound.
double ModelSession::hostile()
{
    // 1.24e-175 squared is about 1.5e-350, which underflows a double to zero. denorm_min is the
    // smallest positive double.
    static const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    1.24e-175,
                                    0.0,
                                    std::numeric_limits<double>::denorm_min()};
    return values[in.below(6)];
}

std::string ModelSession::insertHostileCurve()
{
    const Pnt2D p = point();
    // Each coordinate turns hostile on its own flag, so the second point may have no bad
    // coordinate, one or two. The first point stays ordinary.
    const double x = in.flag() ? hostile() : p.x;
    const double y = in.flag() ? hostile() : p.y;
    if (in.flag()) {
        model.insertCurve(
            std::make_shared<Circle>(std::make_shared<Pnt2D>(p), std::make_shared<Pnt2D>(x, y)),
            tolerance());
        return "insert hostile circle";
    }
    model.insertCurve(
        std::make_shared<Line>(std::make_shared<Pnt2D>(p), std::make_shared<Pnt2D>(x, y)),
        tolerance());
    return "insert hostile line";
}

namespace {

constexpr std::size_t FORMER_ENTITIES = 8;

template <typename Entity>
void keepOne(SessionChoices& in, const std::vector<std::shared_ptr<Entity>>& current,
             std::vector<std::shared_ptr<Entity>>& former)
{
    // An empty model leaves the kept list as it is.
    if (current.empty())
        return;
    const auto& entity = current[in.below(static_cast<int>(current.size()))];
    // The list grows up to FORMER_ENTITIES, and after that a random slot is overwritten. The
    // shared pointers keep these entities alive after they leave the model.
    if (former.size() < FORMER_ENTITIES)
        former.push_back(entity);
    else
        former[in.below(FORMER_ENTITIES)] = entity;
}

// One entity in four comes from those kept, which may have left the model.
template <typename Entity>
std::shared_ptr<Entity> pick(SessionChoices& in,
                             const std::vector<std::shared_ptr<Entity>>& current,
                             const std::vector<std::shared_ptr<Entity>>& former)
{
    // With no current entities the former ones are always used; null comes back only when both
    // lists are empty.
    if (!former.empty() && (current.empty() || in.below(4) == 0))
        return former[in.below(static_cast<int>(former.size()))];
    if (current.empty())
        return nullptr;
    return current[in.below(static_cast<int>(current.size()))];
}

} // namespace

void ModelSession::remember()
{
    keepOne(in, model.getSegments(), formerSegments);
    keepOne(in, model.getPatches(), formerPatches);
}

SegmentPtr ModelSession::anySegment()
{
    return pick(in, model.getSegments(), formerSegments);
}

PatchPtr ModelSession::anyPatch()
{
    return pick(in, model.getPatches(), formerPatches);
}

std::vector<SegmentPtr> ModelSession::someSegments()
{
    std::vector<SegmentPtr> segs;
    // When n starts at 0 the list is empty. The same segment may appear twice, and pick may add
    // null.
    for (int n = in.below(6); n > 0; --n)
        segs.push_back(anySegment());
    return segs;
}

std::vector<PatchPtr> ModelSession::somePatches()
{
    std::vector<PatchPtr> regions;
    for (int n = in.below(3); n > 0; --n)
        regions.push_back(anyPatch());
    return regions;
}

// The points of a kind, now and then one too few or too many, or hostile.
std::string ModelSession::scriptCurve()
{
    static const CurveType kinds[] = {
        CurveType::NONE,        CurveType::LINE,   CurveType::POLYLINE, CurveType::QUADBEZIER,
        CurveType::CUBICBEZIER, CurveType::CIRCLE, CurveType::CIRCLEARC};
    const CurveType kind = kinds[in.below(7)];
    std::vector<Pnt2D> points;
    for (int n = in.below(6); n > 0; --n)
        points.push_back(in.below(8) == 0 ? Pnt2D(hostile(), point().y) : point());
    // Without the flag the tolerance passed is 0.0.
    const CommandResult result = document.addCurve(kind, points, in.flag() ? tolerance() : 0.0);
    return "script: add " + toString(kind) + (result.status ? "" : ", refused");
}

std::string ModelSession::scriptCommand()
{
    // The names include an empty one, one padded with spaces and one with a quote.
    static const char* const names[] = {"wall", "", "  inlet ", "segment_3", "a\"b"};
    // -1.0 is among the ratios here, which is not so in the interactive subdivide step.
    static const double ratios[] = {0.0, 0.5, 1.0, 2.0, -1.0, 9.99};
    CommandResult result;
    std::string command;
    switch (in.below(8)) {
    case 0:
        return scriptCurve();
    case 1:
        command = "delete";
        result = document.deleteEntities(someSegments(), somePatches());
        break;
    case 2:
        command = "intersect";
        result = document.intersect(anySegment(), anySegment());
        break;
    case 3:
        command = "join";
        result = document.join(anySegment(), anySegment());
        break;
    case 4:
        command = "create region";
        // Either a random handful of segments, possibly with repeats or null, or every segment of
        // the model.
        result = document.createRegion(in.flag() ? someSegments() : model.getSegments());
        break;
    case 5:
        command = "name";
        result = document.name(someSegments(), somePatches(), names[in.below(5)]);
        break;
    case 6: {
        command = "subdivide";
        const double ratio = ratios[in.below(6)];
        const std::vector<SegmentPtr> segs = someSegments();
        // The count in.below(40) - 1 becomes -1 when below returns 0.
        result = in.flag() ? document.subdivide(segs, in.below(40) - 1, ratio)
                           : document.subdivideBySize(segs, 0.05 + 20.0 * in.unit(), ratio);
        break;
    }
    default: {
        command = "mesh";
        const int code = in.below(7);
        const std::vector<PatchPtr> regions = in.flag() ? somePatches() : model.getPatches();
        result = document.mesh(regions, code, meshSettings(in, view.getBoundBox()));
        break;
    }
    }
    // A refusal is only noted in the returned text; the document may decline the input it is
    // given.
    return "script: " + command + (result.status ? "" : ", refused");
}
