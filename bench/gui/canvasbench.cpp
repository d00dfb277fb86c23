#include "gui/appcontroller.h"
#include "model/appmodel.h"
#include "curves/circle.h"
#include "curves/line.h"
#include "gui/glcanvas.h"
#include "mesh/meshgenerator.h"
#include "model/drawlist.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

// Canvas steps with their repaint, read back from the canvas. Run them under
// an X server. A software OpenGL renders on threads of its own, so the pointer
// move is timed on the clock and the view steps in the processor time of the
// whole process.
namespace {

void addLines(AppModel& model, int n)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> coord(0.0, 10.0);
    std::uniform_real_distribution<double> step(-0.3, 0.3);
    for (int k = 0; k < n; ++k) {
        const double x = coord(random);
        const double y = coord(random);
        model.insertCurve(
            std::make_shared<Line>(std::make_shared<Pnt2D>(x, y),
                                   std::make_shared<Pnt2D>(x + step(random), y + step(random))),
            0.0);
    }
}

// A circle region of radius 10, its boundary in `parts` equal parts, meshed
// by Delaunay triangulation: 60 parts give about 1,000 triangles, 2,000 parts
// about 1.14 million.
struct MeshedCircle {
    explicit MeshedCircle(int parts)
    {
        model.insertCurve(std::make_shared<Circle>(std::make_shared<Pnt2D>(0.0, 0.0),
                                                   std::make_shared<Pnt2D>(10.0, 0.0)),
                          0.01);
        model.getSegments().front()->setSelected(true);
        model.createPatch();
        model.getSegments().front()->setSelected(true);
        meshSegment.setNumberOfSubdivisions(parts);
        model.applySdvToSelectedSegments();
        model.getSegments().front()->setSelected(false);
        model.getPatches().front()->setSelected(true);
        meshPatch.setMeshGenerator(MeshGenerator::DELAUNAY_TRIANGULATION);
        model.applyMeshToSelectedPatches();
        model.getPatches().front()->setSelected(false);
    }

    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};
};

// One meshed circle per number of parts, made once for all the runs.
const MeshedCircle& meshedCircle(int parts)
{
    static std::map<int, std::unique_ptr<MeshedCircle>> made;
    std::unique_ptr<MeshedCircle>& circle = made[parts];
    if (!circle)
        circle = std::make_unique<MeshedCircle>(parts);
    return *circle;
}

struct ShownController {
    ShownController()
    {
        controller.resize(900, 700);
        controller.show();
        exposed = QTest::qWaitForWindowExposed(&controller);
    }
    AppController controller;
    bool exposed = false;
};

void BM_PointerMoveWithRepaint(benchmark::State& state)
{
    ShownController shown;
    if (!shown.exposed) {
        state.SkipWithError("no window");
        return;
    }
    AppController& controller = shown.controller;
    GLCanvas* canvas = controller.getGLCanvas();
    addLines(*controller.getModel(), static_cast<int>(state.range(0)));
    canvas->fitWorldToViewport();
    canvas->resetViewDisplay();
    controller.actionLine->trigger();
    canvas->grabFramebuffer();

    int k = 0;
    for (auto _ : state) {
        const QPoint pixel(100 + (k % 50) * 8, 100 + (k % 37) * 9);
        ++k;
        QMouseEvent move(QEvent::MouseMove, pixel, canvas->mapToGlobal(pixel), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        // The grab paints the canvas and reads its pixels back, which waits
        // for the rendering to finish.
        benchmark::DoNotOptimize(canvas->grabFramebuffer());
    }
}

enum class ViewStep { PAN, WHEEL_ZOOM };

// The larger side of the bounding box of the mesh's largest element.
double largestElement(const PatchMesh& mesh)
{
    double largest = 0.0;
    for (const MeshElement& element : mesh.elements) {
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (const int node : element) {
            const Pnt2D& p = *mesh.points[static_cast<std::size_t>(node)];
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        largest = std::max({largest, xmax - xmin, ymax - ymin});
    }
    return largest;
}

// Zooms in about the centre until every element is drawn by its sides: the
// most sides the window shows.
void zoomUntilElementsAreDrawnBySides(GLCanvas& canvas, const PatchMesh& mesh)
{
    const double largest = largestElement(mesh);
    const auto pixel = [&canvas] {
        const WorldWindow& window = canvas.getWorldWindow();
        return window.getWidth() / window.getViewportWidth();
    };
    while (largest < DrawStyle::SMALL_ELEMENT_PIXELS * pixel())
        canvas.scaleWorldWindow(0.9);
}

// The controller's model takes the meshed circle's segments and region (as
// opening a file would), is fitted (and zoomed in until every element is
// drawn by its sides, when asked) and drawn once; then each step is a pan
// button (right and back left in turn) or a wheel notch at the canvas's
// centre (in and back out in turn), with the repaint read back.
void viewSteps(benchmark::State& state, ViewStep step)
{
    ShownController shown;
    if (!shown.exposed) {
        state.SkipWithError("no window");
        return;
    }
    AppController& controller = shown.controller;
    GLCanvas* canvas = controller.getGLCanvas();
    const AppModel& meshed = meshedCircle(static_cast<int>(state.range(0))).model;
    controller.getModel()->replaceContent(meshed.getSegments(), meshed.getPatches());
    canvas->fitWorldToViewport();
    if (state.range(1) != 0)
        zoomUntilElementsAreDrawnBySides(*canvas, meshed.getPatches().front()->getMesh());
    canvas->resetViewDisplay();
    canvas->grabFramebuffer();

    const QPointF centre(canvas->width() / 2.0, canvas->height() / 2.0);
    int k = 0;
    for (auto _ : state) {
        const bool forth = k++ % 2 == 0;
        if (step == ViewStep::PAN) {
            (forth ? controller.actionPanRight : controller.actionPanLeft)->trigger();
        } else {
            QWheelEvent wheel(centre, QPointF(canvas->mapToGlobal(centre.toPoint())), QPoint(),
                              QPoint(0, forth ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas, &wheel);
        }
        benchmark::DoNotOptimize(canvas->grabFramebuffer());
    }
    state.counters["triangles"] =
        static_cast<double>(meshed.getPatches().front()->getMesh().elements.size());
}

// The repaint after a command that leaves the mesh as it is (a selection,
// say): the draw list is taken again and the mesh's buffers are kept.
void BM_RepaintAfterCommand(benchmark::State& state)
{
    ShownController shown;
    if (!shown.exposed) {
        state.SkipWithError("no window");
        return;
    }
    GLCanvas* canvas = shown.controller.getGLCanvas();
    const AppModel& meshed = meshedCircle(static_cast<int>(state.range(0))).model;
    shown.controller.getModel()->replaceContent(meshed.getSegments(), meshed.getPatches());
    canvas->fitWorldToViewport();
    canvas->resetViewDisplay();
    canvas->grabFramebuffer();
    for (auto _ : state) {
        canvas->resetViewDisplay();
        benchmark::DoNotOptimize(canvas->grabFramebuffer());
    }
}

void BM_PanStep(benchmark::State& state)
{
    viewSteps(state, ViewStep::PAN);
}

void BM_WheelZoomStep(benchmark::State& state)
{
    viewSteps(state, ViewStep::WHEEL_ZOOM);
}

} // namespace

BENCHMARK(BM_PointerMoveWithRepaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterCommand)
    ->ArgName("parts")
    ->Arg(60)
    ->Arg(2000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)
    ->ArgNames({"parts", "sides"})
    ->ArgsProduct({{60, 2000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomStep)
    ->ArgNames({"parts", "sides"})
    ->ArgsProduct({{60, 2000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
