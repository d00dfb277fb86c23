#include "compgeom/loopcrossings.h"

#include "support/plainloopcrossings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// The meshing refusal's test of the subdivided boundary against the plain
// test of every pair of edges, on boundaries that do not cross, which both
// forms scan to the end.
namespace {

std::vector<PntPtr> circle(int n, double cx, double cy, double radius)
{
    std::vector<PntPtr> loop;
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * M_PI * k / n;
        loop.push_back(
            std::make_shared<Pnt2D>(cx + radius * std::cos(angle), cy + radius * std::sin(angle)));
    }
    return loop;
}

// A lobed outer loop of about n vertices and `holes` circles inside it,
// together about n vertices more.
std::vector<std::vector<PntPtr>> boundaryLoops(int n, int holes)
{
    std::vector<PntPtr> outer;
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * M_PI * k / n;
        const double radius = 10.0 + 2.0 * std::sin(7.0 * angle);
        outer.push_back(
            std::make_shared<Pnt2D>(radius * std::cos(angle), radius * std::sin(angle)));
    }
    std::vector<std::vector<PntPtr>> loops{outer};
    for (int h = 0; h < holes; ++h) {
        const double angle = 2 * M_PI * h / holes;
        loops.push_back(
            circle(n / holes, 4.0 * std::cos(angle), 4.0 * std::sin(angle), 3.0 / holes));
    }
    return loops;
}

template <bool (*cross)(const std::vector<std::vector<PntPtr>>&)>
void BM_LoopsCross(benchmark::State& state)
{
    const std::vector<std::vector<PntPtr>> loops =
        boundaryLoops(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(cross(loops));
    }
}

void loopSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n", "holes"});
    for (int holes : {0, 4}) {
        for (int n : {1000, 10000}) {
            b->Args({n, holes});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_TEMPLATE(BM_LoopsCross, loopsCrossProperly)->Apply(loopSizes)->Args({100000, 4});
BENCHMARK_TEMPLATE(BM_LoopsCross, loopsCrossProperlyPlain)->Apply(loopSizes);
