#include "benchshapes.h"
#include "compgeom/compgeom.h"
#include "curves/polyline.h"
#include "model/segment.h"
#include "support/builders.h"
#include "support/restcutsplit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The polyline scans against their all-pairs reference, at sizes from 1k to
// 10k vertices, on inputs with few and with many crossings; the split of a
// polyline at many places against cutting what is left after each cut.
namespace {

// A zigzag that turns at its end and comes back over itself half a tooth
// further on, crossing its own first pass at every tooth.
std::vector<PntPtr> foldedZigzag(int n)
{
    std::vector<PntPtr> pts = points(zigzag(n / 2, 1.0, 0.0));
    std::vector<PntPtr> back = points(zigzag(n - n / 2, 0.8, 0.5));
    pts.insert(pts.end(), back.rbegin(), back.rend());
    return pts;
}

// Pairs of polylines: two spirals a little out of phase cross a few times;
// a spiral and a zigzag cross at most teeth.
struct PolylinePair {
    std::vector<PntPtr> a;
    std::vector<PntPtr> b;
};

PolylinePair polylinePair(int n, bool dense)
{
    if (dense) {
        return {points(spiral(n, 0.3)), points(zigzag(n, 1.0, 0.0))};
    }
    return {points(spiral(n, 0.0)), points(spiral(n, 0.3))};
}

std::vector<PntPtr> selfCrossing(int n, bool dense)
{
    return dense ? foldedZigzag(n) : points(spiral(n, 0.0));
}

template <PolyPolyIntersectionResult (*scan)(const std::vector<PntPtr>&,
                                             const std::vector<PntPtr>&)>
void BM_PolyPolyScan(benchmark::State& state)
{
    const PolylinePair pair = polylinePair(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t places = 0;
    for (auto _ : state) {
        const PolyPolyIntersectionResult result = scan(pair.a, pair.b);
        places = result.pts.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["places"] = static_cast<double>(places);
}

template <SelfIntersectionResult (*scan)(const std::vector<PntPtr>&)>
void BM_SelfScan(benchmark::State& state)
{
    const std::vector<PntPtr> poly =
        selfCrossing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t places = 0;
    for (auto _ : state) {
        const SelfIntersectionResult result = scan(poly);
        places = result.pts.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["places"] = static_cast<double>(places);
}

// A segment of a polyline of n vertices cut at n / 2 places spread evenly
// along it, about as many as Intersect finds on the dense pair at n = 10k.
struct ManyCuts {
    Segment segment;
    std::vector<double> params;
    std::vector<PntPtr> pts;

    explicit ManyCuts(int n) : segment(std::make_shared<Polyline>(points(spiral(n, 0.0))))
    {
        const int cuts = n / 2;
        for (int i = 1; i <= cuts; ++i) {
            params.push_back(static_cast<double>(i) / (cuts + 1));
            pts.push_back(segment.evalPoint(params.back()));
        }
    }
};

void BM_SplitAtManyPlaces(benchmark::State& state)
{
    const ManyCuts cuts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(cuts.segment.split(cuts.params, cuts.pts));
    }
}

void BM_SplitAtManyPlacesByRestCuts(benchmark::State& state)
{
    const ManyCuts cuts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(splitByRestCuts(cuts.segment, cuts.params, cuts.pts));
    }
}

void splitSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n"});
    for (int n : {1000, 2000, 5000, 10000}) {
        b->Args({n});
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_TEMPLATE(BM_PolyPolyScan, CompGeom::computePolyPolyIntersection)->Apply(polylineSizes);
BENCHMARK_TEMPLATE(BM_PolyPolyScan, CompGeom::computePolyPolyIntersectionAllPairs)
    ->Apply(polylineSizes);
BENCHMARK_TEMPLATE(BM_SelfScan, CompGeom::splitSelfIntersected)->Apply(polylineSizes);
BENCHMARK_TEMPLATE(BM_SelfScan, CompGeom::splitSelfIntersectedAllPairs)->Apply(polylineSizes);
BENCHMARK(BM_SplitAtManyPlaces)->Apply(splitSizes);
BENCHMARK(BM_SplitAtManyPlacesByRestCuts)->Apply(splitSizes);
