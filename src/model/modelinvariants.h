#ifndef MODELINVARIANTS_H
#define MODELINVARIANTS_H

// The invariants every model keeps after every command, which a model file
// must keep too. Free of any test framework: the file reader runs them on
// what it read, the tests after every command, the fuzz targets on every
// model they make. Parts are named as in the model file.

#include "model/invariantcheck.h"
#include "model/patch.h"
#include "model/segment.h"

#include <string>

class AppModel;

// A segment:
// - it has a curve, and every coordinate is finite: control points,
//   polyline and subdivision points;
// - its polyline has at least two points, at two places or more (exact), and
//   its ends are the curve's ends (within Curve::COORD_TOL; the start of a
//   Bezier piece is a copy placed on its cut, so only its end is checked);
// - a circle's or arc's polyline points, and an arc's end, lie on its circle
//   (toleranced, see ON_CURVE_TOL: relative to the radius and the centre's
//   place, whose rounding moves the computed points);
// - its subdivision points lie on its curve (toleranced, see ON_CURVE_TOL and
//   BEZIER_SDV_ALLOWANCE): on a circle's circle, within a Bezier curve's
//   flattening tolerance of its polyline, on any other's polyline.
InvariantCheck checkSegment(const Segment& segment);

// A region, apart from the model that holds it:
// - in each loop (the outer one and every hole), one orientation per
//   segment, and the loop closes within AppModel::DIST_TOL from segment to
//   segment; no segment twice in the region's loops (identity);
// - each loop's polygon is the one Create Region builds from the loop (the
//   same point objects in the same order; see Patch::polygonOfLoop) and
//   finite; the outer one counter-clockwise, the holes clockwise;
// - the holes lie strictly inside the outer polygon and apart from each
//   other: no two loops cross or touch (exact predicates);
// - its mesh, when a generator made it, keeps checkPatchMesh (a test may give
//   a region a mesh of its own, by hand).
InvariantCheck checkPatch(const Patch& patch);

// The region's mesh, if it has one, fills its mesh boundary
// (checkMeshFillsBoundary), has the element kinds of its generator
// (checkElementKinds) and holds each boundary point object itself as a node
// (identity).
InvariantCheck checkPatchMesh(const Patch& patch);

// Every segment and region as above; every segment of a region's loops is in the
// model; the model's selection lists hold exactly its selected segments and
// regions. Returns a description of the first broken invariant, empty when
// all hold.
std::string findBrokenModelInvariant(const AppModel& model);

#endif
