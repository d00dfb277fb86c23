/*
 * Turns a frozen model's shared pieces into the model file's JSON document, and compares frozen
 * models and measures their memory. document() walks the segments and then the regions, feeding
 * every point list through one PointIds table, so a point that several entities share gets one id
 * and one entry in "points". Segments are numbered by their position, and a region whose loops
 * name a segment not among them is left out. sameModel and bytesNotIn work entry by entry on the
 * pieces, treating a shared pointer as the same piece.
 */
#include "io/frozenmodel.h"

#include "model/grid.h"
#include "model/meshpatch.h"
#include "io/modelfile.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

// The members of a mesh's settings, as the model file names them.
constexpr const char* MINIMUM_ANGLE = "minimum angle";
constexpr const char* ELEMENT_SIZE = "element size";

// Numbers every distinct point key in order of first appearance, as the model
// file numbers the point objects.
class PointIds {
  public:
    JsonValue idsOf(const FrozenModel::Points& points)
    {
        JsonValue list = JsonValue::array();
        for (std::size_t k = 0; k < points.keys.size(); ++k) {
            // emplace keeps the first id of a repeated key, and a new id is the map's size before
            // the insert: the keys A, B, A get the ids 0, 1, 0 and add two coordinates.
            const auto [entry, added] = ids.emplace(points.keys[k], static_cast<int>(ids.size()));
            if (added)
                coords.push_back({points.coords[k].x, points.coords[k].y});
            list.push_back(entry->second);
        }
        return list;
    }

    JsonValue coords = JsonValue::array();

  private:
    std::unordered_map<FrozenModel::Key, int, FrozenModel::KeyHash> ids;
};

using SegmentIds = std::unordered_map<FrozenModel::Key, int, FrozenModel::KeyHash>;

JsonValue namedRecord(const std::string& name)
{
    JsonValue doc;
    if (!name.empty())
        doc["name"] = name;
    return doc;
}

JsonValue segmentDocument(const FrozenModel::SegmentPiece& piece, PointIds& table)
{
    JsonValue curveDoc;
    curveDoc["kind"] = toString(piece.kind);
    curveDoc["points"] = table.idsOf(piece.ctrlPoints);
    JsonValue doc = namedRecord(piece.name);
    doc["curve"] = curveDoc;
    doc["polyline"] = table.idsOf(piece.polyline);
    doc["subdivision"] = table.idsOf(piece.sdvPoints);
    return doc;
}

JsonValue meshDocument(const FrozenModel::PatchPiece& piece, PointIds& table)
{
    // A region with neither nodes nor elements gets null for its mesh.
    if (piece.nodes.keys.empty() && piece.elements.empty())
        return nullptr;
    JsonValue doc;
    doc["generator"] = piece.meshGenerator;
    if (MeshPatch::usesSettings(piece.meshGenerator))
        doc["settings"] = {{MINIMUM_ANGLE, piece.meshSettings.minimumAngle},
                           {ELEMENT_SIZE, piece.meshSettings.elementSize}};
    doc["nodes"] = table.idsOf(piece.nodes);
    doc["elements"] = JsonValue::array();
    for (const MeshElement& element : piece.elements)
        doc["elements"].push_back(element);
    return doc;
}

std::optional<std::vector<int>> segmentIdsOf(const std::vector<FrozenModel::Key>& loop,
                                             const SegmentIds& segIds)
{
    // One missing key makes the whole loop null rather than a shorter list.
    std::vector<int> ids;
    for (const FrozenModel::Key& key : loop) {
        const auto found = segIds.find(key);
        if (found == segIds.end())
            return std::nullopt;
        ids.push_back(found->second);
    }
    return ids;
}

// Null for a region with a segment that is not in the model. The points are
// numbered in the model file's order, up to where it finds such a segment.
JsonValue patchDocument(const FrozenModel::PatchPiece& piece, const SegmentIds& segIds,
                        PointIds& table)
{
    const std::optional<std::vector<int>> loop = segmentIdsOf(piece.outer.segments, segIds);
    if (!loop)
        return nullptr;
    JsonValue doc = namedRecord(piece.name);
    doc["segments"] = *loop;
    doc["orientations"] = piece.outer.orients;
    doc["polygon"] = table.idsOf(piece.outer.polygon);
    doc["holes"] = JsonValue::array();
    for (const FrozenModel::Loop& hole : piece.holes) {
        const std::optional<std::vector<int>> holeLoop = segmentIdsOf(hole.segments, segIds);
        if (!holeLoop)
            return nullptr;
        doc["holes"].push_back({{"segments", *holeLoop},
                                {"orientations", hole.orients},
                                {"polygon", table.idsOf(hole.polygon)}});
    }
    // The mesh nodes are numbered last, after the holes' polygons, so their ids follow those of
    // the boundary points.
    doc["mesh"] = meshDocument(piece, table);
    return doc;
}

bool sameLoop(const FrozenModel::Loop& a, const FrozenModel::Loop& b)
{
    // Segment keys differ between generations, so only their count is compared; the orientations
    // and polygon coordinates decide the rest.
    return a.segments.size() == b.segments.size() && a.orients == b.orients &&
           a.polygon.coords == b.polygon.coords;
}

template <class Piece>
bool sameEntries(const std::vector<FrozenModel::Entry<Piece>>& a,
                 const std::vector<FrozenModel::Entry<Piece>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].piece != b[i].piece && !a[i].piece->sameContent(*b[i].piece))
            return false;
    return true;
}

template <class Piece>
std::size_t bytesOfPiecesNotIn(const std::vector<FrozenModel::Entry<Piece>>& entries,
                               const std::vector<FrozenModel::Entry<Piece>>& others)
{
    // Pieces are matched by address only: a piece of equal content that is a different object
    // still counts as not in the other model.
    std::unordered_set<const Piece*> kept;
    for (const FrozenModel::Entry<Piece>& entry : others)
        kept.insert(entry.piece.get());
    std::size_t bytes = 0;
    for (const FrozenModel::Entry<Piece>& entry : entries)
        if (kept.count(entry.piece.get()) == 0)
            bytes += entry.piece->bytes;
    return bytes;
}

} // namespace

std::size_t FrozenModel::KeyHash::operator()(const Key& key) const
{
    // The addresses' low bits are alike (alignment); the multiplier spreads
    // the high ones down.
    const std::uint64_t mixed = (key.address ^ (key.generation << 48)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

std::size_t FrozenModel::Points::byteSize() const
{
    // Capacities, not sizes, so that the reserved storage is counted too.
    return keys.capacity() * sizeof(Key) + coords.capacity() * sizeof(Pnt2D);
}

bool FrozenModel::SegmentPiece::sameContent(const SegmentPiece& other) const
{
    return name == other.name && kind == other.kind &&
           ctrlPoints.coords == other.ctrlPoints.coords &&
           polyline.coords == other.polyline.coords && sdvPoints.coords == other.sdvPoints.coords;
}

bool FrozenModel::PatchPiece::sameContent(const PatchPiece& other) const
{
    if (name != other.name || !sameLoop(outer, other.outer) || holes.size() != other.holes.size())
        return false;
    for (std::size_t k = 0; k < holes.size(); ++k)
        if (!sameLoop(holes[k], other.holes[k]))
            return false;
    return meshGenerator == other.meshGenerator &&
           meshSettings.minimumAngle == other.meshSettings.minimumAngle &&
           meshSettings.elementSize == other.meshSettings.elementSize &&
           nodes.coords == other.nodes.coords && elements == other.elements;
}

FrozenModel::Document FrozenModel::document() const
{
    PointIds table;
    Document doc;
    JsonValue segmentDocs = JsonValue::array();
    SegmentIds segIds;
    for (const Entry<SegmentPiece>& entry : segments) {
        // A segment's id is its position in segments and in segmentDocs; emplace keeps the first
        // id if a key repeats.
        segIds.emplace(entry.piece->key, static_cast<int>(segIds.size()));
        segmentDocs.push_back(segmentDocument(*entry.piece, table));
    }
    JsonValue regions = JsonValue::array();
    for (std::size_t i = 0; i < patches.size(); ++i) {
        JsonValue region = patchDocument(*patches[i].piece, segIds, table);
        if (region.is_null())
            continue;
        regions.push_back(std::move(region));
        // Only regions that are kept record an index, so patchEntries[j] is the index in patches
        // of the document's j-th region.
        doc.patchEntries.push_back(i);
    }

    // The grid settings come from a default-constructed Grid, not from any grid of the model.
    const ModelFile::GridSettings grid = ModelFile::gridSettingsOf(Grid());
    doc.value["format"] = ModelFile::FORMAT;
    doc.value["version"] = ModelFile::VERSION;
    doc.value["grid"] = {{"dx", grid.dx}, {"dy", grid.dy}, {"snap", grid.snap}};
    // The coordinates are moved out only after every segment, region and mesh has numbered its
    // points; moving them earlier would leave out the later points.
    doc.value["points"] = std::move(table.coords);
    doc.value["segments"] = std::move(segmentDocs);
    doc.value["regions"] = std::move(regions);
    return doc;
}

bool FrozenModel::sameModel(const FrozenModel& other) const
{
    return sameEntries(segments, other.segments) && sameEntries(patches, other.patches);
}

std::size_t FrozenModel::bytesNotIn(const FrozenModel& other) const
{
    return bytesOfPiecesNotIn(segments, other.segments) +
           bytesOfPiecesNotIn(patches, other.patches);
}

std::size_t FrozenModel::listBytes() const
{
    // Only the object and its entry vectors are counted; the pieces, which may be shared with
    // other frozen models, are not.
    return sizeof(FrozenModel) + segments.capacity() * sizeof(Entry<SegmentPiece>) +
           patches.capacity() * sizeof(Entry<PatchPiece>);
}
