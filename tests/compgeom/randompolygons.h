#ifndef TESTS_COMPGEOM_RANDOMPOLYGONS_H
#define TESTS_COMPGEOM_RANDOMPOLYGONS_H

#include "compgeom/pnt2d.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// A counter-clockwise polygon that is star-shaped about a random centre: vertex k
// at a random radius and a jittered angle 2 pi (k + u) / n, u in [0, 0.5), so that
// consecutive vertices are less than pi apart as seen from the centre.
inline std::vector<PntPtr> randomStarPolygon(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(3, 24);
    std::uniform_real_distribution<double> jitter(0.0, 0.5);
    std::uniform_real_distribution<double> radius(0.3, 1.5);
    std::uniform_real_distribution<double> centre(-5.0, 5.0);

    const int n = count(random);
    const Pnt2D c(centre(random), centre(random));
    std::vector<PntPtr> polygon;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * (k + jitter(random)) / n;
        const double r = radius(random);
        polygon.push_back(std::make_shared<Pnt2D>(c.x + r * std::cos(a), c.y + r * std::sin(a)));
    }
    return polygon;
}

#endif
