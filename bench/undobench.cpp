#include "model/appmodel.h"
#include "curves/line.h"
#include "mesh/meshgenerator.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "io/undohistory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int SEGMENTS = 10000;

// A model of 10,000 segments: either as many loose lines, or 2,500 separate
// unit squares, each a region with its four sides divided in four and meshed
// by bilinear mapping (25 nodes and 16 elements per square).
class BenchModel {
  public:
    explicit BenchModel(bool meshed)
    {
        if (meshed)
            addMeshedSquares();
        else
            addLines();
    }

    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};

  private:
    void addLine(double x0, double y0, double x1, double y1)
    {
        model.insertCurve(std::make_shared<Line>(std::make_shared<Pnt2D>(x0, y0),
                                                 std::make_shared<Pnt2D>(x1, y1)),
                          0.01);
    }

    void addLines()
    {
        for (int i = 0; i < SEGMENTS; ++i)
            addLine(i % 100, i / 100, i % 100 + 0.5, i / 100 + 0.25);
    }

    void addMeshedSquares()
    {
        meshSegment.setNumberOfSubdivisions(4);
        meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR);
        for (int i = 0; i < SEGMENTS / 4; ++i) {
            const double x = 2.0 * (i % 50);
            const double y = 2.0 * (i / 50);
            addLine(x, y, x + 1, y);
            addLine(x + 1, y, x + 1, y + 1);
            addLine(x + 1, y + 1, x, y + 1);
            addLine(x, y + 1, x, y);
            const auto& segments = model.getSegments();
            for (auto s = segments.end() - 4; s != segments.end(); ++s)
                (*s)->setSelected(true);
            model.createPatch();
            model.applySdvToSelectedSegments();
            model.getPatches().back()->setSelected(true);
            model.applyMeshToSelectedPatches();
            for (auto s = segments.end() - 4; s != segments.end(); ++s)
                (*s)->setSelected(false);
            model.getPatches().back()->setSelected(false);
        }
    }
};

// What every recorded step costs: the model's snapshot, taken after the
// command and compared with the last one.
void BM_UndoSnapshot(benchmark::State& state)
{
    const BenchModel bench(state.range(0) != 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const UndoHistory::Snapshot snapshot = UndoHistory::snapshotOf(bench.model);
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
    state.counters["segments"] = static_cast<double>(bench.model.getSegments().size());
    state.counters["regions"] = static_cast<double>(bench.model.getPatches().size());
}

// One undo and one redo of a step that deleted a single segment: each
// rebuilds and installs the whole model from a snapshot.
void BM_UndoRedo(benchmark::State& state)
{
    BenchModel bench(state.range(0) != 0);
    UndoHistory history(bench.model);
    bench.model.getSegments().front()->setSelected(true);
    bench.model.delSelectSegments();
    history.record("Delete", bench.model);
    for (auto _ : state) {
        history.undo(bench.model);
        history.redo(bench.model);
    }
    state.counters["history_bytes"] = static_cast<double>(history.byteSize());
}

} // namespace

BENCHMARK(BM_UndoSnapshot)->ArgName("meshed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->ArgName("meshed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
