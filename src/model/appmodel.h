#ifndef APPMODEL_H
#define APPMODEL_H

#include "curves/curve.h"
#include "model/commandresult.h"
#include "model/patch.h"
#include "model/segment.h"
#include "model/segmentindex.h"
#include "model/selectable.h"

#include <optional>
#include <string>
#include <vector>

class MeshPatch;
class MeshSegment;
class UserMessenger;

// The one store of the geometric model: an ordered list of segments and an
// ordered list of patches, plus the tolerance of the latest canvas operation.
// List order is behaviour: selections are scanned, ties broken and entities
// drawn in that order; new entities are appended and removals keep the order
// of the rest.
//
// Every command has a form with explicit arguments that returns a
// CommandResult and speaks to nobody; the selection forms, which the window
// uses, take the selection, call it and pass a refusal to the messenger.
// An entity given to a command that is not in the model (deleted, or
// replaced by a command such as Intersect) is refused with
// NO_LONGER_CURVE or NO_LONGER_REGION after the command's heading. The
// lists and entities given may be the model's own (getSegments()).
class AppModel {
  public:
    // Two end points closer than this count as one point when the model
    // chains, joins or pairs points.
    static constexpr double DIST_TOL = 0.001;

    static constexpr const char* NO_LONGER_CURVE = "The curve is no longer in the model.";
    static constexpr const char* NO_LONGER_REGION = "The region is no longer in the model.";

    // Each argument may be null.
    AppModel(UserMessenger* controller, MeshSegment* meshSegment, MeshPatch* meshPatch);
    // Two models cannot share entities, so a model is moved, never copied.
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;
    AppModel(AppModel&&) = default;
    AppModel& operator=(AppModel&&) = default;

    bool isEmpty() const { return segments.empty(); }
    const std::vector<SegmentPtr>& getSegments() const { return segments; }
    const std::vector<PatchPtr>& getPatches() const { return patches; }
    // Whether the entity is one of the model's (false for null).
    bool contains(const SegmentPtr& segment) const;
    bool contains(const PatchPtr& patch) const;

    // The boxes of the segments filed for nearby questions, taken anew after
    // the segments changed.
    const SegmentIndex& getSegmentIndex() const;

    // Deselects every segment but keep, or every patch but keep (either may be
    // null), at the cost of what is selected.
    void deselectSegmentsBut(const SegmentPtr& keep);
    void deselectPatchesBut(const PatchPtr& keep);
    // Selects every segment and every patch.
    void selectAll();
    // The selected segments and patches as the model keeps track of them.
    const SelectionList& getSegmentSelection() const { return *segmentSelection; }
    const SelectionList& getPatchSelection() const { return *patchSelection; }

    void setCurrTol(double tol) { currTol = tol; }
    double getCurrTol() const { return currTol; }

    // Brings the segment that holds the curve up to date after one of the
    // curve's control points moved: new polyline, no subdivision, and its
    // patches dropped.
    void reshapeCurve(const CurvePtr& curve, double tol);

    // Commands with explicit arguments.

    // Adds a curve of the kind through its defining points, in
    // CurveFactory's order, as insertCurve does; the result lists the
    // segments it became. Refuses points that make no curve of the kind
    // (CurveFactory::check's reason) and a curve insertCurve refuses.
    CommandResult addCurve(CurveType kind, const std::vector<Pnt2D>& points, double tol);

    // Deletes the segments, with the patches they bound, and the patches.
    CommandResult deleteEntities(const std::vector<SegmentPtr>& segs,
                                 const std::vector<PatchPtr>& regions);

    // Cuts the two segments at all their common points; the result lists the
    // segments that now stand for them (their pieces, or the segments
    // themselves where nothing was cut). Where the two overlap, segA's piece
    // is dropped and segB's kept.
    CommandResult intersect(const SegmentPtr& segA, const SegmentPtr& segB);

    // Merges two segments that meet end to end, segA's curve joined with
    // segB's; the result holds the joined segment.
    CommandResult join(const SegmentPtr& segA, const SegmentPtr& segB);

    // Makes a patch of the segments as createPatch does with the selection;
    // the result holds the patch. The segments are taken in model order, so
    // their order in the list does not matter.
    CommandResult createRegion(const std::vector<SegmentPtr>& segs);

    // Gives the segments and patches the name as nameSelected does.
    CommandResult nameEntities(const std::vector<SegmentPtr>& segs,
                               const std::vector<PatchPtr>& regions, const std::string& text);

    // Subdivides each segment into `count` parts (at least one per stretch
    // between a polyline's corners; 0 counts as 1), or into parts whose
    // length is closest to `size`, the last part `ratio` times the first.
    // All or nothing: refuses a count below 0 or above MeshSegment::MAX_PARTS,
    // a ratio that is not a number above 0, or a size that does not suit a
    // segment. The patches the segments bound lose their meshes.
    CommandResult subdivide(const std::vector<SegmentPtr>& segs, int count, double ratio);
    CommandResult subdivideBySize(const std::vector<SegmentPtr>& segs, double size, double ratio);

    // Meshes the patches, in model order, with the generator of the code
    // (MeshGenerator's codes) and the settings (used by the generators that
    // take them). Refuses an unknown code or settings MeshPatch refuses,
    // changing nothing; at the first patch that cannot be meshed it stops,
    // with the reason, leaving the patches before it meshed. The message of
    // a success holds the notes of the meshes made, each once.
    CommandResult mesh(const std::vector<PatchPtr>& regions, int generatorCode,
                       const MeshSettings& settings = {});

    // Commands on the selection.

    void delSelectSegments();
    void delSelectPatches();

    // Wraps a newly drawn curve in a segment and adds it, cut where the curve
    // crosses or runs over itself. Refuses, changing nothing but the current
    // tolerance, a curve with a non-finite coordinate or length, or without
    // extent (its points within CompGeom::ABSTOL of one place in x and in y).
    bool insertCurve(const CurvePtr& curve, double tol);
    // Adds the segment, cut where its curve crosses or runs over itself, and
    // returns the segments added.
    std::vector<SegmentPtr> subdivideSelfIntersected(const SegmentPtr& segment);

    // Cuts the two selected segments at all their common points.
    void intersectSelectedSegments();
    // intersect's work without its checks: the two segments may also be
    // outside the model. Returns the segments that now stand for them.
    std::vector<SegmentPtr> intersectTwoSegments(const SegmentPtr& segA, const SegmentPtr& segB);

    // Merges the two selected segments that meet end to end.
    void joinSelectedSegments();

    // Turns the selected segments, when they form closed chains of which one
    // encloses all the others apart from each other, into a patch whose holes
    // are the enclosed chains. Refuses, saying why and changing nothing,
    // any other selection.
    void createPatch();

    // Gives every selected segment and patch the name the user typed, as
    // EntityName takes it (an empty name removes theirs); refuses, changing
    // nothing, a name against its rule or an empty selection.
    void nameSelected(const std::string& text);

    // Subdivides the selected segments by the current subdivision parameters
    // and returns them; when one of them cannot be, says why, changes nothing
    // and returns none.
    std::vector<SegmentPtr> applySdvToSelectedSegments();

    // Meshes the selected patches with the chosen generator, in list order;
    // at the first patch that cannot be meshed it stops and says why. What
    // the generator notes of its meshes is told once, in the same message.
    void applyMeshToSelectedPatches();

    // Replaces the whole content by the given segments and patches (a new or
    // an opened model); the patches must refer only to the given segments.
    void replaceContent(std::vector<SegmentPtr> newSegments, std::vector<PatchPtr> newPatches);

  private:
    CommandResult placeCurve(const CurvePtr& curve, double tol);
    CommandResult subdivideWith(const std::vector<SegmentPtr>& segs, const MeshSegment& parameters);
    // Meshes the patch with the generator, adding the mesh's note to the
    // notes unless it is there; else leaves it as it was and tells why.
    static std::string meshPatchWith(Patch& patch, MeshPatch& generator,
                                     std::vector<std::string>& notes);
    // Removes, with their meshes, the patches bounded by any of the segments.
    void invalidatePatches(const std::vector<SegmentPtr>& segs);
    void removePatches(const std::vector<PatchPtr>& regions);
    // Every segment and patch enters and leaves the model through these, so
    // that the selection lists know every entity of the model.
    void addSegment(SegmentPtr segment);
    void addPatch(PatchPtr patch);
    void removeSegments(const std::vector<SegmentPtr>& segs);
    std::vector<SegmentPtr> selectedSegments() const;
    std::vector<PatchPtr> selectedPatches() const;
    void popupMessage(const std::string& message) const;
    // Every operation that may add, remove or move a segment calls this first.
    void segmentsChanged() { segmentIndex.reset(); }

    UserMessenger* controller;
    MeshSegment* meshSegment;
    MeshPatch* meshPatch;
    std::vector<SegmentPtr> segments;
    std::vector<PatchPtr> patches;
    std::shared_ptr<SelectionList> segmentSelection = std::make_shared<SelectionList>();
    std::shared_ptr<SelectionList> patchSelection = std::make_shared<SelectionList>();
    double currTol = 0.0;
    mutable std::optional<SegmentIndex> segmentIndex;
};

#endif
