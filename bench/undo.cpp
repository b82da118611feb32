// Undo and redo: what a pointer move costs with the pupil's actions recorded, how long one undo
// and one redo take, and how much memory the history holds after many actions.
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
#include <thread>
#include <vector>

#include "bench_support.h"
#include "session/pointer_routing.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/window_scale.h"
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

// The window at `scale` times its design size, the surface shown at that scale, once its size
// has settled (the ink then drawn anew at that scale).
bool scaledTo(ui::Form1& form, double scale) {
    form.resize(ui::designSizeAt(scale));
    QApplication::processEvents();
    for (int i = 0; i < 100 && !form.gamen()->inkSettled(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QApplication::processEvents();
    }
    return form.gamen()->scale() == scale && form.gamen()->inkSettled();
}

// The surface's events as the window sends them, straight to the window's handling, in design
// pixels.
void down(ui::Form1& form, int button, float x, float y) {
    form.pointerEvent(ui::PointerEvent::down, button, 0, x, y);
}
void move(ui::Form1& form, int buttons, float x, float y) {
    form.pointerEvent(ui::PointerEvent::move, buttons, 0, x, y);
}
void up(ui::Form1& form, int button, float x, float y) {
    form.pointerEvent(ui::PointerEvent::up, button, 0, x, y);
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

// Rounds of moves in one window; the medians of the rounds, per move, and of the releases.
template <typename Prepare, typename Round>
void timeRounds(benchmark::State& state, Prepare prepare, Round round) {
    constexpr int kRounds = 60;
    constexpr int kMovesPerRound = 200;
    double perMove = 0, release = 0;
    for (auto _ : state) {
        Mover mover(shownWindow());
        prepare(mover);
        std::vector<double> moves, releases;
        for (int r = 0; r < kRounds; ++r) {
            const RoundTime t = round(mover, kMovesPerRound);
            moves.push_back(t.moves_us / kMovesPerRound);
            releases.push_back(t.release_us);
        }
        perMove = median(moves);
        release = median(releases);
    }
    state.counters["move_us"] = perMove;
    state.counters["release_us"] = release;
}

// Dragging A of the finished figure up and down right of the circle, one move and its repaint
// at a time: the pointer move through the window in stage 12.
void BM_MoveAInStage12(benchmark::State& state) {
    timeRounds(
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
BENCHMARK(BM_MoveAInStage12)->Iterations(1)->Unit(benchmark::kMillisecond);

// Pen segments: a whole stroke a round, each move with its segment and repaint, timed apart
// from the release, where the history closes the action and the work is handed to be kept.
void BM_PenSegment(benchmark::State& state) {
    timeRounds(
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
BENCHMARK(BM_PenSegment)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// Strokes of `segments` segments (1,000 unless told) wandering over the surface from a point
// anywhere, one held press each.
void scribble(ui::Form1& form, std::mt19937& random, int strokes, int segments = 1000) {
    std::uniform_real_distribution<float> x(0, 1094), y(0, 638), step(-6, 6);
    for (int stroke = 0; stroke < strokes; ++stroke) {
        float px = x(random), py = y(random);
        down(form, ws::kLeftButton, px, py);
        for (int i = 0; i < segments; ++i) {
            px = std::clamp(px + step(random), 0.0f, 1094.0f);
            py = std::clamp(py + step(random), 0.0f, 638.0f);
            move(form, ws::kLeftButton, px, py);
        }
        up(form, ws::kLeftButton, px, py);
    }
    QApplication::processEvents();
}

// A stroke of 1,000 segments wandering over the surface, undone and redone, after
// state.range(0) segments of ink drawn before it.
void BM_UndoRedoStroke(benchmark::State& state) {
    auto form = shownWindow();
    click(*form, "Command3");
    click(*form, "Option1_4");
    std::mt19937 random(5);
    scribble(*form, random, static_cast<int>(state.range(0) / 1000));
    scribble(*form, random, 1);
    timeUndoRedo(state, *form);
    state.counters["segments_before"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UndoRedoStroke)->Arg(0)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

void countRun(benchmark::State& state, const char* name, const std::vector<double>& ms) {
    const std::string n(name);
    state.counters[n + "_median_ms"] = median(ms);
    state.counters[n + "_p90_ms"] = percentile(ms, 0.9);
    state.counters[n + "_max_ms"] = *std::max_element(ms.begin(), ms.end());
}

// 100,000 segments of ink in 400 strokes of 250 wandering over the surface, then 200 undos in
// a row and 200 redos, each timed with its repaint, the window at state.range(0) / 100 times
// its design size: every one of them, not only the first, within a frame.
void BM_UndoRedoRunAfterMuchInk(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100;
    std::vector<double> undos, redos;
    for (auto _ : state) {
        auto form = shownWindow();
        if (!scaledTo(*form, scale)) {
            state.SkipWithError("the screen does not hold the window at that scale");
            return;
        }
        click(*form, "Command3");
        click(*form, "Option1_4");
        std::mt19937 random(8);
        scribble(*form, random, 400, 250);
        for (int i = 0; i < 200; ++i) {
            undos.push_back(millisecondsOf([&] {
                form->undo();
                form->gamen()->repaint();
            }));
        }
        for (int i = 0; i < 200; ++i) {
            redos.push_back(millisecondsOf([&] {
                form->redo();
                form->gamen()->repaint();
            }));
        }
        if (form->history().redoCount() != 0) {
            state.SkipWithError("not every undo was redone");
        }
    }
    countRun(state, "undo", undos);
    countRun(state, "redo", redos);
}
BENCHMARK(BM_UndoRedoRunAfterMuchInk)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// "初期画面" after 100,000 segments of ink all over the surface, undone and redone.
void BM_UndoRedoResetAfterMuchInk(benchmark::State& state) {
    auto form = shownWindow();
    click(*form, "Command3");
    click(*form, "Option1_4");
    std::mt19937 random(6);
    scribble(*form, random, 100);
    click(*form, "Command1");
    QApplication::processEvents();
    timeUndoRedo(state, *form);
}
BENCHMARK(BM_UndoRedoResetAfterMuchInk)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory before and after 10,000 actions of heavy ink: thick strokes of 160
// segments in four legs across the surface, a change of pen and a right-press clear every 25,
// the window at state.range(0) / 100 times its design size. The history holds its bound and
// lets the oldest go; the pictures of the ink kept for undo hold theirs within it. Read after
// handing the allocator's freed pages back (malloc_trim), so the figure is what the program
// keeps. Runs first, before other windows come and go.
void BM_ResidentMemoryAfterManyActions(benchmark::State& state) {
    long before = 0, after = 0;
    double inkMiB = 0, kept = 0;
    for (auto _ : state) {
        auto form = shownWindow();
        if (!scaledTo(*form, static_cast<double>(state.range(0)) / 100)) {
            state.SkipWithError("the screen does not hold the window at that scale");
            return;
        }
        click(*form, "Command3");
        click(*form, "Option1_7");  // the thick eraser first, then pens of each colour
        const ws::History& history = form->history();
        ui::Form1& f = *form;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, 1094), y(0, 638);
        const char* pens[] = {"Option1_4", "Option1_5", "Option1_6"};
        QApplication::processEvents();
        malloc_trim(0);
        before = residentKiB();
        for (int action = 0; action < 10'000; ++action) {
            if (action % 25 == 24) {
                down(f, ws::kRightButton, 10, 10);
                up(f, ws::kRightButton, 10, 10);
                continue;
            }
            if (action % 25 == 0) {
                click(*form, pens[(action / 25) % 3]);
                continue;
            }
            // Four legs between points anywhere on the surface: a stroke over much of it.
            float px = x(random), py = y(random);
            down(f, ws::kLeftButton, px, py);
            for (int leg = 0; leg < 4; ++leg) {
                const float dx = (x(random) - px) / 40, dy = (y(random) - py) / 40;
                for (int i = 0; i < 40; ++i) {
                    px += dx, py += dy;
                    move(f, ws::kLeftButton, px, py);
                }
            }
            up(f, ws::kLeftButton, px, py);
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
BENCHMARK(BM_ResidentMemoryAfterManyActions)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
