// One pointer move while the pupil drags A of the finished figure, the whole way through the
// window: the mouse event to the surface, the core's handler, and the repaint of the surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "bench_support.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace {

using bench::click;
using bench::holdA;

using Pointer = worksheet::testing::SurfacePointer;

// Counts the paint events of the surface, to show that each move was painted.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

template <typename Repaint>
void moveA(benchmark::State& state, Repaint repaint) {
    worksheet::testing::qtApp();
    ui::Form1 form;
    form.show();
    for (int i = 0; i < 100 && !form.windowHandle()->isExposed(); ++i) {
        QApplication::processEvents();
    }
    if (!form.windowHandle()->isExposed()) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    Pointer pointer(form.gamen());
    if (!holdA(form, pointer)) {
        state.SkipWithError("A was not picked");
        return;
    }
    PaintCounter counter;
    form.gamen()->installEventFilter(&counter);
    // Up and down right of the circle, a few pixels a step, as a pupil turns line AB: A slides
    // along the upper right quarter and back.
    int step = 0;
    for (auto _ : state) {
        const int k = step++ % 40;
        const int t = k < 20 ? k : 40 - k;
        pointer.moveTo(QPointF(800, 75 + 5 * t));
        repaint(form);
    }
    form.gamen()->removeEventFilter(&counter);
    pointer.release({775, 75});
    state.SetItemsProcessed(state.iterations());
    state.counters["paints_per_move"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

// What the program does: the partial update of what the move changed, painted by the event
// loop.
void BM_MoveAWithPendingRepaint(benchmark::State& state) {
    moveA(state, [](ui::Form1&) { QApplication::processEvents(); });
}

// The whole surface painted anew at every move.
void BM_MoveAWithFullSurfaceRepaint(benchmark::State& state) {
    moveA(state, [](ui::Form1& form) { form.gamen()->repaint(); });
}

BENCHMARK(BM_MoveAWithPendingRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveAWithFullSurfaceRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
