#ifndef MESHINVARIANTS_H
#define MESHINVARIANTS_H

// The mesh checker that every mesh test calls.

#include "geometry/patch.h"
#include "mesh/meshgenerator.h"
#include "support/builders.h"

#include <gtest/gtest.h>

#include <vector>

// Every node is set, every element has three or four indices into the nodes
// and runs counter-clockwise with a positive area, not flattened to a line
// (corners collinear up to rounding).
::testing::AssertionResult isValidMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements);

// isValidMesh, and the mesh fills the region that the closed boundary
// encloses, without gaps or overlaps:
// - every boundary point is a node (a node at the same place);
// - the edges conform: each edge between consecutive boundary points is the
//   side of exactly one element, which runs along it the boundary's way;
//   every other element side is the side of exactly two elements, one on
//   either side (a stretch of boundary that runs back over itself encloses
//   nothing and counts as an inner edge);
// - the element areas add up to the area the boundary encloses.
::testing::AssertionResult isSoundMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements,
                                       const std::vector<PntPtr>& boundary);

inline ::testing::AssertionResult isSoundMesh(const MeshResult& mesh,
                                              const std::vector<PntPtr>& boundary)
{
    return isSoundMesh(mesh.points, mesh.elements, boundary);
}

// The patch's mesh against the patch's boundary points.
inline ::testing::AssertionResult isSoundMesh(const Patch& patch)
{
    const PatchMesh& mesh = patch.getMesh();
    return isSoundMesh(mesh.points, mesh.elements, patch.getMeshBdryPoints());
}

#endif
