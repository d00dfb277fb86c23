/*
 * Test helpers that check a point, or each of a curve's control points, coordinate by coordinate
 * within an absolute tolerance eps.
 */
#ifndef POINTCHECKS_H
#define POINTCHECKS_H

// Comparisons of points up to a tolerance.

#include "compgeom/pnt2d.h"
#include "curves/curve.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

inline void expectNear(const Pnt2D& actual, const Pnt2D& expected, double eps = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

inline void expectCtrlPoints(const Curve& crv, const std::vector<Pnt2D>& expected, double eps)
{
    const std::vector<PntPtr> ctrl = crv.getCtrlPoints();
    // ASSERT_EQ returns from this helper on a count mismatch, so the loop below never indexes past
    // either vector.
    ASSERT_EQ(ctrl.size(), expected.size());
    for (std::size_t i = 0; i < ctrl.size(); ++i)
        expectNear(*ctrl[i], expected[i], eps);
}

#endif
