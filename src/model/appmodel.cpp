#include "model/appmodel.h"

#include "compgeom/closepointpairs.h"
#include "compgeom/compgeom.h"
#include "curves/polyline.h"
#include "model/meshinvariants.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "model/modelinvariants.h"
#include "model/usermessenger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_set>

namespace {

bool contains(const std::vector<SegmentPtr>& segs, const SegmentPtr& segment)
{
    return std::find(segs.begin(), segs.end(), segment) != segs.end();
}

double distance(const PntPtr& p1, const PntPtr& p2)
{
    return Pnt2D::euclidiandistance(*p1, *p2);
}

// The extent of the two points: the larger of their distances along x and y.
double extentOf(const Pnt2D& a, const Pnt2D& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Moves the first and then the last point of the segment's curve onto the
// polyline `target` (a snapshot of its points) when it lies within tol of it;
// the curve then adapts to its moved ends and the segment takes its polyline
// anew. A closed curve has no free end to snap: its start is a point of the
// curve like any other, and moving it would reshape the curve behind its back.
// Nor does an end snap onto the place of the other end (their extent within
// ABSTOL, as insertion measures a curve): a short curve whose two ends are
// both near one place of the target would fold up there, a line into a point
// and an arc into no sweep.
void snapEndsOnto(Segment& segment, const std::vector<PntPtr>& target, double tol)
{
    if (segment.getCurve()->isClosed())
        return;
    const auto targetCurve = std::make_shared<Polyline>(target);
    Curve& curve = *segment.getCurve();
    bool moved = false;
    const PntPtr ends[] = {curve.getPntInit(), curve.getPntEnd()};
    for (int i = 0; i < 2; ++i) {
        const PntPtr& end = ends[i];
        const ClosestPointResult found = targetCurve->closestPoint(end->x, end->y);
        if (found.status && found.distance <= tol &&
            extentOf(*found.point, *ends[1 - i]) > CompGeom::ABSTOL) {
            end->setCoords(found.point->x, found.point->y);
            moved = true;
        }
    }
    if (moved) {
        curve.adaptToMovedEnds();
        segment.resetEquivPolyline();
    }
}

// Replaces each place's arc-length fraction along the curve's polyline by the
// curve parameter of the place on the polyline, the start of its refinement.
void seedParams(const Curve& curve, std::vector<double>& params)
{
    for (double& param : params)
        param = Curve::snapParamToEnds(curve.polylineParam(param));
}

// The range in which the refinement of each place may move: up to halfway to
// the neighbouring places along the curve, so that two places can neither
// collapse onto one crossing nor change their order.
std::vector<ParamRange> placeRanges(const std::vector<double>& params)
{
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&params](size_t i, size_t j) { return params[i] < params[j]; });
    std::vector<ParamRange> ranges(params.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const double t = params[order[k]];
        ranges[order[k]] = {k > 0 ? 0.5 * (params[order[k - 1]] + t) : 0.0,
                            k + 1 < order.size() ? 0.5 * (t + params[order[k + 1]]) : 1.0};
    }
    return ranges;
}

// A closed curve's start is also its end, its seam. The polyline searches
// meet the seam from either side, and a cut refined beside it would leave a
// sliver piece or cuts out of order; so a cut within DIST_TOL of the seam is
// made at the seam itself, at parameter 0 when it was found in the first half
// of the polyline and at 1 when in the second.
void putCutsNearTheSeamOnIt(const Curve& curve, const std::vector<double>& positions,
                            std::vector<double>& params, std::vector<PntPtr>& pts)
{
    if (!curve.isClosed())
        return;
    const PntPtr seam = curve.getPntInit();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (distance(pts[i], seam) < AppModel::DIST_TOL) {
            pts[i] = std::make_shared<Pnt2D>(*seam);
            params[i] = positions[i] < 0.5 ? 0.0 : 1.0;
        }
    }
}

// A curve held still while places on it are refined. A place's point may be
// one of the curve's own points (where a polyline touches itself at a vertex
// or runs back along itself), and moving that point reshapes the curve: the
// hold is let go for the move and taken again, so the curve measures itself
// anew.
class CurveHeldStill {
  public:
    CurveHeldStill(const Curve& curve, const std::vector<PntPtr>& places) : curve(curve)
    {
        std::unordered_set<const Pnt2D*> placePoints;
        for (const PntPtr& place : places)
            placePoints.insert(place.get());
        for (const PntPtr& own : curve.getCtrlPoints())
            if (placePoints.count(own.get()) > 0)
                ownPlacePoints.insert(own.get());
        hold = std::make_unique<Curve::PointsHeldStill>(curve);
    }

    const Curve& get() const { return curve; }

    void movePoint(Pnt2D& point, const Pnt2D& to)
    {
        if (ownPlacePoints.count(&point) == 0 || point == to) {
            point.setCoords(to.x, to.y);
            return;
        }
        hold.reset();
        point.setCoords(to.x, to.y);
        hold = std::make_unique<Curve::PointsHeldStill>(curve);
    }

  private:
    const Curve& curve;
    std::unordered_set<const Pnt2D*> ownPlacePoints;
    std::unique_ptr<Curve::PointsHeldStill> hold;
};

// Whether the curve's polyline is made of the curve's own points (a line's or
// a polyline's), so that it is the curve itself and not an approximation.
bool isItsOwnPolyline(const Curve& curve)
{
    return curve.getEquivPolyline() == curve.getCtrlPoints();
}

// A place where a retrace begins may be where the curve turns back along
// itself. Found on the polyline of a curve that the polyline approximates, it
// is only the vertex nearest the turn: it moves onto the curve's turning
// point, between the places before and after it, unless that lies within
// COORD_TOL of it. On a curve that is its own polyline the place is exact,
// and a retrace may begin there without any turn, where the curve comes to an
// older stretch from elsewhere: a turn found away from the place (beyond
// COORD_TOL) is some other corner between the neighbouring places, and the
// place is no turning point. Returns which places are turning points.
std::vector<bool> refineTurningPoints(CurveHeldStill& held, SelfIntersectionResult& self)
{
    const Curve& curve = held.get();
    const bool exactPlaces = isItsOwnPolyline(curve);
    const size_t n = self.params.size();
    std::vector<bool> turning(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (!self.overlap[i])
            continue;
        const double before = i > 0 ? self.params[i - 1] : 0.0;
        const double after = i + 1 < n ? self.params[i + 1] : 1.0;
        const std::optional<double> turn = Curve::turningParam(
            curve, 0.5 * (before + self.params[i]), 0.5 * (self.params[i] + after));
        if (!turn)
            continue;
        const PntPtr point = curve.evalPoint(*turn);
        const bool atThePlace = Curve::isWithinCoordTol(*self.pts[i], point->x, point->y);
        if (exactPlaces && !atThePlace)
            continue;
        turning[i] = true;
        self.params[i] = *turn;
        if (!atThePlace)
            held.movePoint(*self.pts[i], *point);
    }
    return turning;
}

// Each crossing is listed once per pass through it: the two entries, paired
// while they lie within DIST_TOL of each other, are refined together onto
// the point where the curve meets itself. A turning point is no crossing.
void refineSelfCrossings(CurveHeldStill& held, const std::vector<bool>& turning,
                         SelfIntersectionResult& self)
{
    const Curve& curve = held.get();
    std::vector<PntPtr>& pts = self.pts;
    std::vector<double>& params = self.params;
    const std::vector<ParamRange> ranges = placeRanges(params);
    forEachClosePointPair(pts, turning, AppModel::DIST_TOL, [&](int i, int j) {
        const CurvesIntersectionResult crossing = Curve::paramCurvesIntersection(
            curve, curve, params[i], params[j], ranges[i], ranges[j]);
        // Both passes refined onto one place of the curve is no crossing: on
        // a short, nearly straight curve whose ends the search paired, moving
        // the ends there would fold the curve onto that point.
        if (!crossing.status || std::abs(crossing.tA - crossing.tB) <= Curve::PARAM_TOL)
            return false;
        params[i] = crossing.tA;
        params[j] = crossing.tB;
        held.movePoint(*pts[i], *crossing.point);
        held.movePoint(*pts[j], *crossing.point);
        return true;
    });
}

// Puts the cuts of B in increasing order along B. The places come in A's
// order: B runs along them either way, which the first two parameters tell;
// when they come in no consistent order along B they are sorted.
void orderAlongB(std::vector<double>& params, std::vector<PntPtr>& pts)
{
    if (params.size() > 1 && params[0] > params[1]) {
        std::reverse(params.begin(), params.end());
        std::reverse(pts.begin(), pts.end());
    }
    if (std::is_sorted(params.begin(), params.end()))
        return;
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&params](size_t i, size_t j) { return params[i] < params[j]; });
    std::vector<double> sortedParams;
    std::vector<PntPtr> sortedPts;
    for (size_t i : order) {
        sortedParams.push_back(params[i]);
        sortedPts.push_back(pts[i]);
    }
    params = std::move(sortedParams);
    pts = std::move(sortedPts);
}

// The end point of seg1 at which seg2 touches it, or null: the pairs of end
// points are tried start-start, end-start, start-end, end-end.
PntPtr findCommonPoint(const Segment& seg1, const Segment& seg2)
{
    const PntPtr init1 = seg1.getPntInit();
    const PntPtr end1 = seg1.getPntEnd();
    const PntPtr init2 = seg2.getPntInit();
    const PntPtr end2 = seg2.getPntEnd();
    const std::pair<PntPtr, PntPtr> pairs[] = {
        {init1, init2}, {end1, init2}, {init1, end2}, {end1, end2}};
    for (const auto& [own, other] : pairs)
        if (distance(own, other) < AppModel::DIST_TOL)
            return own;
    return nullptr;
}

// In builds with KARVEL_CHECK_INVARIANTS (the sanitizer and fuzz builds), a
// command that leaves the model broken stops the program there and says how.
void checkInvariants([[maybe_unused]] const AppModel& model)
{
#ifdef KARVEL_CHECK_INVARIANTS
    const std::string broken = findBrokenModelInvariant(model);
    if (!broken.empty()) {
        std::fprintf(stderr, "A command broke the model: %s\n", broken.c_str());
        std::abort();
    }
#endif
}

// Tells the messenger, however the command ends, that the model may have
// changed, after checking the model where that is switched on.
class ChangeNotice {
  public:
    ChangeNotice(const AppModel& model, UserMessenger* messenger)
        : model(model), messenger(messenger)
    {
    }
    ChangeNotice(const ChangeNotice&) = delete;
    ChangeNotice& operator=(const ChangeNotice&) = delete;
    ~ChangeNotice()
    {
        checkInvariants(model);
        if (messenger)
            messenger->modelChanged();
    }

  private:
    const AppModel& model;
    UserMessenger* messenger;
};

// A curve enters the model only with finite points, a finite length and an
// extent above ABSTOL, the geometry routines' tolerance on coordinate
// extents: a curve drawn at a single place (a circle of radius 0, or one
// whose radius is lost against its centre's coordinates) has nothing to pick,
// cut or mesh, and the self-crossing split would take a curve smaller than
// ABSTOL for one that meets itself everywhere.
// An arc whose end lies at its start by that same measure is refused on
// either side of the start: a hair counter-clockwise of it the arc has no
// extent; a hair clockwise it sweeps a whole turn, which an arc cannot stand
// for (closing it onto its start leaves a sweep of 0).
bool isInsertable(const Segment& segment)
{
    const std::vector<PntPtr>& poly = segment.getPolylinePts();
    const std::vector<PntPtr> ctrl = segment.getCurve()->getCtrlPoints();
    const auto finite = [](const PntPtr& p) { return isFinite(*p); };
    if (poly.size() < 2 || !std::all_of(poly.begin(), poly.end(), finite) ||
        !std::all_of(ctrl.begin(), ctrl.end(), finite))
        return false;
    const Curve& curve = *segment.getCurve();
    if (curve.getType() == CurveType::CIRCLEARC &&
        extentOf(*curve.getPntInit(), *curve.getPntEnd()) <= CompGeom::ABSTOL)
        return false;
    const BoundBox box = segment.getBoundBox();
    const double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    return extent > CompGeom::ABSTOL && std::isfinite(curve.length());
}

// Whether two edges of the closed polygon cross at a point inside both, by
// exact orientation tests. Edges that only touch, at a vertex or along a
// stretch they share, do not cross: a loop may pass a place twice.
bool crossesItself(const std::vector<PntPtr>& polygon)
{
    const std::size_t n = polygon.size();
    const auto strictlyApart = [](const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d) {
        const DetSign sc = CompGeom::signOrient2d(a, b, c);
        const DetSign sd = CompGeom::signOrient2d(a, b, d);
        return sc != DetSign::ZERO && sd != DetSign::ZERO && sc != sd;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Pnt2D& a = *polygon[i];
        const Pnt2D& b = *polygon[(i + 1) % n];
        // Edge i + 1 and the last edge before i are its neighbours.
        for (std::size_t j = i + 2; j < n && (i > 0 || j + 1 < n); ++j) {
            const Pnt2D& c = *polygon[j];
            const Pnt2D& d = *polygon[(j + 1) % n];
            if (std::max(a.x, b.x) < std::min(c.x, d.x) ||
                std::max(c.x, d.x) < std::min(a.x, b.x) ||
                std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
                continue;
            if (strictlyApart(a, b, c, d) && strictlyApart(c, d, a, b))
                return true;
        }
    }
    return false;
}

} // namespace

AppModel::AppModel(UserMessenger* controller, MeshSegment* meshSegment, MeshPatch* meshPatch)
    : controller(controller), meshSegment(meshSegment), meshPatch(meshPatch)
{
}

void AppModel::deselectSegmentsBut(const SegmentPtr& keep)
{
    segmentSelection->deselectAllBut(keep.get());
}

void AppModel::deselectPatchesBut(const PatchPtr& keep)
{
    patchSelection->deselectAllBut(keep.get());
}

const SegmentIndex& AppModel::getSegmentIndex() const
{
    if (!segmentIndex)
        segmentIndex.emplace(segments);
    return *segmentIndex;
}

void AppModel::popupMessage(const std::string& message) const
{
    if (controller)
        controller->popupMessage(message);
}

void AppModel::replaceContent(std::vector<SegmentPtr> newSegments, std::vector<PatchPtr> newPatches)
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    for (const SegmentPtr& segment : segments)
        segmentSelection->unlink(*segment);
    for (const PatchPtr& patch : patches)
        patchSelection->unlink(*patch);
    segments.clear();
    patches.clear();
    for (SegmentPtr& segment : newSegments)
        addSegment(std::move(segment));
    for (PatchPtr& patch : newPatches)
        addPatch(std::move(patch));
}

std::vector<SegmentPtr> AppModel::selectedSegments() const
{
    std::vector<SegmentPtr> selected;
    for (const SegmentPtr& segment : segments)
        if (segment->isSelected())
            selected.push_back(segment);
    return selected;
}

void AppModel::invalidatePatches(const std::vector<SegmentPtr>& segs)
{
    const auto isBounded = [&segs](const PatchPtr& patch) {
        const std::vector<SegmentPtr>& bounds = patch->getSegments();
        return std::any_of(bounds.begin(), bounds.end(),
                           [&segs](const SegmentPtr& s) { return contains(segs, s); });
    };
    for (const PatchPtr& patch : patches) {
        if (isBounded(patch)) {
            patch->delMesh();
            patchSelection->unlink(*patch);
        }
    }
    patches.erase(std::remove_if(patches.begin(), patches.end(), isBounded), patches.end());
}

void AppModel::addSegment(SegmentPtr segment)
{
    segmentSelection->link(*segment);
    segments.push_back(std::move(segment));
}

void AppModel::addPatch(PatchPtr patch)
{
    patchSelection->link(*patch);
    patches.push_back(std::move(patch));
}

// A segment that is not in the model is linked to no list of the model, and
// unlinking it changes nothing.
void AppModel::removeSegments(const std::vector<SegmentPtr>& segs)
{
    for (const SegmentPtr& segment : segs)
        segmentSelection->unlink(*segment);
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [&segs](const SegmentPtr& s) { return contains(segs, s); }),
                   segments.end());
}

void AppModel::reshapeCurve(const CurvePtr& curve, double tol)
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    currTol = tol;
    const auto holder =
        std::find_if(segments.begin(), segments.end(),
                     [&curve](const SegmentPtr& s) { return s->getCurve() == curve; });
    if (holder == segments.end())
        return;
    const SegmentPtr segment = *holder;
    segment->resetEquivPolyline();
    segment->delSdvPoints();
    invalidatePatches({segment});
}

void AppModel::delSelectSegments()
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    const std::vector<SegmentPtr> selected = selectedSegments();
    invalidatePatches(selected);
    removeSegments(selected);
}

void AppModel::delSelectPatches()
{
    const ChangeNotice notice(*this, controller);
    for (const PatchPtr& patch : patches) {
        if (patch->isSelected()) {
            patch->delMesh();
            patchSelection->unlink(*patch);
        }
    }
    patches.erase(std::remove_if(patches.begin(), patches.end(),
                                 [](const PatchPtr& p) { return p->isSelected(); }),
                  patches.end());
}

bool AppModel::insertCurve(const CurvePtr& curve, double tol)
{
    currTol = tol;
    const SegmentPtr segment = std::make_shared<Segment>(curve);
    if (!isInsertable(*segment))
        return false;
    subdivideSelfIntersected(segment);
    return true;
}

void AppModel::subdivideSelfIntersected(const SegmentPtr& segment)
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    SelfIntersectionResult self = CompGeom::splitSelfIntersected(segment->getPolylinePts());
    if (!self.status) {
        addSegment(segment);
        return;
    }
    const Curve& curve = *segment->getCurve();
    seedParams(curve, self.params);
    {
        CurveHeldStill held(curve, self.pts);
        const std::vector<bool> turning = refineTurningPoints(held, self);
        refineSelfCrossings(held, turning, self);
    }

    // A piece that begins at a flagged place runs over an earlier part of
    // the curve and is dropped.
    const std::vector<SegmentPtr> pieces = segment->split(self.params, self.pts);
    for (size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k] && (k == 0 || !self.overlap[k - 1]))
            addSegment(pieces[k]);
}

void AppModel::intersectSelectedSegments()
{
    const std::vector<SegmentPtr> selected = selectedSegments();
    if (selected.size() != 2) {
        popupMessage("You need to select exactly two segments to intersect");
        return;
    }
    intersectTwoSegments(selected[0], selected[1]);
}

void AppModel::intersectTwoSegments(const SegmentPtr& segA, const SegmentPtr& segB)
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    const std::vector<PntPtr>& polyA = segA->getPolylinePts();
    const std::vector<PntPtr>& polyB = segB->getPolylinePts();
    snapEndsOnto(*segB, polyA, currTol);
    snapEndsOnto(*segA, polyB, currTol);

    PolyPolyIntersectionResult common = CompGeom::computePolyPolyIntersection(polyA, polyB);
    if (!common.status)
        return;
    const Curve& curveA = *segA->getCurve();
    const Curve& curveB = *segB->getCurve();
    const std::vector<double> positionsA = common.paramA;
    const std::vector<double> positionsB = common.paramB;
    std::vector<double>& paramsA = common.paramA;
    std::vector<double>& paramsB = common.paramB;
    seedParams(curveA, paramsA);
    seedParams(curveB, paramsB);
    // The places come in order along A: kept apart there, no two of them can
    // refine onto one crossing.
    const std::vector<ParamRange> rangesA = placeRanges(paramsA);

    // A place whose refinement fails is cut where the polylines meet. The
    // refinement moves no point of either curve.
    std::vector<PntPtr> cutPts;
    {
        const Curve::PointsHeldStill stillA(curveA);
        const Curve::PointsHeldStill stillB(curveB);
        for (size_t i = 0; i < common.pts.size(); ++i) {
            const CurvesIntersectionResult crossing = Curve::paramCurvesIntersection(
                curveA, curveB, paramsA[i], paramsB[i], rangesA[i], ParamRange{});
            if (!crossing.status) {
                cutPts.push_back(common.pts[i]);
                continue;
            }
            cutPts.push_back(crossing.point);
            paramsA[i] = crossing.tA;
            paramsB[i] = crossing.tB;
        }
    }
    putCutsNearTheSeamOnIt(curveA, positionsA, paramsA, cutPts);
    putCutsNearTheSeamOnIt(curveB, positionsB, paramsB, cutPts);
    std::vector<PntPtr> cutPtsB = cutPts;
    orderAlongB(paramsB, cutPtsB);

    // A's pieces that lie on B are dropped, so a shared stretch survives once,
    // as B's piece.
    const std::vector<SegmentPtr> piecesA = segA->split(paramsA, cutPts);
    const std::vector<SegmentPtr> piecesB = segB->split(paramsB, cutPtsB);
    for (size_t k = 0; k < piecesA.size(); ++k) {
        if (piecesA[k] && (k == 0 || !common.overlapA[k - 1]))
            addSegment(piecesA[k]);
        if (piecesB[k])
            addSegment(piecesB[k]);
    }
    invalidatePatches({segA, segB});
    removeSegments({segA, segB});
}

void AppModel::joinSelectedSegments()
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    SegmentPtr seg1;
    SegmentPtr seg2;
    for (const SegmentPtr& segment : segments) {
        if (!segment->isSelected())
            continue;
        if (seg2) {
            popupMessage("Cannot join segments:\nOnly two segments must be selected.");
            return;
        }
        (seg1 ? seg2 : seg1) = segment;
    }
    if (!seg1) {
        popupMessage("Cannot join segments:\nNo segment is selected.");
        return;
    }
    if (!seg2) {
        popupMessage("Cannot join segments:\nTwo segments must be selected.");
        return;
    }
    if (seg1->getCurve()->isClosed() || seg2->getCurve()->isClosed()) {
        popupMessage("Cannot join segments:\nOne segment is a closed loop.");
        return;
    }
    const PntPtr common = findCommonPoint(*seg1, *seg2);
    if (!common) {
        popupMessage("Cannot join segments:\nSelected segments do not touch at a common point.");
        return;
    }
    for (const SegmentPtr& other : segments) {
        if (other == seg1 || other == seg2)
            continue;
        if (distance(other->getPntInit(), common) < DIST_TOL ||
            distance(other->getPntEnd(), common) < DIST_TOL) {
            popupMessage(
                "Cannot join segments:\nThere is another segment framing into the joining point.");
            return;
        }
    }

    // The curve kinds may still refuse: ask them before anything is removed.
    const JoinResult joined = seg1->getCurve()->join(*seg2->getCurve(), *common, DIST_TOL);
    if (!joined.status) {
        popupMessage(joined.message);
        return;
    }
    invalidatePatches({seg1, seg2});
    addSegment(std::make_shared<Segment>(joined.curve));
    removeSegments({seg1, seg2});
}

void AppModel::createPatch()
{
    const ChangeNotice notice(*this, controller);
    std::vector<SegmentPtr> candidates = selectedSegments();
    if (candidates.empty()) {
        popupMessage("Cannot create patch:\nNo segment is selected.");
        return;
    }
    std::vector<SegmentPtr> loop{candidates.front()};
    std::vector<bool> orients{true};
    candidates.erase(candidates.begin());
    const PntPtr first = loop.front()->getPntInit();
    PntPtr current = loop.front()->getPntEnd();

    // The chain goes on as long as a candidate touches its end, also past
    // its start point.
    bool extended = true;
    while (extended) {
        extended = false;
        for (auto c = candidates.begin(); c != candidates.end(); ++c) {
            const SegmentPtr candidate = *c;
            if (distance(current, candidate->getPntInit()) < DIST_TOL) {
                orients.push_back(true);
                current = candidate->getPntEnd();
            } else if (distance(current, candidate->getPntEnd()) < DIST_TOL) {
                orients.push_back(false);
                current = candidate->getPntInit();
            } else {
                continue;
            }
            loop.push_back(candidate);
            candidates.erase(c);
            extended = true;
            break;
        }
    }
    if (!candidates.empty()) {
        popupMessage("Cannot create patch:\nThe selected segments do not form a continuous chain.");
        return;
    }
    if (distance(first, current) >= DIST_TOL) {
        popupMessage("Cannot create patch:\nThe selected segments do not close off a region.");
        return;
    }

    // Each segment gives its polyline points in loop direction, except the
    // one at which it hands over to the next segment.
    std::vector<PntPtr> polygon;
    for (size_t i = 0; i < loop.size(); ++i) {
        const std::vector<PntPtr>& pts = loop[i]->getPolylinePts();
        if (orients[i])
            polygon.insert(polygon.end(), pts.begin(), pts.end() - 1);
        else
            polygon.insert(polygon.end(), pts.rbegin(), pts.rend() - 1);
    }

    // Turn a clockwise loop round, keeping the master segment first.
    if (!CompGeom::isCounterClockwisePolygon(polygon)) {
        std::reverse(polygon.begin(), polygon.end());
        std::reverse(loop.begin() + 1, loop.end());
        std::reverse(orients.begin() + 1, orients.end());
        orients.flip();
    }
    // A chain that returns to its start without enclosing any area, such as
    // one segment shorter than DIST_TOL, is not a region either way round.
    if (!CompGeom::isCounterClockwisePolygon(polygon)) {
        popupMessage("Cannot create patch:\nThe selected segments do not close off a region.");
        return;
    }
    addPatch(std::make_shared<Patch>(polygon, loop, orients));
    deselectSegmentsBut(nullptr);
}

// Meshing commands.

void AppModel::applySdvToSelectedSegments()
{
    const ChangeNotice notice(*this, controller);
    if (!meshSegment)
        return;
    for (const SegmentPtr& segment : segments) {
        if (!segment->isSelected())
            continue;
        segment->setSelected(false);
        segment->setSdvPoints(MeshSegment::generateSegmentSdvPnts(
            segment, meshSegment->getNumberOfSubdivisions(), meshSegment->getSubdivisionRatio()));
        // The patch's boundary nodes changed: its mesh no longer fits.
        for (const PatchPtr& patch : patches) {
            const std::vector<SegmentPtr>& bounds = patch->getSegments();
            if (contains(bounds, segment))
                patch->delMesh();
        }
    }
}

// Stops at the first patch that cannot be meshed and says why: that patch
// keeps its former mesh and, like the selected patches after it, stays
// selected, so the selection shows what was left unmeshed.
void AppModel::applyMeshToSelectedPatches()
{
    const ChangeNotice notice(*this, controller);
    if (!meshPatch || !meshPatch->hasGenerator())
        return;
    for (const PatchPtr& patch : patches) {
        if (!patch->isSelected())
            continue;
        const std::string refusal = meshRefusal(*patch);
        if (!refusal.empty()) {
            popupMessage("Cannot mesh region:\n" + refusal);
            return;
        }
        const std::vector<PntPtr> boundary = patch->getMeshBdryPoints();
        MeshResult mesh = meshPatch->generateMesh(boundary);
        if (!mesh.status) {
            popupMessage("Cannot mesh region:\n" + meshPatch->describeNeeds());
            return;
        }
        // The model holds only meshes a model file may hold: a transfinite
        // map folds over on a strongly concave region.
        if (!checkMeshFillsBoundary(mesh.points, mesh.elements, boundary).status) {
            popupMessage("Cannot mesh region:\nThe mapping folds over on this region: some of its "
                         "elements would be inverted. Use another generator or split the region.");
            return;
        }
        patch->setSelected(false);
        patch->setMesh(std::move(mesh.points), std::move(mesh.elements));
        patch->setMeshGenerator(meshPatch->getMeshGeneratorCode());
    }
}

// Why the chosen generator cannot mesh the patch, or empty when it can. A
// boundary polygon that crosses itself would give elements outside the
// region or over each other, whatever the generator.
std::string AppModel::meshRefusal(const Patch& patch) const
{
    if (!meshPatch->setLoops(patch.getMeshLoops()))
        return meshPatch->describeNeeds();
    if (crossesItself(patch.getMeshBdryPoints()))
        return "Its subdivided boundary crosses itself. Subdivide its curves more finely.";
    return {};
}
