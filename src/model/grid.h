#ifndef GRID_H
#define GRID_H

#include "compgeom/pnt2d.h"
#include "model/displayflag.h"

// The background grid: a lattice of points anchored at the world origin, with
// one spacing along x and one along y, which the canvas may show and to which
// clicked points may snap.
class Grid : public DisplayFlag {
  public:
    // The spacings of the grid along x and y, in world units.
    struct GridSpace {
        double dx;
        double dy;
    };

    static constexpr double DEFAULT_SPACING = 1.0;
    // The spacings the grid window can show and take: from 0 up to
    // MAX_SPACING, with at most SPACING_DECIMALS digits after the point.
    static constexpr double MAX_SPACING = 9.99;
    static constexpr int SPACING_DECIMALS = 2;

    // Whether the grid window can show the spacing as it is.
    static bool isShowableSpacing(double spacing);

    void setGridSpace(double dx, double dy);
    GridSpace getGridSpace() const { return {gridX, gridY}; }

    void setSnapInfo(bool flag) { isSnapOn = flag; }
    bool getSnapInfo() const { return isSnapOn; }

    // The grid point nearest to (x, y); an exact half rounds toward zero. A
    // coordinate whose spacing is 0 is left as it is.
    Pnt2D snapTo(double x, double y) const;

    // Restores the defaults: hidden, spacing 1.0 both ways, no snapping.
    void reset();

  private:
    double gridX = DEFAULT_SPACING;
    double gridY = DEFAULT_SPACING;
    bool isSnapOn = false;
};

#endif
