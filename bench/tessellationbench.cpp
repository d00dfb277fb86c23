#include "compgeom/tesselation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Region fill by ear clipping against the plain ear test over every vertex.
namespace {

// A circle, a star with seven rounded lobes, and a ring cut open by a narrow
// gap whose outer side is serrated (every other vertex of it reflex), each of
// about n vertices.
std::vector<PntPtr> regionPolygon(int n, int shape)
{
    std::vector<PntPtr> polygon;
    if (shape == 2) {
        const int teeth = n / 3;
        const double gap = 0.01;
        for (int k = 0; k <= 2 * teeth; ++k) {
            const double angle = gap + (2 * M_PI - 2 * gap) * k / (2 * teeth);
            const double radius = k % 2 == 0 ? 10.0 : 9.0;
            polygon.push_back(
                std::make_shared<Pnt2D>(radius * std::cos(angle), radius * std::sin(angle)));
        }
        const int inner = n - static_cast<int>(polygon.size());
        for (int k = inner - 1; k >= 0; --k) {
            const double angle = gap + (2 * M_PI - 2 * gap) * k / (inner - 1);
            polygon.push_back(
                std::make_shared<Pnt2D>(5.0 * std::cos(angle), 5.0 * std::sin(angle)));
        }
        return polygon;
    }
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * M_PI * k / n;
        const double radius = shape == 0 ? 10.0 : 10.0 + 4.0 * std::sin(7.0 * angle);
        polygon.push_back(
            std::make_shared<Pnt2D>(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return polygon;
}

template <std::vector<TriangleIndices> (*fill)(const std::vector<PntPtr>&)>
void BM_RegionFill(benchmark::State& state)
{
    const std::vector<PntPtr> polygon =
        regionPolygon(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fill(polygon));
    }
}

// Shape 0 circle, 1 lobed star, 2 serrated ring.
void fillSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n", "shape"});
    for (int shape : {0, 1, 2}) {
        for (int n : {500, 1000, 2000, 5000}) {
            b->Args({n, shape});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_TEMPLATE(BM_RegionFill, Tesselation::tessellate)->Apply(fillSizes);
BENCHMARK_TEMPLATE(BM_RegionFill, Tesselation::tessellateAllVertices)->Apply(fillSizes);
