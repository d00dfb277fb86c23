/*
 * Helpers for the curve tests: they build shared points, lines and polylines from plain
 * coordinates, and they compare points and lists of control points by value within a tolerance
 * rather than by pointer.
 */
#ifndef CURVETESTHELPERS_H
#define CURVETESTHELPERS_H

// Small helpers shared by the curve tests.

#include "compgeom/pnt2d.h"
#include "geometry/curves/curve.h"
#include "geometry/curves/line.h"
#include "geometry/curves/polyline.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

inline PntPtr pnt(double x, double y)
{
    return std::make_shared<Pnt2D>(x, y);
}

inline std::shared_ptr<Line> line(double x0, double y0, double x1, double y1)
{
    return std::make_shared<Line>(pnt(x0, y0), pnt(x1, y1));
}

// Each vertex is copied into a new shared point, so the polyline shares no point with the caller's
// list.
inline std::shared_ptr<Polyline> polyline(const std::vector<Pnt2D>& vertices)
{
    std::vector<PntPtr> pts;
    for (const Pnt2D& v : vertices) {
        pts.push_back(std::make_shared<Pnt2D>(v));
    }
    return std::make_shared<Polyline>(pts);
}

// The coordinates of the points, for comparing lists of points by value.
inline std::vector<Pnt2D> coords(const std::vector<PntPtr>& pts)
{
    std::vector<Pnt2D> values;
    for (const PntPtr& p : pts) {
        values.push_back(*p);
    }
    return values;
}

// Each coordinate is checked on its own, so the allowed error is a square of side 2·eps, not a
// circle; the default 1e-12 suits exact arithmetic only.
inline void expectNear(const Pnt2D& actual, const Pnt2D& expected, double eps = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

inline void expectCtrlPoints(const Curve& crv, const std::vector<Pnt2D>& expected, double eps)
{
    const std::vector<PntPtr> ctrl = crv.getCtrlPoints();
    // An ASSERT in a void helper returns only from this helper, so a size mismatch stops the loop
    // below from indexing past either list while the calling test goes on.
    ASSERT_EQ(ctrl.size(), expected.size());
    for (std::size_t i = 0; i < ctrl.size(); ++i) {
        expectNear(*ctrl[i], expected[i], eps);
    }
}

#endif
