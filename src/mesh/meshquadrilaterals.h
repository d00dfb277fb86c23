#ifndef MESHQUADRILATERALS_H
#define MESHQUADRILATERALS_H

#include "mesh/meshgenerator.h"

#include <cstddef>
#include <string>
#include <vector>

// Quadrilateral mesh of a region with any number of sides and holes, on its
// boundary points as they are: the mesh's first nodes are the given point
// objects in their order, and no other node lies on a loop, so the meshes of
// neighbouring regions stay conforming.
//
// Every other point of each loop is kept, choosing the alternation that keeps
// the sharpest corners; the region within those coarse loops is
// triangulated; neighbouring triangles whose union is a convex quadrilateral
// are paired, the best-shaped first; every element is then split into
// quadrilaterals through its centroid and side midpoints, the midpoint of a
// coarse boundary side being the boundary point skipped there; last, the
// interior nodes are smoothed, each move kept only when every element about
// the node stays strictly convex and the worst of them gets no worse.
//
// A loop with an odd number of edges keeps one of them as a coarse side,
// unsplit: its triangle gives one quadrilateral and one triangle, and the
// result's note tells of it. A loop of three or four points alone is its own
// element. Convexity and orientation are decided exactly
// (CompGeom::signOrient2d): the generator refuses a region rather than give
// an inverted or non-convex element. The shape measures that rank pairings
// and moves are plain double arithmetic.
//
// settings.elementSize > 0 has the triangle step made by the quality
// triangles at twice that size (the split halves it); without it the
// triangles are sized by the longest coarse boundary edge.
// settings.minimumAngle is not used.
class MeshQuadrilaterals : public MeshGenerator {
  public:
    explicit MeshQuadrilaterals(const MeshSettings& settings = {});

    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

  private:
    MeshSettings settings;
    // Points per loop, the outer one first.
    std::vector<std::size_t> loopSizes;
};

#endif
