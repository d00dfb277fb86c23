#ifndef MESHDELAUNAY_H
#define MESHDELAUNAY_H

#include "mesh/meshgenerator.h"

// Unstructured triangle mesh of a patch with any number of sides and holes:
// the boundary loops, their edges kept as they are, are triangulated and
// refined by the Triangle library with an area bound from the longest edge
// of any loop, and the result is filtered down to the area between the
// loops. The library works on the boundary moved and scaled into a unit
// square, so the size and place of the region do not matter; a boundary with
// a non-finite coordinate, or with a hole that encloses no area, is refused.
// The mesh's first nodes are the given boundary point objects of every loop
// themselves, in their order; the inserted nodes follow, none on a loop.
class MeshDelaunay : public MeshGenerator {
  public:
    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

    // True when the point lies within tol (per axis) of an edge of the closed
    // polygon through the loop points.
    static bool pickLoop(const std::vector<PntPtr>& loopPts, const Pnt2D& pnt, double tol);

  private:
    // Points per loop, the outer one first, when the region has holes; empty
    // for a region without, whose boundary is all the points given.
    std::vector<std::size_t> loopSizes;
};

#endif
