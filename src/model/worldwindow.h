#ifndef WORLDWINDOW_H
#define WORLDWINDOW_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"

// The rectangle of world coordinates shown on the whole viewport, and the
// arithmetic of the canvas's view: fitting, zooming and panning it, turning
// raster (pixel) positions into world points and back, and the pick
// tolerance. Raster rows grow downwards from the viewport's top edge; world y
// grows upwards.
//
// All of it is plain floating-point arithmetic without tolerances: the bounds
// on the window's size below keep it away from overflow and from windows only
// a few rounding steps wide.
class WorldWindow {
  public:
    // Bounds of the larger side of the window, in world units, and in units
    // of the distance of the window's centre from the axes.
    static constexpr double MIN_WINDOW_SIZE = 1e-3;
    static constexpr double MAX_WINDOW_SIZE = 1e9;
    static constexpr double MIN_RELATIVE_WINDOW_SIZE = 1e-9;
    // A fitted window is the box grown by this factor about its centre.
    static constexpr double FIT_ENLARGEMENT = 1.1;
    // The pick and snap distance, as a share of the window's larger side.
    static constexpr double PICK_TOL_SHARE = 0.015;

    struct Rect {
        double left;
        double right;
        double bottom;
        double top;
    };

    // A raster position in pixels, not rounded to whole pixels.
    struct RasterPt {
        double x;
        double y;
    };

    const Rect& getRect() const { return rect; }
    double getWidth() const { return rect.right - rect.left; }
    double getHeight() const { return rect.top - rect.bottom; }
    int getViewportWidth() const { return viewportWidth; }
    int getViewportHeight() const { return viewportHeight; }

    // A side of 0 pixels counts as 1. The window itself is left as it is.
    void setViewport(int width, int height);

    // The box grown by FIT_ENLARGEMENT, then widened along one axis to the
    // viewport's aspect ratio and bounded as scale() bounds it. A box of no
    // width (a point, a vertical line) is given a width of 1.
    void fitTo(const BoundBox& box);
    // Zooms about the centre: the sides are multiplied by the factor, the
    // shorter one is widened to the viewport's aspect ratio and the larger
    // one brought within boundedWindowSize.
    void scale(double factor);
    // Zooms about a world point: the window's sides change as scale() changes
    // them, and the point keeps its place as a share of the window's width and
    // height, so it stays at the same raster position.
    void zoomAbout(const Pnt2D& fixed, double factor);
    // Moves what the window shows by (dx, dy) world units: the window moves
    // by (-dx, -dy). Its size is not bounded again.
    void pan(double dx, double dy);

    Pnt2D rasterToWorld(double x, double y) const;
    RasterPt worldToRaster(double x, double y) const;

    // PICK_TOL_SHARE of the larger side of the window.
    double getPickTol() const;

    // The size brought between MIN_WINDOW_SIZE and MAX_WINDOW_SIZE, and to at
    // least MIN_RELATIVE_WINDOW_SIZE times the distance of the centre
    // (cx, cy) from the axes.
    static double boundedWindowSize(double size, double cx, double cy);

    bool operator==(const WorldWindow& other) const;
    bool operator!=(const WorldWindow& other) const { return !(*this == other); }

  private:
    Rect rect{-10.0, 10.0, -10.0, 10.0};
    int viewportWidth = 1;
    int viewportHeight = 1;
};

#endif
