#ifndef MESHGENERATOR_H
#define MESHGENERATOR_H

#include "compgeom/pnt2d.h"
#include "mesh/meshelement.h"

#include <string>
#include <vector>

// Subdivision counts of a patch's segments, one list per boundary loop: the
// outer loop first, then the holes.
using MeshLoops = std::vector<std::vector<int>>;

struct MeshResult {
    bool status = false;
    std::vector<PntPtr> points;
    std::vector<MeshElement> elements;
    // What the user should know of a mesh that was made but differs from
    // what was asked (empty when nothing): told once per command.
    std::string note;
};

// The settings of the generators that size their elements themselves.
struct MeshSettings {
    // No triangle angle below this, in degrees.
    double minimumAngle = 30.0;
    // The target element edge length; 0 takes it from the boundary spacing.
    double elementSize = 0.0;

    friend bool operator==(const MeshSettings& a, const MeshSettings& b)
    {
        return a.minimumAngle == b.minimumAngle && a.elementSize == b.elementSize;
    }
    friend bool operator!=(const MeshSettings& a, const MeshSettings& b) { return !(a == b); }
};

// Common interface of the patch mesh generators. A generator is used in two
// steps on the same patch: setLoops checks the boundary divisions and keeps
// what generateMesh needs; generateMesh then builds the mesh from the
// patch's boundary points, those of all loops in the order of setLoops, each
// loop's first point not repeated: the outer loop's counter-clockwise, then
// each hole's clockwise (the region is on the left of every loop). Loop k
// has as many points as the sum of its subdivision counts.
class MeshGenerator {
  public:
    static constexpr int TRANSFIN_BILINEAR = 1;
    static constexpr int TRANSFIN_TRILINEAR = 2;
    static constexpr int DELAUNAY_TRIANGULATION = 3;
    static constexpr int QUALITY_TRIANGLES = 4;
    static constexpr int QUADRILATERALS = 5;

    // What the transfinite generators tell of a region with holes, which no
    // map of a square or a triangle covers.
    static constexpr const char* TRANSFINITE_NEEDS_NO_HOLES =
        "Transfinite meshing needs a region without holes.";

    virtual ~MeshGenerator() = default;

    virtual bool setLoops(const MeshLoops& loops) = 0;
    virtual MeshResult generateMesh(const std::vector<PntPtr>& bdryPts) = 0;

    // What a region must offer for this generator, told to the user when it
    // refuses one.
    virtual std::string describeNeeds() const = 0;
};

#endif
