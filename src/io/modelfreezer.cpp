/*
 * Builds a FrozenModel, a snapshot made of one shared piece per segment and per region, and reuses
 * the previous snapshot's pieces wherever nothing has changed since. An entity counts as unchanged
 * when its change stamp is unchanged and, for a region, so are the shape stamps of its segments.
 * freeze walks the model's entities in order and looks each one up among the last snapshot's
 * entries through an EntryFinder. It either shares the old piece or makes a new one marked fresh,
 * and the result becomes last. adopt runs after the model was rebuilt from a snapshot; it pairs
 * live objects with frozen keys by position, so keyOf gives them their keys from that snapshot.
 */
#include "io/modelfreezer.h"

#include "model/appmodel.h"
#include "model/changestamp.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Finds the entries of the last frozen model by their stamps. The model keeps
// its order (removals keep the order of the rest, new entities are appended),
// so the next entry is tried first, then a few beyond it (entities removed
// since), and only then an index of all the entries.
template <class Piece> class EntryFinder {
  public:
    using Entry = FrozenModel::Entry<Piece>;

    // A null list, when there is no earlier snapshot, makes every find return null.
    explicit EntryFinder(const std::vector<Entry>* entries) : entries(entries) {}

    const Entry* find(std::uint64_t stamp)
    {
        if (!entries)
            return nullptr;
        // Example: with next at 10 the scan covers entries 10 to 73, or fewer at the end of the
        // list. A hit moves next past it, so a model visited in the same order finds each entry on
        // the first try.
        const std::size_t end = std::min(entries->size(), next + LOOK_AHEAD);
        for (std::size_t k = next; k < end; ++k)
            if ((*entries)[k].stamp == stamp)
                return take(k);
        // The full index is built once, on the first miss, and kept for the rest of this finder.
        // emplace keeps the first position of a stamp that appears twice. A stamp missing from it
        // means the entity is not in the last snapshot.
        if (index.empty())
            for (std::size_t k = 0; k < entries->size(); ++k)
                index.emplace((*entries)[k].stamp, k);
        const auto found = index.find(stamp);
        return found == index.end() ? nullptr : take(found->second);
    }

  private:
    static constexpr std::size_t LOOK_AHEAD = 64;

    const Entry* take(std::size_t k)
    {
        // Moving next past a hit found through the index as well lets the short scan resume from
        // there for the following entities.
        next = k + 1;
        return &(*entries)[k];
    }

    const std::vector<Entry>* entries;
    std::size_t next = 0;
    std::unordered_map<std::uint64_t, std::size_t> index;
};

// Segments have no boundary of their own. The value 0 never blocks reuse and matches the 0 stored
// for every segment entry, so only the segment's change stamp decides.
std::uint64_t boundaryStampOf(const Segment&)
{
    return 0;
}

// The segments of a region may move its polygon's points and its mesh's
// boundary nodes in place (a reshape does, an Intersect that snaps an end
// does): the region is as it was only while they keep their shapes.
std::uint64_t boundaryStampOf(const Patch& patch)
{
    // A region with no segments gets 0. Example: outer segments with shape stamps 40 and 75 and a
    // hole segment at 90 give 90.
    std::uint64_t newest = 0;
    for (const SegmentPtr& segment : patch.getSegments())
        newest = std::max(newest, segment->getShapeStamp());
    for (const PatchLoop& hole : patch.getHoles())
        for (const SegmentPtr& segment : hole.segments)
            newest = std::max(newest, segment->getShapeStamp());
    return newest;
}

// The entries of the entities in model order: the last frozen model's piece
// for each one it has as it is now, a new piece for the others.
template <class Entity, class Piece, class FreezeOne>
void freezeEach(const std::vector<std::shared_ptr<Entity>>& entities,
                const std::vector<FrozenModel::Entry<Piece>>* earlier, bool keepFresh,
                std::uint64_t lastStamp, std::vector<FrozenModel::Entry<Piece>>& entries,
                FreezeOne freezeOne)
{
    EntryFinder<Piece> finder(earlier);
    entries.reserve(entities.size());
    for (const std::shared_ptr<Entity>& entity : entities) {
        const std::uint64_t stamp = entity->getChangeStamp();
        const std::uint64_t boundaryStamp = boundaryStampOf(*entity);
        // Reuse needs both stamps no newer than the last freeze. Example: with lastStamp 100, a
        // change stamp of 90 and a boundary stamp of 120 mean a segment was reshaped since, so the
        // region gets a new piece without any lookup.
        const FrozenModel::Entry<Piece>* kept =
            stamp <= lastStamp && boundaryStamp <= lastStamp ? finder.find(stamp) : nullptr;
        // An entry whose stored boundary stamp differs from the present one is not reused. A
        // shared piece stays fresh only while keepFresh holds, and a new piece is always fresh.
        if (kept && kept->boundaryStamp == boundaryStamp)
            entries.push_back({stamp, boundaryStamp, kept->piece, keepFresh && kept->fresh});
        else
            entries.push_back({stamp, boundaryStamp, freezeOne(*entity), true});
    }
}

template <class Piece>
std::size_t sumBytes(const std::vector<FrozenModel::Entry<Piece>>& entries, std::size_t& fresh)
{
    // Returns the bytes of all pieces and adds, not assigns, those of fresh entries to fresh, so
    // one counter can gather both segments and regions.
    std::size_t all = 0;
    for (const FrozenModel::Entry<Piece>& entry : entries) {
        all += entry.piece->bytes;
        if (entry.fresh)
            fresh += entry.piece->bytes;
    }
    return all;
}

} // namespace

ModelFreezer::Frozen ModelFreezer::freeze(const AppModel& model, std::uint64_t recorded)
{
    // This is read before any piece is made, so an entity stamped after this read is newer than
    // lastStamp at the next freeze and gets frozen again.
    const std::uint64_t stampBefore = ChangeStamp::latest();
    auto frozen = std::make_shared<FrozenModel>();
    frozen->serial = ++serials;
    // Fresh entries of a last frozen model that was not kept stay fresh.
    const bool keepFresh = last && last->serial != recorded;
    // Example: last has serial 5. If recorded is 5, keepFresh is false, the basis becomes 5 and
    // only pieces made now are fresh. If recorded is 4, the basis stays last's and reused entries
    // keep their freshness. With no last snapshot the basis is 0.
    frozen->basis = keepFresh ? last->basis : (last ? recorded : 0);
    freezeEach(model.getSegments(), last ? &last->segments : nullptr, keepFresh, lastStamp,
               frozen->segments, [this](const Segment& s) { return freezeSegment(s); });
    freezeEach(model.getPatches(), last ? &last->patches : nullptr, keepFresh, lastStamp,
               frozen->patches, [this](const Patch& p) { return freezePatch(p); });
    frozen->pieceBytes = sumBytes(frozen->segments, frozen->freshBytes) +
                         sumBytes(frozen->patches, frozen->freshBytes);
    last = frozen;
    lastStamp = stampBefore;
    return frozen;
}

void ModelFreezer::adopt(const FrozenModel& frozen, const std::vector<std::size_t>& patchEntries,
                         const AppModel& model)
{
    // A new generation makes every address-based key differ from the keys handed out before, even
    // where an address is reused.
    ++generation;
    // Objects held for the previous adoption are released here.
    adoptedKeys.clear();
    adoptedObjects.clear();
    auto rebuilt = std::make_shared<FrozenModel>();
    rebuilt->serial = frozen.serial;
    // The basis is the frozen serial itself, and every rebuilt entry is marked not fresh.
    rebuilt->basis = frozen.serial;
    const std::vector<SegmentPtr>& segments = model.getSegments();
    // Segments pair with frozen entries by position, and the shorter of the two lists bounds the
    // pairing.
    for (std::size_t i = 0; i < segments.size() && i < frozen.segments.size(); ++i) {
        const Segment& segment = *segments[i];
        const FrozenModel::SegmentPiece& piece = *frozen.segments[i].piece;
        // The segment takes the frozen piece's key. Its control points, polyline and subdivision
        // points take the keys stored for them, in the same order.
        keep(segments[i], piece.key);
        keepPoints(segment.getCurve()->getCtrlPoints(), piece.ctrlPoints);
        keepPoints(segment.getPolylinePts(), piece.polyline);
        keepPoints(segment.getSdvPoints(), piece.sdvPoints);
        rebuilt->segments.push_back(
            {segment.getChangeStamp(), boundaryStampOf(segment), frozen.segments[i].piece, false});
    }
    const std::vector<PatchPtr>& patches = model.getPatches();
    // Region i of the model pairs with frozen entry patchEntries[i]. Its polygon, hole polygons
    // and mesh nodes take their stored keys; regions carry no key of their own.
    for (std::size_t i = 0; i < patches.size() && i < patchEntries.size(); ++i) {
        const Patch& patch = *patches[i];
        const FrozenModel::Entry<FrozenModel::PatchPiece>& entry = frozen.patches[patchEntries[i]];
        keepPoints(patch.getPoints(), entry.piece->outer.polygon);
        for (std::size_t k = 0; k < patch.getHoles().size() && k < entry.piece->holes.size(); ++k)
            keepPoints(patch.getHoles()[k].pts, entry.piece->holes[k].polygon);
        keepPoints(patch.getMesh().points, entry.piece->nodes);
        rebuilt->patches.push_back(
            {patch.getChangeStamp(), boundaryStampOf(patch), entry.piece, false});
    }
    // No rebuilt entry is fresh, so the fresh count is thrown away.
    std::size_t none = 0;
    rebuilt->pieceBytes = sumBytes(rebuilt->segments, none) + sumBytes(rebuilt->patches, none);
    last = rebuilt;
    // Stamps set while the model was being built lie at or under this value, so the adopted
    // entities count as unchanged at the next freeze.
    lastStamp = ChangeStamp::latest();
}

FrozenModel::Key ModelFreezer::keyOf(const void* object) const
{
    // Without an adoption the lookup is skipped. Any object not adopted is keyed by the present
    // generation and its address.
    if (!adoptedKeys.empty()) {
        const auto found = adoptedKeys.find(object);
        if (found != adoptedKeys.end())
            return found->second;
    }
    return {generation, reinterpret_cast<std::uintptr_t>(object)};
}

FrozenModel::Points ModelFreezer::pointsOf(const std::vector<PntPtr>& points) const
{
    // Keys and coordinates stay parallel: entry k of each belongs to point k.
    FrozenModel::Points frozen;
    frozen.keys.reserve(points.size());
    frozen.coords.reserve(points.size());
    for (const PntPtr& p : points) {
        frozen.keys.push_back(keyOf(p.get()));
        frozen.coords.push_back(*p);
    }
    return frozen;
}

std::shared_ptr<const FrozenModel::SegmentPiece>
ModelFreezer::freezeSegment(const Segment& segment) const
{
    auto piece = std::make_shared<FrozenModel::SegmentPiece>();
    piece->key = keyOf(&segment);
    piece->name = segment.getName();
    piece->kind = segment.getCurve()->getType();
    piece->ctrlPoints = pointsOf(segment.getCurve()->getCtrlPoints());
    piece->polyline = pointsOf(segment.getPolylinePts());
    piece->sdvPoints = pointsOf(segment.getSdvPoints());
    // Estimates the piece's memory from the struct size, the name's capacity and the three point
    // lists' own byte sizes.
    piece->bytes = sizeof(*piece) + piece->name.capacity() + piece->ctrlPoints.byteSize() +
                   piece->polyline.byteSize() + piece->sdvPoints.byteSize();
    return piece;
}

FrozenModel::Loop ModelFreezer::loopOf(const std::vector<PntPtr>& polygon,
                                       const std::vector<SegmentPtr>& segments,
                                       const std::vector<bool>& orients) const
{
    FrozenModel::Loop loop;
    for (const SegmentPtr& segment : segments)
        loop.segments.push_back(keyOf(segment.get()));
    loop.orients = orients;
    loop.polygon = pointsOf(polygon);
    return loop;
}

std::shared_ptr<const FrozenModel::PatchPiece> ModelFreezer::freezePatch(const Patch& patch) const
{
    // Region pieces hold no key of their own; their loops refer to segments by key.
    auto piece = std::make_shared<FrozenModel::PatchPiece>();
    piece->name = patch.getName();
    piece->outer = loopOf(patch.getPoints(), patch.getSegments(), patch.getSegOrients());
    std::size_t loopBytes = piece->outer.polygon.byteSize();
    for (const PatchLoop& hole : patch.getHoles()) {
        piece->holes.push_back(loopOf(hole.pts, hole.segments, hole.orients));
        loopBytes += piece->holes.back().polygon.byteSize();
    }
    piece->meshGenerator = patch.getMeshGenerator();
    piece->meshSettings = patch.getMeshSettings();
    piece->nodes = pointsOf(patch.getMesh().points);
    piece->elements = patch.getMesh().elements;
    // Elements count as their capacity times the element size.
    piece->bytes = sizeof(*piece) + piece->name.capacity() + loopBytes + piece->nodes.byteSize() +
                   piece->elements.capacity() * sizeof(MeshElement);
    return piece;
}

void ModelFreezer::keep(std::shared_ptr<const void> object, const FrozenModel::Key& key)
{
    // An object already held keeps its first key and is held only once.
    if (adoptedKeys.emplace(object.get(), key).second)
        adoptedObjects.push_back(std::move(object));
}

void ModelFreezer::keepPoints(const std::vector<PntPtr>& points, const FrozenModel::Points& frozen)
{
    // Points beyond the shorter of the two lists get no stored key, so they fall back to address
    // keys.
    for (std::size_t k = 0; k < points.size() && k < frozen.keys.size(); ++k)
        keep(points[k], frozen.keys[k]);
}
