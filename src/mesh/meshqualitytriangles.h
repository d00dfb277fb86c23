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
// those sizes with no angle below the minimum angle setting (33 degrees at
// most), adding no node on a loop; then edge flips towards regular valences
// and moves of interior nodes raise the mean radius ratio, never lowering the
// mesh's smallest radius ratio nor its smallest angle below the one asked
// for. The library works on the boundary in a unit frame, as for
// MeshDelaunay. The boundary nodes come first, the given point objects
// themselves in their order, and no other node lies on a loop, so that
// neighbouring regions stay conforming.
class MeshQualityTriangles : public MeshGenerator {
  public:
    // The library's angle refinement is sure to end only up to about 20.7
    // degrees; in practice it ends up to about 33, while at 34 it already
    // gives up with worse triangles on a disk. A larger minimum angle is
    // taken as this.
    static constexpr double LARGEST_MINIMUM_ANGLE = 33.0;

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
