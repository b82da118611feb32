// One arrow-key press on the chosen point A of the finished figure, the whole way through the
// window: the key to the surface, the core's keyboard (a press on A's marker, a move and a
// release, with everything following), the description for screen readers, and the repaint.
// Against it, in the same run, one pointer move of a drag of A (stage 12) to its painted frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_support.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/surface_keys.h"

namespace {

using Pointer = worksheet::testing::SurfacePointer;

bool shown(ui::Form1& form) {
    form.show();
    for (int i = 0; i < 100 && !form.windowHandle()->isExposed(); ++i) {
        QApplication::processEvents();
    }
    return form.windowHandle()->isExposed();
}

void key(QWidget& w, Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
}

// The window shown and A of the finished figure held (stage 12); or why not.
const char* holdAInShownWindow(ui::Form1& form, Pointer& pointer) {
    if (!shown(form)) {
        return "the window was not exposed";
    }
    return bench::holdA(form, pointer) ? nullptr : "A was not picked";
}

// Then A let go (the figure done again), the surface given the focus and A chosen by its key.
const char* chooseAByKey(ui::Form1& form, Pointer& pointer) {
    pointer.release({775, 325});
    ui::GamenSurface& gamen = *form.gamen();
    gamen.setFocus();
    key(gamen, Qt::Key_A);
    QApplication::processEvents();
    return form.session().keyboardMarks().ring ? nullptr : "A was not chosen";
}

// The finished figure in the shown window, with A chosen by its key; or why not.
const char* aChosenByKeyInShownWindow(ui::Form1& form, Pointer& pointer) {
    const char* why = holdAInShownWindow(form, pointer);
    return why != nullptr ? why : chooseAByKey(form, pointer);
}

// The application first, then the window and a pointer on its surface.
struct QtAppFirst {
    QtAppFirst() { worksheet::testing::qtApp(); }
};
struct BenchWindow : QtAppFirst {
    ui::Form1 form;
    Pointer pointer{form.gamen()};
};

// False, with the benchmark skipped, when the window could not be brought where it measures.
bool ready(benchmark::State& state, const char* whyNot) {
    if (whyNot != nullptr) {
        state.SkipWithError(whyNot);
        return false;
    }
    return true;
}

void BM_PointerMoveOfA(benchmark::State& state) {
    BenchWindow window;
    if (!ready(state, holdAInShownWindow(window.form, window.pointer))) {
        return;
    }
    Pointer& pointer = window.pointer;
    // A slides along the upper right quarter and back, a degree or so a step.
    int step = 0;
    for (auto _ : state) {
        const int k = step++ % 40;
        const int t = k < 20 ? k : 40 - k;
        pointer.moveTo(QPointF(800, 75 + 5 * t));
        QApplication::processEvents();
    }
    pointer.release({775, 75});
    state.SetItemsProcessed(state.iterations());
}

void BM_ArrowKeyOnA(benchmark::State& state) {
    BenchWindow window;
    if (!ready(state, aChosenByKeyInShownWindow(window.form, window.pointer))) {
        return;
    }
    ui::Form1& form = window.form;
    ui::GamenSurface& gamen = *form.gamen();
    // Twenty degrees up and back, one press at a time.
    int step = 0;
    for (auto _ : state) {
        key(gamen, step++ % 40 < 20 ? Qt::Key_Up : Qt::Key_Down);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["angleA"] = form.worksheet().state.angleA;
}

// The two side by side in one window, in rounds of forty moves of a drag of A and forty arrow
// presses on A, so that a burst of other work on a shared machine slows both: the median over
// the rounds of each round's time per press over its time per move.
void BM_ArrowKeyToPointerMoveRatio(benchmark::State& state) {
    BenchWindow window;
    if (!ready(state, aChosenByKeyInShownWindow(window.form, window.pointer))) {
        return;
    }
    ui::Form1& form = window.form;
    Pointer& pointer = window.pointer;
    ui::GamenSurface& gamen = *form.gamen();
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 15;
    constexpr int kEvents = 40;
    for (auto _ : state) {
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            const QPointF at(form.worksheet().state.ptAX, form.worksheet().state.ptAY);
            pointer.press(at);
            const Clock::time_point movesBegin = Clock::now();
            for (int i = 0; i < kEvents; ++i) {
                const int t = i < kEvents / 2 ? i : kEvents - i;
                pointer.moveTo(QPointF(800, 325 - 5 * t));
                QApplication::processEvents();
            }
            const Clock::duration moves = Clock::now() - movesBegin;
            pointer.release(QPointF(800, 325));
            QApplication::processEvents();
            const Clock::time_point keysBegin = Clock::now();
            for (int i = 0; i < kEvents; ++i) {
                key(gamen, i < kEvents / 2 ? Qt::Key_Up : Qt::Key_Down);
                QApplication::processEvents();
            }
            const Clock::duration keys = Clock::now() - keysBegin;
            ratios.push_back(std::chrono::duration<double>(keys).count() /
                             std::chrono::duration<double>(moves).count());
        }
        std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
        state.counters["ratio"] = ratios[kRounds / 2];
    }
}

// From an arrow press on A to the announcement of its words to screen readers (the notification
// shown anew, where Qt raises the accessibility event for a screen reader that listens; the
// offscreen platform has none): the key's handling, the repaint and the announcement in the
// turn after, all within the key's frame.
void BM_ArrowKeyToAnnouncement(benchmark::State& state) {
    BenchWindow window;
    if (!ready(state, aChosenByKeyInShownWindow(window.form, window.pointer))) {
        return;
    }
    ui::Form1& form = window.form;
    using Clock = std::chrono::steady_clock;
    Clock::time_point announced;
    QObject::connect(form.gamen()->findChild<ui::SurfaceKeys*>(), &ui::SurfaceKeys::announced,
                     [&announced] { announced = Clock::now(); });
    ui::GamenSurface& gamen = *form.gamen();
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        announced = {};
        const Clock::time_point pressed = Clock::now();
        key(gamen, step++ % 40 < 20 ? Qt::Key_Up : Qt::Key_Down);
        for (int i = 0; i < 100 && announced == Clock::time_point{}; ++i) {
            QApplication::processEvents();
        }
        if (announced == Clock::time_point{}) {
            state.SkipWithError("no announcement");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(announced - pressed).count());
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["slowest_ms"] = ms.back();
    }
}

BENCHMARK(BM_PointerMoveOfA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowKeyToAnnouncement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowKeyToPointerMoveRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrowKeyOnA)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
