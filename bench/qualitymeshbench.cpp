#include "compgeom/decimaltext.h"
#include "mesh/meshdelaunay.h"
#include "mesh/meshquality.h"
#include "mesh/meshqualitytriangles.h"
#include "support/qualityshapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

extern "C" {
#include <triangle.h>
}

// Quality Triangles on each quality shape beside the library's plain mesh
// of the same boundary (the Delaunay generator, and the library's call alone
// as that generator makes it), with the meshes' element counts and quality
// as counters. The argument is the shape's index in qualityshapes::all().

namespace {

const QualityShape& shapeAt(const benchmark::State& state)
{
    static const std::vector<QualityShape> shapes = qualityshapes::all();
    return shapes[static_cast<std::size_t>(state.range(0))];
}

template <typename Generator> MeshResult meshOf(const QualityShape& shape)
{
    Generator generator;
    generator.setLoops(shape.loops);
    return generator.generateMesh(shape.boundary);
}

void countMesh(benchmark::State& state, const MeshResult& mesh)
{
    const MeshQuality::Summary summary = MeshQuality::summarize(mesh.points, mesh.elements);
    state.counters["triangles"] = summary.triangleCount;
    state.counters["meanRatio"] = summary.mean;
    state.counters["under30"] = summary.trianglesUnder30;
}

template <typename Generator> void BM_Generator(benchmark::State& state)
{
    const QualityShape& shape = shapeAt(state);
    state.SetLabel(shape.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(meshOf<Generator>(shape));
    countMesh(state, meshOf<Generator>(shape));
}

// The library's input for the shape's boundary points, loop edges and a
// point in each hole (the mean of its points: the holes here are round), with
// the Delaunay generator's area bound, and the call alone.
class LibraryCall {
  public:
    explicit LibraryCall(const QualityShape& shape)
    {
        int begin = 0;
        double longest = 0.0;
        for (const std::vector<int>& counts : shape.loops) {
            const int size = std::accumulate(counts.begin(), counts.end(), 0);
            Pnt2D sum(0, 0);
            for (int i = begin; i < begin + size; ++i) {
                const int next = i + 1 < begin + size ? i + 1 : begin;
                coords.push_back(shape.boundary[i]->x);
                coords.push_back(shape.boundary[i]->y);
                segments.push_back(i);
                segments.push_back(next);
                longest = std::max(
                    longest, Pnt2D::euclidiandistance(*shape.boundary[i], *shape.boundary[next]));
                sum = sum + *shape.boundary[i];
            }
            if (begin > 0) {
                holes.push_back(sum.x / size);
                holes.push_back(sum.y / size);
            }
            begin += size;
        }
        options = "pzQYa" + DecimalText::fromDouble(longest * longest * std::sqrt(3.0) / 4.0);
    }

    void run()
    {
        triangulateio in{};
        in.pointlist = coords.data();
        in.numberofpoints = static_cast<int>(coords.size() / 2);
        in.segmentlist = segments.data();
        in.numberofsegments = static_cast<int>(segments.size() / 2);
        in.holelist = holes.data();
        in.numberofholes = static_cast<int>(holes.size() / 2);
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
    std::vector<REAL> holes;
    std::string options;
};

void BM_LibraryPlainCall(benchmark::State& state)
{
    state.SetLabel(shapeAt(state).name);
    LibraryCall library(shapeAt(state));
    for (auto _ : state)
        library.run();
}

template <typename Work> double secondsOf(Work work)
{
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Quality Triangles' time over the Delaunay generator's, read from pairs of
// runs one right after the other (in turns, which goes first) in processor
// time, so that both of a pair see the same load on a shared machine. The
// counter "ratio" is the median of the pairs' ratios.
void BM_QualityOverPlain(benchmark::State& state)
{
    const QualityShape& shape = shapeAt(state);
    state.SetLabel(shape.name);
    const auto quality = [&] { benchmark::DoNotOptimize(meshOf<MeshQualityTriangles>(shape)); };
    const auto plain = [&] { benchmark::DoNotOptimize(meshOf<MeshDelaunay>(shape)); };
    std::vector<double> ratios;
    for (auto _ : state) {
        double qualityTime = 0.0;
        double plainTime = 0.0;
        if (ratios.size() % 2 == 0) {
            plainTime = secondsOf(plain);
            qualityTime = secondsOf(quality);
        } else {
            qualityTime = secondsOf(quality);
            plainTime = secondsOf(plain);
        }
        ratios.push_back(qualityTime / plainTime);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

void eachShape(benchmark::internal::Benchmark* bench)
{
    for (std::size_t s = 0; s < qualityshapes::all().size(); ++s)
        bench->Arg(static_cast<int>(s));
}

} // namespace

BENCHMARK_TEMPLATE(BM_Generator, MeshQualityTriangles)
    ->Apply(eachShape)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Generator, MeshDelaunay)->Apply(eachShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPlainCall)->Apply(eachShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QualityOverPlain)->Apply(eachShape)->MinTime(5.0)->Unit(benchmark::kMillisecond);
