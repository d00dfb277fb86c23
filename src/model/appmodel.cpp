#include "model/appmodel.h"

#include "compgeom/compgeom.h"
#include "compgeom/loopcrossings.h"
#include "curves/curvecrossings.h"
#include "curves/curvefactory.h"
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

const char* const INTERSECT_TWO = "You need to select exactly two segments to intersect";
const char* const JOIN_TWO = "Two segments must be selected.";
const char* const SUBDIVIDE_HEADING = "Cannot subdivide:\n";

// The message as a sentence: a capital first letter and a full stop.
std::string sentence(std::string message)
{
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
        message[0] = static_cast<char>(message[0] - 'a' + 'A');
    return message + ".";
}

CommandResult refused(const std::string& heading, const std::string& why)
{
    return {false, heading + why, {}, {}};
}

// The entities in the model's order, each once; `missing` tells whether one
// of them is not in the model.
template <typename Entity>
std::vector<std::shared_ptr<Entity>> inModelOrder(const std::vector<std::shared_ptr<Entity>>& given,
                                                  const std::vector<std::shared_ptr<Entity>>& all,
                                                  bool& missing)
{
    const std::unordered_set<const Entity*> wanted = [&given] {
        std::unordered_set<const Entity*> set;
        for (const auto& entity : given)
            set.insert(entity.get());
        return set;
    }();
    std::vector<std::shared_ptr<Entity>> ordered;
    for (const auto& entity : all)
        if (wanted.count(entity.get()) > 0)
            ordered.push_back(entity);
    missing = ordered.size() != wanted.size();
    return ordered;
}

// The given entities in the model's order; refused when one is not in the model.
struct Entities {
    bool status = false;
    std::string message;
    std::vector<SegmentPtr> segments;
    std::vector<PatchPtr> patches;
};

Entities entitiesOf(const AppModel& model, const std::vector<SegmentPtr>& segs,
                    const std::vector<PatchPtr>& regions)
{
    bool segmentMissing = false;
    bool patchMissing = false;
    Entities entities{true,
                      {},
                      inModelOrder(segs, model.getSegments(), segmentMissing),
                      inModelOrder(regions, model.getPatches(), patchMissing)};
    if (segmentMissing)
        entities = {false, AppModel::NO_LONGER_CURVE, {}, {}};
    else if (patchMissing)
        entities = {false, AppModel::NO_LONGER_REGION, {}, {}};
    return entities;
}

bool isSubdivisionRatio(double ratio)
{
    return ratio > 0.0 && std::isfinite(ratio);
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

std::vector<PatchPtr> AppModel::selectedPatches() const
{
    std::vector<PatchPtr> selected;
    for (const PatchPtr& patch : patches)
        if (patch->isSelected())
            selected.push_back(patch);
    return selected;
}

bool AppModel::contains(const SegmentPtr& segment) const
{
    return segment && ::contains(segments, segment);
}

bool AppModel::contains(const PatchPtr& patch) const
{
    return patch && std::find(patches.begin(), patches.end(), patch) != patches.end();
}

void AppModel::invalidatePatches(const std::vector<SegmentPtr>& segs)
{
    std::vector<PatchPtr> bounded;
    for (const PatchPtr& patch : patches)
        if (std::any_of(segs.begin(), segs.end(),
                        [&patch](const SegmentPtr& s) { return patch->isBoundedBy(s); }))
            bounded.push_back(patch);
    removePatches(bounded);
}

void AppModel::removePatches(const std::vector<PatchPtr>& regions)
{
    const auto isRemoved = [&regions](const PatchPtr& p) {
        return std::find(regions.begin(), regions.end(), p) != regions.end();
    };
    for (const PatchPtr& patch : patches) {
        if (isRemoved(patch)) {
            patch->delMesh();
            patchSelection->unlink(*patch);
        }
    }
    patches.erase(std::remove_if(patches.begin(), patches.end(), isRemoved), patches.end());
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
                                  [&segs](const SegmentPtr& s) { return ::contains(segs, s); }),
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

CommandResult AppModel::deleteEntities(const std::vector<SegmentPtr>& segs,
                                       const std::vector<PatchPtr>& regions)
{
    const Entities given = entitiesOf(*this, segs, regions);
    if (!given.status)
        return refused("Cannot delete:\n", given.message);
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    invalidatePatches(given.segments);
    removeSegments(given.segments);
    removePatches(given.patches);
    return {true, {}, {}, {}};
}

void AppModel::delSelectSegments()
{
    deleteEntities(selectedSegments(), {});
}

void AppModel::delSelectPatches()
{
    deleteEntities({}, selectedPatches());
}

CommandResult AppModel::addCurve(CurveType kind, const std::vector<Pnt2D>& points, double tol)
{
    std::vector<PntPtr> pts;
    for (const Pnt2D& p : points)
        pts.push_back(std::make_shared<Pnt2D>(p));
    const CurveBuild built = CurveFactory::build(kind, pts);
    if (!built.status)
        return refused("Cannot add the curve:\n", sentence(built.message));
    return placeCurve(built.curve, tol);
}

bool AppModel::insertCurve(const CurvePtr& curve, double tol)
{
    return placeCurve(curve, tol).status;
}

CommandResult AppModel::placeCurve(const CurvePtr& curve, double tol)
{
    currTol = tol;
    const SegmentPtr segment = std::make_shared<Segment>(curve);
    if (!isInsertable(*segment))
        return refused("Cannot add the curve:\n",
                       "It has no extent, or a coordinate or its length is not finite.");
    return {true, {}, subdivideSelfIntersected(segment), {}};
}

std::vector<SegmentPtr> AppModel::subdivideSelfIntersected(const SegmentPtr& segment)
{
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    const SelfCrossingCuts self =
        CurveCrossings::selfCrossingCuts(*segment->getCurve(), segment->getPolylinePts(), DIST_TOL);
    if (!self.status) {
        addSegment(segment);
        return {segment};
    }
    // A piece that begins at a flagged place runs over an earlier part of
    // the curve and is dropped.
    std::vector<SegmentPtr> added;
    const std::vector<SegmentPtr> pieces = segment->split(self.cuts.params, self.cuts.pts);
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k] && (k == 0 || !self.overlap[k - 1])) {
            added.push_back(pieces[k]);
            addSegment(pieces[k]);
        }
    }
    return added;
}

void AppModel::intersectSelectedSegments()
{
    const std::vector<SegmentPtr> selected = selectedSegments();
    if (selected.size() != 2) {
        popupMessage(INTERSECT_TWO);
        return;
    }
    intersect(selected[0], selected[1]);
}

CommandResult AppModel::intersect(const SegmentPtr& segA, const SegmentPtr& segB)
{
    const Entities given = entitiesOf(*this, {segA, segB}, {});
    if (!given.status)
        return refused("Cannot intersect:\n", given.message);
    if (segA == segB)
        return {false, INTERSECT_TWO, {}, {}};
    return {true, {}, intersectTwoSegments(segA, segB), {}};
}

// The segments are copied: the arguments may be entries of the model's own
// list, which the command changes.
std::vector<SegmentPtr> AppModel::intersectTwoSegments(const SegmentPtr& first,
                                                       const SegmentPtr& second)
{
    const SegmentPtr segA = first;
    const SegmentPtr segB = second;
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
        return {segA, segB};
    // A's pieces that lie on B are dropped, so a shared stretch survives once,
    // as B's piece.
    const std::vector<SegmentPtr> piecesA = segA->split(common.cutsA.params, common.cutsA.pts);
    const std::vector<SegmentPtr> piecesB = segB->split(common.cutsB.params, common.cutsB.pts);
    std::vector<SegmentPtr> added;
    for (size_t k = 0; k < piecesA.size(); ++k) {
        if (piecesA[k] && (k == 0 || !common.overlapA[k - 1]))
            added.push_back(piecesA[k]);
        if (piecesB[k])
            added.push_back(piecesB[k]);
    }
    for (const SegmentPtr& piece : added)
        addSegment(piece);
    invalidatePatches({segA, segB});
    removeSegments({segA, segB});
    return added;
}

void AppModel::joinSelectedSegments()
{
    const std::vector<SegmentPtr> selected = selectedSegments();
    const std::string heading = "Cannot join segments:\n";
    if (selected.size() > 2)
        popupMessage(heading + "Only two segments must be selected.");
    else if (selected.empty())
        popupMessage(heading + "No segment is selected.");
    else if (selected.size() == 1)
        popupMessage(heading + JOIN_TWO);
    else if (const CommandResult result = join(selected[0], selected[1]); !result.status)
        popupMessage(result.message);
}

// The segments are copied, as by intersectTwoSegments.
CommandResult AppModel::join(const SegmentPtr& first, const SegmentPtr& second)
{
    const SegmentPtr segA = first;
    const SegmentPtr segB = second;
    const std::string heading = "Cannot join segments:\n";
    const Entities given = entitiesOf(*this, {segA, segB}, {});
    if (!given.status)
        return refused(heading, given.message);
    if (segA == segB)
        return refused(heading, JOIN_TWO);
    if (segA->getCurve()->isClosed() || segB->getCurve()->isClosed())
        return refused(heading, "One segment is a closed loop.");
    const PntPtr common = findCommonPoint(*segA, *segB);
    if (!common)
        return refused(heading, "Selected segments do not touch at a common point.");
    for (const SegmentPtr& other : segments) {
        if (other == segA || other == segB)
            continue;
        if (distance(other->getPntInit(), common) < DIST_TOL ||
            distance(other->getPntEnd(), common) < DIST_TOL)
            return refused(heading, "There is another segment framing into the joining point.");
    }

    // The curve kinds may still refuse: ask them before anything is removed.
    const JoinResult joined = segA->getCurve()->join(*segB->getCurve(), *common, DIST_TOL);
    if (!joined.status)
        return {false, joined.message, {}, {}};
    const ChangeNotice notice(*this, controller);
    segmentsChanged();
    invalidatePatches({segA, segB});
    auto joinedSegment = std::make_shared<Segment>(joined.curve);
    if (segA->getName() == segB->getName())
        joinedSegment->setName(segA->getName());
    addSegment(joinedSegment);
    removeSegments({segA, segB});
    return {true, {}, {joinedSegment}, {}};
}

void AppModel::createPatch()
{
    const CommandResult result = createRegion(selectedSegments());
    if (!result.status) {
        popupMessage(result.message);
        return;
    }
    deselectSegmentsBut(nullptr);
}

CommandResult AppModel::createRegion(const std::vector<SegmentPtr>& segs)
{
    const std::string heading = "Cannot create patch:\n";
    const Entities given = entitiesOf(*this, segs, {});
    if (!given.status)
        return refused(heading, given.message);
    if (given.segments.empty())
        return refused(heading, "No segment is selected.");
    const RegionLoops region = regionLoopsOf(chainsOf(given.segments));
    if (!region.status)
        return refused(heading, region.refusal);
    const ChangeNotice notice(*this, controller);
    const PatchLoop& outer = region.outer;
    const auto patch =
        std::make_shared<Patch>(outer.pts, outer.segments, outer.orients, region.holes);
    addPatch(patch);
    return {true, {}, {}, {patch}};
}

void AppModel::nameSelected(const std::string& text)
{
    const CommandResult result = nameEntities(selectedSegments(), selectedPatches(), text);
    if (!result.status)
        popupMessage(result.message);
}

CommandResult AppModel::nameEntities(const std::vector<SegmentPtr>& segs,
                                     const std::vector<PatchPtr>& regions, const std::string& text)
{
    const std::string heading = "Cannot name:\n";
    const Entities given = entitiesOf(*this, segs, regions);
    if (!given.status)
        return refused(heading, given.message);
    if (given.segments.empty() && given.patches.empty())
        return refused(heading, "No curve or region is selected.");
    const EntityName::Check check = EntityName::fromText(text);
    if (!check.status)
        return refused(heading, check.message);
    const ChangeNotice notice(*this, controller);
    for (const SegmentPtr& segment : given.segments)
        segment->setName(check.name);
    for (const PatchPtr& patch : given.patches)
        patch->setName(check.name);
    return {true, {}, given.segments, given.patches};
}

// Meshing commands.

std::vector<SegmentPtr> AppModel::applySdvToSelectedSegments()
{
    if (!meshSegment)
        return {};
    const std::vector<SegmentPtr> selected = selectedSegments();
    const double ratio = meshSegment->getSubdivisionRatio();
    const CommandResult result =
        meshSegment->getPartsBy() == MeshSegment::PartsBy::ELEMENT_SIZE
            ? subdivideBySize(selected, meshSegment->getElementSize(), ratio)
            : subdivide(selected, meshSegment->getNumberOfSubdivisions(), ratio);
    if (!result.status) {
        popupMessage(result.message);
        return {};
    }
    for (const SegmentPtr& segment : result.segments)
        segment->setSelected(false);
    return result.segments;
}

CommandResult AppModel::subdivide(const std::vector<SegmentPtr>& segs, int count, double ratio)
{
    if (count < 0 || count > MeshSegment::MAX_PARTS)
        return refused(SUBDIVIDE_HEADING, "The number of parts must be from 0 to " +
                                              std::to_string(MeshSegment::MAX_PARTS) + ".");
    MeshSegment parameters;
    parameters.setNumberOfSubdivisions(count);
    parameters.setSubdivisionRatio(ratio);
    return subdivideWith(segs, parameters);
}

CommandResult AppModel::subdivideBySize(const std::vector<SegmentPtr>& segs, double size,
                                        double ratio)
{
    if (!MeshSegment::isElementSize(size))
        return refused(SUBDIVIDE_HEADING, std::string(MeshSegment::SIZE_RULE) + ".");
    MeshSegment parameters;
    parameters.setPartsBy(MeshSegment::PartsBy::ELEMENT_SIZE);
    parameters.setElementSize(size);
    parameters.setSubdivisionRatio(ratio);
    return subdivideWith(segs, parameters);
}

CommandResult AppModel::subdivideWith(const std::vector<SegmentPtr>& segs,
                                      const MeshSegment& parameters)
{
    const Entities given = entitiesOf(*this, segs, {});
    if (!given.status)
        return refused(SUBDIVIDE_HEADING, given.message);
    if (!isSubdivisionRatio(parameters.getSubdivisionRatio()))
        return refused(SUBDIVIDE_HEADING, "The ratio must be a number greater than 0.");
    std::vector<std::vector<PntPtr>> subdivisions;
    for (const SegmentPtr& segment : given.segments) {
        MeshSegment::Subdivision subdivision = parameters.subdivide(segment);
        if (!subdivision.status)
            return refused(SUBDIVIDE_HEADING, subdivision.message);
        subdivisions.push_back(std::move(subdivision.points));
    }
    const ChangeNotice notice(*this, controller);
    for (std::size_t k = 0; k < given.segments.size(); ++k) {
        const SegmentPtr& segment = given.segments[k];
        segment->setSdvPoints(std::move(subdivisions[k]));
        // The patch's boundary nodes changed: its mesh no longer fits.
        for (const PatchPtr& patch : patches)
            if (patch->isBoundedBy(segment))
                patch->delMesh();
    }
    return {true, {}, given.segments, {}};
}

// The patches meshed before a refusal stay meshed and are deselected; the
// refused one and the selected ones after it stay selected, so the
// selection shows what was left unmeshed.
void AppModel::applyMeshToSelectedPatches()
{
    if (!meshPatch || !meshPatch->hasGenerator())
        return;
    const CommandResult result =
        mesh(selectedPatches(), meshPatch->getMeshGeneratorCode(), meshPatch->getMeshSettings());
    for (const PatchPtr& patch : result.patches)
        patch->setSelected(false);
    if (!result.message.empty())
        popupMessage(result.message);
}

CommandResult AppModel::mesh(const std::vector<PatchPtr>& regions, int generatorCode,
                             const MeshSettings& settings)
{
    const std::string heading = "Cannot mesh region:\n";
    const Entities given = entitiesOf(*this, {}, regions);
    if (!given.status)
        return refused(heading, given.message);
    const std::string settingsRefusal = MeshPatch::settingsRefusal(settings);
    if (!settingsRefusal.empty())
        return refused(heading, settingsRefusal);
    MeshPatch generator;
    generator.setMeshGenerator(generatorCode, settings);
    if (!generator.hasGenerator())
        return refused(heading,
                       "There is no mesh generator of code " + std::to_string(generatorCode) + ".");
    const ChangeNotice notice(*this, controller);
    std::vector<std::string> notes;
    std::string refusal;
    CommandResult result{true, {}, {}, {}};
    for (const PatchPtr& patch : given.patches) {
        refusal = meshPatchWith(*patch, generator, notes);
        if (!refusal.empty())
            break;
        result.patches.push_back(patch);
    }
    result.status = refusal.empty();
    result.message = refusal.empty() ? "" : heading + refusal;
    for (const std::string& note : notes)
        result.message += (result.message.empty() ? "" : "\n") + note;
    return result;
}

// A boundary loop that crosses itself would give elements outside the
// region or over each other, whatever the generator. Each loop is asked on
// its own: the loops of a region are apart when made, but subdivision points
// placed on curves may still bring two of them across each other.
std::string AppModel::meshPatchWith(Patch& patch, MeshPatch& generator,
                                    std::vector<std::string>& notes)
{
    if (!generator.setLoops(patch.getMeshLoops()))
        return generator.describeNeeds();
    if (loopsCrossProperly(patch.getMeshBdryLoops()))
        return "Its subdivided boundary crosses itself. Subdivide its curves more finely.";
    MeshResult mesh = generator.generateMesh(patch.getMeshBdryPoints());
    if (!mesh.status)
        return generator.describeNeeds();
    // The model holds only meshes a model file may hold: a transfinite
    // map folds over on a strongly concave region.
    if (!checkMeshFillsLoops(mesh.points, mesh.elements, patch.getMeshBdryLoops()).status)
        return "The mapping folds over on this region: some of its elements would be inverted. "
               "Use another generator or split the region.";
    if (!mesh.note.empty() && std::find(notes.begin(), notes.end(), mesh.note) == notes.end())
        notes.push_back(mesh.note);
    patch.setMesh(std::move(mesh.points), std::move(mesh.elements));
    patch.setMeshGenerator(generator.getMeshGeneratorCode());
    patch.setMeshSettings(generator.getMeshSettings());
    return {};
}
