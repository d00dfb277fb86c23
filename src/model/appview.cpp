/*
 * AppView answers the canvas's queries against an AppModel. It passes drawing data straight
 * through from segments and patches, and turns mouse positions into picks, fence selections and
 * snaps. Pick and snap queries go through nearestSegment and nearestEndPoint, which ask the
 * model's segment index for candidates near the point before measuring exact distances, so that
 * index must list segments by their position in getSegments(). Queries fall back to no hit, or to
 * the unsnapped point, when the model is absent or empty. The point stages of picking and fencing
 * always report false, so only segments and patches get selected here.
 */
#include "model/appview.h"

#include "model/appmodel.h"

#include <algorithm>

namespace {

// Containment is inclusive on all four sides: a box spanning x 2..5 lies inside a fence spanning x
// 2..8.
bool isInsideFence(const BoundBox& box, double xmin, double xmax, double ymin, double ymax)
{
    return box.xmin >= xmin && box.xmax <= xmax && box.ymin >= ymin && box.ymax <= ymax;
}

// Toggles the target, when there is one; true only when it became selected.
template <typename EntityPtr> bool toggle(const EntityPtr& target)
{
    if (!target)
        return false;
    // Reading the state back after flipping it gives true only for an entity that was unselected
    // before the click.
    target->setSelected(!target->isSelected());
    return target->isSelected();
}

// Selects the entities whose box (boxOf(k) for entity k) lies in the fence;
// without Shift the others are deselected. True when at least one entity was
// selected.
template <typename EntityPtr, typename BoxOf>
bool fenceSelect(const std::vector<EntityPtr>& entities, const BoxOf& boxOf, double xmin,
                 double xmax, double ymin, double ymax, bool shiftkey)
{
    bool any = false;
    for (size_t k = 0; k < entities.size(); ++k) {
        // With Shift, entities outside the fence keep their state, so a Shift fence can only add
        // to the selection.
        if (isInsideFence(boxOf(k), xmin, xmax, ymin, ymax)) {
            entities[k]->setSelected(true);
            any = true;
        } else if (!shiftkey) {
            entities[k]->setSelected(false);
        }
    }
    // True even when every entity inside was already selected, since nothing is compared with the
    // previous state.
    return any;
}

} // namespace

AppView::AppView(AppModel* model, CurveReshape* reshape) : model(model), reshape(reshape) {}

bool AppView::isEmpty() const
{
    // A null model counts as empty, so every query that tests isEmpty first never dereferences it.
    return !model || model->isEmpty();
}

std::vector<PntPtr> AppView::getPoints() const
{
    std::vector<PntPtr> points;
    // Nothing is deduplicated: if two segments return the same end point object, it is listed once
    // for each of them.
    for (const SegmentPtr& segment : getSegments()) {
        points.push_back(segment->getPntInit());
        points.push_back(segment->getPntEnd());
    }
    return points;
}

std::vector<SegmentPtr> AppView::getSegments() const
{
    return model ? model->getSegments() : std::vector<SegmentPtr>{};
}

std::vector<PatchPtr> AppView::getPatches() const
{
    return model ? model->getPatches() : std::vector<PatchPtr>{};
}

bool AppView::isPointSelected(const PntPtr&) const
{
    return false;
}

const std::vector<PntPtr>& AppView::getSegmentPts(const SegmentPtr& segment) const
{
    return segment->getPolylinePts();
}

const std::vector<PntPtr>& AppView::getPatchPts(const PatchPtr& patch) const
{
    return patch->getFillPoints();
}

const std::vector<TriangleIndices>& AppView::getPatchTriangles(const PatchPtr& patch) const
{
    return patch->getTriangles();
}

std::vector<PntPtr> AppView::getSegmentSdvPts(const SegmentPtr& segment) const
{
    return segment->getSdvPoints();
}

const PatchMesh& AppView::getPatchMesh(const PatchPtr& patch) const
{
    return patch->getMesh();
}

SegmentPtr AppView::getCurveSegment(const CurvePtr& curve) const
{
    // Compares curve pointers, not geometry, over every segment in model order.
    for (const SegmentPtr& segment : getSegments())
        if (segment->getCurve() == curve)
            return segment;
    return nullptr;
}

BoundBox AppView::getBoundBox() const
{
    // A fixed default extent means callers get a usable box even when there are no segments to
    // measure.
    if (isEmpty())
        return {0.0, 10.0, 0.0, 10.0};
    const std::vector<SegmentPtr>& segments = model->getSegments();
    // Seeding with the first box avoids sentinel values; the loop then visits that first segment
    // again, which changes nothing.
    BoundBox box = segments.front()->getBoundBox();
    for (const SegmentPtr& segment : segments) {
        const BoundBox segBox = segment->getBoundBox();
        box.xmin = std::min(box.xmin, segBox.xmin);
        box.xmax = std::max(box.xmax, segBox.xmax);
        box.ymin = std::min(box.ymin, segBox.ymin);
        box.ymax = std::max(box.ymax, segBox.ymax);
    }
    return box;
}

void AppView::delSelectEntities()
{
    if (!model)
        return;
    model->delSelectSegments();
    model->delSelectPatches();
}

// Does not test the model for null; every caller in this file checks isEmpty (or the model) before
// calling it.
AppView::NearestSegment AppView::nearestSegment(double x, double y, double tol) const
{
    // Only the segments that may reach within tol are asked, still in model
    // order, so ties go to the earlier segment as in a scan of all of them.
    const std::vector<SegmentPtr>& segments = model->getSegments();
    std::vector<int> near;
    // Fills near with indices into segments, so the index must be in step with the model's segment
    // list.
    model->getSegmentIndex().segmentsNear(x, y, tol, near);
    NearestSegment nearest;
    // The strict comparison below means a segment exactly tol away is never picked: with tol 5, a
    // distance of 5 yields no segment, and two segments both at distance 3 leave the first one
    // found.
    double best = tol;
    for (int k : near) {
        const Segment::ClosestPoint found = segments[k]->closestPoint(x, y);
        // Segments whose closest-point query fails are skipped rather than counted as hits.
        if (found.status && found.distance < best) {
            best = found.distance;
            nearest = {segments[k], found};
        }
    }
    return nearest;
}

void AppView::selectPick(double x, double y, double tol, bool shiftkey)
{
    if (model)
        model->setCurrTol(tol);
    // This stage currently always returns false, so every pick falls through to segments.
    if (selectPickPoints(x, y, tol, shiftkey))
        return;
    // Only a segment that became selected stops the pick. A click on an already selected segment
    // deselects it, returns false, and lets the patch stage toggle a patch under the same point.
    if (selectPickSegments(x, y, tol, shiftkey))
        return;
    selectPickPatches(x, y, shiftkey);
}

bool AppView::selectPickPoints(double, double, double, bool)
{
    return false;
}

bool AppView::selectPickSegments(double x, double y, double tol, bool shiftkey)
{
    if (isEmpty())
        return false;
    // A null target when nothing is within tol; toggle then does nothing and returns false.
    const SegmentPtr target = nearestSegment(x, y, tol).segment;
    const bool selected = toggle(target);
    // With a null target this clears every segment selection (unselectAll relies on the same
    // call), so a missed click without Shift empties it.
    if (!shiftkey)
        model->deselectSegmentsBut(target);
    return selected;
}

bool AppView::selectPickPatches(double x, double y, bool shiftkey)
{
    if (isEmpty())
        return false;
    const std::vector<PatchPtr>& patches = model->getPatches();
    const Pnt2D pt(x, y);
    // The first patch in model order that contains the point wins, even where patches overlap.
    const auto target = std::find_if(patches.begin(), patches.end(),
                                     [&pt](const PatchPtr& p) { return p->contains(pt); });
    const PatchPtr hit = target == patches.end() ? nullptr : *target;
    const bool selected = toggle(hit);
    if (!shiftkey)
        model->deselectPatchesBut(hit);
    return selected;
}

void AppView::selectFence(double xmin, double xmax, double ymin, double ymax, bool shiftkey)
{
    // Unlike selectPick, all three stages always run, whatever each returns.
    selectFencePoints(xmin, xmax, ymin, ymax, shiftkey);
    selectFenceSegments(xmin, xmax, ymin, ymax, shiftkey);
    selectFencePatches(xmin, xmax, ymin, ymax, shiftkey);
}

bool AppView::selectFencePoints(double, double, double, double, bool)
{
    return false;
}

bool AppView::selectFenceSegments(double xmin, double xmax, double ymin, double ymax, bool shiftkey)
{
    if (isEmpty())
        return false;
    const SegmentIndex& index = model->getSegmentIndex();
    // Segment boxes come from the index by position, not from the segments, so index order must
    // match getSegments().
    const auto boxOf = [&index](size_t k) { return index.getBoundBox(static_cast<int>(k)); };
    return fenceSelect(model->getSegments(), boxOf, xmin, xmax, ymin, ymax, shiftkey);
}

bool AppView::selectFencePatches(double xmin, double xmax, double ymin, double ymax, bool shiftkey)
{
    if (isEmpty())
        return false;
    const std::vector<PatchPtr>& patches = model->getPatches();
    const auto boxOf = [&patches](size_t k) { return patches[k]->getBoundBox(); };
    return fenceSelect(patches, boxOf, xmin, xmax, ymin, ymax, shiftkey);
}

void AppView::unselectAll()
{
    if (isEmpty())
        return;
    model->deselectSegmentsBut(nullptr);
    model->deselectPatchesBut(nullptr);
}

std::shared_ptr<Selectable> AppView::entityAt(double x, double y, double tol)
{
    if (model)
        model->setCurrTol(tol);
    if (isEmpty())
        return nullptr;
    // Segments take priority over patches. Unlike selectPick, nothing is toggled and the selection
    // is left untouched.
    if (SegmentPtr segment = nearestSegment(x, y, tol).segment)
        return segment;
    const Pnt2D pt(x, y);
    for (const PatchPtr& patch : model->getPatches())
        if (patch->contains(pt))
            return patch;
    return nullptr;
}

CurvePtr AppView::selectReshapeCurve(double x, double y, double tol)
{
    if (model)
        model->setCurrTol(tol);
    if (isEmpty() || !reshape)
        return nullptr;
    const SegmentPtr target = nearestSegment(x, y, tol).segment;
    if (!target)
        return nullptr;
    const CurvePtr curve = target->getCurve();
    // The holder is the first segment carrying the same curve object. That may be an earlier
    // segment than target, and it is never null because target itself carries the curve.
    const SegmentPtr holder = getCurveSegment(curve);
    // On refusal, the selection is left exactly as it was.
    if (!holder->canReshape())
        return nullptr;
    // Clearing all segments first leaves the holder as the only selected segment; patch selection
    // is untouched.
    model->deselectSegmentsBut(nullptr);
    holder->setSelected(true);
    return curve;
}

int AppView::pickReshapeCurveCtrlPoint(const CurvePtr& curve, double x, double y, double tol)
{
    if (model)
        model->setCurrTol(tol);
    if (isEmpty() || !reshape)
        return -1;
    // The last handle within reach wins, not the nearest one.
    const std::vector<PntPtr> handles = curve->getReshapeCtrlPoints();
    const Pnt2D pt(x, y);
    int picked = -1;
    for (int id = 0; id < static_cast<int>(handles.size()); ++id)
        if (Pnt2D::euclidiandistance(*handles[id], pt) <= tol)
            picked = id;
    return picked;
}

AppView::SnapResult AppView::snapToSegment(double x, double y, double tol)
{
    if (model)
        model->setCurrTol(tol);
    // Not snapped returns the input coordinates unchanged, so callers can use x and y either way.
    if (isEmpty())
        return {false, x, y};
    const NearestSegment nearest = nearestSegment(x, y, tol);
    if (!nearest.segment)
        return {false, x, y};
    return {true, nearest.closest.x, nearest.closest.y};
}

// Only a segment whose box comes within tol can have an end point within
// tol; the index names those in model order, so ties go to the earlier end
// point as in a scan of getPoints().
PntPtr AppView::nearestEndPoint(double x, double y, double tol) const
{
    if (isEmpty())
        return nullptr;
    const std::vector<SegmentPtr>& segments = model->getSegments();
    std::vector<int> near;
    model->getSegmentIndex().segmentsNear(x, y, tol, near);
    PntPtr nearest;
    // Strict comparison against tol: an end point exactly tol away is not a candidate.
    double best = tol;
    const Pnt2D pt(x, y);
    for (int k : near) {
        // The start point is tested before the end, so on an equal distance the start is kept.
        for (const PntPtr& point : {segments[k]->getPntInit(), segments[k]->getPntEnd()}) {
            const double distance = Pnt2D::euclidiandistance(*point, pt);
            if (distance < best) {
                best = distance;
                nearest = point;
            }
        }
    }
    return nearest;
}

AppView::SnapResult AppView::snapToPoint(double x, double y, double tol)
{
    if (model)
        model->setCurrTol(tol);
    // No emptiness check is needed here; nearestEndPoint returns null for an empty model.
    const PntPtr nearest = nearestEndPoint(x, y, tol);
    if (!nearest)
        return {false, x, y};
    return {true, nearest->x, nearest->y};
}

// A click that misses a corner by a few pixels must land on the corner, not
// on the curve beside it: end points and grid nodes come before curve points.
AppView::SnapResult AppView::snapPlacedPoint(double x, double y, double tol,
                                             const std::optional<Pnt2D>& gridNode)
{
    const SnapResult onEndPoint = snapToPoint(x, y, tol);
    if (onEndPoint.snapped)
        return onEndPoint;
    // Strict, as with the other snaps: a grid node exactly tol away is passed over here and only
    // reached by the fallback below.
    if (gridNode && Pnt2D::euclidiandistance(*gridNode, Pnt2D(x, y)) < tol)
        return {true, gridNode->x, gridNode->y};
    const SnapResult onSegment = snapToSegment(x, y, tol);
    if (onSegment.snapped)
        return onSegment;
    // The grid node is returned however far it lies: with tol 5 and the node 8 away, nothing
    // nearer qualifies, so the node wins.
    if (gridNode)
        return {true, gridNode->x, gridNode->y};
    return {false, x, y};
}
