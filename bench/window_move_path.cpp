// One pointer move while the pupil drags A of the finished figure, the whole way through the
// window: the mouse event to the surface, the core's handler, and the repaint of the surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace {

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

void click(ui::Form1& form, const char* name) {
    form.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// The finished figure built with the pupil's clicks, then A picked: stage 12.
bool holdA(ui::Form1& form, Pointer& pointer) {
    const auto clickAt = [&](QPointF at) {
        pointer.press(at);
        pointer.release(at);
    };
    click(form, "Command4");
    clickAt({600, 300});
    click(form, "Command7");
    clickAt({775, 325});
    click(form, "Command9");
    clickAt({400, 100});
    click(form, "Command10");
    pointer.press({775, 325});
    QApplication::processEvents();
    return form.worksheet().state.stage == worksheet::Stage::moveA;
}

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
