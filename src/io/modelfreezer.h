#ifndef MODELFREEZER_H
#define MODELFREEZER_H

#include "io/frozenmodel.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class AppModel;
class Patch;
class Segment;

// Freezes a model again and again, making pieces only for the segments and
// regions that are new or changed since the last time (their change stamps
// tell) and sharing the last frozen model's pieces for the rest: freezing
// after a command costs a look at each entity's stamp plus the pieces of
// what the command changed.
//
// Keys: a live object's key is its address in the present generation, which
// is unique among the live objects; an object made by building a frozen model
// back (adopt) takes the key it had in that frozen model instead, and the
// freezer holds such objects so that no other object can take their address
// for as long as their keys are in use.
class ModelFreezer {
  public:
    using Frozen = std::shared_ptr<const FrozenModel>;

    // The model as it is now. recorded is the serial of the frozen model the
    // caller keeps as its present (the fresh entries are new against it
    // when the last frozen model was that one).
    Frozen freeze(const AppModel& model, std::uint64_t recorded);

    // The model was just built back from the frozen one: its entities, in
    // the document's order, are the frozen entries.
    void adopt(const FrozenModel& frozen, const std::vector<std::size_t>& patchEntries,
               const AppModel& model);

  private:
    FrozenModel::Key keyOf(const void* object) const;
    FrozenModel::Points pointsOf(const std::vector<PntPtr>& points) const;
    std::shared_ptr<const FrozenModel::SegmentPiece> freezeSegment(const Segment& segment) const;
    std::shared_ptr<const FrozenModel::PatchPiece> freezePatch(const Patch& patch) const;
    FrozenModel::Loop loopOf(const std::vector<PntPtr>& polygon,
                             const std::vector<std::shared_ptr<Segment>>& segments,
                             const std::vector<bool>& orients) const;

    void keep(std::shared_ptr<const void> object, const FrozenModel::Key& key);
    void keepPoints(const std::vector<PntPtr>& points, const FrozenModel::Points& frozen);

    Frozen last;
    // Every entry of last has a stamp up to this one: an entity with a newer
    // stamp is new or changed since.
    std::uint64_t lastStamp = 0;
    std::uint64_t serials = 0;
    std::uint64_t generation = 0;
    std::unordered_map<const void*, FrozenModel::Key> adoptedKeys;
    std::vector<std::shared_ptr<const void>> adoptedObjects;
};

#endif
