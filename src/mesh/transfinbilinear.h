#ifndef TRANSFINBILINEAR_H
#define TRANSFINBILINEAR_H

#include "mesh/meshgenerator.h"

// Structured quadrilateral mesh of a four-sided patch whose opposite sides
// have equal subdivision counts, by bilinearly blended transfinite
// interpolation of the four sides.
class TransfinBilinear : public MeshGenerator {
  public:
    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

    // Index of grid node (row i, column j): rows run from the first side
    // (i = 0) to the third (i = nv), columns from the fourth (j = 0) to the
    // second (j = nu).
    int mtxIdsToVecId(int i, int j) const;

  private:
    int nu = 0;
    int nv = 0;
    // Whether the loops last given had holes, the reason they were refused.
    bool refusedHoles = false;
};

#endif
