/*
 * Holds one AppModel and its Grid, and serves as the single entry point for commands. Geometric
 * commands go to AppModel unchanged. File commands call ModelFile, MeshExport, DxfImport or
 * DxfWriter and turn their status and message into a CommandResult, putting a heading before the
 * reason on failure. meshAsStored meshes the patches one after another with each one's stored or
 * fallback generator and gathers their notes into one message.
 */
#include "io/modeldocument.h"

#include "io/dxfimport.h"
#include "io/dxfwriter.h"
#include "io/meshexport.h"
#include "io/modelfile.h"

#include <algorithm>
#include <utility>

namespace {

// On success the message is empty; on failure it is the heading followed by the reason. Both
// entity lists are always empty.
CommandResult fileResult(bool status, const std::string& heading, const std::string& why)
{
    return {status, status ? std::string() : heading + why, {}, {}};
}

} // namespace

ModelDocument::ModelDocument() : ModelDocument(nullptr, nullptr, nullptr) {}

ModelDocument::ModelDocument(UserMessenger* messenger, MeshSegment* meshSegment,
                             MeshPatch* meshPatch)
    : model(messenger, meshSegment, meshPatch)
{
}

CommandResult ModelDocument::addCurve(CurveType kind, const std::vector<Pnt2D>& points, double tol)
{
    return model.addCurve(kind, points, tol);
}

CommandResult ModelDocument::deleteEntities(const std::vector<SegmentPtr>& segs,
                                            const std::vector<PatchPtr>& regions)
{
    return model.deleteEntities(segs, regions);
}

CommandResult ModelDocument::intersect(const SegmentPtr& segA, const SegmentPtr& segB)
{
    return model.intersect(segA, segB);
}

CommandResult ModelDocument::join(const SegmentPtr& segA, const SegmentPtr& segB)
{
    return model.join(segA, segB);
}

CommandResult ModelDocument::createRegion(const std::vector<SegmentPtr>& segs)
{
    return model.createRegion(segs);
}

CommandResult ModelDocument::name(const std::vector<SegmentPtr>& segs,
                                  const std::vector<PatchPtr>& regions, const std::string& text)
{
    return model.nameEntities(segs, regions, text);
}

CommandResult ModelDocument::subdivide(const std::vector<SegmentPtr>& segs, int count, double ratio)
{
    return model.subdivide(segs, count, ratio);
}

CommandResult ModelDocument::subdivideBySize(const std::vector<SegmentPtr>& segs, double size,
                                             double ratio)
{
    return model.subdivideBySize(segs, size, ratio);
}

CommandResult ModelDocument::mesh(const std::vector<PatchPtr>& regions, int generatorCode,
                                  const MeshSettings& settings)
{
    return model.mesh(regions, generatorCode, settings);
}

CommandResult ModelDocument::newModel()
{
    // Installing default-constructed content resets both the model and the grid.
    ModelFile::install({}, model, &grid);
    return {true, {}, {}, {}};
}

CommandResult ModelDocument::open(const std::string& path)
{
    // The file is read first and installed only on success, so a failed read leaves the model and
    // grid as they were.
    ModelFile::Reading reading = ModelFile::readFile(path);
    if (reading.status)
        ModelFile::install(std::move(reading.content), model, &grid);
    return fileResult(reading.status, "Cannot open the model:\n", reading.message);
}

CommandResult ModelDocument::save(const std::string& path) const
{
    const ModelFile::Writing written = ModelFile::writeFile(path, model, grid);
    return fileResult(written.status, "Cannot save the model:\n", written.message);
}

CommandResult ModelDocument::exportMesh(const std::string& path)
{
    const MeshExport::Writing written = MeshExport::writeFile(path, model);
    return fileResult(written.status, "Cannot export the mesh:\n", written.message);
}

CommandResult ModelDocument::importDrawing(const std::string& path)
{
    // The segments are copied before the import, so the new ones can be found afterwards as those
    // not in this list. Each new segment is looked up linearly.
    const std::vector<SegmentPtr> before = model.getSegments();
    const DxfImport::Result imported = DxfImport::fromFile(path, model);
    if (!imported.status)
        return fileResult(false, "Cannot import the drawing:\n", imported.message);
    CommandResult result{true, DxfImport::summary(imported), {}, {}};
    for (const SegmentPtr& seg : model.getSegments())
        if (std::find(before.begin(), before.end(), seg) == before.end())
            result.segments.push_back(seg);
    return result;
}

CommandResult ModelDocument::exportDrawing(const std::string& path) const
{
    const DxfWriter::Writing written = DxfWriter::writeFile(model, path);
    return fileResult(written.status, "Cannot export the drawing:\n", written.message);
}

// One patch at a time, each with its own generator; a note told by several
// meshes is told once.
CommandResult ModelDocument::meshAsStored(int fallbackCode, const MeshSettings& fallbackSettings)
{
    CommandResult result{true, {}, {}, {}};
    std::vector<std::string> lines;
    const std::vector<PatchPtr> regions = model.getPatches();
    for (std::size_t k = 0; k < regions.size(); ++k) {
        const PatchPtr& patch = regions[k];
        // A stored generator of 0 means unknown, so the fallback is used instead.
        const bool stored = patch->getMeshGenerator() != 0;
        const int code = stored ? patch->getMeshGenerator() : fallbackCode;
        const std::string number = std::to_string(k + 1);
        // Only reached when neither the patch nor the caller supplies a generator.
        if (code == 0) {
            lines.push_back("Region " + number + " has no generator: left unmeshed.");
            continue;
        }
        CommandResult meshed =
            model.mesh({patch}, code, stored ? patch->getMeshSettings() : fallbackSettings);
        if (!meshed.status) {
            // Takes the mesh message to begin with this heading and inserts the region number
            // after it: "Cannot mesh region: why" becomes "Cannot mesh region 3: why". Patches
            // meshed before the failure are listed in the result and keep their new meshes.
            const std::string heading = "Cannot mesh region";
            return {false,
                    heading + " " + number + meshed.message.substr(heading.size()),
                    {},
                    result.patches};
        }
        result.patches.push_back(patch);
        // Each distinct note is kept once, in the order first seen.
        if (!meshed.message.empty() &&
            std::find(lines.begin(), lines.end(), meshed.message) == lines.end())
            lines.push_back(meshed.message);
    }
    // The notes are joined one per line, with no trailing line break.
    for (const std::string& line : lines)
        result.message += (result.message.empty() ? "" : "\n") + line;
    return result;
}
