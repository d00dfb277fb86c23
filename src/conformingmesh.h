#ifndef CONFORMINGMESH_H
#define CONFORMINGMESH_H

#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"

#include <array>
#include <vector>

class AppModel;

// The meshes of all meshed regions of a model as one mesh, for solvers: one
// list of nodes, in which a node on a boundary that two regions share is
// listed once, the elements of each region, and the mesh edges along each
// boundary segment of those regions.
//
// Boundary nodes of different regions are one node when they are the same
// point object or lie closer than AppModel::DIST_TOL, the distance below
// which the model takes two end points as one (the Delaunay generator copies
// its boundary points, and a region's corner may be the end of either of the
// segments that meet there). Interior nodes are never merged.
class ConformingMesh {
  public:
    struct Region {
        // Index of the patch in the model's list.
        int patch = 0;
        // The number of nodes of the patch's own mesh.
        int nodeCount = 0;
        // Elements as indices into the nodes of the whole mesh.
        std::vector<MeshElement> elements;
        // The region's boundary segments (indices into the model's list), in
        // loop order, with the direction the loop runs through them.
        std::vector<int> segments;
        std::vector<bool> orientations;
    };

    struct BoundaryCurve {
        // Index of the segment in the model's list.
        int segment = 0;
        // Mesh edges from the segment's start to its end.
        std::vector<std::array<int, 2>> edges;
    };

    // Quality figures of one region's elements; angles in degrees.
    struct RegionQuality {
        double minAngle = 0.0;
        double maxAngle = 0.0;
        double minArea = 0.0;
        double maxArea = 0.0;
    };

    explicit ConformingMesh(const AppModel& model);

    const std::vector<Pnt2D>& getNodes() const { return nodes; }
    const std::vector<Region>& getRegions() const { return regions; }
    const std::vector<BoundaryCurve>& getCurves() const { return curves; }

    // Only for a region with at least one element.
    RegionQuality quality(const Region& region) const;

  private:
    std::vector<Pnt2D> nodes;
    std::vector<Region> regions;
    std::vector<BoundaryCurve> curves;
};

#endif
