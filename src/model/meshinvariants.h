#ifndef MESHINVARIANTS_H
#define MESHINVARIANTS_H

// The mesh checkers, free of any test framework: the product runs them on
// every mesh it makes or reads, the tests on every mesh they make. Parts
// are named as in the model file's mesh: "nodes/4", "elements/3".

#include "model/invariantcheck.h"
#include "compgeom/pnt2d.h"
#include "mesh/meshelement.h"

#include <vector>

// Every node is set and finite; every element has three or four distinct
// indices into the nodes, at distinct places (exact comparison), and runs
// counter-clockwise with a positive area, not flattened to a line (corners
// collinear up to rounding: toleranced, relative to the element's size); a
// quadrilateral's sides do not cross each other (exact orientation tests).
InvariantCheck checkMeshElements(const std::vector<PntPtr>& nodes,
                                 const std::vector<MeshElement>& elements);

// checkMeshElements, and the mesh fills the region that the closed boundary
// encloses, without gaps or overlaps:
// - every boundary point is a node (a node at the same place, exactly);
// - the edges conform: each edge between consecutive boundary points is the
//   side of exactly one element, which runs along it the boundary's way;
//   every other element side is the side of exactly two elements, one on
//   either side (a stretch of boundary that runs back over itself encloses
//   nothing and counts as an inner edge); edges are matched by the exact
//   places of their ends;
// - the element areas add up to the area the boundary encloses (toleranced,
//   relative to that area);
// - no node lies outside the boundary's extent (toleranced, relative to its
//   size and place): with the above, a node used by an element lies in the
//   region, and this keeps the unused ones near it.
InvariantCheck checkMeshFillsBoundary(const std::vector<PntPtr>& nodes,
                                      const std::vector<MeshElement>& elements,
                                      const std::vector<PntPtr>& boundary);

// checkMeshFillsBoundary for a region bounded by several loops (an outer
// one counter-clockwise, holes clockwise): every loop's edges conform, the
// element areas add up to the loops' signed areas together, and no node lies
// outside the extent of all loops.
InvariantCheck checkMeshFillsLoops(const std::vector<PntPtr>& nodes,
                                   const std::vector<MeshElement>& elements,
                                   const std::vector<std::vector<PntPtr>>& loops);

// The elements are of the kinds the generator of the code makes: triangles
// only for the Delaunay and quality triangle generators; for the
// quadrilateral one, quadrilaterals that are strictly convex (every corner
// turns left: exact orientation tests) and at most one triangle per boundary
// loop, which an odd number of boundary edges leaves. Other codes make
// elements of either kind.
InvariantCheck checkElementKinds(int generatorCode, const std::vector<PntPtr>& nodes,
                                 const std::vector<MeshElement>& elements, std::size_t loopCount);

// A region's mesh holds the boundary point objects themselves as nodes.
// Meshes made earlier may hold copies instead: each boundary point that is
// not a node object takes the place of the one node (none a boundary point
// itself) at exactly its coordinates, where there is exactly one.
void adoptBoundaryPoints(std::vector<PntPtr>& nodes, const std::vector<PntPtr>& boundary);

#endif
