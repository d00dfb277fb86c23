#ifndef SCRIPTMODEL_H
#define SCRIPTMODEL_H

#include "io/modeldocument.h"
#include "python/mesharrays.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A refused command or a stale handle. The module turns it into karvel.Error:
// raising is how a binding reports to Python, so this layer throws where the
// core returns a failed result.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A script's reference to a curve (Entity = Segment) or a region (Patch) of
// one model. It does not keep the entity alive, and it answers only while
// the entity is in its model: once a command removed or replaced the entity,
// it raises ScriptError.
template <typename Entity> class EntityHandle {
  public:
    using EntityPtr = std::shared_ptr<Entity>;

    EntityHandle(std::shared_ptr<ModelDocument> document, const EntityPtr& entity)
        : document(std::move(document)), entity(entity), key(entity.get())
    {
    }

    bool isInModel() const { return document->getModel().contains(entity.lock()); }

    // The entity; raises when it is no longer in the model.
    EntityPtr get() const;
    // The entity's place in its model's list; raises as get does.
    int index() const;

    // A handle of another entity of the same model.
    template <typename Other>
    EntityHandle<Other> handleOf(const std::shared_ptr<Other>& other) const
    {
        return {document, other};
    }

    // What a command of the document is given: the entity while it is alive,
    // else null, which the command refuses as no longer in the model. Raises
    // for a handle of another model.
    EntityPtr forCommandOf(const ModelDocument& commandDocument) const;

    // One entity, one identity, also after it left the model: the control
    // block is compared, never an address that a new entity may reuse.
    bool operator==(const EntityHandle& other) const
    {
        return !entity.owner_before(other.entity) && !other.entity.owner_before(entity);
    }
    // Equal handles have the same key; a reused address only collides.
    std::size_t hash() const { return std::hash<const Entity*>()(key); }

  private:
    std::shared_ptr<ModelDocument> document;
    std::weak_ptr<Entity> entity;
    const Entity* key;
};

using CurveHandle = EntityHandle<Segment>;
using RegionHandle = EntityHandle<Patch>;

// The model of a script: a ModelDocument whose commands take and give
// handles and raise ScriptError with the window's message when they refuse.
class ScriptModel {
  public:
    ScriptModel();
    static ScriptModel open(const std::string& path);

    std::vector<CurveHandle> curves() const;
    std::vector<RegionHandle> regions() const;

    std::vector<CurveHandle> addCurve(CurveType kind, const std::vector<Pnt2D>& points);
    void remove(const std::vector<CurveHandle>& curves, const std::vector<RegionHandle>& regions);
    std::vector<CurveHandle> intersect(const CurveHandle& a, const CurveHandle& b);
    CurveHandle join(const CurveHandle& a, const CurveHandle& b);
    RegionHandle createRegion(const std::vector<CurveHandle>& curves);
    void name(const std::vector<CurveHandle>& curves, const std::vector<RegionHandle>& regions,
              const std::string& text);
    void subdivide(const std::vector<CurveHandle>& curves, int count, double ratio);
    void subdivideBySize(const std::vector<CurveHandle>& curves, double size, double ratio);
    // Returns what the generator notes of the meshes made (empty for nothing).
    std::string mesh(const std::vector<RegionHandle>& regions, int generatorCode,
                     const MeshSettings& settings);

    void save(const std::string& path) const;
    void exportMesh(const std::string& path);
    // The curves a DXF drawing added, and what the import tells of it
    // ("12 curves imported (millimetres); skipped: 3 TEXT").
    struct DrawingImport {
        std::vector<CurveHandle> curves;
        std::string summary;
    };
    DrawingImport importDrawing(const std::string& path);
    void exportDrawing(const std::string& path) const;
    MeshArrays meshArrays() const;

  private:
    std::vector<SegmentPtr> segmentsOf(const std::vector<CurveHandle>& curves) const;
    std::vector<PatchPtr> patchesOf(const std::vector<RegionHandle>& regions) const;
    std::vector<CurveHandle> curvesOf(const std::vector<SegmentPtr>& segments) const;
    std::vector<RegionHandle> regionsOf(const std::vector<PatchPtr>& patches) const;

    std::shared_ptr<ModelDocument> document;
};

#endif
