#ifndef TRANSFINTRILINEAR_H
#define TRANSFINTRILINEAR_H

#include "mesh/meshgenerator.h"

// Structured triangle mesh of a three-sided patch whose sides have equal
// subdivision counts n: n * n triangles placed by trilinear transfinite
// interpolation of the three sides.
class TransfinTrilinear : public MeshGenerator {
  public:
    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

    // Index of node (i, j), 0 <= i <= n, 0 <= j <= n - i: row i holds
    // n - i + 1 nodes and the rows are listed one after another.
    int mtxIdsToVecId(int i, int j) const;

  private:
    int n = 0;
    // Whether the loops last given had holes, the reason they were refused.
    bool refusedHoles = false;
};

#endif
