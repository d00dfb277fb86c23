#include "model/appmodel.h"
#include "curves/circle.h"
#include "curves/line.h"
#include "mesh/meshgenerator.h"
#include "model/grid.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "io/jsontext.h"
#include "io/modelfile.h"
#include "io/undohistory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

enum ModelKind { SMALL_MESH, LARGE_MESH, LINES };

// The models the step is timed on, each with one loose line that the timed
// command renames:
// - SMALL_MESH: a square region whose sides are divided in 32, meshed by
//   bilinear mapping (1,024 elements);
// - LARGE_MESH: a circle region of radius 10 whose boundary is divided in
//   2,500, meshed by the quality triangle generator with elements of size
//   0.025 (about 1.14 M triangles);
// - LINES: 100,000 loose lines.
class BenchModel {
  public:
    explicit BenchModel(ModelKind kind)
    {
        if (kind == SMALL_MESH)
            addMeshedSquare();
        else if (kind == LARGE_MESH)
            addMeshedCircle();
        else
            addLines(100000);
        addLine(-50.0, -50.0, -49.0, -49.5);
        renamed = model.getSegments().back();
    }

    std::size_t elementCount() const
    {
        std::size_t count = 0;
        for (const PatchPtr& patch : model.getPatches())
            count += patch->getMesh().elements.size();
        return count;
    }

    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};
    SegmentPtr renamed;

  private:
    void addLine(double x0, double y0, double x1, double y1)
    {
        model.insertCurve(std::make_shared<Line>(std::make_shared<Pnt2D>(x0, y0),
                                                 std::make_shared<Pnt2D>(x1, y1)),
                          0.01);
    }

    void addLines(int count)
    {
        for (int i = 0; i < count; ++i)
            addLine(i % 400, i / 400, i % 400 + 0.5, i / 400 + 0.25);
    }

    void meshAll(int subdivisions, int generator, const MeshSettings& settings)
    {
        meshSegment.setNumberOfSubdivisions(subdivisions);
        meshPatch.setMeshGenerator(generator, settings);
        model.selectAll();
        model.applySdvToSelectedSegments();
        model.selectAll();
        model.createPatch();
        model.selectAll();
        model.applyMeshToSelectedPatches();
        model.deselectSegmentsBut(nullptr);
        model.deselectPatchesBut(nullptr);
    }

    void addMeshedSquare()
    {
        addLine(0, 0, 10, 0);
        addLine(10, 0, 10, 10);
        addLine(10, 10, 0, 10);
        addLine(0, 10, 0, 0);
        meshAll(32, MeshGenerator::TRANSFIN_BILINEAR, {});
    }

    void addMeshedCircle()
    {
        model.insertCurve(std::make_shared<Circle>(std::make_shared<Pnt2D>(0.0, 0.0),
                                                   std::make_shared<Pnt2D>(10.0, 0.0)),
                          0.01);
        meshAll(2500, MeshGenerator::QUALITY_TRIANGLES, {30.0, 0.025});
    }
};

// Made once per kind: the large mesh takes a while.
BenchModel& benchModel(ModelKind kind)
{
    static std::unique_ptr<BenchModel> models[3];
    if (!models[kind])
        models[kind] = std::make_unique<BenchModel>(kind);
    return *models[kind];
}

void setCounters(benchmark::State& state, const BenchModel& bench)
{
    state.counters["segments"] = static_cast<double>(bench.model.getSegments().size());
    state.counters["elements"] = static_cast<double>(bench.elementCount());
}

const char* const NAMES[2] = {"first", "second"};

// What a command's undo step and unsaved update cost, the command itself
// aside (a rename of the loose line, which costs next to nothing): the step
// is recorded, and the model compared with the saved one.
void BM_UndoStep(benchmark::State& state)
{
    BenchModel& bench = benchModel(static_cast<ModelKind>(state.range(0)));
    UndoHistory history(bench.model);
    const UndoHistory::Snapshot saved = history.snapshotOf(bench.model);
    std::size_t turn = 0;
    for (auto _ : state) {
        bench.renamed->setName(NAMES[++turn % 2]);
        const UndoHistory::Snapshot snapshot = history.snapshotOf(bench.model);
        benchmark::DoNotOptimize(history.record("Name", snapshot));
        benchmark::DoNotOptimize(snapshot->sameModel(*saved));
    }
    bench.renamed->setName("");
    setCounters(state, bench);
    state.counters["steps_kept"] = static_cast<double>(history.undoCount());
    state.counters["history_bytes"] = static_cast<double>(history.byteSize());
}

// The same with whole-model snapshots, as the history kept them before its
// states shared their pieces: the model file's document packed as CBOR,
// compared byte for byte with the last step's and with the saved one.
std::vector<std::uint8_t> wholeSnapshot(const AppModel& model)
{
    std::vector<std::uint8_t> snapshot = JsonValue::to_cbor(ModelFile::capture(model, Grid()));
    snapshot.shrink_to_fit();
    return snapshot;
}

void BM_UndoStepWholeSnapshot(benchmark::State& state)
{
    BenchModel& bench = benchModel(static_cast<ModelKind>(state.range(0)));
    const std::vector<std::uint8_t> saved = wholeSnapshot(bench.model);
    std::vector<std::uint8_t> last = saved;
    std::size_t turn = 0;
    for (auto _ : state) {
        bench.renamed->setName(NAMES[++turn % 2]);
        std::vector<std::uint8_t> snapshot = wholeSnapshot(bench.model);
        benchmark::DoNotOptimize(snapshot == last);
        benchmark::DoNotOptimize(snapshot == saved);
        last = std::move(snapshot);
    }
    bench.renamed->setName("");
    setCounters(state, bench);
    state.counters["snapshot_bytes"] = static_cast<double>(saved.size());
}

// One undo and one redo of the rename: each builds the whole model back.
void BM_UndoRedo(benchmark::State& state)
{
    BenchModel& bench = benchModel(static_cast<ModelKind>(state.range(0)));
    UndoHistory history(bench.model);
    bench.model.getSegments().back()->setName("renamed");
    history.record("Name", bench.model);
    for (auto _ : state) {
        history.undo(bench.model);
        history.redo(bench.model);
    }
    history.undo(bench.model);
    bench.renamed = bench.model.getSegments().back();
    setCounters(state, bench);
}

void kinds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("model")->Arg(SMALL_MESH)->Arg(LARGE_MESH)->Arg(LINES);
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_UndoStep)->Apply(kinds);
BENCHMARK(BM_UndoStepWholeSnapshot)->Apply(kinds);
BENCHMARK(BM_UndoRedo)->Apply(kinds)->Iterations(2);
