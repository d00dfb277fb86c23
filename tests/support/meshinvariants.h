#ifndef MESHINVARIANTS_H
#define MESHINVARIANTS_H

#include "mesh/meshgenerator.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// New point objects with the given coordinates, in order.
std::vector<PntPtr> makePoints(std::initializer_list<Pnt2D> coords);

// Twice the signed area of the closed polygon through the points (positive
// when counter-clockwise).
double signedArea2(const std::vector<PntPtr>& polygon);

// Every node is set, every element has three or four indices into the nodes
// and runs counter-clockwise with a positive area, not flattened to a line
// (corners collinear up to rounding).
::testing::AssertionResult isValidMesh(const std::vector<PntPtr>& points,
                                       const std::vector<MeshElement>& elements);

// isValidMesh, and the element areas add up to the area of the polygon
// through the boundary points: the mesh covers the region without overlap.
::testing::AssertionResult isValidMeshCovering(const std::vector<PntPtr>& points,
                                               const std::vector<MeshElement>& elements,
                                               const std::vector<PntPtr>& boundary);

#endif
