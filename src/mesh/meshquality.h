#ifndef MESHQUALITY_H
#define MESHQUALITY_H

#include "compgeom/pnt2d.h"
#include "mesh/meshelement.h"

#include <vector>

// Shape measures of mesh elements, each 1 for the ideal shape (the
// equilateral triangle, the square) and 0 or less for a degenerate or
// inverted one. Plain double arithmetic: these grade shapes, they decide
// nothing exactly.
namespace MeshQuality {

// Twice the inscribed radius over the circumscribed one, of a triangle whose
// corners run counter-clockwise: 1 when equilateral, 0 when degenerate,
// negative when its corners run clockwise.
double radiusRatio(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c);

// The smallest over the four corners of the sine of the corner's angle
// (cross product of the two unit edge vectors leaving the corner, the next
// corner's first), of a quadrilateral whose corners run counter-clockwise:
// 1 for a rectangle, at most 0 at a reflex, folded or degenerate corner.
double scaledJacobian(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d);

// The smallest and the largest inner angle, in degrees, of the polygon with
// the given corners counter-clockwise (a reflex corner reads above 180).
double smallestAngle(const std::vector<Pnt2D>& corners);
double largestAngle(const std::vector<Pnt2D>& corners);

// The measure of one element: the radius ratio of a triangle, the scaled
// Jacobian of a quadrilateral; 1 for an element of two nodes, which has no
// shape.
double ofElement(const std::vector<PntPtr>& points, const MeshElement& element);

struct Summary {
    int elementCount = 0;
    double smallest = 1.0; // of the measures; 1 without elements
    double mean = 1.0;
    int trianglesUnder30 = 0; // triangles with an angle below 30 degrees
    int triangleCount = 0;
};

Summary summarize(const std::vector<PntPtr>& points, const std::vector<MeshElement>& elements);

} // namespace MeshQuality

#endif
