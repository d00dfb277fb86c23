#ifndef BUILDERS_H
#define BUILDERS_H

// Points, polygons and curves for the tests and the benchmarks. Free of any
// test framework.

#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "curves/line.h"
#include "curves/polyline.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

inline PntPtr pnt(double x, double y)
{
    return std::make_shared<Pnt2D>(x, y);
}

// New point objects with the given coordinates, in order.
inline std::vector<PntPtr> points(const std::vector<Pnt2D>& coords)
{
    std::vector<PntPtr> pts;
    for (const Pnt2D& p : coords)
        pts.push_back(std::make_shared<Pnt2D>(p));
    return pts;
}

// The coordinates of the points, for comparing lists of points by value.
inline std::vector<Pnt2D> coords(const std::vector<PntPtr>& pts)
{
    std::vector<Pnt2D> values;
    for (const PntPtr& p : pts)
        values.push_back(*p);
    return values;
}

using XY = std::pair<double, double>;

inline XY xy(const PntPtr& p)
{
    return {p->x, p->y};
}

// The coordinates as pairs, which a failed comparison prints readably.
inline std::vector<XY> xys(const std::vector<PntPtr>& pts)
{
    std::vector<XY> values;
    for (const PntPtr& p : pts)
        values.push_back(xy(p));
    return values;
}

// Points along the closed polygon through the corners, each edge divided into
// `parts` equal parts, starting at the first corner. On slanted edges
// rounding leaves the division points a hair off the straight line, as
// subdivision does.
inline std::vector<PntPtr> dividedPolygon(const std::vector<Pnt2D>& corners, int parts)
{
    std::vector<PntPtr> polygon;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const Pnt2D& from = corners[c];
        const Pnt2D& to = corners[(c + 1) % corners.size()];
        for (int k = 0; k < parts; ++k)
            polygon.push_back(std::make_shared<Pnt2D>(from + (to - from) * (double(k) / parts)));
    }
    return polygon;
}

// Twice the signed area of the closed polygon through the points (positive
// when counter-clockwise).
inline double signedArea2(const std::vector<PntPtr>& polygon)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        sum += Pnt2D::crossprod(*polygon[i], *polygon[(i + 1) % polygon.size()]);
    return sum;
}

// The corners turned about the origin.
inline std::vector<Pnt2D> rotated(const std::vector<Pnt2D>& corners, double degrees)
{
    const double c = std::cos(degrees * M_PI / 180.0);
    const double s = std::sin(degrees * M_PI / 180.0);
    std::vector<Pnt2D> turned;
    for (const Pnt2D& p : corners)
        turned.emplace_back(c * p.x - s * p.y, s * p.x + c * p.y);
    return turned;
}

inline std::shared_ptr<Line> makeLine(double x0, double y0, double x1, double y1)
{
    return std::make_shared<Line>(pnt(x0, y0), pnt(x1, y1));
}

inline std::shared_ptr<Polyline> makePolyline(const std::vector<Pnt2D>& vertices)
{
    return std::make_shared<Polyline>(points(vertices));
}

// A curve of the given kind built the way the collector builds it, one
// clicked point after the other.
template <typename Kind> std::shared_ptr<Kind> collectCurve(const std::vector<Pnt2D>& clicks)
{
    auto curve = std::make_shared<Kind>();
    for (const Pnt2D& click : clicks)
        curve->addCtrlPoint(click.x, click.y);
    return curve;
}

#endif
