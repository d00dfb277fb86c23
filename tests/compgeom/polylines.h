/*
 * Test helpers that build shared Pnt2D objects: pt wraps one coordinate pair, and polyline copies
 * each listed point into its own new object, keeping the input order.
 */
#ifndef TESTS_COMPGEOM_POLYLINES_H
#define TESTS_COMPGEOM_POLYLINES_H

#include "compgeom/pnt2d.h"

#include <initializer_list>
#include <memory>
#include <vector>

inline PntPtr pt(double x, double y)
{
    return std::make_shared<Pnt2D>(x, y);
}

// A list of fresh point objects.
inline std::vector<PntPtr> polyline(std::initializer_list<Pnt2D> points)
{
    std::vector<PntPtr> result;
    for (const Pnt2D& p : points) {
        result.push_back(std::make_shared<Pnt2D>(p));
    }
    return result;
}

#endif
