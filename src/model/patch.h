#ifndef PATCH_H
#define PATCH_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"
#include "compgeom/tesselation.h"
#include "curves/curve.h"
#include "model/changestamp.h"
#include "model/segment.h"
#include "model/selectable.h"
#include "mesh/meshgenerator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Patch;
using PatchPtr = std::shared_ptr<Patch>;

// The mesh of a patch: its nodes and its elements (indices into the nodes).
struct PatchMesh {
    std::vector<PntPtr> points;
    std::vector<MeshElement> elements;
};

// One closed loop of segments, each travelled in the direction its
// orientation flag gives (true: from its start point to its end point), with
// its polygon: the points of the segments' polylines in loop order, first
// point not repeated.
struct PatchLoop {
    std::vector<PntPtr> pts;
    std::vector<SegmentPtr> segments;
    std::vector<bool> orients;
};

// A region of the model: a counter-clockwise outer loop of segments and any
// number of clockwise holes inside it, with a selection flag and an optional
// mesh. The patch refers to its segments without owning them.
class Patch : public Selectable {
  public:
    Patch(std::vector<PntPtr> pts, std::vector<SegmentPtr> segments, std::vector<bool> orients,
          std::vector<PatchLoop> holes = {});

    // The polygon Create Region builds from a loop: each segment gives its
    // polyline points in loop direction, except the one at which it hands
    // over to the next segment.
    static std::vector<PntPtr> polygonOfLoop(const std::vector<SegmentPtr>& segments,
                                             const std::vector<bool>& orients);

    // The outer loop.
    const std::vector<PntPtr>& getPoints() const { return pts; }
    const std::vector<SegmentPtr>& getSegments() const { return segments; }
    const std::vector<bool>& getSegOrients() const { return segOrients; }

    const std::vector<PatchLoop>& getHoles() const { return holes; }
    // The segments of every loop: the outer loop's, then each hole's.
    std::vector<SegmentPtr> getAllSegments() const;
    bool isBoundedBy(const SegmentPtr& segment) const;
    // Every loop, outer first.
    std::vector<PatchLoop> getLoops() const;
    // The points of every loop's polygon, outer first, in one list.
    const std::vector<PntPtr>& getFillPoints() const { return fillPts; }

    // The extent of the outer polygon.
    BoundBox getBoundBox() const;

    // Whether the point lies in the region: inside the outer polygon and in
    // none of the holes (the crossing-number test of CompGeom).
    bool contains(const Pnt2D& p) const;

    // One list per loop, outer first: the subdivision counts of the segments
    // in loop order.
    MeshLoops getMeshLoops() const;

    // Each loop's mesh boundary in loop order, outer first, each corner and
    // subdivision point once, without repeating the first point at the end.
    std::vector<std::vector<PntPtr>> getMeshBdryLoops() const;
    // getMeshBdryLoops in one list.
    std::vector<PntPtr> getMeshBdryPoints() const;

    // The triangles of the region, holes left open, as indices into
    // getFillPoints(); kept from one call to the next for as long as the
    // points stay where they were.
    const std::vector<TriangleIndices>& getTriangles() const;

    void setMesh(std::vector<PntPtr> points, std::vector<MeshElement> elements);
    void delMesh();
    const PatchMesh& getMesh() const { return mesh; }

    // The name the user gave the region (EntityName's rule); empty for none.
    const std::string& getName() const { return name; }
    void setName(std::string newName)
    {
        name = std::move(newName);
        changeStamp.renew();
    }

    // The code of the generator that made the mesh; 0 while there is none.
    void setMeshGenerator(int code)
    {
        meshGenerator = code;
        changeStamp.renew();
    }
    int getMeshGenerator() const { return meshGenerator; }
    // The settings the generator made the mesh with; the defaults for a
    // generator that has none.
    void setMeshSettings(const MeshSettings& settings)
    {
        meshSettings = settings;
        changeStamp.renew();
    }

    // Renewed by every change of the mesh, its generator, its settings or
    // the name.
    std::uint64_t getChangeStamp() const { return changeStamp.get(); }
    const MeshSettings& getMeshSettings() const { return meshSettings; }

  private:
    std::vector<PntPtr> pts;
    std::vector<SegmentPtr> segments;
    std::vector<bool> segOrients;
    std::vector<PatchLoop> holes;
    std::vector<PntPtr> fillPts;
    PatchMesh mesh;
    int meshGenerator = 0;
    MeshSettings meshSettings;
    std::string name;
    ChangeStamp changeStamp;
    // The places of the points when the triangles were cut.
    mutable std::vector<Pnt2D> trianglesCutAt;
    mutable std::vector<TriangleIndices> triangles;
    mutable bool trianglesCut = false;
};

#endif
