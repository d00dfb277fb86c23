#ifndef MODELINVARIANTS_H
#define MODELINVARIANTS_H

#include <string>

class AppModel;

// The invariants every model keeps after every command:
// - every coordinate is finite: curve control points, polylines, subdivision
//   points, region boundaries and mesh nodes;
// - every segment has a curve and a polyline of at least two points whose
//   ends are the curve's ends;
// - every region's segments are in the model, its loop closes within
//   DIST_TOL from segment to segment, and its boundary is counter-clockwise;
// - every mesh element refers to nodes of its own mesh;
// - the model's selection lists hold exactly its selected segments and regions.
// Returns a description of the first broken invariant, empty when all hold.
// Free of any test framework, so that a fuzzer can call it too.
std::string findBrokenModelInvariant(const AppModel& model);

#endif
