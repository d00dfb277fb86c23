#ifndef TESSELATION_H
#define TESSELATION_H

#include "compgeom/pnt2d.h"

#include <array>
#include <vector>

// Indices of one triangle into the polygon's vertex list: (previous, ear, next).
using TriangleIndices = std::array<int, 3>;

// Ear-clipping tessellation of a simple polygon; stateless.
class Tesselation {
  public:
    // Triangles of a counter-clockwise polygon (first vertex not repeated), in the
    // order the ears are cut; empty when the polygon cannot be cut into ears.
    // A simple polygon is asked only about the vertices that do not turn
    // strictly left, kept in a grid that loses them as they are cut off or
    // come to turn strictly left; any other polygon is asked about every
    // remaining vertex.
    static std::vector<TriangleIndices> tessellate(const std::vector<PntPtr>& polygon);
    // Triangles of the region between a counter-clockwise outer polygon and
    // clockwise holes that lie strictly inside it and apart from each other,
    // as indices into the outer polygon's points followed by each hole's in
    // turn; empty when the region cannot be cut. Without holes, tessellate.
    // Each hole, rightmost first, is joined to the loop made so far by a
    // bridge from its rightmost vertex to the nearest vertex of the loop that
    // sees it (exact predicates), run there and back, and the one loop this
    // makes is ear-clipped.
    static std::vector<TriangleIndices>
    tessellateWithHoles(const std::vector<PntPtr>& outer,
                        const std::vector<std::vector<PntPtr>>& holes);
    // The same loop asking ear_Q, which looks at every remaining vertex: the
    // plain reference for tessellate.
    static std::vector<TriangleIndices> tessellateAllVertices(const std::vector<PntPtr>& polygon);

    // True when the triangle P[i] P[j] P[k] turns counter-clockwise and no remaining
    // vertex other than its corners lies in it (closed test).
    static bool ear_Q(int i, int j, int k, const std::vector<PntPtr>& polygon,
                      const std::vector<bool>& isPolyPt);
    // True unless c lies strictly left of the directed line a->b.
    static bool cw(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c);
    // True unless p lies strictly right of one of the edges t0->t1, t1->t2, t2->t0.
    static bool point_in_triangle(const Pnt2D& p, const std::array<Pnt2D, 3>& triangle);
};

#endif
