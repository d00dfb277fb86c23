#ifndef MESHDELAUNAY_H
#define MESHDELAUNAY_H

#include "mesh/meshgenerator.h"

// Unstructured triangle mesh of a patch with any number of sides: the
// boundary polygon, its edges kept as they are, is triangulated and refined
// by the Triangle library with an area bound from the longest boundary edge,
// and the result is filtered down to the patch. The library works on the
// boundary moved and scaled into a unit square, so the size and place of the
// region do not matter; a boundary with a non-finite coordinate is refused.
// The mesh's first nodes are the given boundary point objects themselves, in
// their order; the inserted nodes follow.
class MeshDelaunay : public MeshGenerator {
  public:
    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

    // True when the point lies within tol (per axis) of an edge of the closed
    // polygon through the loop points.
    static bool pickLoop(const std::vector<PntPtr>& loopPts, const Pnt2D& pnt, double tol);

  private:
    static MeshResult meshInUnitFrame(const std::vector<PntPtr>& bdryPts);
};

#endif
