#include "decimaltext.h"
#include "mesh/meshdelaunay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <triangle.h>
}

namespace {

// The boundary of a circle region of radius 10 divided into n equal parts.
std::vector<PntPtr> circleBoundary(int n)
{
    std::vector<PntPtr> boundary;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * i / n;
        boundary.push_back(std::make_shared<Pnt2D>(10.0 * std::cos(angle), 10.0 * std::sin(angle)));
    }
    return boundary;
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

// The library call alone on the same points, boundary segments and area
// bound, without the filtering and renumbering around it.
void BM_DelaunayLibraryOnly(benchmark::State& state)
{
    const std::vector<PntPtr> boundary = circleBoundary(static_cast<int>(state.range(0)));
    std::vector<REAL> coords;
    for (const PntPtr& p : boundary) {
        coords.push_back(p->x);
        coords.push_back(p->y);
    }
    std::vector<int> segments;
    for (int i = 0; i < static_cast<int>(boundary.size()); ++i) {
        segments.push_back(i);
        segments.push_back((i + 1) % static_cast<int>(boundary.size()));
    }
    const double edge = Pnt2D::euclidiandistance(*boundary[0], *boundary[1]);
    std::string options = "pzQYa" + DecimalText::fromDouble(edge * edge * std::sqrt(3.0) / 4.0);

    for (auto _ : state) {
        triangulateio in{};
        in.pointlist = coords.data();
        in.numberofpoints = static_cast<int>(boundary.size());
        in.segmentlist = segments.data();
        in.numberofsegments = static_cast<int>(boundary.size());
        triangulateio out{};
        triangulate(options.data(), &in, &out, nullptr);
        benchmark::DoNotOptimize(out.numberoftriangles);
        trifree(out.pointlist);
        trifree(out.pointmarkerlist);
        trifree(out.trianglelist);
        trifree(out.segmentlist);
        trifree(out.segmentmarkerlist);
    }
}

} // namespace

BENCHMARK(BM_DelaunayGenerateMesh)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayLibraryOnly)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
