#ifndef APPMODEL_H
#define APPMODEL_H

#include "curves/curve.h"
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
// of the rest. Refused commands speak to the user through the messenger.
class AppModel {
  public:
    // Two end points closer than this count as one point when the model
    // chains, joins or pairs points.
    static constexpr double DIST_TOL = 0.001;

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

    void delSelectSegments();
    void delSelectPatches();

    // Wraps a newly drawn curve in a segment and adds it, cut where the curve
    // crosses or runs over itself. Refuses, changing nothing but the current
    // tolerance, a curve with a non-finite coordinate or length, or without
    // extent (its points within CompGeom::ABSTOL of one place in x and in y).
    bool insertCurve(const CurvePtr& curve, double tol);
    void subdivideSelfIntersected(const SegmentPtr& segment);

    // Cuts the two selected segments at all their common points.
    void intersectSelectedSegments();
    void intersectTwoSegments(const SegmentPtr& segA, const SegmentPtr& segB);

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
    std::string meshRefusal(const Patch& patch) const;
    // Meshes the patch and deselects it, adding the mesh's note to the notes
    // unless it is there; else leaves it as it was and tells why.
    std::string meshSelectedPatch(Patch& patch, std::vector<std::string>& notes);
    // Removes, with their meshes, the patches bounded by any of the segments.
    void invalidatePatches(const std::vector<SegmentPtr>& segs);
    // Every segment and patch enters and leaves the model through these, so
    // that the selection lists know every entity of the model.
    void addSegment(SegmentPtr segment);
    void addPatch(PatchPtr patch);
    void removeSegments(const std::vector<SegmentPtr>& segs);
    std::vector<SegmentPtr> selectedSegments() const;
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
