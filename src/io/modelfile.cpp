/*
 * Converts a model's segments and regions, with the grid settings, to a JSON document and back
 * again. Writing gives every distinct point object one id in a shared coordinate table, and refers
 * to points, segments and nodes by their index in those tables. Reading goes through Reader, which
 * must take the points before the segments and the segments before the regions, because each later
 * part holds indices into the earlier ones. Reader stops at the first fault and then runs the
 * model's own invariant checkers on what it built. Text or a file on disk is parsed with long
 * number lists packed; the reader takes these on a fast path and otherwise checks them item by
 * item.
 */
#include "io/modelfile.h"

#include "model/appmodel.h"
#include "model/entityname.h"
#include "model/meshinvariants.h"
#include "model/meshpatch.h"
#include "model/modelinvariants.h"
#include "curves/curvefactory.h"
#include "model/grid.h"
#include "mesh/meshgenerator.h"
#include "io/blockreader.h"
#include "io/modelwriter.h"
#include "io/textfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// The members of a mesh's settings.
constexpr const char* MINIMUM_ANGLE = "minimum angle";
// captureMesh writes a mesh's settings under these keys and readSettings reads them back under the
// same keys, so the settings survive a round trip.
constexpr const char* ELEMENT_SIZE = "element size";

// Writing: numbers every distinct point object in order of first appearance.
class PointTable {
  public:
    // Points are keyed by the object's address, so one point shared by several segments gets a
    // single id, while two objects at the same place get two. emplace adds only an unseen address,
    // using the table's current size as its id. The first point gets 0, a second one gets 1, and
    // the first one again returns 0.
    int idOf(const PntPtr& point)
    {
        const auto [entry, added] = ids.emplace(point.get(), static_cast<int>(ids.size()));
        // A row is added to coords only for a new id. This keeps row k of coords holding the
        // coordinates of the point whose id is k.
        if (added)
            coords.push_back({point->x, point->y});
        return entry->second;
    }

    // Gives each point's id in list order, and numbers any unseen point as it goes.
    JsonValue idsOf(const std::vector<PntPtr>& points)
    {
        JsonValue list = JsonValue::array();
        for (const PntPtr& p : points)
            list.push_back(idOf(p));
        return list;
    }

    // Rows [x, y] in id order; capture moves this list into the document's "points" member.
    JsonValue coords = JsonValue::array();

  private:
    // Addresses only identify the points; the table owns none of them, so each point must outlive
    // the capture.
    std::unordered_map<const Pnt2D*, int> ids;
};

// A named entity's record starts with its name; an unnamed one has none.
JsonValue namedRecord(const std::string& name)
{
    // An empty name adds no member. readName relies on this when it refuses an empty name on
    // reading.
    JsonValue doc;
    if (!name.empty())
        doc["name"] = name;
    return doc;
}

// The curve keeps its kind and its control points. Polyline and subdivision points are written as
// ids, so a point shared with another segment is still shared when the file is read back.
JsonValue captureSegment(const Segment& segment, PointTable& table)
{
    const Curve& curve = *segment.getCurve();
    JsonValue curveDoc;
    curveDoc["kind"] = toString(curve.getType());
    curveDoc["points"] = table.idsOf(curve.getCtrlPoints());
    JsonValue doc = namedRecord(segment.getName());
    doc["curve"] = curveDoc;
    doc["polyline"] = table.idsOf(segment.getPolylinePts());
    doc["subdivision"] = table.idsOf(segment.getSdvPoints());
    return doc;
}

JsonValue captureMesh(const Patch& patch, PointTable& table)
{
    const PatchMesh& mesh = patch.getMesh();
    // A mesh with neither points nor elements is written as null, and readRegion takes null as no
    // mesh.
    if (mesh.points.empty() && mesh.elements.empty())
        return nullptr;
    JsonValue doc;
    doc["generator"] = patch.getMeshGenerator();
    // Settings are written only for a generator that uses them, because readSettings refuses them
    // for any other generator.
    if (MeshPatch::usesSettings(patch.getMeshGenerator())) {
        const MeshSettings& settings = patch.getMeshSettings();
        doc["settings"] = {{MINIMUM_ANGLE, settings.minimumAngle},
                           {ELEMENT_SIZE, settings.elementSize}};
    }
    // Nodes go through the same point table, so a node that is also a boundary point is written
    // only once.
    doc["nodes"] = table.idsOf(mesh.points);
    doc["elements"] = JsonValue::array();
    for (const MeshElement& element : mesh.elements)
        doc["elements"].push_back(element);
    return doc;
}

// The indices of the loop's segments in the model's list; none when one of
// them is not in the model.
std::optional<std::vector<int>> segmentIdsOf(const std::vector<SegmentPtr>& loop,
                                             const std::unordered_map<const Segment*, int>& segIds)
{
    // For a loop whose segments sit at model indices 4, 0 and 2, the result is [4, 0, 2]. The
    // first segment missing from segIds ends the search.
    std::vector<int> ids;
    for (const SegmentPtr& segment : loop) {
        const auto found = segIds.find(segment.get());
        if (found == segIds.end())
            return std::nullopt;
        ids.push_back(found->second);
    }
    return ids;
}

// A live patch refers only to segments of the model (the model drops a
// patch with its segments); any other could not be read back: null.
JsonValue capturePatch(const Patch& patch, const std::unordered_map<const Segment*, int>& segIds,
                       PointTable& table)
{
    // Each hole loop gets the same test below, and a missing segment in any loop drops the whole
    // patch.
    const std::optional<std::vector<int>> loop = segmentIdsOf(patch.getSegments(), segIds);
    if (!loop)
        return nullptr;
    JsonValue doc = namedRecord(patch.getName());
    // Orientations are written in the same order as the segment ids, one per segment, which is
    // what readLoop expects.
    doc["segments"] = *loop;
    doc["orientations"] = patch.getSegOrients();
    doc["polygon"] = table.idsOf(patch.getPoints());
    doc["holes"] = JsonValue::array();
    for (const PatchLoop& hole : patch.getHoles()) {
        const std::optional<std::vector<int>> holeLoop = segmentIdsOf(hole.segments, segIds);
        if (!holeLoop)
            return nullptr;
        doc["holes"].push_back({{"segments", *holeLoop},
                                {"orientations", hole.orients},
                                {"polygon", table.idsOf(hole.pts)}});
    }
    doc["mesh"] = captureMesh(patch, table);
    return doc;
}

// Reading: walks the document, keeping the path of the value at hand, and
// stops at the first fault with a message that names that path.
class Reader {
  public:
    // A document handed over (`owned`) is dropped once the entities are
    // made, before the checks, which then have its memory.
    ModelFile::Reading read(const JsonValue& doc, JsonValue* owned = nullptr)
    {
        // readDocument fills reading.content as it goes. Its status is kept so that the checks
        // below run only if reading succeeded.
        ModelFile::Reading reading;
        reading.status = readDocument(doc, reading.content);
        // Swapping with an empty vector frees the buffer. The points stay alive through the
        // segments and patches that hold them.
        std::vector<PntPtr>().swap(points);
        if (owned) {
            // The table is dropped before the document it was taken from is emptied.
            pointTable.reset();
            *owned = JsonValue();
        }
        // The && skips the checks when reading has already failed, so the message from the reading
        // fault stands.
        reading.status = reading.status && keepsTheInvariants(reading.content);
        if (!reading.status) {
            // A failed reading hands back no partial content, only the message that names the
            // fault.
            reading.content = {};
            reading.message = message;
        }
        return reading;
    }

  private:
    // Always returns false, so a caller can write return fail(...) or put it after ||. Each call
    // replaces message, which is why every reader stops at its first fault instead of going on.
    // The root path is shown as "/", as in "At /: an object is expected."
    bool fail(const std::string& where, const std::string& what)
    {
        message = "At " + (where.empty() ? std::string("/") : where) + ": " + what + ".";
        return false;
    }

    // A value as a message may quote it: a plain value up to a length, a
    // list or an object by what it is.
    static std::string quoted(const JsonValue& value)
    {
        if (value.is_array())
            return "a list";
        if (value.is_object())
            return "an object";
        constexpr std::size_t MAX_QUOTE = 40;
        // The replace handler keeps dump from throwing on text that is not valid UTF-8. A quoted
        // string of 50 bytes is cut to its first 40, counting the opening quote, and then followed
        // by "...".
        const std::string text = value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
        return text.size() <= MAX_QUOTE ? text : text.substr(0, MAX_QUOTE) + "...";
    }

    // Paths are built like JSON pointers without escaping: at("/segments", 3) gives /segments/3,
    // and adding "curve" to that gives /segments/3/curve.
    static std::string at(const std::string& path, const std::string& key)
    {
        return path + "/" + key;
    }

    static std::string at(const std::string& path, std::size_t index)
    {
        return path + "/" + std::to_string(index);
    }

    // Returns null, with the failure already set, when the key is absent. Otherwise it returns a
    // pointer into object, which is valid only as long as object is.
    const JsonValue* member(const JsonValue& object, const std::string& path,
                            const std::string& key)
    {
        const auto found = object.find(key);
        if (found == object.end()) {
            fail(path, "the member \"" + key + "\" is missing");
            return nullptr;
        }
        return &*found;
    }

    // The object's members of the given names, in that order; none when the
    // value is no object or a member is missing (the first one missing is
    // the failure).
    template <std::size_t N>
    std::optional<std::array<const JsonValue*, N>>
    members(const JsonValue& object, const std::string& path, const char* const (&keys)[N])
    {
        if (!expectObject(object, path))
            return std::nullopt;
        std::array<const JsonValue*, N> found{};
        // Members are looked up in the order given. If both "grid" and "regions" are missing, the
        // message names "grid".
        for (std::size_t k = 0; k < N; ++k) {
            found[k] = member(object, path, keys[k]);
            if (!found[k])
                return std::nullopt;
        }
        return found;
    }

    bool expectObject(const JsonValue& value, const std::string& path)
    {
        return value.is_object() || fail(path, "an object is expected");
    }

    bool expectArray(const JsonValue& value, const std::string& path)
    {
        return value.is_array() || fail(path, "a list is expected");
    }

    bool expectList(const JsonList& list, const std::string& path)
    {
        return list.isList() || fail(path, "a list is expected");
    }

    std::optional<double> readNumber(const JsonValue& value, const std::string& path, double min,
                                     double max)
    {
        if (!value.is_number()) {
            fail(path, "a number is expected");
            return std::nullopt;
        }
        // get<double> also converts a value stored as an integer, so 2 and 2.0 both read as 2.0.
        // The bounds are inclusive.
        const double x = value.get<double>();
        if (!std::isfinite(x) || x < min || x > max) {
            fail(path, "the number " + quoted(value) + " is out of range");
            return std::nullopt;
        }
        return x;
    }

    std::optional<long long> readIndex(const JsonValue& value, const std::string& path,
                                       std::size_t count)
    {
        // Only a number stored as an integer counts as an index, so a written 3.0 is refused here.
        if (!value.is_number_integer()) {
            fail(path, "an index (a whole number) is expected");
            return std::nullopt;
        }
        const long long i = value.get<long long>();
        // The sign is tested first, so the unsigned cast never sees a negative value. With count
        // 5, index 5 fails and the message gives the range "0 to 4".
        if (i < 0 || static_cast<unsigned long long>(i) >= count) {
            fail(path, "the index " + quoted(value) + " is out of range (0 to " +
                           std::to_string(static_cast<long long>(count) - 1) + ")");
            return std::nullopt;
        }
        return i;
    }

    bool readDocument(const JsonValue& doc, ModelFile::Content& content)
    {
        // An empty path stands for the document root.
        if (!expectObject(doc, ""))
            return false;
        const JsonValue* format = member(doc, "", "format");
        if (!format)
            return false;
        // Format is checked before anything else. A JSON object of some other kind is therefore
        // reported as not a model file, instead of by its first missing member.
        if (*format != ModelFile::FORMAT)
            return fail("/format", "not a model file (\"" + std::string(ModelFile::FORMAT) +
                                       "\" is expected)");
        const JsonValue* versionDoc = member(doc, "", "version");
        if (!versionDoc)
            return false;
        // Only integer versions from OLDEST_VERSION through VERSION pass, so a version written as
        // 2.0 is refused.
        if (!versionDoc->is_number_integer() || *versionDoc < ModelFile::OLDEST_VERSION ||
            *versionDoc > ModelFile::VERSION)
            return fail("/version", "version " + quoted(*versionDoc) + " is not supported (" +
                                        std::to_string(ModelFile::OLDEST_VERSION) + " to " +
                                        std::to_string(ModelFile::VERSION) + " are)");
        // version decides what is read later: names and holes only from version 2 on, and more
        // generator codes from version 3 on.
        version = versionDoc->get<int>();
        const auto parts = members(doc, "", {"grid", "points", "segments", "regions"});
        if (!parts)
            return false;
        const auto [gridDoc, pointsDoc, segmentsDoc, regionsDoc] = *parts;
        // The order matters here. readPoints builds the points that readSegments indexes, and
        // readRegions indexes the segments. The && chain stops at the first failure.
        return readGrid(*gridDoc, content.grid) && readPoints(*pointsDoc) &&
               readSegments(*segmentsDoc, content.segments) &&
               readRegions(*regionsDoc, content.segments, content.patches);
    }

    // The model's own checkers on what was read: a file holds only what the
    // commands could have made.
    bool keepsTheInvariants(const ModelFile::Content& content)
    {
        for (std::size_t i = 0; i < content.segments.size(); ++i) {
            // A failing segment is reported at /segments/i, extended by whatever part the checker
            // names.
            const InvariantCheck checked = checkSegment(*content.segments[i]);
            if (!checked.status)
                return failCheck(at("/segments", i), checked);
        }
        // A mesh of generator 0 was put in place by other means than a
        // generator: the model checker leaves it alone, a file may not.
        for (std::size_t i = 0; i < content.patches.size(); ++i) {
            const Patch& patch = *content.patches[i];
            // checkPatchMesh runs only when checkPatch has passed, so a single failure is reported
            // for the patch.
            InvariantCheck checked = checkPatch(patch);
            if (checked.status && patch.getMeshGenerator() == 0)
                checked = checkPatchMesh(patch);
            if (!checked.status)
                return failCheck(at("/regions", i), checked);
        }
        return true;
    }

    bool failCheck(const std::string& path, const InvariantCheck& checked)
    {
        // When the checker names no part, the entity's own path is used; otherwise the part is
        // appended, as in /regions/1/mesh.
        return fail(checked.part.empty() ? path : path + "/" + checked.part, checked.message);
    }

    bool readGrid(const JsonValue& doc, ModelFile::GridSettings& grid)
    {
        const std::string path = "/grid";
        const auto fields = members(doc, path, {"dx", "dy", "snap"});
        if (!fields)
            return false;
        const auto [dx, dy, snap] = *fields;
        const std::optional<double> x = readSpacing(*dx, at(path, "dx"));
        // dy is read only after dx has succeeded. A second fail would overwrite the message of a
        // bad dx.
        const std::optional<double> y = x ? readSpacing(*dy, at(path, "dy")) : std::nullopt;
        if (!y)
            return false;
        if (!snap->is_boolean())
            return fail(at(path, "snap"), "true or false is expected");
        grid = {*x, *y, snap->get<bool>()};
        return true;
    }

    // A spacing the grid window can show.
    std::optional<double> readSpacing(const JsonValue& value, const std::string& path)
    {
        // A spacing must lie within 0 to MAX_SPACING and must also be showable with at most
        // SPACING_DECIMALS digits.
        const std::optional<double> spacing = readNumber(value, path, 0.0, Grid::MAX_SPACING);
        if (spacing && !Grid::isShowableSpacing(*spacing)) {
            fail(path, "the spacing " + quoted(value) + " has more than " +
                           std::to_string(Grid::SPACING_DECIMALS) +
                           " digits after the point, which the grid window cannot show");
            return std::nullopt;
        }
        return spacing;
    }

    bool readPoints(const JsonValue& doc)
    {
        const std::string path = "/points";
        // The table is kept in pointTable because tablePoint reads it again after the segments are
        // built.
        const JsonList& table = pointTable.emplace(doc);
        if (!expectList(table, path))
            return false;
        // A packed table holds only rows of two numbers within the bounds:
        // the packing takes nothing else.
        for (std::size_t i = 0; !table.isPacked() && i < table.size(); ++i) {
            const std::string itemPath = at(path, i);
            if (table.rowSize(i) != 2)
                return fail(itemPath, "a point [x, y] is expected");
            const std::optional<double> x =
                readNumber(table.rowItem(i, 0), at(itemPath, 0), -ModelFile::MAX_ABS_COORD,
                           ModelFile::MAX_ABS_COORD);
            // y is read only if x passed, so the first bad coordinate is the one named.
            const std::optional<double> y =
                x ? readNumber(table.rowItem(i, 1), at(itemPath, 1), -ModelFile::MAX_ABS_COORD,
                               ModelFile::MAX_ABS_COORD)
                  : std::nullopt;
            if (!y)
                return false;
        }
        // makePoints runs only after every row has passed, so the unchecked get<double> in
        // tablePoint sees numbers only.
        makePoints();
        return true;
    }

    Pnt2D tablePoint(std::size_t i) const
    {
        // A packed table stores the coordinates flat, two per point: point 3 is realAt(6) and
        // realAt(7).
        if (pointTable->isPacked())
            return {pointTable->realAt(2 * i), pointTable->realAt(2 * i + 1)};
        return {pointTable->rowItem(i, 0).get<double>(), pointTable->rowItem(i, 1).get<double>()};
    }

    // The points lie in one block, which lives as long as any of them: one
    // heap object per point would cost three times their size.
    void makePoints()
    {
        const std::size_t count = pointTable->size();
        const auto block = std::make_shared<std::vector<Pnt2D>>();
        // This reserve is needed. push_back must never reallocate, or the addresses taken from
        // block->back() would point into freed memory.
        block->reserve(count);
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            block->push_back(tablePoint(i));
            // This uses the aliasing constructor: each PntPtr shares ownership of the whole block
            // while pointing at one element of it.
            points.push_back(PntPtr(block, &block->back()));
        }
    }

    bool readPointList(const JsonValue& doc, const std::string& path, std::vector<PntPtr>& list)
    {
        const JsonList ids(doc);
        if (!expectList(ids, path))
            return false;
        // If the fast path fails it may already have pushed some points into list, hence the clear
        // before the careful read.
        if (takePacked(ids, list))
            return true;
        list.clear();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Each id must be below points.size(). With 10 points, id 10 fails at path/i.
            const std::optional<long long> id = readIndex(ids.item(i), at(path, i), points.size());
            if (!id)
                return false;
            list.push_back(points[static_cast<std::size_t>(*id)]);
        }
        return true;
    }

    // The common case of readPointList without its per-item values and
    // paths: a packed list of indices in range. False for any other, which
    // the careful way then reads to its fault.
    bool takePacked(const JsonList& ids, std::vector<PntPtr>& list) const
    {
        // Only a packed, flat list of whole numbers qualifies; a rowWidth of 0 marks a list that
        // is not split into rows.
        if (!ids.isPacked() || !ids.isWhole() || ids.rowWidth() != 0)
            return false;
        list.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Should the value be negative, the cast to size_t makes it huge, so it fails the
            // range test below and falls back to the careful read, which reports it.
            const auto id = static_cast<std::size_t>(ids.wholeAt(i));
            if (id >= points.size())
                return false;
            list.push_back(points[id]);
        }
        return true;
    }

    bool readSegments(const JsonValue& doc, std::vector<SegmentPtr>& segments)
    {
        if (!expectArray(doc, "/segments"))
            return false;
        std::vector<std::vector<PntPtr>> polylines;
        std::vector<std::vector<PntPtr>> subdivisions;
        // Names are set aside here because the Segments are made only in the second pass.
        std::vector<std::string> names(doc.size());
        for (std::size_t i = 0; i < doc.size(); ++i) {
            const std::string path = at("/segments", i);
            const JsonValue& item = doc[i];
            const auto fields = members(item, path, {"curve", "polyline", "subdivision"});
            if (!fields)
                return false;
            const auto [curveDoc, polyDoc, sdvDoc] = *fields;
            CurvePtr curve = readCurve(*curveDoc, at(path, "curve"));
            std::vector<PntPtr> polyline;
            std::vector<PntPtr> sdvPoints;
            // The || chain stops at the first part that fails, keeping that part's message.
            if (!curve || !readPointList(*polyDoc, at(path, "polyline"), polyline) ||
                !readPointList(*sdvDoc, at(path, "subdivision"), sdvPoints) ||
                !readName(item, path, names[i]))
                return false;
            // The length is checked only after the indices were read, so a bad index is reported
            // before a short polyline.
            if (polyline.size() < 2)
                return fail(at(path, "polyline"), "at least two points are expected");
            // The curves are kept in the member curves, at the same index as their polylines and
            // subdivisions.
            curves.push_back(curve);
            polylines.push_back(std::move(polyline));
            subdivisions.push_back(std::move(sdvPoints));
        }
        // A curve built from its points may have adjusted them in place (an
        // arc's end is put onto its circle); the file's coordinates hold.
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Pnt2D saved = tablePoint(k);
            points[k]->setCoords(saved.x, saved.y);
        }
        for (std::size_t i = 0; i < curves.size(); ++i) {
            // The curve is given the file's polyline, and fitsCurve then checks that the new
            // segment took exactly those point objects.
            curves[i]->restoreEquivPolyline(polylines[i]);
            auto segment = std::make_shared<Segment>(curves[i]);
            if (!fitsCurve(segment->getPolylinePts(), polylines[i], *curves[i]))
                return fail(at(at("/segments", i), "polyline"), "it does not fit the curve");
            // An empty subdivision list leaves the segment's own subdivision in place.
            if (!subdivisions[i].empty())
                segment->setSdvPoints(subdivisions[i]);
            segment->setName(std::move(names[i]));
            segments.push_back(segment);
        }
        return true;
    }

    // The segment's polyline must be the file's, and its ends the curve's own
    // end points (only the start of a Bezier curve's polyline is a copy).
    static bool fitsCurve(const std::vector<PntPtr>& taken, const std::vector<PntPtr>& given,
                          const Curve& curve)
    {
        const CurveType kind = curve.getType();
        const bool copiedStart = kind == CurveType::QUADBEZIER || kind == CurveType::CUBICBEZIER;
        // These are shared-pointer comparisons, so identity matters, not coordinates. The polyline
        // must be the very same point objects, and its last point must be the curve's end point
        // object.
        return taken == given && given.back() == curve.getPntEnd() &&
               (copiedStart || given.front() == curve.getPntInit());
    }

    CurvePtr readCurve(const JsonValue& doc, const std::string& path)
    {
        const auto fields = members(doc, path, {"kind", "points"});
        if (!fields)
            return nullptr;
        const auto [kindDoc, pointsDoc] = *fields;
        const std::optional<CurveType> kind = kindNamed(*kindDoc);
        if (!kind) {
            fail(at(path, "kind"), "unknown curve kind " + quoted(*kindDoc));
            return nullptr;
        }
        std::vector<PntPtr> pts;
        if (!readPointList(*pointsDoc, at(path, "points"), pts))
            return nullptr;
        // The factory's message is reported at the points path. The caller decides by testing the
        // returned curve.
        const CurveBuild built = CurveFactory::build(*kind, pts);
        if (!built.status)
            fail(at(path, "points"), built.message);
        return built.curve;
    }

    static std::optional<CurveType> kindNamed(const JsonValue& doc)
    {
        // NONE is skipped, so no file value is ever read as that kind.
        for (CurveType kind : Curve::curveTypes)
            if (kind != CurveType::NONE && doc == toString(kind))
                return kind;
        return std::nullopt;
    }

    bool readRegions(const JsonValue& doc, const std::vector<SegmentPtr>& segments,
                     std::vector<PatchPtr>& patches)
    {
        if (!expectArray(doc, "/regions"))
            return false;
        for (std::size_t i = 0; i < doc.size(); ++i) {
            PatchPtr patch = readRegion(doc[i], at("/regions", i), segments);
            if (!patch)
                return false;
            patches.push_back(patch);
        }
        return true;
    }

    PatchPtr readRegion(const JsonValue& doc, const std::string& path,
                        const std::vector<SegmentPtr>& segments)
    {
        // members first checks that the region is an object with a "mesh" member, before any other
        // part is read.
        const auto fields = members(doc, path, {"mesh"});
        if (!fields)
            return nullptr;
        const JsonValue* meshDoc = (*fields)[0];
        PatchLoop outer;
        if (!readPatchLoop(doc, path, segments, outer))
            return nullptr;
        std::vector<PatchLoop> holes;
        // Version 1 files are not asked for "holes". Later files must have the member, though it
        // may be an empty list.
        if (version > 1 && !readHoles(doc, path, segments, holes))
            return nullptr;
        std::string name;
        if (!readName(doc, path, name))
            return nullptr;
        // The patch is built before its mesh is read, because readMesh asks the patch for its
        // boundary points.
        auto patch =
            std::make_shared<Patch>(outer.pts, outer.segments, outer.orients, std::move(holes));
        patch->setName(std::move(name));
        // A null mesh is how the writer records no mesh.
        if (!meshDoc->is_null() && !readMesh(*meshDoc, at(path, "mesh"), *patch))
            return nullptr;
        return patch;
    }

    bool readHoles(const JsonValue& doc, const std::string& path,
                   const std::vector<SegmentPtr>& segments, std::vector<PatchLoop>& holes)
    {
        const JsonValue* holesDoc = member(doc, path, "holes");
        if (!holesDoc || !expectArray(*holesDoc, at(path, "holes")))
            return false;
        for (std::size_t k = 0; k < holesDoc->size(); ++k) {
            PatchLoop hole;
            // A hole is reported at a path such as /regions/2/holes/0.
            if (!readPatchLoop((*holesDoc)[k], at(at(path, "holes"), k), segments, hole))
                return false;
            holes.push_back(std::move(hole));
        }
        return true;
    }

    // A loop's segments, orientations and polygon.
    bool readPatchLoop(const JsonValue& doc, const std::string& path,
                       const std::vector<SegmentPtr>& segments, PatchLoop& loop)
    {
        const auto fields = members(doc, path, {"segments", "orientations", "polygon"});
        if (!fields)
            return false;
        const auto [segsDoc, orientsDoc, polygonDoc] = *fields;
        if (!readLoop(*segsDoc, *orientsDoc, path, segments, loop.segments, loop.orients) ||
            !readPointList(*polygonDoc, at(path, "polygon"), loop.pts))
            return false;
        if (loop.pts.size() < 3)
            return fail(at(path, "polygon"), "at least three points are expected");
        return true;
    }

    bool readLoop(const JsonValue& segsDoc, const JsonValue& orientsDoc, const std::string& path,
                  const std::vector<SegmentPtr>& segments, std::vector<SegmentPtr>& loop,
                  std::vector<bool>& orients)
    {
        if (!expectArray(segsDoc, at(path, "segments")) ||
            !expectArray(orientsDoc, at(path, "orientations")))
            return false;
        if (segsDoc.empty())
            return fail(at(path, "segments"), "a region needs at least one segment");
        // The lengths are compared before any item is read, so each segment index k has an
        // orientation k.
        if (orientsDoc.size() != segsDoc.size())
            return fail(at(path, "orientations"), "one orientation per segment is expected");
        for (std::size_t k = 0; k < segsDoc.size(); ++k) {
            const std::optional<long long> id =
                readIndex(segsDoc[k], at(at(path, "segments"), k), segments.size());
            if (!id)
                return false;
            if (!orientsDoc[k].is_boolean())
                return fail(at(at(path, "orientations"), k), "true or false is expected");
            loop.push_back(segments[static_cast<std::size_t>(*id)]);
            orients.push_back(orientsDoc[k].get<bool>());
        }
        for (std::size_t k = 0; k < loop.size(); ++k) {
            // The modulo closes the loop. With three segments, segment 2 must end where segment 0
            // starts; a single segment must end where it starts.
            const std::size_t next = (k + 1) % loop.size();
            // A true orientation runs a segment from its initial point to its end point, and false
            // runs it the other way. end is therefore the point each segment reaches last, and
            // start the point the next one leaves from.
            const PntPtr end = orients[k] ? loop[k]->getPntEnd() : loop[k]->getPntInit();
            const PntPtr start = orients[next] ? loop[next]->getPntInit() : loop[next]->getPntEnd();
            // A gap shorter than DIST_TOL counts as closed.
            if (Pnt2D::euclidiandistance(*end, *start) >= AppModel::DIST_TOL)
                return fail(at(path, "segments"), "the segments do not close: segment " +
                                                      std::to_string(k) +
                                                      " of the loop does not "
                                                      "end where the next one starts");
        }
        return true;
    }

    bool readMesh(const JsonValue& doc, const std::string& path, Patch& patch)
    {
        const auto fields = members(doc, path, {"generator", "nodes", "elements"});
        if (!fields)
            return false;
        const auto [generatorDoc, nodesDoc, elementsDoc] = *fields;
        if (!readGenerator(*generatorDoc, at(path, "generator")))
            return false;
        // readGenerator has already accepted the value as one of the known codes, so it can be
        // taken as an int.
        const int code = generatorDoc->get<int>();
        MeshSettings settings;
        if (!readSettings(doc, path, code, settings))
            return false;
        std::vector<PntPtr> nodes;
        const JsonList elementList(*elementsDoc);
        if (!readPointList(*nodesDoc, at(path, "nodes"), nodes) ||
            !expectList(elementList, at(path, "elements")))
            return false;
        std::vector<MeshElement> elements;
        // When the fast path fails, elements has been cleared and readElements reads the list
        // again, reporting the exact fault.
        if (!takePackedElements(elementList, nodes.size(), elements) &&
            !readElements(elementList, at(path, "elements"), nodes.size(), elements))
            return false;
        // Earlier versions wrote Delaunay meshes with copies of the boundary
        // points as nodes.
        adoptBoundaryPoints(nodes, patch.getMeshBdryPoints());
        patch.setMesh(std::move(nodes), std::move(elements));
        patch.setMeshGenerator(code);
        patch.setMeshSettings(settings);
        return true;
    }

    // The common case of readElements: packed rows of node indices in range.
    static bool takePackedElements(const JsonList& list, std::size_t nodeCount,
                                   std::vector<MeshElement>& elements)
    {
        // Only packed whole-number rows of exactly MAX_NODES places qualify; a shorter element
        // fills its remaining places as shown below.
        if (!list.isPacked() || !list.isWhole() || list.rowWidth() != MeshElement::MAX_NODES)
            return false;
        elements.reserve(list.size());
        for (std::size_t e = 0; e < list.size(); ++e) {
            MeshElement element;
            for (std::size_t c = 0; c < MeshElement::MAX_NODES; ++c) {
                // A negative entry ends the element's nodes, so a row of MAX_NODES places can hold
                // a shorter element.
                const std::int32_t node = list.wholeAt(e * MeshElement::MAX_NODES + c);
                if (node < 0)
                    break;
                if (static_cast<std::size_t>(node) >= nodeCount) {
                    // The partial list is dropped so that the careful read starts from empty.
                    elements.clear();
                    return false;
                }
                element.push_back(node);
            }
            elements.push_back(element);
        }
        return true;
    }

    bool readElements(const JsonList& elementList, const std::string& path, std::size_t nodeCount,
                      std::vector<MeshElement>& elements)
    {
        for (std::size_t e = 0; e < elementList.size(); ++e) {
            const std::string elementPath = at(path, e);
            const std::size_t size = elementList.rowSize(e);
            if (size != 3 && size != 4)
                return fail(elementPath, "an element of three or four node indices is expected");
            MeshElement element;
            for (std::size_t c = 0; c < size; ++c) {
                const std::optional<long long> node =
                    readIndex(elementList.rowItem(e, c), at(elementPath, c), nodeCount);
                if (!node)
                    return false;
                element.push_back(static_cast<int>(*node));
            }
            elements.push_back(element);
        }
        return true;
    }

    // 0: a mesh set by other means than a generator.
    bool readGenerator(const JsonValue& doc, const std::string& path)
    {
        // Code 0 is accepted in every version.
        std::vector<int> codes = {0, MeshGenerator::TRANSFIN_BILINEAR,
                                  MeshGenerator::TRANSFIN_TRILINEAR,
                                  MeshGenerator::DELAUNAY_TRIANGULATION};
        // Files from version 3 on may also use the two generators that take settings.
        if (version > 2)
            codes.insert(codes.end(),
                         {MeshGenerator::QUALITY_TRIANGLES, MeshGenerator::QUADRILATERALS});
        if (std::find(codes.begin(), codes.end(), doc) == codes.end())
            return fail(path, "unknown generator " + quoted(doc) + " (" +
                                  (version > 2 ? "0 to 5" : "0 to 3") + " is expected)");
        return true;
    }

    // The settings of a generator that uses them, which only such a
    // generator's mesh has.
    bool readSettings(const JsonValue& meshDoc, const std::string& meshPath, int code,
                      MeshSettings& settings)
    {
        const std::string path = at(meshPath, "settings");
        // A generator without settings must not have the member. This matches captureMesh, which
        // writes settings only for generators that use them.
        if (!MeshPatch::usesSettings(code)) {
            if (meshDoc.contains("settings"))
                return fail(path, "generator " + std::to_string(code) + " takes no settings");
            return true;
        }
        // For a generator that uses settings, "settings" must be present and must be an object
        // holding both values.
        const auto fields = members(meshDoc, meshPath, {"settings"});
        if (!fields)
            return false;
        const auto values = members(*(*fields)[0], path, {MINIMUM_ANGLE, ELEMENT_SIZE});
        if (!values)
            return false;
        const auto [angleDoc, sizeDoc] = *values;
        const std::optional<double> angle =
            readNumber(*angleDoc, at(path, MINIMUM_ANGLE), 0.0, MeshPatch::MAX_MINIMUM_ANGLE);
        if (!angle)
            return false;
        // readNumber lets 0 through, but the angle must be above 0, so 0 is refused here. The
        // element size below may be 0.
        if (*angle == 0.0)
            return fail(at(path, MINIMUM_ANGLE), "the minimum angle must be above 0");
        const std::optional<double> size =
            readNumber(*sizeDoc, at(path, ELEMENT_SIZE), 0.0, ModelFile::MAX_ABS_COORD);
        if (!size)
            return false;
        settings = {*angle, *size};
        return true;
    }

    // The name of a record of a file that has names: none when it has no
    // "name" member; an empty name is written as no member.
    bool readName(const JsonValue& record, const std::string& path, std::string& name)
    {
        const auto found = record.find("name");
        // Version 1 ignores any "name" member. When the member is absent, name is left as it was.
        if (version == 1 || found == record.end())
            return true;
        if (!found->is_string())
            return fail(at(path, "name"), "a text is expected");
        name = found->get<std::string>();
        // An empty name is refused because the writer leaves an empty name out instead of writing
        // it, as namedRecord shows.
        if (name.empty() || !EntityName::isValid(name))
            return fail(at(path, "name"),
                        "the name " + quoted(*found) + " breaks the rule for names");
        return true;
    }

    // The text of the latest failure. Since every reader stops at its first fault, this is the
    // first fault found.
    std::string message;
    // Version 1 files have neither names nor holes, version 2 files no
    // generator that takes settings.
    int version = ModelFile::VERSION;
    // The document's point table: the file's coordinates, which hold.
    std::optional<JsonList> pointTable;
    // Entry i is the point from row i of the table. All entries share the one block made by
    // makePoints.
    std::vector<PntPtr> points;
    // One curve per segment, in file order.
    std::vector<CurvePtr> curves;
};

} // namespace

ModelFile::GridSettings ModelFile::gridSettingsOf(const Grid& grid)
{
    const Grid::GridSpace space = grid.getGridSpace();
    return {space.dx, space.dy, grid.getSnapInfo()};
}

// Segments are numbered in model order, the same order in which they enter "segments". Each id is
// therefore an index into that array, which is how readLoop looks them up.
JsonValue ModelFile::capture(const AppModel& model, const Grid& grid)
{
    PointTable table;
    JsonValue segments = JsonValue::array();
    std::unordered_map<const Segment*, int> segIds;
    for (const SegmentPtr& segment : model.getSegments()) {
        // emplace uses the map's size as the id, numbering each segment by its position.
        segIds.emplace(segment.get(), static_cast<int>(segIds.size()));
        segments.push_back(captureSegment(*segment, table));
    }
    JsonValue regions = JsonValue::array();
    for (const PatchPtr& patch : model.getPatches()) {
        JsonValue region = capturePatch(*patch, segIds, table);
        // A patch whose loops leave the model comes back null and is skipped.
        if (!region.is_null())
            regions.push_back(std::move(region));
    }

    const GridSettings settings = gridSettingsOf(grid);
    JsonValue doc;
    doc["format"] = FORMAT;
    doc["version"] = VERSION;
    doc["grid"] = {{"dx", settings.dx}, {"dy", settings.dy}, {"snap", settings.snap}};
    doc["points"] = std::move(table.coords);
    doc["segments"] = std::move(segments);
    doc["regions"] = std::move(regions);
    return doc;
}

ModelFile::Reading ModelFile::build(const JsonValue& doc)
{
    // No document is handed over here, so the caller's doc stays intact.
    return Reader().read(doc);
}

const std::vector<JsonText::Packing>& ModelFile::packings()
{
    // A list of point or node indices: whole numbers, packed flat with no rows.
    const auto indices = [](const char* path) { return JsonText::Packing{path, true, 0.0, 0, 0}; };
    // The static list is built on the first call and shared afterwards. It packs the coordinate
    // table as two-value rows within MAX_ABS_COORD, and mesh elements as whole-number rows of
    // three to four.
    static const std::vector<JsonText::Packing> lists = {
        {"/points", false, MAX_ABS_COORD, 2, 2}, indices("/segments/*/curve/points"),
        indices("/segments/*/polyline"),         indices("/segments/*/subdivision"),
        indices("/regions/*/polygon"),           indices("/regions/*/holes/*/polygon"),
        indices("/regions/*/mesh/nodes"),        {"/regions/*/mesh/elements", true, 0.0, 3, 4},
    };
    return lists;
}

ModelFile::Reading ModelFile::fromParsed(JsonText::Parsed parsed)
{
    // A parse failure is reported with the parser's own message and no content.
    if (!parsed.status)
        return {false, {}, "The file is not valid JSON: " + parsed.message + "."};
    // The parsed value is handed over as owned, so Reader can clear it and free its memory before
    // the checks.
    return Reader().read(parsed.value, &parsed.value);
}

void ModelFile::install(Content content, AppModel& model, Grid* grid)
{
    // A null grid leaves the grid untouched; only the model's content is replaced.
    if (grid) {
        grid->setGridSpace(content.grid.dx, content.grid.dy);
        grid->setSnapInfo(content.grid.snap);
    }
    model.replaceContent(std::move(content.segments), std::move(content.patches));
}

std::string ModelFile::toText(const AppModel& model, const Grid& grid)
{
    TextOutput output;
    // Text is produced by ModelWriter straight from the model, not by serializing the document
    // from capture.
    ModelWriter::write(model, gridSettingsOf(grid), output);
    return std::move(output.text);
}

ModelFile::Reading ModelFile::fromText(const std::string& text)
{
    return fromParsed(JsonText::parse(text, packings()));
}

// Every model file is one JSON object, so a file whose first byte after a
// UTF-8 byte-order mark and JSON white space is not "{" (an image, a text
// document, a JSON list, an empty file) is no model file at all; a file that
// does start as an object gets the parser's and the reader's detailed reasons.
// The file is read block by block as it is parsed, never whole.
ModelFile::Reading ModelFile::readFile(const std::string& path)
{
    // The file is opened with MAX_FILE_SIZE as its limit, and a failed open's message is returned
    // as it is.
    const BlockReader::Opened opened = BlockReader::open(path, MAX_FILE_SIZE);
    if (!opened.status)
        return {false, {}, opened.message};
    BlockReader& input = *opened.reader;
    // The peek itself can fail while reading; in that case the input's own failure is reported,
    // not the format message.
    if (input.firstByteOfJson() != '{')
        return {
            false, {}, input.failed() ? input.failure() : path + " is not a Karvel model file."};
    JsonText::Parsed parsed = JsonText::parse(input, packings());
    // A failure of the input during parsing takes precedence over whatever the parser reported.
    if (input.failed())
        return {false, {}, input.failure()};
    return fromParsed(std::move(parsed));
}

ModelFile::Writing ModelFile::writeFile(const std::string& path, const AppModel& model,
                                        const Grid& grid)
{
    // The grid settings are taken once, before writing, and the lambda uses them.
    const GridSettings settings = gridSettingsOf(grid);
    const TextFile::WriteResult written = TextFile::writeAtomically(
        path, [&](TextOutput& output) { ModelWriter::write(model, settings, output); });
    // The write's status and message are passed back unchanged.
    return {written.status, written.message};
}
