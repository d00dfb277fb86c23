#include "compgeom/compgeom.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A spiral of n vertices that winds three times around the origin with a
// slowly growing radius: many chords, few real crossings.
std::vector<PntPtr> spiral(int n, double phase)
{
    std::vector<PntPtr> pts;
    for (int i = 0; i < n; ++i) {
        const double angle = 6.0 * M_PI * i / n + phase;
        const double radius = 1.0 + 2.0 * i / n;
        pts.push_back(std::make_shared<Pnt2D>(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return pts;
}

// A zigzag across the x axis, crossing any horizontal polyline at every tooth.
std::vector<PntPtr> zigzag(int n)
{
    std::vector<PntPtr> pts;
    for (int i = 0; i < n; ++i) {
        pts.push_back(std::make_shared<Pnt2D>(-3.0 + 6.0 * i / n, (i % 2 == 0) ? -1.0 : 1.0));
    }
    return pts;
}

void BM_SplitSelfIntersected(benchmark::State& state)
{
    const std::vector<PntPtr> poly = spiral(static_cast<int>(state.range(0)), 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompGeom::splitSelfIntersected(poly));
    }
}

void BM_PolyPolyIntersection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<PntPtr> polyA = spiral(n, 0.3);
    const std::vector<PntPtr> polyB = zigzag(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompGeom::computePolyPolyIntersection(polyA, polyB));
    }
}

} // namespace

BENCHMARK(BM_SplitSelfIntersected)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolyPolyIntersection)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
