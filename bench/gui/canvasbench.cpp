#include "gui/appcontroller.h"
#include "model/appmodel.h"
#include "curves/line.h"
#include "gui/glcanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

// A pointer move in collection mode with n lines in the model: the move
// event (with its snapping) and the repaint it asks for, read back from the
// canvas. Run it under an X server; the time is wall-clock time, as a software
// OpenGL renders on threads of its own.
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

void BM_PointerMoveWithRepaint(benchmark::State& state)
{
    AppController controller;
    controller.resize(900, 700);
    controller.show();
    if (!QTest::qWaitForWindowExposed(&controller)) {
        state.SkipWithError("no window");
        return;
    }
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

} // namespace

BENCHMARK(BM_PointerMoveWithRepaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
