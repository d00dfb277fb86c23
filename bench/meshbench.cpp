#include "compgeom/decimaltext.h"
#include "mesh/meshdelaunay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern "C" {
#include <triangle.h>
}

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

// The library's input for the same points, boundary segments and area bound
// as the generator gives it, and the call alone, without the filtering and
// renumbering around it.
class LibraryCall {
  public:
    explicit LibraryCall(const std::vector<PntPtr>& boundary)
    {
        const int n = static_cast<int>(boundary.size());
        for (int i = 0; i < n; ++i) {
            coords.push_back(boundary[i]->x);
            coords.push_back(boundary[i]->y);
            segments.push_back(i);
            segments.push_back((i + 1) % n);
        }
        const double edge = Pnt2D::euclidiandistance(*boundary[0], *boundary[1]);
        options = "pzQYa" + DecimalText::fromDouble(edge * edge * std::sqrt(3.0) / 4.0);
    }

    void run()
    {
        triangulateio in{};
        in.pointlist = coords.data();
        in.numberofpoints = static_cast<int>(coords.size() / 2);
        in.segmentlist = segments.data();
        in.numberofsegments = static_cast<int>(segments.size() / 2);
        triangulateio out{};
        triangulate(options.data(), &in, &out, nullptr);
        benchmark::DoNotOptimize(out.numberoftriangles);
        trifree(out.pointlist);
        trifree(out.pointmarkerlist);
        trifree(out.trianglelist);
        trifree(out.segmentlist);
        trifree(out.segmentmarkerlist);
    }

  private:
    std::vector<REAL> coords;
    std::vector<int> segments;
    std::string options;
};

void BM_DelaunayLibraryOnly(benchmark::State& state)
{
    LibraryCall library(circleBoundary(static_cast<int>(state.range(0))));
    for (auto _ : state)
        library.run();
}

template <typename Work> double secondsOf(Work work)
{
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The generator's time over the library's alone, read from pairs of runs
// one right after the other (in turns, which goes first), so that both of a
// pair see the same load on a shared machine. Each run is timed in processor
// time, which leaves out the time other processes take. The counter "ratio"
// is the median of the pairs' ratios.
void BM_DelaunayOverLibrary(benchmark::State& state)
{
    const std::vector<PntPtr> boundary = circleBoundary(static_cast<int>(state.range(0)));
    LibraryCall library(boundary);
    auto generate = [&] {
        MeshDelaunay generator;
        generator.setLoops({std::vector<int>(boundary.size(), 1)});
        benchmark::DoNotOptimize(generator.generateMesh(boundary));
    };
    auto runLibrary = [&] { library.run(); };
    std::vector<double> ratios;
    for (auto _ : state) {
        double libraryTime = 0.0;
        double generatorTime = 0.0;
        if (ratios.size() % 2 == 0) {
            libraryTime = secondsOf(runLibrary);
            generatorTime = secondsOf(generate);
        } else {
            generatorTime = secondsOf(generate);
            libraryTime = secondsOf(runLibrary);
        }
        ratios.push_back(generatorTime / libraryTime);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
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
