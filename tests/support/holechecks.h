#ifndef HOLECHECKS_H
#define HOLECHECKS_H

// Checks that a cut of a region with holes covers the area between its
// loops and nothing of a hole, by exact predicates and area sums.

#include "compgeom/loopnesting.h"
#include "compgeom/tesselation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

inline ::testing::AssertionResult coversTheAreaBetweenTheLoops(
    const std::vector<PntPtr>& outer, const std::vector<std::vector<PntPtr>>& holes,
    const std::vector<PntPtr>& points, const std::vector<std::array<int, 3>>& triangles)
{
    double expected2 = LoopNesting::signedArea2(outer);
    std::size_t vertices = outer.size();
    for (const std::vector<PntPtr>& hole : holes) {
        expected2 += LoopNesting::signedArea2(hole);
        vertices += hole.size();
    }
    // A loop of n vertices with h holes cut into triangles at its vertices
    // alone has n + 2h - 2 of them.
    if (triangles.size() != vertices + 2 * holes.size() - 2)
        return ::testing::AssertionFailure()
               << triangles.size() << " triangles for " << vertices << " vertices";
    double sum2 = 0.0;
    for (const auto& t : triangles) {
        std::vector<PntPtr> corners;
        for (int c : t)
            corners.push_back(points[static_cast<std::size_t>(c)]);
        const double area2 = LoopNesting::signedArea2(corners);
        if (!(area2 > 0.0))
            return ::testing::AssertionFailure() << "a triangle that does not turn left";
        sum2 += area2;
        const Pnt2D centroid = (*corners[0] + *corners[1] + *corners[2]) / 3.0;
        if (LoopNesting::sideOf(centroid, outer) != LoopNesting::Side::INSIDE)
            return ::testing::AssertionFailure() << "a triangle outside the outer loop";
        for (const std::vector<PntPtr>& hole : holes)
            if (LoopNesting::sideOf(centroid, hole) != LoopNesting::Side::OUTSIDE)
                return ::testing::AssertionFailure() << "a triangle in a hole";
    }
    if (std::abs(sum2 - expected2) > 1e-12 * std::abs(expected2))
        return ::testing::AssertionFailure()
               << "the triangles cover " << sum2 / 2 << ", the region " << expected2 / 2;
    return ::testing::AssertionSuccess();
}

#endif
