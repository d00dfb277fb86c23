#include "model/appmodel.h"
#include "benchshapes.h"
#include "model/appview.h"
#include "model/curvereshape.h"
#include "curves/cubicbezier.h"
#include "curves/line.h"
#include "curves/polyline.h"
#include "diskmodel.h"
#include "io/modelfile.h"
#include "model/grid.h"
#include "pairedratio.h"
#include "support/builders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Questions and commands of the model at the sizes a traced outline or a
// large drawing reaches.
namespace {

// n short lines or cubic Bezier curves scattered over a square that grows
// with n, so that the density of the drawing stays the same.
struct Drawing {
    AppModel model{nullptr, nullptr, nullptr};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    std::vector<Pnt2D> places;
    double tol = 0.0;

    Drawing(int n, bool beziers)
    {
        std::mt19937 random(13);
        const double side = 10.0 * std::sqrt(static_cast<double>(n));
        std::uniform_real_distribution<double> coord(0.0, side);
        std::uniform_real_distribution<double> step(-4.0, 4.0);
        for (int k = 0; k < n; ++k) {
            const Pnt2D a(coord(random), coord(random));
            const auto near = [&]() { return Pnt2D(a.x + step(random), a.y + step(random)); };
            const CurvePtr curve =
                beziers ? CurvePtr(collectCurve<CubicBezier>({a, near(), near(), near()}))
                        : CurvePtr(collectCurve<Line>({a, near()}));
            model.insertCurve(curve, 0.0);
        }
        for (int k = 0; k < 64; ++k) {
            places.emplace_back(coord(random), coord(random));
        }
        // The pick tolerance of a window that shows about a tenth of the drawing.
        tol = 0.015 * side / 10.0;
    }
};

// The scan of every segment that the view's nearest-segment search replaced.
AppView::SnapResult snapByScan(const AppModel& model, double x, double y, double tol)
{
    AppView::SnapResult result{false, x, y};
    double best = tol;
    for (const SegmentPtr& segment : model.getSegments()) {
        const Segment::ClosestPoint found = segment->closestPoint(x, y);
        if (found.status && found.distance < best) {
            best = found.distance;
            result = {true, found.x, found.y};
        }
    }
    return result;
}

// The pick that the index and the model's list of selected segments
// replaced: every segment asked, and then every other segment deselected.
void pickByScan(const AppModel& model, double x, double y, double tol)
{
    SegmentPtr target;
    double best = tol;
    for (const SegmentPtr& segment : model.getSegments()) {
        const Segment::ClosestPoint found = segment->closestPoint(x, y);
        if (found.status && found.distance < best) {
            best = found.distance;
            target = segment;
        }
    }
    if (target)
        target->setSelected(!target->isSelected());
    for (const SegmentPtr& segment : model.getSegments())
        if (segment != target)
            segment->setSelected(false);
}

// Second argument 1 for cubic Bezier curves, 0 for lines.
void drawingSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n", "bezier"});
    for (int bezier : {0, 1}) {
        for (int n : {100, 1000, 10000}) {
            b->Args({n, bezier});
        }
    }
    b->Unit(benchmark::kMicrosecond);
}

void BM_SnapToSegment(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t k = 0;
    for (auto _ : state) {
        const Pnt2D& p = drawing.places[k++ % drawing.places.size()];
        benchmark::DoNotOptimize(drawing.view.snapToSegment(p.x, p.y, drawing.tol));
    }
}

void BM_SnapToSegmentByScan(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t k = 0;
    for (auto _ : state) {
        const Pnt2D& p = drawing.places[k++ % drawing.places.size()];
        benchmark::DoNotOptimize(snapByScan(drawing.model, p.x, p.y, drawing.tol));
    }
}

void BM_PickSegment(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t k = 0;
    for (auto _ : state) {
        const Pnt2D& p = drawing.places[k++ % drawing.places.size()];
        drawing.view.selectPick(p.x, p.y, drawing.tol, false);
    }
}

void BM_PickSegmentByScan(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t k = 0;
    for (auto _ : state) {
        const Pnt2D& p = drawing.places[k++ % drawing.places.size()];
        pickByScan(drawing.model, p.x, p.y, drawing.tol);
    }
}

void BM_FenceSelect(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t k = 0;
    for (auto _ : state) {
        const Pnt2D& p = drawing.places[k++ % drawing.places.size()];
        drawing.view.selectFence(p.x, p.x + 20.0, p.y, p.y + 20.0, false);
    }
}

// Intersect on two selected polylines of n vertices each: the spiral and
// zigzag of the scan benchmarks scaled up (many crossings), or two spirals a
// little out of phase (few crossings).
void BM_IntersectCommand(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool dense = state.range(1) != 0;
    const std::vector<Pnt2D> a = spiral(n, dense ? 0.3 : 0.0, 100.0);
    const std::vector<Pnt2D> b = dense ? zigzag(n, 1.0, 0.0, 100.0) : spiral(n, 0.3, 100.0);
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppModel model(nullptr, nullptr, nullptr);
        model.setCurrTol(0.01);
        model.insertCurve(collectCurve<Polyline>(a), 0.01);
        model.insertCurve(collectCurve<Polyline>(b), 0.01);
        for (const SegmentPtr& segment : model.getSegments()) {
            segment->setSelected(true);
        }
        state.ResumeTiming();
        model.intersectSelectedSegments();
        pieces = model.getSegments().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

// A new polyline of n vertices cut where it crosses itself: a spiral that
// crosses itself a few times (dense 0), or a zigzag that turns at its end and
// crosses its own first pass at every tooth (dense 1).
std::vector<Pnt2D> foldedZigzagPoints(int n)
{
    std::vector<Pnt2D> pts;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        pts.emplace_back(-300.0 + 600.0 * i / half, (i % 2 == 0) ? -100.0 : 100.0);
    }
    for (int i = n - half - 1; i >= 0; --i) {
        pts.emplace_back(-300.0 + 600.0 * (i + 0.5) / (n - half), (i % 2 == 0) ? -80.0 : 80.0);
    }
    return pts;
}

void BM_InsertSelfCrossing(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool dense = state.range(1) != 0;
    std::vector<Pnt2D> pts = dense ? foldedZigzagPoints(n) : spiral(n, 0.0, 100.0);
    if (!dense) {
        // The spiral's end turns back across its windings.
        pts.emplace_back(0.0, 0.0);
    }
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppModel model(nullptr, nullptr, nullptr);
        const CurvePtr curve = collectCurve<Polyline>(pts);
        state.ResumeTiming();
        model.insertCurve(curve, 0.01);
        pieces = model.getSegments().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

} // namespace

BENCHMARK(BM_SnapToSegment)->Apply(drawingSizes);
BENCHMARK(BM_SnapToSegmentByScan)->Apply(drawingSizes);
BENCHMARK(BM_PickSegment)->Apply(drawingSizes);
BENCHMARK(BM_PickSegmentByScan)->Apply(drawingSizes);
BENCHMARK(BM_FenceSelect)->Apply(drawingSizes);
BENCHMARK(BM_IntersectCommand)->Apply(polylineSizes);
BENCHMARK(BM_InsertSelfCrossing)->Apply(polylineSizes);

// Save and Open of large models: n loose lines (n = 1,000 or 100,000) beside
// plain stdio writing and reading the same numbers, and the circle region
// meshed in about 1,000 or 1.14 million triangles.
namespace {

// n short lines on a grid of rows 100 lines long, none touching another.
struct LineModel {
    explicit LineModel(int n)
    {
        for (int i = 0; i < n; ++i) {
            const double x = 2.0 * (i % 100);
            const double y = 2.0 * (i / 100);
            model.insertCurve(std::make_shared<Line>(std::make_shared<Pnt2D>(x, y),
                                                     std::make_shared<Pnt2D>(x + 1.5, y + 0.75)),
                              0.0);
        }
    }

    AppModel model{nullptr, nullptr, nullptr};
    Grid grid;
};

const LineModel& lineModel(int n)
{
    static std::map<int, std::unique_ptr<LineModel>> models;
    std::unique_ptr<LineModel>& model = models[n];
    if (!model)
        model = std::make_unique<LineModel>(n);
    return *model;
}

const DiskModel& diskModel(int parts)
{
    static std::map<int, std::unique_ptr<DiskModel>> models;
    std::unique_ptr<DiskModel>& model = models[parts];
    if (!model)
        model = std::make_unique<DiskModel>(parts);
    return *model;
}

std::string benchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void save(const AppModel& model, const Grid& grid, const std::string& file)
{
    if (!ModelFile::writeFile(file, model, grid).status)
        std::abort();
}

void open(const std::string& file)
{
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::Reading reading = ModelFile::readFile(file);
    if (!reading.status)
        std::abort();
    ModelFile::install(std::move(reading.content), model, &grid);
}

// The numbers of the lines' file, written and read with plain stdio: each
// point's coordinates to 17 digits, then each segment's three index lists.
struct PlainNumbers {
    explicit PlainNumbers(const AppModel& model)
    {
        int next = 0;
        for (const SegmentPtr& segment : model.getSegments()) {
            for (const PntPtr& p : segment->getPolylinePts()) {
                coords.push_back(p->x);
                coords.push_back(p->y);
                ids.push_back(next++);
            }
        }
    }

    void write(const std::string& file) const
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        for (std::size_t i = 0; i < coords.size(); i += 2)
            std::fprintf(out, "%.17g %.17g\n", coords[i], coords[i + 1]);
        // A line's curve points, polyline and (empty) subdivision.
        for (std::size_t i = 0; i < ids.size(); i += 2)
            std::fprintf(out, "%d %d %d %d\n", ids[i], ids[i + 1], ids[i], ids[i + 1]);
        std::fclose(out);
    }

    void read(const std::string& file) const
    {
        std::FILE* in = std::fopen(file.c_str(), "r");
        std::vector<double> readCoords(coords.size());
        std::vector<int> readIds(2 * ids.size());
        for (double& x : readCoords)
            if (std::fscanf(in, "%lf", &x) != 1)
                std::abort();
        for (int& id : readIds)
            if (std::fscanf(in, "%d", &id) != 1)
                std::abort();
        std::fclose(in);
        benchmark::DoNotOptimize(readIds.data());
    }

    std::vector<double> coords;
    std::vector<int> ids;
};

void BM_SaveLines(benchmark::State& state)
{
    const LineModel& lines = lineModel(static_cast<int>(state.range(0)));
    const std::string file = benchFile("karvel-bench-lines.karvel");
    for (auto _ : state)
        save(lines.model, lines.grid, file);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_OpenLines(benchmark::State& state)
{
    const LineModel& lines = lineModel(static_cast<int>(state.range(0)));
    const std::string file = benchFile("karvel-bench-lines.karvel");
    save(lines.model, lines.grid, file);
    for (auto _ : state)
        open(file);
}

// Save's and Open's time over plain stdio's on the same numbers, as the
// median ratio of pairs of runs.
void BM_SaveLinesOverStdio(benchmark::State& state)
{
    const LineModel& lines = lineModel(static_cast<int>(state.range(0)));
    const PlainNumbers numbers(lines.model);
    const std::string file = benchFile("karvel-bench-lines.karvel");
    const std::string plain = benchFile("karvel-bench-lines.txt");
    medianRatioOfPairs(
        state, [&] { save(lines.model, lines.grid, file); }, [&] { numbers.write(plain); });
}

void BM_OpenLinesOverStdio(benchmark::State& state)
{
    const LineModel& lines = lineModel(static_cast<int>(state.range(0)));
    const PlainNumbers numbers(lines.model);
    const std::string file = benchFile("karvel-bench-lines.karvel");
    const std::string plain = benchFile("karvel-bench-lines.txt");
    save(lines.model, lines.grid, file);
    numbers.write(plain);
    medianRatioOfPairs(
        state, [&] { open(file); }, [&] { numbers.read(plain); });
}

void BM_SaveDisk(benchmark::State& state)
{
    const DiskModel& disk = diskModel(static_cast<int>(state.range(0)));
    const std::string file = benchFile("karvel-bench-disk.karvel");
    for (auto _ : state)
        save(disk.model, disk.grid, file);
    state.counters["triangles"] = static_cast<double>(disk.triangles());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_OpenDisk(benchmark::State& state)
{
    const DiskModel& disk = diskModel(static_cast<int>(state.range(0)));
    const std::string file = benchFile("karvel-bench-disk.karvel");
    save(disk.model, disk.grid, file);
    for (auto _ : state)
        open(file);
    state.counters["triangles"] = static_cast<double>(disk.triangles());
}

} // namespace

BENCHMARK(BM_SaveLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLinesOverStdio)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLinesOverStdio)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
// 60 parts: about 1,000 triangles; 2,000 parts: about 1.14 million.
BENCHMARK(BM_SaveDisk)->Arg(60)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDisk)->Arg(60)->Arg(2000)->Unit(benchmark::kMillisecond);
