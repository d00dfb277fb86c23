#ifndef BENCHSHAPES_H
#define BENCHSHAPES_H

// The point chains the polyline and model benchmarks are run on, and their
// sizes.

#include "compgeom/pnt2d.h"

#include <benchmark/benchmark.h>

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

// The sizes of the polyline benchmarks, 1k to 10k vertices; the second
// argument is 1 for inputs with many crossings, 0 for few.
inline void polylineSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n", "dense"});
    for (int dense : {0, 1}) {
        for (int n : {1000, 2000, 5000, 10000}) {
            b->Args({n, dense});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

#endif
