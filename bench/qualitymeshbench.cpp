#include "compgeom/decimaltext.h"
#include "mesh/meshdelaunay.h"
#include "mesh/meshquality.h"
#include "mesh/meshqualitytriangles.h"
#include "support/qualityshapes.h"
#include "pairedratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

// Last: the library's header defines short macro names.
#include "librarycall.h"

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

void BM_LibraryPlainCall(benchmark::State& state)
{
    state.SetLabel(shapeAt(state).name);
    LibraryCall library(shapeAt(state).boundary, shapeAt(state).loops);
    for (auto _ : state)
        library.run();
}

// Quality Triangles' time over the Delaunay generator's, as the median
// ratio of pairs of runs.
void BM_QualityOverPlain(benchmark::State& state)
{
    const QualityShape& shape = shapeAt(state);
    state.SetLabel(shape.name);
    const auto quality = [&] { benchmark::DoNotOptimize(meshOf<MeshQualityTriangles>(shape)); };
    const auto plain = [&] { benchmark::DoNotOptimize(meshOf<MeshDelaunay>(shape)); };
    medianRatioOfPairs(state, quality, plain);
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
