#include "model/appmodel.h"

#include "compgeom/compgeom.h"
#include "compgeom/loopcrossings.h"
#include "curves/curvecrossings.h"
#include "model/entityname.h"
#include "compgeom/loopnesting.h"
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

// A chain of segments that touch end to start (within DIST_TOL), each with
// the direction the chain runs through it.
struct Chain {
    std::vector<SegmentPtr> segments;
    std::vector<bool> orients;
    bool closed = false;
};

// Chains the candidates in turn: each chain starts with the first candidate
// left and goes on as long as a candidate touches its end, also past its
// start point.
std::vector<Chain> chainsOf(std::vector<SegmentPtr> candidates)
{
    std::vector<Chain> chains;
    while (!candidates.empty()) {
        Chain chain{{candidates.front()}, {true}, false};
        candidates.erase(candidates.begin());
        const PntPtr first = chain.segments.front()->getPntInit();
        PntPtr current = chain.segments.front()->getPntEnd();
        bool extended = true;
        while (extended) {
            extended = false;
            for (auto c = candidates.begin(); c != candidates.end(); ++c) {
                const SegmentPtr candidate = *c;
                if (distance(current, candidate->getPntInit()) < AppModel::DIST_TOL) {
                    chain.orients.push_back(true);
                    current = candidate->getPntEnd();
                } else if (distance(current, candidate->getPntEnd()) < AppModel::DIST_TOL) {
                    chain.orients.push_back(false);
                    current = candidate->getPntInit();
                } else {
                    continue;
                }
                chain.segments.push_back(candidate);
                candidates.erase(c);
                extended = true;
                break;
            }
        }
        chain.closed = distance(first, current) < AppModel::DIST_TOL;
        chains.push_back(std::move(chain));
    }
    return chains;
}

// Runs the loop the other way, keeping its first segment first.
void turnRound(PatchLoop& loop)
{
    std::reverse(loop.pts.begin(), loop.pts.end());
    std::reverse(loop.segments.begin() + 1, loop.segments.end());
    std::reverse(loop.orients.begin() + 1, loop.orients.end());
    loop.orients.flip();
}

struct RegionLoops {
    bool status = false;
    std::string refusal;
    PatchLoop outer;
    std::vector<PatchLoop> holes;
};

RegionLoops refuse(const std::string& why)
{
    return {false, why, {}, {}};
}

// How many of the other loops hold the loop inside them. Loops that do not
// meet are inside one another or apart as a whole, so one vertex tells
// (exact predicates).
std::vector<int> nestingDepths(const std::vector<PatchLoop>& loops)
{
    std::vector<int> depths(loops.size(), 0);
    for (std::size_t i = 0; i < loops.size(); ++i)
        for (std::size_t j = 0; j < loops.size(); ++j)
            if (i != j && LoopNesting::sideOf(*loops[i].pts.front(), loops[j].pts) ==
                              LoopNesting::Side::INSIDE)
                ++depths[i];
    return depths;
}

bool anyTwoLoopsMeet(const std::vector<PatchLoop>& loops)
{
    for (std::size_t i = 0; i < loops.size(); ++i)
        for (std::size_t j = i + 1; j < loops.size(); ++j)
            if (LoopNesting::loopsMeet(loops[i].pts, loops[j].pts))
                return true;
    return false;
}

// The loops of a region made of the chains: every chain closed and
// enclosing an area, the loops apart from each other (no two cross or
// touch), one of them holding all the others, none of those inside another.
// The outer loop runs counter-clockwise, the holes clockwise.
RegionLoops regionLoopsOf(const std::vector<Chain>& chains)
{
    const bool allClosed =
        std::all_of(chains.begin(), chains.end(), [](const Chain& c) { return c.closed; });
    if (!allClosed)
        return refuse(chains.size() > 1 ? "The selected segments do not form a continuous chain."
                                        : "The selected segments do not close off a region.");
    std::vector<PatchLoop> loops;
    for (const Chain& chain : chains) {
        PatchLoop loop{Patch::polygonOfLoop(chain.segments, chain.orients), chain.segments,
                       chain.orients};
        if (!CompGeom::isCounterClockwisePolygon(loop.pts))
            turnRound(loop);
        // A chain that returns to its start without enclosing any area, such
        // as one segment shorter than DIST_TOL, is not a loop either way round.
        if (!CompGeom::isCounterClockwisePolygon(loop.pts))
            return refuse("The selected segments do not close off a region.");
        loops.push_back(std::move(loop));
    }
    if (anyTwoLoopsMeet(loops))
        return refuse("A hole crosses or touches another loop of the region.");
    const std::vector<int> depths = nestingDepths(loops);
    if (std::count(depths.begin(), depths.end(), 0) > 1)
        return refuse("The selected segments form more than one outer loop.");
    if (std::any_of(depths.begin(), depths.end(), [](int depth) { return depth > 1; }))
        return refuse("A hole lies inside another hole.");
    RegionLoops region{true, {}, {}, {}};
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (depths[i] == 0) {
            region.outer = std::move(loops[i]);
        } else {
            turnRound(loops[i]);
            region.holes.push_back(std::move(loops[i]));
        }
    }
    return region;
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

void AppModel::selectAll()
{
    for (const SegmentPtr& segment : segments)
        segment->setSelected(true);
    for (const PatchPtr& patch : patches)
        patch->setSelected(true);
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
        return std::any_of(segs.begin(), segs.end(),
                           [&patch](const SegmentPtr& s) { return patch->isBoundedBy(s); });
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
    const SelfCrossingCuts self =
        CurveCrossings::selfCrossingCuts(*segment->getCurve(), segment->getPolylinePts(), DIST_TOL);
    if (!self.status) {
        addSegment(segment);
        return;
    }
    // A piece that begins at a flagged place runs over an earlier part of
    // the curve and is dropped.
    const std::vector<SegmentPtr> pieces = segment->split(self.cuts.params, self.cuts.pts);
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
    // Each segment snaps onto the other's polyline as it stands then.
    if (CurveCrossings::snapEndsOnto(*segB->getCurve(), segA->getPolylinePts(), currTol))
        segB->resetEquivPolyline();
    if (CurveCrossings::snapEndsOnto(*segA->getCurve(), segB->getPolylinePts(), currTol))
        segA->resetEquivPolyline();

    const CurvesCrossingCuts common =
        CurveCrossings::crossingCuts(*segA->getCurve(), segA->getPolylinePts(), *segB->getCurve(),
                                     segB->getPolylinePts(), DIST_TOL);
    if (!common.status)
        return;
    // A's pieces that lie on B are dropped, so a shared stretch survives once,
    // as B's piece.
    const std::vector<SegmentPtr> piecesA = segA->split(common.cutsA.params, common.cutsA.pts);
    const std::vector<SegmentPtr> piecesB = segB->split(common.cutsB.params, common.cutsB.pts);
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
    auto joinedSegment = std::make_shared<Segment>(joined.curve);
    if (seg1->getName() == seg2->getName())
        joinedSegment->setName(seg1->getName());
    addSegment(std::move(joinedSegment));
    removeSegments({seg1, seg2});
}

void AppModel::createPatch()
{
    const ChangeNotice notice(*this, controller);
    const std::vector<SegmentPtr> selected = selectedSegments();
    if (selected.empty()) {
        popupMessage("Cannot create patch:\nNo segment is selected.");
        return;
    }
    const RegionLoops region = regionLoopsOf(chainsOf(selected));
    if (!region.status) {
        popupMessage("Cannot create patch:\n" + region.refusal);
        return;
    }
    const PatchLoop& outer = region.outer;
    addPatch(std::make_shared<Patch>(outer.pts, outer.segments, outer.orients, region.holes));
    deselectSegmentsBut(nullptr);
}

void AppModel::nameSelected(const std::string& text)
{
    const ChangeNotice notice(*this, controller);
    const std::vector<SegmentPtr> selected = selectedSegments();
    const bool anyPatch = std::any_of(patches.begin(), patches.end(),
                                      [](const PatchPtr& p) { return p->isSelected(); });
    if (selected.empty() && !anyPatch) {
        popupMessage("Cannot name:\nNo curve or region is selected.");
        return;
    }
    const EntityName::Check check = EntityName::fromText(text);
    if (!check.status) {
        popupMessage("Cannot name:\n" + check.message);
        return;
    }
    for (const SegmentPtr& segment : selected)
        segment->setName(check.name);
    for (const PatchPtr& patch : patches)
        if (patch->isSelected())
            patch->setName(check.name);
}

// Meshing commands.

std::vector<SegmentPtr> AppModel::applySdvToSelectedSegments()
{
    const ChangeNotice notice(*this, controller);
    if (!meshSegment)
        return {};
    std::vector<std::pair<SegmentPtr, std::vector<PntPtr>>> subdivided;
    for (const SegmentPtr& segment : segments) {
        if (!segment->isSelected())
            continue;
        MeshSegment::Subdivision subdivision = meshSegment->subdivide(segment);
        if (!subdivision.status) {
            popupMessage("Cannot subdivide:\n" + subdivision.message);
            return {};
        }
        subdivided.emplace_back(segment, std::move(subdivision.points));
    }
    std::vector<SegmentPtr> done;
    for (auto& [segment, points] : subdivided) {
        done.push_back(segment);
        segment->setSelected(false);
        segment->setSdvPoints(std::move(points));
        // The patch's boundary nodes changed: its mesh no longer fits.
        for (const PatchPtr& patch : patches)
            if (patch->isBoundedBy(segment))
                patch->delMesh();
    }
    return done;
}

// Stops at the first patch that cannot be meshed and says why: that patch
// keeps its former mesh and, like the selected patches after it, stays
// selected, so the selection shows what was left unmeshed. The notes of the
// meshes made, each told once, come in the same message.
void AppModel::applyMeshToSelectedPatches()
{
    const ChangeNotice notice(*this, controller);
    if (!meshPatch || !meshPatch->hasGenerator())
        return;
    std::vector<std::string> notes;
    std::string refusal;
    for (const PatchPtr& patch : patches) {
        if (!patch->isSelected())
            continue;
        refusal = meshSelectedPatch(*patch, notes);
        if (!refusal.empty())
            break;
    }
    std::string message = refusal.empty() ? "" : "Cannot mesh region:\n" + refusal;
    for (const std::string& note : notes)
        message += (message.empty() ? "" : "\n") + note;
    if (!message.empty())
        popupMessage(message);
}

std::string AppModel::meshSelectedPatch(Patch& patch, std::vector<std::string>& notes)
{
    const std::string refusal = meshRefusal(patch);
    if (!refusal.empty())
        return refusal;
    MeshResult mesh = meshPatch->generateMesh(patch.getMeshBdryPoints());
    if (!mesh.status)
        return meshPatch->describeNeeds();
    // The model holds only meshes a model file may hold: a transfinite
    // map folds over on a strongly concave region.
    if (!checkMeshFillsLoops(mesh.points, mesh.elements, patch.getMeshBdryLoops()).status)
        return "The mapping folds over on this region: some of its elements would be inverted. "
               "Use another generator or split the region.";
    if (!mesh.note.empty() && std::find(notes.begin(), notes.end(), mesh.note) == notes.end())
        notes.push_back(mesh.note);
    patch.setSelected(false);
    patch.setMesh(std::move(mesh.points), std::move(mesh.elements));
    patch.setMeshGenerator(meshPatch->getMeshGeneratorCode());
    patch.setMeshSettings(meshPatch->getMeshSettings());
    return {};
}

// Why the chosen generator cannot mesh the patch, or empty when it can. A
// boundary loop that crosses itself would give elements outside the region
// or over each other, whatever the generator. Each loop is asked on its own:
// the loops of a region are apart when made, but subdivision points placed
// on curves may still bring two of them across each other.
std::string AppModel::meshRefusal(const Patch& patch) const
{
    if (!meshPatch->setLoops(patch.getMeshLoops()))
        return meshPatch->describeNeeds();
    if (loopsCrossProperly(patch.getMeshBdryLoops()))
        return "Its subdivided boundary crosses itself. Subdivide its curves more finely.";
    return {};
}
