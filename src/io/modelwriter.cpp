/*
 * Writes the model as the model file's JSON text, appending straight to the output's string. A
 * Writer first numbers every distinct point object into a table and every segment by its position.
 * It also picks the regions whose loops refer only to the model's segments. Only then does it
 * write the format, version, grid, point table, segments and those regions, with each reference
 * written as a number into the table or the segment list. Numbering must come first, because the
 * records only look their numbers up and never add any.
 */
#include "io/modelwriter.h"

#include "model/appmodel.h"
#include "model/meshpatch.h"
#include "compgeom/decimaltext.h"
#include "io/jsontext.h"

#include <charconv>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The layout is JsonText's: a list or object that holds only plain values
// and lists of them is written on one line, any other has one item per line,
// indented two spaces a level.
class Writer {
  public:
    // out aliases output.text, so every append lands in the output directly.
    Writer(const AppModel& model, TextOutput& output)
        : model(model), out(output.text), output(output)
    {
    }

    void write(const ModelFile::GridSettings& grid)
    {
        // This must run before any record is written: pointIds and segmentIds only look numbers
        // up.
        numberPoints();
        out += "{\n  \"format\": ";
        text(ModelFile::FORMAT);
        out += ",\n  \"version\": ";
        whole(ModelFile::VERSION);
        out += ",\n  \"grid\": {\"dx\": ";
        DecimalText::append(out, grid.dx);
        out += ", \"dy\": ";
        DecimalText::append(out, grid.dy);
        out += ", \"snap\": ";
        flag(grid.snap);
        out += "},\n  \"points\": ";
        writePoints();
        out += ",\n  \"segments\": ";
        writeSegments();
        out += ",\n  \"regions\": ";
        writeRegions();
        out += "\n}\n";
    }

  private:
    // The point table: each distinct point object in order of first
    // appearance, segments first, then the regions that are written.
    void numberPoints()
    {
        for (const SegmentPtr& segment : model.getSegments()) {
            // A segment's number is its position in the model's list, and regions refer to it by
            // that number.
            segIds.emplace(segment.get(), static_cast<int>(segIds.size()));
            numberAll(segment->getCurve()->getCtrlPoints());
            numberAll(segment->getPolylinePts());
            numberAll(segment->getSdvPoints());
        }
        for (const PatchPtr& patch : model.getPatches())
            if (numberRegion(*patch))
                written.push_back(patch.get());
    }

    // Numbers the region's points as capturing it does, which drops a region
    // with a segment out of the model after numbering the points before it.
    bool numberRegion(const Patch& patch)
    {
        // A region with an outer segment missing from the model is dropped before any of its
        // points are numbered.
        if (!inModel(patch.getSegments()))
            return false;
        numberAll(patch.getPoints());
        for (const PatchLoop& hole : patch.getHoles()) {
            // A hole that fails this check leaves the outer polygon's points and the earlier
            // holes' points in the table, although the region is not written.
            if (!inModel(hole.segments))
                return false;
            numberAll(hole.pts);
        }
        numberAll(patch.getMesh().points);
        return true;
    }

    bool inModel(const std::vector<SegmentPtr>& loop) const
    {
        for (const SegmentPtr& segment : loop)
            if (segIds.count(segment.get()) == 0)
                return false;
        return true;
    }

    void numberAll(const std::vector<PntPtr>& points)
    {
        // A point gets the table's size as its number only the first time it is seen, so its
        // number is its position in the table. Example: points A, B, A give A 0 and B 1, with a
        // table of two.
        for (const PntPtr& p : points)
            if (ids.emplace(p.get(), static_cast<int>(table.size())).second)
                table.push_back(p.get());
    }

    void writePoints()
    {
        // Each point is written as [x, y] on its own line at depth 2. Its index in this list is
        // the number that other records use.
        openList(table.empty());
        for (std::size_t i = 0; i < table.size(); ++i) {
            item(i, 2);
            out += '[';
            DecimalText::append(out, table[i]->x);
            out += ", ";
            DecimalText::append(out, table[i]->y);
            out += ']';
            output.blockDone();
        }
        closeList(table.empty(), 1);
    }

    void writeSegments()
    {
        const std::vector<SegmentPtr>& segments = model.getSegments();
        openList(segments.empty());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            item(i, 2);
            writeSegment(*segments[i]);
            output.blockDone();
        }
        closeList(segments.empty(), 1);
    }

    void writeSegment(const Segment& segment)
    {
        const Curve& curve = *segment.getCurve();
        out += "{\n";
        // The members sit six spaces in, inside a segment item at four spaces, and the closing
        // brace goes back to four.
        name(segment.getName(), "      ", ",\n");
        out += "      \"curve\": {\"kind\": ";
        text(toString(curve.getType()));
        out += ", \"points\": ";
        pointIds(curve.getCtrlPoints());
        out += "},\n      \"polyline\": ";
        pointIds(segment.getPolylinePts());
        out += ",\n      \"subdivision\": ";
        pointIds(segment.getSdvPoints());
        out += "\n    }";
    }

    void writeRegions()
    {
        openList(written.empty());
        for (std::size_t i = 0; i < written.size(); ++i) {
            item(i, 2);
            writeRegion(*written[i]);
            output.blockDone();
        }
        closeList(written.empty(), 1);
    }

    static bool hasMesh(const Patch& patch)
    {
        // A mesh is written when it has nodes or elements; otherwise the "mesh" member is null.
        return !patch.getMesh().points.empty() || !patch.getMesh().elements.empty();
    }

    // On one line when it holds no hole and no mesh.
    void writeRegion(const Patch& patch)
    {
        // Example: a region named "a" with no holes and no mesh comes out as {"name": "a",
        // "segments": [0, 1], "orientations": [true, false], "polygon": [3, 4], "holes": [],
        // "mesh": null}.
        const bool oneLine = patch.getHoles().empty() && !hasMesh(patch);
        const char* const start = oneLine ? "" : "      ";
        const char* const next = oneLine ? ", " : ",\n";
        out += oneLine ? "{" : "{\n";
        name(patch.getName(), start, next);
        member(start, "segments");
        segmentIds(patch.getSegments());
        out += next;
        member(start, "orientations");
        flags(patch.getSegOrients());
        out += next;
        member(start, "polygon");
        pointIds(patch.getPoints());
        out += next;
        member(start, "holes");
        writeHoles(patch.getHoles());
        out += next;
        member(start, "mesh");
        if (hasMesh(patch))
            writeMesh(patch);
        else
            out += "null";
        // The multi-line form closes at four spaces, the depth of the regions list's items.
        out += oneLine ? "}" : "\n    }";
    }

    void writeHoles(const std::vector<PatchLoop>& holes)
    {
        openList(holes.empty());
        for (std::size_t k = 0; k < holes.size(); ++k) {
            // Each hole sits on one line at depth 4 inside the "holes" member. The list closes at
            // depth 3, lined up with the region's members.
            item(k, 4);
            out += "{\"segments\": ";
            segmentIds(holes[k].segments);
            out += ", \"orientations\": ";
            flags(holes[k].orients);
            out += ", \"polygon\": ";
            pointIds(holes[k].pts);
            out += '}';
        }
        closeList(holes.empty(), 3);
    }

    // On one line when it has neither settings nor elements.
    void writeMesh(const Patch& patch)
    {
        const PatchMesh& mesh = patch.getMesh();
        // Minimum angle and element size are written only for generators that MeshPatch reports as
        // using settings.
        const bool settings = MeshPatch::usesSettings(patch.getMeshGenerator());
        // Nodes alone do not break the line: a mesh with nodes, no elements and no settings stays
        // on one line.
        const bool oneLine = !settings && mesh.elements.empty();
        const char* const start = oneLine ? "" : "        ";
        const char* const next = oneLine ? ", " : ",\n";
        out += oneLine ? "{" : "{\n";
        member(start, "generator");
        whole(patch.getMeshGenerator());
        out += next;
        if (settings) {
            member(start, "settings");
            out += "{\"minimum angle\": ";
            DecimalText::append(out, patch.getMeshSettings().minimumAngle);
            out += ", \"element size\": ";
            DecimalText::append(out, patch.getMeshSettings().elementSize);
            out += '}';
            out += next;
        }
        member(start, "nodes");
        pointIds(mesh.points);
        out += next;
        member(start, "elements");
        writeElements(mesh.elements);
        // The multi-line mesh closes at six spaces, the depth of the region's members.
        out += oneLine ? "}" : "\n      }";
    }

    void writeElements(const std::vector<MeshElement>& elements)
    {
        openList(elements.empty());
        for (std::size_t e = 0; e < elements.size(); ++e) {
            // Each element goes on its own line at depth 5, with its entries as integers. The list
            // closes at depth 4, lined up with the mesh's members.
            item(e, 5);
            out += '[';
            for (std::size_t c = 0; c < elements[e].size(); ++c) {
                if (c > 0)
                    out += ", ";
                whole(elements[e][c]);
            }
            out += ']';
            output.blockDone();
        }
        closeList(elements.empty(), 4);
    }

    // A list of items on lines of their own: "[]" when empty.
    void openList(bool empty) { out += empty ? "[]" : "[\n"; }

    void closeList(bool empty, int depth)
    {
        // An empty list was already closed by openList's "[]".
        if (empty)
            return;
        // Example: depth 1 ends the list with a newline, two spaces and ].
        out += '\n';
        indent(depth);
        out += ']';
    }

    // Starts item i of a list whose items are at the depth.
    void item(std::size_t i, int depth)
    {
        // Items after the first are separated by a comma and a line break.
        if (i > 0)
            out += ",\n";
        indent(depth);
    }

    void indent(int depth) { out.append(static_cast<std::size_t>(2 * depth), ' '); }

    void member(const char* start, const char* key)
    {
        out += start;
        out += '"';
        out += key;
        out += "\": ";
    }

    // A record's name, written only where there is one.
    void name(const std::string& value, const char* start, const char* next)
    {
        // An empty name is left out entirely, separator included.
        if (value.empty())
            return;
        member(start, "name");
        text(value);
        out += next;
    }

    void text(const std::string& value)
    {
        // dump with indent -1 gives the compact quoted form with JSON escapes. Non-ASCII text is
        // kept unescaped, and the replace handler substitutes invalid UTF-8 instead of throwing.
        out += JsonValue(value).dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    }

    void whole(long long n)
    {
        // 24 characters hold any long long, which needs at most 19 digits plus a sign.
        char digits[24];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, n);
        out.append(digits, written.ptr);
    }

    void flag(bool value) { out += value ? "true" : "false"; }

    void pointIds(const std::vector<PntPtr>& points)
    {
        out += '[';
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                out += ", ";
            // at throws std::out_of_range for a point that was never numbered, so every point list
            // written here must have gone through numberPoints.
            whole(ids.at(points[i].get()));
        }
        out += ']';
    }

    void segmentIds(const std::vector<SegmentPtr>& segments)
    {
        out += '[';
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (i > 0)
                out += ", ";
            // Only the model's segments have numbers; inModel has already checked every loop of
            // the regions being written.
            whole(segIds.at(segments[i].get()));
        }
        out += ']';
    }

    void flags(const std::vector<bool>& values)
    {
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += ", ";
            flag(values[i]);
        }
        out += ']';
    }

    const AppModel& model;
    std::string& out;
    TextOutput& output;
    // ids maps each point object to its position in table.
    std::unordered_map<const Pnt2D*, int> ids;
    std::vector<const Pnt2D*> table;
    std::unordered_map<const Segment*, int> segIds;
    // The regions written: those whose loops hold only segments of the model.
    std::vector<const Patch*> written;
};

} // namespace

void ModelWriter::write(const AppModel& model, const ModelFile::GridSettings& grid,
                        TextOutput& output)
{
    // Each call uses a new Writer, so numbering always starts empty.
    Writer(model, output).write(grid);
}
