#include "compgeom/decimaltext.h"
#include "mesh/meshdelaunay.h"
#include "pairedratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Last: the library's header defines short macro names.
#include "librarycall.h"

namespace {

// The points of a circle divided into n equal parts, counter-clockwise, or
// clockwise for a hole.
std::vector<PntPtr> circleLoop(const Pnt2D& centre, double radius, int n, bool clockwise = false)
{
    std::vector<PntPtr> loop;
    for (int i = 0; i < n; ++i) {
        const double angle = (clockwise ? -2.0 : 2.0) * M_PI * i / n;
        loop.push_back(std::make_shared<Pnt2D>(centre.x + radius * std::cos(angle),
                                               centre.y + radius * std::sin(angle)));
    }
    return loop;
}

// The boundary of a circle region of radius 10 divided into n equal parts.
std::vector<PntPtr> circleBoundary(int n)
{
    return circleLoop({0, 0}, 10.0, n);
}

void BM_DelaunayGenerateMesh(benchmark::State& state)
{
    const std::vector<PntPtr> boundary = circleBoundary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MeshDelaunay generator;
        generator.setLoops({std::vector<int>(boundary.size(), 1)});
        benchmark::DoNotOptimize(generator.generateMesh(boundary));
    }
}

// The circle region of radius 10 in n parts with four round holes of radius
// 2, each in n / 4 parts.
void BM_DelaunayGenerateMeshWithHoles(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<PntPtr> boundary = circleBoundary(n);
    MeshLoops loops = {std::vector<int>(boundary.size(), 1)};
    for (const Pnt2D& centre : {Pnt2D(4, 4), Pnt2D(-4, 4), Pnt2D(-4, -4), Pnt2D(4, -4)}) {
        const std::vector<PntPtr> hole = circleLoop(centre, 2.0, n / 4, true);
        boundary.insert(boundary.end(), hole.begin(), hole.end());
        loops.push_back(std::vector<int>(hole.size(), 1));
    }
    for (auto _ : state) {
        MeshDelaunay generator;
        generator.setLoops(loops);
        benchmark::DoNotOptimize(generator.generateMesh(boundary));
    }
}

void BM_DelaunayLibraryOnly(benchmark::State& state)
{
    const std::vector<PntPtr> boundary = circleBoundary(static_cast<int>(state.range(0)));
    LibraryCall library(boundary, {std::vector<int>(boundary.size(), 1)});
    for (auto _ : state)
        library.run();
}

// The generator's time over the library's alone, as the median ratio of
// pairs of runs.
void BM_DelaunayOverLibrary(benchmark::State& state)
{
    const std::vector<PntPtr> boundary = circleBoundary(static_cast<int>(state.range(0)));
    LibraryCall library(boundary, {std::vector<int>(boundary.size(), 1)});
    auto generate = [&] {
        MeshDelaunay generator;
        generator.setLoops({std::vector<int>(boundary.size(), 1)});
        benchmark::DoNotOptimize(generator.generateMesh(boundary));
    };
    auto runLibrary = [&] { library.run(); };
    medianRatioOfPairs(state, generate, runLibrary);
}

} // namespace

BENCHMARK(BM_DelaunayGenerateMesh)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayGenerateMeshWithHoles)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayLibraryOnly)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayOverLibrary)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->MinTime(30.0)
    ->Unit(benchmark::kMillisecond);
