#ifndef MESHQUALITYTRIANGLES_H
#define MESHQUALITYTRIANGLES_H

#include "mesh/meshgenerator.h"

#include <cstddef>
#include <string>
#include <vector>

// Triangle mesh of a patch with any number of sides and holes whose element
// sizes follow the boundary spacing: each boundary node asks for the mean
// length of its two edges, the interior for the linear blend of those, capped
// by the element size setting. The Triangle library refines the loops to
// those sizes with no angle below the minimum angle setting, adding no node
// on a loop; then interior nodes move, one at a time, where they raise their
// triangles' mean radius ratio without lowering their smallest radius ratio
// or smallest angle. The boundary nodes come first, the given point objects
// themselves in their order, and no other node lies on a loop, so that
// neighbouring regions stay conforming.
class MeshQualityTriangles : public MeshGenerator {
  public:
    explicit MeshQualityTriangles(const MeshSettings& settings = {});

    bool setLoops(const MeshLoops& loops) override;
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) override;
    std::string describeNeeds() const override;

  private:
    MeshSettings settings;
    // Points per loop, the outer one first, when the region has holes; empty
    // for a region without, whose boundary is all the points given.
    std::vector<std::size_t> loopSizes;
};

#endif
