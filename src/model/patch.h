#ifndef PATCH_H
#define PATCH_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"
#include "compgeom/tesselation.h"
#include "curves/curve.h"
#include "model/segment.h"
#include "model/selectable.h"
#include "mesh/meshgenerator.h"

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

// A region of the model: a closed, counter-clockwise loop of segments, each
// travelled in the direction its orientation flag gives, with the boundary
// polygon (points of the segments' polylines, first point not repeated), a
// selection flag and an optional mesh. The patch refers to its segments
// without owning them.
class Patch : public Selectable {
  public:
    // orients[i] is true when the loop runs through segments[i] from its
    // start point to its end point.
    Patch(std::vector<PntPtr> pts, std::vector<SegmentPtr> segments, std::vector<bool> orients);

    const std::vector<PntPtr>& getPoints() const { return pts; }
    const std::vector<SegmentPtr>& getSegments() const { return segments; }
    const std::vector<bool>& getSegOrients() const { return segOrients; }

    // The extent of the boundary polygon.
    BoundBox getBoundBox() const;

    // One loop: the subdivision counts of the segments in loop order.
    MeshLoops getMeshLoops() const;

    // The mesh boundary in loop order, each corner and subdivision point once,
    // without repeating the first point at the end.
    std::vector<PntPtr> getMeshBdryPoints() const;

    // The ear-clipping triangles of the boundary polygon, kept from one call to
    // the next for as long as the polygon's points stay where they were.
    const std::vector<TriangleIndices>& getTriangles() const;

    void setMesh(std::vector<PntPtr> points, std::vector<MeshElement> elements);
    void delMesh();
    const PatchMesh& getMesh() const { return mesh; }

    // The name the user gave the region (EntityName's rule); empty for none.
    const std::string& getName() const { return name; }
    void setName(std::string newName) { name = std::move(newName); }

    // The code of the generator that made the mesh; 0 while there is none.
    void setMeshGenerator(int code) { meshGenerator = code; }
    int getMeshGenerator() const { return meshGenerator; }

  private:
    std::vector<PntPtr> pts;
    std::vector<SegmentPtr> segments;
    std::vector<bool> segOrients;
    PatchMesh mesh;
    int meshGenerator = 0;
    std::string name;
    // The places of the points when the triangles were cut.
    mutable std::vector<Pnt2D> trianglesCutAt;
    mutable std::vector<TriangleIndices> triangles;
    mutable bool trianglesCut = false;
};

#endif
