#ifndef POLYGONEDGEINDEX_H
#define POLYGONEDGEINDEX_H

#include "compgeom/pnt2d.h"

#include <vector>

// The edges of a closed polygon sorted into horizontal bands, so that a
// question about one point looks only at the edges that reach its height.
// The answers are those of the plain routines over every edge, for points
// with finite coordinates:
//   isPicked(pnt, tol)   - CompGeom::pickLine true for some edge;
//   isInside(pnt)        - CompGeom::isPointInPolygon on the whole polygon.
// The bands are laid out when the index is built: build it anew after moving
// the polygon's points.
class PolygonEdgeIndex {
  public:
    // The polygon is closed implicitly: the first vertex is not repeated.
    explicit PolygonEdgeIndex(const std::vector<PntPtr>& polygon);

    bool isPicked(const Pnt2D& pnt, double tol) const;
    bool isInside(const Pnt2D& pnt) const;

  private:
    int bandOf(double y) const;
    void fillBands();

    std::vector<PntPtr> vertices;
    double yLow = 0.0;
    double bandHeight = 0.0;
    int bandCount = 1;
    // Per band, the first vertex index of every edge whose height range meets it.
    std::vector<std::vector<int>> bandEdges;
    // Per band, the polygon reduced to the vertices of the band's edges.
    std::vector<std::vector<PntPtr>> bandPolygons;
};

#endif
