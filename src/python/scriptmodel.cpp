/*
 * Wraps the ModelDocument's commands for scripts. Each method turns handles into entity pointers,
 * runs the command, passes the result through accepted so that a refusal raises ScriptError with
 * its message, and wraps the returned segments or patches as new handles. Handles share the
 * document through a shared_ptr but hold their entity only through a weak_ptr, so every use checks
 * again whether the entity still exists. The handle's key pointer is used only for its type, to
 * pick the matching error text and entity list among the overloads below.
 */
#include "python/scriptmodel.h"

#include <algorithm>
#include <utility>

namespace {

// Raises the refusal's message; else gives the result back.
CommandResult accepted(CommandResult result)
{
    // Turns the core's failed result into an exception. This is the only path by which a refusal
    // reaches the script.
    if (!result.status)
        throw ScriptError(result.message);
    return result;
}

// These overloads are chosen by the static type of the key and never dereference it, so a key
// whose entity is gone still selects the right text.
const char* noLonger(const Segment*)
{
    return AppModel::NO_LONGER_CURVE;
}

const char* noLonger(const Patch*)
{
    return AppModel::NO_LONGER_REGION;
}

const char* ofAnotherModel(const Segment*)
{
    return "The curve belongs to another model.";
}

const char* ofAnotherModel(const Patch*)
{
    return "The region belongs to another model.";
}

const std::vector<SegmentPtr>& listOf(const AppModel& model, const Segment*)
{
    return model.getSegments();
}

const std::vector<PatchPtr>& listOf(const AppModel& model, const Patch*)
{
    return model.getPatches();
}

} // namespace

template <typename Entity>
typename EntityHandle<Entity>::EntityPtr EntityHandle<Entity>::get() const
{
    // lock gives null once the entity is destroyed. The model's contains decides on the locked
    // pointer, null or not, so an entity that a command replaced also raises while something else
    // still keeps it alive.
    EntityPtr alive = entity.lock();
    if (!document->getModel().contains(alive))
        throw ScriptError(noLonger(key));
    return alive;
}

template <typename Entity> int EntityHandle<Entity>::index() const
{
    const auto& list = listOf(document->getModel(), key);
    // The 0-based position is the distance from the start. get runs before find compares, so a
    // stale handle raises before any search.
    return static_cast<int>(std::find(list.begin(), list.end(), get()) - list.begin());
}

template <typename Entity>
typename EntityHandle<Entity>::EntityPtr
EntityHandle<Entity>::forCommandOf(const ModelDocument& commandDocument) const
{
    // Identity is the document's address: a handle from another ScriptModel raises even when that
    // model holds an equal entity.
    if (document.get() != &commandDocument)
        throw ScriptError(ofAnotherModel(key));
    // Unlike get, this checks no membership. A destroyed entity comes out as null and an alive but
    // removed one passes through, and the command itself refuses them.
    return entity.lock();
}

// The member definitions live in this file, so both handle kinds are instantiated here for other
// files to link against.
template class EntityHandle<Segment>;
template class EntityHandle<Patch>;

// Copies of a ScriptModel share this document through the shared_ptr, so a command made through
// one copy shows in all of them.
ScriptModel::ScriptModel() : document(std::make_shared<ModelDocument>()) {}

ScriptModel ScriptModel::open(const std::string& path)
{
    ScriptModel opened;
    // When open refuses, the throw destroys opened, so no half-opened model reaches the script.
    accepted(opened.document->open(path));
    return opened;
}

std::vector<CurveHandle> ScriptModel::curves() const
{
    return curvesOf(document->getModel().getSegments());
}

std::vector<RegionHandle> ScriptModel::regions() const
{
    return regionsOf(document->getModel().getPatches());
}

std::vector<CurveHandle> ScriptModel::addCurve(CurveType kind, const std::vector<Pnt2D>& points)
{
    // One handle is made for each segment the command reports, in the command's order.
    return curvesOf(accepted(document->addCurve(kind, points)).segments);
}

void ScriptModel::remove(const std::vector<CurveHandle>& curves,
                         const std::vector<RegionHandle>& regions)
{
    accepted(document->deleteEntities(segmentsOf(curves), patchesOf(regions)));
}

std::vector<CurveHandle> ScriptModel::intersect(const CurveHandle& a, const CurveHandle& b)
{
    // Both handles are checked against this document before the command runs, so a foreign curve
    // raises and the model stays unchanged.
    return curvesOf(
        accepted(document->intersect(a.forCommandOf(*document), b.forCommandOf(*document)))
            .segments);
}

CurveHandle ScriptModel::join(const CurveHandle& a, const CurveHandle& b)
{
    return curvesOf(accepted(document->join(a.forCommandOf(*document), b.forCommandOf(*document)))
                        .segments)
        .front();
}

RegionHandle ScriptModel::createRegion(const std::vector<CurveHandle>& curves)
{
    return regionsOf(accepted(document->createRegion(segmentsOf(curves))).patches).front();
}

void ScriptModel::name(const std::vector<CurveHandle>& curves,
                       const std::vector<RegionHandle>& regions, const std::string& text)
{
    accepted(document->name(segmentsOf(curves), patchesOf(regions), text));
}

void ScriptModel::subdivide(const std::vector<CurveHandle>& curves, int count, double ratio)
{
    accepted(document->subdivide(segmentsOf(curves), count, ratio));
}

void ScriptModel::subdivideBySize(const std::vector<CurveHandle>& curves, double size, double ratio)
{
    accepted(document->subdivideBySize(segmentsOf(curves), size, ratio));
}

std::string ScriptModel::mesh(const std::vector<RegionHandle>& regions, int generatorCode,
                              const MeshSettings& settings)
{
    // On success the message is the generator's note, not an error.
    return accepted(document->mesh(patchesOf(regions), generatorCode, settings)).message;
}

void ScriptModel::save(const std::string& path) const
{
    accepted(document->save(path));
}

void ScriptModel::exportMesh(const std::string& path)
{
    accepted(document->exportMesh(path));
}

ScriptModel::DrawingImport ScriptModel::importDrawing(const std::string& path)
{
    // The summary comes from the same result whose status accepted checked.
    CommandResult imported = accepted(document->importDrawing(path));
    return {curvesOf(imported.segments), imported.message};
}

void ScriptModel::exportDrawing(const std::string& path) const
{
    accepted(document->exportDrawing(path));
}

MeshArrays ScriptModel::meshArrays() const
{
    // This reads the model directly instead of running a document command, so it changes nothing.
    MeshArraysBuilding built = meshArraysOf(document->getModel());
    if (!built.status)
        throw ScriptError(built.message);
    // The tables are moved out, not copied.
    return std::move(built.arrays);
}

std::vector<SegmentPtr> ScriptModel::segmentsOf(const std::vector<CurveHandle>& curves) const
{
    std::vector<SegmentPtr> segments;
    for (const CurveHandle& curve : curves)
        segments.push_back(curve.forCommandOf(*document));
    return segments;
}

std::vector<PatchPtr> ScriptModel::patchesOf(const std::vector<RegionHandle>& regions) const
{
    std::vector<PatchPtr> patches;
    for (const RegionHandle& region : regions)
        patches.push_back(region.forCommandOf(*document));
    return patches;
}

std::vector<CurveHandle> ScriptModel::curvesOf(const std::vector<SegmentPtr>& segments) const
{
    std::vector<CurveHandle> curves;
    for (const SegmentPtr& segment : segments)
        curves.emplace_back(document, segment);
    return curves;
}

std::vector<RegionHandle> ScriptModel::regionsOf(const std::vector<PatchPtr>& patches) const
{
    std::vector<RegionHandle> regions;
    for (const PatchPtr& patch : patches)
        regions.emplace_back(document, patch);
    return regions;
}
