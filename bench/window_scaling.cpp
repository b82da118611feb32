// The window shown at another scale than its design: one pointer move while the pupil drags A
// of the finished figure, the whole way through the window at 0.76, 1 and 2 times the design,
// and the cost of making the window as large as a full HD screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QWindow>

#include "bench_support.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/window_scale.h"

namespace {

using bench::click;
using bench::holdA;

using Pointer = worksheet::testing::SurfacePointer;

// Counts the shown pixels the surface repaints.
class RepaintedPixels : public QObject {
  public:
    double pixels = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
                pixels += static_cast<double>(r.width()) * r.height();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

bool shownAt(ui::Form1& form, double scale) {
    form.show();
    form.resize(ui::designSizeAt(scale));
    for (int i = 0; i < 100 && !form.windowHandle()->isExposed(); ++i) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return form.windowHandle()->isExposed() && form.gamen()->scale() == scale;
}

// The argument is the scale in hundredths.
void BM_MoveAAtScale(benchmark::State& state) {
    const double s = static_cast<double>(state.range(0)) / 100;
    worksheet::testing::qtApp();
    ui::Form1 form;
    if (!shownAt(form, s)) {
        state.SkipWithError("the window was not shown at the scale");
        return;
    }
    Pointer pointer(form.gamen());
    if (!holdA(form, pointer, s)) {
        state.SkipWithError("A was not picked");
        return;
    }
    RepaintedPixels counter;
    form.gamen()->installEventFilter(&counter);
    // Up and down right of the circle, a few design pixels a step, as a pupil turns line AB.
    int step = 0;
    for (auto _ : state) {
        const int k = step++ % 40;
        const int t = k < 20 ? k : 40 - k;
        pointer.moveTo(QPointF(800, 75 + 5 * t) * s);
        QApplication::processEvents();
    }
    form.gamen()->removeEventFilter(&counter);
    pointer.release(QPointF(775, 75) * s);
    const auto moves = static_cast<double>(state.iterations());
    state.counters["repainted_px_per_move"] = counter.pixels / moves;
    // Time over shown pixels repainted, in nanoseconds a pixel.
    state.counters["ns_per_repainted_px"] = benchmark::Counter(
        counter.pixels * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// From the design's size to a full HD screen, with the full repaint of the window, the ink
// of a few strokes on the surface (the shown raster is made anew from it).
void BM_ResizeToFullHd(benchmark::State& state) {
    worksheet::testing::qtApp();
    ui::Form1 form;
    if (!shownAt(form, 1)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    Pointer pointer(form.gamen());
    click(form, "Command3");
    for (int y = 100; y < 600; y += 50) {
        pointer.stroke({{50, double(y)}, {1000, double(y + 20)}});
    }
    for (auto _ : state) {
        form.resize(1920, 1080);
        QApplication::processEvents();
        form.repaint();
        state.PauseTiming();
        if (form.size() != QSize(1920, 1080)) {
            state.SkipWithError("the window did not take the size");
            break;
        }
        form.resize(ui::designSizeAt(1));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_MoveAAtScale)->Arg(76)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeToFullHd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
