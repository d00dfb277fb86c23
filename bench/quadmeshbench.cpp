/*
 * Times the quadrilateral generator and the Delaunay generator on each quality shape, with one
 * benchmark argument per shape index. Each timed iteration builds a fresh generator, sets the
 * shape's loops and meshes its boundary. After timing, the last mesh supplies the label and
 * counters: element count, extreme corner angles and the quality summary.
 */
#include "mesh/meshdelaunay.h"
#include "mesh/meshquadrilaterals.h"
#include "mesh/meshquality.h"
#include "support/qualityshapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The Quadrilaterals generator on each quality shape, beside the Delaunay
// generator's plain call on the same boundary points; the quadrilaterals'
// shape figures ride along as counters.

namespace {

const QualityShape& shapeAt(const benchmark::State& state)
{
    // Built once, on the first call, and shared by both benchmarks; at() throws if the argument is
    // past the last shape.
    static const std::vector<QualityShape> shapes = qualityshapes::all();
    return shapes.at(static_cast<std::size_t>(state.range(0)));
}

template <typename Generator> MeshResult meshOf(Generator& generator, const QualityShape& shape)
{
    // A refused loop set yields an empty result, so the counters then show zero elements.
    if (!generator.setLoops(shape.loops))
        return {};
    return generator.generateMesh(shape.boundary);
}

// Smallest and largest angle and smallest and mean scaled Jacobian of the
// quadrilaterals, and the element count.
void countQuality(benchmark::State& state, const MeshResult& mesh)
{
    // Start values that any corner angle replaces; with no elements they are reported unchanged,
    // 180 and 0.
    double smallestAngle = 180.0;
    double largestAngle = 0.0;
    for (const MeshElement& e : mesh.elements) {
        std::vector<Pnt2D> corners;
        for (int node : e)
            corners.push_back(*mesh.points[node]);
        smallestAngle = std::min(smallestAngle, MeshQuality::smallestAngle(corners));
        largestAngle = std::max(largestAngle, MeshQuality::largestAngle(corners));
    }
    const MeshQuality::Summary summary = MeshQuality::summarize(mesh.points, mesh.elements);
    state.counters["elements"] = summary.elementCount;
    state.counters["minAngle"] = smallestAngle;
    state.counters["maxAngle"] = largestAngle;
    state.counters["minQuality"] = summary.smallest;
    state.counters["meanQuality"] = summary.mean;
}

template <typename Generator> void meshShape(benchmark::State& state)
{
    const QualityShape& shape = shapeAt(state);
    MeshResult mesh;
    for (auto _ : state) {
        // A new generator per iteration keeps state from carrying over between runs; its
        // construction is timed too.
        Generator generator;
        mesh = meshOf(generator, shape);
        benchmark::DoNotOptimize(mesh);
    }
    // Label and counters come from the last iteration's mesh and are computed outside the timed
    // loop.
    state.SetLabel(shape.name);
    countQuality(state, mesh);
}

void BM_Quadrilaterals(benchmark::State& state)
{
    meshShape<MeshQuadrilaterals>(state);
}

void BM_DelaunayPlain(benchmark::State& state)
{
    meshShape<MeshDelaunay>(state);
}

void allShapes(benchmark::internal::Benchmark* b)
{
    // Asks qualityshapes::all() again for the count, apart from the static copy shapeAt indexes.
    for (int shape = 0; shape < static_cast<int>(qualityshapes::all().size()); ++shape)
        b->Arg(shape);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Quadrilaterals)->Apply(allShapes);
BENCHMARK(BM_DelaunayPlain)->Apply(allShapes);
