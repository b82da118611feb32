// Undo and redo: what recording the pupil's actions costs on the pointer-move path, how long
// one undo and one redo take, and how much memory the history holds after many actions.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "session/pointer_routing.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "worksheet/history.h"

namespace {

using bench::click;
using bench::holdA;
using bench::residentKiB;

namespace ws = worksheet;
using Pointer = ws::testing::SurfacePointer;
using Clock = std::chrono::steady_clock;

std::unique_ptr<ui::Form1> shownWindow() {
    ws::testing::qtApp();
    auto form = std::make_unique<ui::Form1>();
    form->show();
    for (int i = 0; i < 100 && !form->windowHandle()->isExposed(); ++i) {
        QApplication::processEvents();
    }
    return form;
}

// The surface's events to the core, through the history as the window sends them or straight
// to the core's handlers with no record of the ink, as the window would be without a history.
void sendThroughHistory(ui::Form1& form, bool through) {
    ws::Worksheet& w = form.worksheet();
    ws::History& history = form.history();
    ui::GamenSurface* gamen = form.gamen();
    gamen->setInkRecording(through);
    gamen->setPointerHandler(
        [&form, &w, &history, gamen, through](ui::GamenSurface::PointerEvent kind, int buttons,
                                              int shift, float x, float y) {
            switch (kind) {
                case ui::GamenSurface::PointerEvent::down:
                    through ? history.gamenMouseDown(buttons, shift, x, y)
                            : ws::gamenMouseDown(w, buttons, shift, x, y);
                    form.refresh();
                    break;
                case ui::GamenSurface::PointerEvent::move:
                    through ? history.gamenMouseMove(buttons, shift, x, y)
                            : ws::gamenMouseMove(w, buttons, shift, x, y);
                    gamen->sceneChanged();
                    break;
                case ui::GamenSurface::PointerEvent::up:
                    through ? history.gamenMouseUp(buttons, shift, x, y)
                            : ws::gamenMouseUp(w, buttons, shift, x, y);
                    form.refresh();
                    break;
            }
        });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A window that follows a move path, a round at a time.
struct Mover {
    std::unique_ptr<ui::Form1> form;
    Pointer pointer;
    long step = 0;
    explicit Mover(std::unique_ptr<ui::Form1> f) : form(std::move(f)), pointer(form->gamen()) {}
};

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What one round took: its moves (each with its repaint) and the release that ends it, if any.
struct RoundTime {
    double moves_us = 0;
    double release_us = 0;
};

// Rounds with and without the history, each window taking both parts in turn so that neither
// a difference between the two windows nor a load from elsewhere on the machine falls on one
// side; the medians of the rounds and their ratio, per move.
template <typename Prepare, typename Round>
void recordingRatio(benchmark::State& state, Prepare prepare, Round round) {
    constexpr int kRounds = 60;
    constexpr int kMovesPerRound = 200;
    double with = 0, without = 0, releaseWith = 0, releaseWithout = 0;
    for (auto _ : state) {
        Mover movers[2] = {Mover(shownWindow()), Mover(shownWindow())};
        prepare(movers[0]);
        prepare(movers[1]);
        std::vector<double> withRounds, withoutRounds, withReleases, withoutReleases;
        for (int r = 0; r < kRounds; ++r) {
            for (int i = 0; i < 2; ++i) {
                const bool recorded = (r + i) % 2 == 0;
                sendThroughHistory(*movers[i].form, recorded);
                const RoundTime t = round(movers[i], kMovesPerRound);
                (recorded ? withRounds : withoutRounds).push_back(t.moves_us / kMovesPerRound);
                (recorded ? withReleases : withoutReleases).push_back(t.release_us);
            }
        }
        with = median(withRounds);
        without = median(withoutRounds);
        releaseWith = median(withReleases);
        releaseWithout = median(withoutReleases);
    }
    state.counters["with_us"] = with;
    state.counters["without_us"] = without;
    state.counters["ratio"] = with / without;
    state.counters["release_with_us"] = releaseWith;
    state.counters["release_without_us"] = releaseWithout;
}

// Dragging A of the finished figure up and down right of the circle, one move and its repaint
// at a time: the pointer move through the window in stage 12.
void BM_MoveAInStage12Ratio(benchmark::State& state) {
    recordingRatio(
        state,
        [&state](Mover& m) {
            holdA(*m.form, m.pointer);
            if (m.form->worksheet().state.stage != ws::Stage::moveA) {
                state.SkipWithError("A was not picked (a screen too small for the design size?)");
            }
        },
        [](Mover& m, int moves) {
            const auto start = Clock::now();
            for (int i = 0; i < moves; ++i) {
                const int k = static_cast<int>(m.step++ % 40);
                const int t = k < 20 ? k : 40 - k;
                m.pointer.moveTo(QPointF(800, 75 + 5 * t));
                QApplication::processEvents();
            }
            return RoundTime{microsecondsSince(start), 0};
        });
}
BENCHMARK(BM_MoveAInStage12Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Pen segments: a whole stroke a round, each move with its segment and repaint, timed apart
// from the release, where the recorded side closes the stroke's record. Each stroke starts
// elsewhere, so the recorded side notes new tiles as touched.
void BM_PenSegmentRatio(benchmark::State& state) {
    recordingRatio(
        state,
        [](Mover& m) {
            click(*m.form, "Command3");
            click(*m.form, "Option1_4");  // thick red
        },
        [](Mover& m, int moves) {
            const long stroke = m.step++;
            const QPointF start(60 + (stroke * 37) % 900, 60 + (stroke * 53) % 500);
            m.pointer.press(start);
            QApplication::processEvents();
            const auto movesStart = Clock::now();
            for (int i = 1; i <= moves; ++i) {
                m.pointer.moveTo(start + QPointF(i * 0.9, i * 0.4));
                QApplication::processEvents();
            }
            RoundTime t{microsecondsSince(movesStart), 0};
            const auto releaseStart = Clock::now();
            m.pointer.release(start + QPointF(moves * 0.9, moves * 0.4));
            QApplication::processEvents();
            t.release_us = microsecondsSince(releaseStart);
            return t;
        });
}
BENCHMARK(BM_PenSegmentRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Undo and redo with the repaint they cause, repeated; the medians and the slowest.
void timeUndoRedo(benchmark::State& state, ui::Form1& form) {
    constexpr int kRepeats = 15;
    std::vector<double> undos, redos;
    for (auto _ : state) {
        for (int i = 0; i < kRepeats; ++i) {
            undos.push_back(millisecondsOf([&] {
                form.undo();
                form.gamen()->repaint();
            }));
            redos.push_back(millisecondsOf([&] {
                form.redo();
                form.gamen()->repaint();
            }));
        }
    }
    state.counters["undo_ms"] = median(undos);
    state.counters["redo_ms"] = median(redos);
    state.counters["slowest_ms"] = std::max(*std::max_element(undos.begin(), undos.end()),
                                            *std::max_element(redos.begin(), redos.end()));
}

// A stroke of 1,000 segments wandering over the surface, undone and redone.
void BM_UndoRedoStroke(benchmark::State& state) {
    auto form = shownWindow();
    click(*form, "Command3");
    click(*form, "Option1_4");
    Pointer pointer(form->gamen());
    std::mt19937 random(5);
    std::uniform_real_distribution<double> step(-12, 12);
    QPointF at(500, 300);
    pointer.press(at);
    for (int i = 0; i < 1000; ++i) {
        at = QPointF(std::clamp(at.x() + step(random), 0.0, 1094.0),
                     std::clamp(at.y() + step(random), 0.0, 638.0));
        pointer.moveTo(at);
    }
    pointer.release(at);
    QApplication::processEvents();
    timeUndoRedo(state, *form);
}
BENCHMARK(BM_UndoRedoStroke)->Iterations(1)->Unit(benchmark::kMillisecond);

// "初期画面" after 100,000 segments of ink all over the surface, undone and redone.
void BM_UndoRedoResetAfterMuchInk(benchmark::State& state) {
    auto form = shownWindow();
    click(*form, "Command3");
    click(*form, "Option1_4");
    ws::History& history = form->history();
    std::mt19937 random(6);
    std::uniform_real_distribution<float> x(0, 1094), y(0, 638), step(-6, 6);
    for (int stroke = 0; stroke < 100; ++stroke) {
        float px = x(random), py = y(random);
        history.gamenMouseDown(ws::kLeftButton, 0, px, py);
        for (int i = 0; i < 1000; ++i) {
            px = std::clamp(px + step(random), 0.0f, 1094.0f);
            py = std::clamp(py + step(random), 0.0f, 638.0f);
            history.gamenMouseMove(ws::kLeftButton, 0, px, py);
        }
        history.gamenMouseUp(ws::kLeftButton, 0, px, py);
    }
    QApplication::processEvents();
    click(*form, "Command1");
    QApplication::processEvents();
    timeUndoRedo(state, *form);
}
BENCHMARK(BM_UndoRedoResetAfterMuchInk)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory before and after 10,000 actions of heavy ink: thick strokes of 160
// segments in four legs across the surface, a change of pen and a right-press clear every 25. The
// history holds its bound and lets the oldest go. Read after handing the allocator's freed pages
// back (malloc_trim), so the figure is what the program keeps. Runs first, before other windows
// come and go.
void BM_ResidentMemoryAfterManyActions(benchmark::State& state) {
    long before = 0, after = 0;
    double inkMiB = 0, kept = 0;
    for (auto _ : state) {
        auto form = shownWindow();
        click(*form, "Command3");
        click(*form, "Option1_7");  // the thick eraser first, then pens of each colour
        ws::History& history = form->history();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, 1094), y(0, 638);
        const char* pens[] = {"Option1_4", "Option1_5", "Option1_6"};
        QApplication::processEvents();
        malloc_trim(0);
        before = residentKiB();
        for (int action = 0; action < 10'000; ++action) {
            if (action % 25 == 24) {
                history.gamenMouseDown(ws::kRightButton, 0, 10, 10);
                history.gamenMouseUp(ws::kRightButton, 0, 10, 10);
                continue;
            }
            if (action % 25 == 0) {
                click(*form, pens[(action / 25) % 3]);
                continue;
            }
            // Four legs between points anywhere on the surface: a stroke over much of it.
            float px = x(random), py = y(random);
            history.gamenMouseDown(ws::kLeftButton, 0, px, py);
            for (int leg = 0; leg < 4; ++leg) {
                const float dx = (x(random) - px) / 40, dy = (y(random) - py) / 40;
                for (int i = 0; i < 40; ++i) {
                    px += dx, py += dy;
                    history.gamenMouseMove(ws::kLeftButton, 0, px, py);
                }
            }
            history.gamenMouseUp(ws::kLeftButton, 0, px, py);
            if (action % 100 == 99) {
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
        malloc_trim(0);
        after = residentKiB();
        inkMiB = static_cast<double>(history.inkBytes()) / (1 << 20);
        kept = static_cast<double>(history.undoCount());
    }
    state.counters["growth_MiB"] = static_cast<double>(after - before) / 1024;
    state.counters["history_ink_MiB"] = inkMiB;
    state.counters["actions_kept"] = kept;
}
BENCHMARK(BM_ResidentMemoryAfterManyActions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
