#ifndef REGIONS_H
#define REGIONS_H

// Named regions that the tests of the three mesh generators share, as
// corners in counter-clockwise order, and their boundaries subdivided as the
// subdivision window subdivides straight sides.

#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"
#include "model/meshsegment.h"
#include "support/meshinvariants.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace regions {

inline const std::vector<Pnt2D> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// A convex quadrilateral without parallel sides.
inline const std::vector<Pnt2D> skewedQuad = {{0, 0}, {6, 1}, {7, 5}, {-1, 4}};
inline const std::vector<Pnt2D> rightTriangle = {{0, 0}, {3, 0}, {0, 3}};
// A triangle with no side along an axis.
inline const std::vector<Pnt2D> slantedTriangle = {{1, -1}, {7, 2}, {-2, 5}};
inline const std::vector<Pnt2D> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

} // namespace regions

struct Division {
    int parts;
    double ratio;
};

// The corners with each side subdivided as the subdivision window does, side
// c from corner c to the next by divisions[c]; on a slanted side rounding
// leaves the points a hair off the straight line.
inline std::vector<PntPtr> subdividedPolygon(const std::vector<Pnt2D>& corners,
                                             const std::vector<Division>& divisions)
{
    std::vector<PntPtr> boundary;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        boundary.push_back(std::make_shared<Pnt2D>(corners[c]));
        for (const PntPtr& p :
             MeshSegment::generateLineSdvPnts(corners[c], corners[(c + 1) % corners.size()],
                                              divisions[c].parts, divisions[c].ratio))
            boundary.push_back(p);
    }
    return boundary;
}

inline std::vector<PntPtr> subdividedPolygon(const std::vector<Pnt2D>& corners, int parts,
                                             double ratio)
{
    return subdividedPolygon(corners, std::vector<Division>(corners.size(), {parts, ratio}));
}

// A named region with its sides subdivided alike, as the generators'
// tests mesh it.
struct RegionCase {
    std::string name;
    std::vector<Pnt2D> corners;
    int parts;
    double ratio;

    std::vector<PntPtr> boundary() const { return subdividedPolygon(corners, parts, ratio); }
    MeshLoops loops() const { return {std::vector<int>(corners.size(), parts)}; }
};

// Meshes each region with a fresh generator and expects the mesh sound.
template <typename Generator> void expectSoundMeshes(const std::vector<RegionCase>& cases)
{
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PntPtr> boundary = c.boundary();
        Generator generator;
        ASSERT_TRUE(generator.setLoops(c.loops()));
        EXPECT_TRUE(isSoundMesh(generator.generateMesh(boundary), boundary));
    }
}

#endif
