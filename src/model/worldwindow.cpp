/*
 * Holds the world rectangle and the viewport's pixel size, and derives every view operation from
 * these two. fitTo and zoomAbout go through scale, which matches the window's aspect to the
 * viewport's and bounds its size through boundedWindowSize. pan moves the rectangle without
 * touching its size. The raster conversions and the aspect used by scale all read the viewport
 * size last given to setViewport.
 */
#include "model/worldwindow.h"

#include <algorithm>
#include <cmath>

void WorldWindow::setViewport(int width, int height)
{
    // Clamping to at least one pixel keeps the aspect ratio and the raster conversions from
    // dividing by zero, and it also turns a negative size into 1.
    viewportWidth = std::max(width, 1);
    viewportHeight = std::max(height, 1);
}

void WorldWindow::fitTo(const BoundBox& box)
{
    rect = {box.xmin, box.xmax, box.ymin, box.ymax};
    scale(FIT_ENLARGEMENT);
}

void WorldWindow::scale(double factor)
{
    const double aspect = static_cast<double>(viewportHeight) / viewportWidth;
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.bottom + rect.top) / 2.0;
    double sx = getWidth() * factor;
    double sy = getHeight() * factor;
    // A window of no width is given width 1. Otherwise the aspect test below would divide by zero.
    if (sx == 0.0)
        sx = 1.0;
    // The side that is too short for the viewport's aspect is widened. For a 200×100 viewport
    // (aspect 0.5) and a 20×20 window, sy/sx is 1, which is greater than 0.5, so sx becomes 40 and
    // the window becomes 40×20.
    if (sy / sx > aspect)
        sx = sy / aspect;
    else if (sy / sx < aspect)
        sy = sx * aspect;
    const double larger = std::max(sx, sy);
    // Both sides are scaled by the same shrink factor, which bounds the larger side and keeps the
    // aspect just set.
    const double shrink = boundedWindowSize(larger, cx, cy) / larger;
    sx *= shrink;
    sy *= shrink;
    rect = {cx - sx / 2.0, cx + sx / 2.0, cy - sy / 2.0, cy + sy / 2.0};
}

void WorldWindow::zoomAbout(const Pnt2D& fixed, double factor)
{
    // The point's shares are taken before scale changes the window. For example, a point three
    // quarters across stays three quarters across the new width.
    const double shareX = (fixed.x - rect.left) / getWidth();
    const double shareY = (fixed.y - rect.bottom) / getHeight();
    scale(factor);
    const double width = getWidth();
    const double height = getHeight();
    rect.left = fixed.x - shareX * width;
    rect.right = rect.left + width;
    rect.bottom = fixed.y - shareY * height;
    rect.top = rect.bottom + height;
}

// The bounds keep world coordinates finite and a pixel many rounding steps
// wide; and they keep the pick tolerance (1.5 % of the window), which is also
// the least distance between two clicked control points, above
// Curve::COORD_TOL: the curve numerics take points closer than that for one,
// and would fold a curve drawn finer onto itself.
double WorldWindow::boundedWindowSize(double size, double cx, double cy)
{
    const double smallest =
        std::max(MIN_WINDOW_SIZE, MIN_RELATIVE_WINDOW_SIZE * std::max(std::abs(cx), std::abs(cy)));
    // The upper bound is applied last, so it wins if the relative lower bound exceeds
    // MAX_WINDOW_SIZE. For example, with centre (1e7, 0) the least size is max(1e-3, 1e-2) = 1e-2.
    return std::min(std::max(size, smallest), MAX_WINDOW_SIZE);
}

void WorldWindow::pan(double dx, double dy)
{
    rect.left -= dx;
    rect.right -= dx;
    rect.bottom -= dy;
    rect.top -= dy;
}

Pnt2D WorldWindow::rasterToWorld(double x, double y) const
{
    // Raster y is measured down from the top edge. So y = 0 maps to rect.top and y =
    // viewportHeight maps to rect.bottom.
    return Pnt2D(rect.left + x * getWidth() / viewportWidth,
                 rect.bottom + (viewportHeight - y) * getHeight() / viewportHeight);
}

WorldWindow::RasterPt WorldWindow::worldToRaster(double x, double y) const
{
    return {(x - rect.left) * viewportWidth / getWidth(),
            viewportHeight - (y - rect.bottom) * viewportHeight / getHeight()};
}

double WorldWindow::getPickTol() const
{
    return std::max(std::abs(getWidth()), std::abs(getHeight())) * PICK_TOL_SHARE;
}

bool WorldWindow::operator==(const WorldWindow& other) const
{
    // Exact comparison of all six values: a view counts as changed if the viewport alone changed.
    return rect.left == other.rect.left && rect.right == other.rect.right &&
           rect.bottom == other.rect.bottom && rect.top == other.rect.top &&
           viewportWidth == other.viewportWidth && viewportHeight == other.viewportHeight;
}
