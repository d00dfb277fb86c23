#ifndef BENCHSHAPES_H
#define BENCHSHAPES_H

// The point chains the polyline and model benchmarks are run on.

#include "compgeom/pnt2d.h"

#include <cmath>
#include <vector>

// A spiral of n vertices that winds three times around the origin with a
// slowly growing radius, from `scale` to three times `scale`: many chords,
// few real crossings.
inline std::vector<Pnt2D> spiral(int n, double phase, double scale = 1.0)
{
    std::vector<Pnt2D> pts;
    for (int i = 0; i < n; ++i) {
        const double angle = 6.0 * M_PI * i / n + phase;
        const double radius = scale * (1.0 + 2.0 * i / n);
        pts.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return pts;
}

// A zigzag of n vertices across the x axis, from x = -3 to 3 with teeth
// reaching yScale, all times `scale`; `shift` moves the vertices along by
// that fraction of a tooth.
inline std::vector<Pnt2D> zigzag(int n, double yScale, double shift, double scale = 1.0)
{
    std::vector<Pnt2D> pts;
    for (int i = 0; i < n; ++i) {
        const double x = -3.0 + 6.0 * (i + shift) / n;
        pts.emplace_back(scale * x, scale * ((i % 2 == 0) ? -yScale : yScale));
    }
    return pts;
}

#endif
