#ifndef CONFORMINGMESH_H
#define CONFORMINGMESH_H

#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"

#include <string>
#include <vector>

class AppModel;

// The meshes of all meshed regions of a model as one mesh, for solvers: one
// list of nodes, in which a node on a boundary that two regions share is
// listed once, the elements of each region, and the mesh edges along each
// boundary segment of those regions.
//
// Nodes are merged by identity, never by distance, so the mesh is the same
// at any scale. A region's mesh holds its boundary point objects themselves
// (the segments' end and subdivision points) as nodes: a subdivision point of
// a segment that two regions share is one node because it is one object. The
// segments that meet at a corner usually end in distinct point objects; the
// regions' loops, holes included, tell which ends are one vertex (the end of
// each segment and the start of the next), and all such ends are one node. A
// hole's curve that is also the boundary of a region inside the hole is one
// curve, whose nodes both regions share. Interior nodes are
// never merged.
//
// The nodes come in the order of the places they lie on: first the corners,
// then each boundary curve's subdivision points from its start to its end,
// then each region's interior nodes.
//
// Physical groups gather what a solver tells apart by name: one group per
// distinct name of the curves (dimension 1) and one per distinct name of the
// regions (dimension 2), in order of first appearance; an unnamed curve or
// region is a group of its own, "segment_<k>" or "region_<k>", whose tag is k
// (the entity's place in the model's list, counting from 1). The named groups
// of a dimension take the tags after those of all the model's entities of
// that dimension, so no two groups of a dimension share a tag.
class ConformingMesh {
  public:
    struct Group {
        int dim = 1;
        int tag = 0;
        std::string name;
    };

    struct Region {
        // Index of the patch in the model's list.
        int patch = 0;
        // The number of nodes of the patch's own mesh.
        int nodeCount = 0;
        // Elements as indices into the nodes of the whole mesh.
        std::vector<MeshElement> elements;
        // The region's boundary segments (indices into the model's list), in
        // loop order, the outer loop's then each hole's, with the direction
        // the loop runs through them.
        std::vector<int> segments;
        std::vector<bool> orientations;
        // The region's interior nodes, those on none of its segments.
        int firstInterior = 0;
        int interiorCount = 0;
        // The tag of its physical group.
        int group = 0;
    };

    struct BoundaryCurve {
        // Index of the segment in the model's list.
        int segment = 0;
        // The segment's nodes from its start corner through its subdivision
        // points to its end corner; the corners are indices below
        // getCornerCount(), the same for a closed segment.
        std::vector<int> nodes;
        // The tag of its physical group.
        int group = 0;
    };

    // Quality figures of one region's elements; angles in degrees.
    struct RegionQuality {
        double minAngle = 0.0;
        double maxAngle = 0.0;
        double minArea = 0.0;
        double maxArea = 0.0;
        // Elements whose area is not positive.
        int invertedOrDegenerate = 0;
    };

    struct Building;

    // Refuses, naming the region, a model in which a meshed region's boundary
    // point is not a node of its mesh.
    static Building build(const AppModel& model);

    const std::vector<Pnt2D>& getNodes() const { return nodes; }
    int getCornerCount() const { return cornerCount; }
    const std::vector<Region>& getRegions() const { return regions; }
    const std::vector<BoundaryCurve>& getCurves() const { return curves; }
    // The groups of the curves, then those of the regions.
    const std::vector<Group>& getGroups() const { return groups; }

    // The curve's mesh edges from its start to its end: each pair of
    // consecutive nodes, but none from a corner to itself (a closed curve
    // without subdivision points).
    static std::vector<MeshElement> lineElements(const BoundaryCurve& curve);
    // The line elements of the group's curves, or the elements of its regions.
    std::size_t elementCount(const Group& group) const;

    // Only for a region with at least one element. The angle at a corner is
    // measured from the edge to the next corner counter-clockwise round to
    // the edge to the previous one: inside the element when it runs
    // counter-clockwise, as it should, so a reflex corner reads above 180;
    // an inverted (clockwise) element's corners read 360 less their angle.
    // Areas are signed, positive counter-clockwise, in double arithmetic.
    RegionQuality quality(const Region& region) const;

  private:
    std::vector<Pnt2D> nodes;
    int cornerCount = 0;
    std::vector<Region> regions;
    std::vector<BoundaryCurve> curves;
    std::vector<Group> groups;

    friend class ConformingMeshAssembly;
};

struct ConformingMesh::Building {
    bool status = false;
    std::string message;
    ConformingMesh mesh;
};

#endif
