// The memo pen's ink: what a repaint of the surface costs with and without ink, what one
// segment costs, and what memory the ink holds. The ink is the worksheet's strokes, shown from
// pictures of the surface's size: a repaint may not depend on how much has been drawn, and
// memory grows only by the strokes' points.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/qt_app.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "worksheet/scene.h"

namespace {

using bench::residentKiB;

// A shown window with the pen on, as a pupil would have it.
std::unique_ptr<ui::Form1> windowWithPen() {
    worksheet::testing::qtApp();
    auto form = std::make_unique<ui::Form1>();
    form->show();
    bench::click(*form, "Command3");
    QApplication::processEvents();
    return form;
}

// Short segments of a wandering stroke over the whole surface, as a real pointer gives them:
// one held press, and a move for each segment, through the window as the surface sends them.
class Scribble {
  public:
    explicit Scribble(unsigned seed) : random_(seed) {}

    void draw(ui::Form1& form) {
        if (!pressed_) {
            form.pointerEvent(ui::PointerEvent::down, kLeft, 0, lastX_, lastY_);
            pressed_ = true;
        }
        const float x = clamp(lastX_ + step_(random_), worksheet::kSurfaceWidth);
        const float y = clamp(lastY_ + step_(random_), worksheet::kSurfaceHeight);
        form.pointerEvent(ui::PointerEvent::move, kLeft, 0, x, y);
        lastX_ = x;
        lastY_ = y;
    }

  private:
    static constexpr int kLeft = 1;
    static float clamp(float v, int limit) { return v < 0 ? 0 : (v > limit ? limit : v); }

    std::mt19937 random_;
    std::uniform_real_distribution<float> step_{-6.0f, 6.0f};
    float lastX_ = 500, lastY_ = 300;
    bool pressed_ = false;
};

void drawSegments(ui::Form1& form, Scribble& scribble, long count) {
    for (long i = 0; i < count; ++i) {
        scribble.draw(form);
        // A pupil's stroke is repainted after every pointer move; letting thousands of
        // segments pile up in one pending repaint would measure a region no pupil makes.
        if (i % 10 == 9) {
            QApplication::processEvents();
        }
    }
    QApplication::processEvents();
}

double microsecondsPerRepaint(ui::GamenSurface& gamen, int repaints) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repaints; ++i) {
        gamen.repaint();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / repaints;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Resident memory after 10 segments, after 100,000 and after 1,000,000. The first repaints of
// a fresh window still bring pages of Qt's paint machinery in; from then on the ink costs its
// points only (held_bytes_per_segment), and nothing when nothing is drawn. The allocator keeps some
// freed pages resident as the heap churns; "held" figures are read after handing those back
// (malloc_trim), so they show what the program itself keeps. Runs first, before other windows are
// made and dropped.
void BM_ResidentMemory(benchmark::State& state) {
    long raw10 = 0, raw100k = 0, raw1M = 0, held10 = 0, held100k = 0, held1M = 0;
    const auto read = [](long& raw, long& held) {
        raw = residentKiB();
        malloc_trim(0);
        held = residentKiB();
    };
    for (auto _ : state) {
        auto form = windowWithPen();
        Scribble scribble(4);
        drawSegments(*form, scribble, 10);
        read(raw10, held10);
        drawSegments(*form, scribble, 100'000 - 10);
        read(raw100k, held100k);
        drawSegments(*form, scribble, 1'000'000 - 100'000);
        read(raw1M, held1M);
        QApplication::processEvents();
        long rawIdle = 0, heldIdle = 0;
        read(rawIdle, heldIdle);
        state.counters["held_growth_idle_KiB"] = static_cast<double>(heldIdle - held1M);
    }
    state.counters["rss_after_10_KiB"] = static_cast<double>(raw10);
    state.counters["rss_after_1M_KiB"] = static_cast<double>(raw1M);
    state.counters["growth_KiB"] = static_cast<double>(raw1M - raw10);
    state.counters["held_growth_KiB"] = static_cast<double>(held1M - held10);
    state.counters["held_growth_after_100k_KiB"] = static_cast<double>(held1M - held100k);
    state.counters["held_bytes_per_segment"] =
        static_cast<double>(held1M - held100k) * 1024 / (1'000'000 - 100'000);
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full repaint of the surface (ink raster plus every object), after state.range(0)
// segments of ink.
void BM_RepaintSurface(benchmark::State& state) {
    auto form = windowWithPen();
    Scribble scribble(1);
    drawSegments(*form, scribble, state.range(0));
    for (auto _ : state) {
        form->gamen()->repaint();
    }
    state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RepaintSurface)->Arg(0)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The same two repaints in one run, in alternating rounds so that a load from elsewhere on the
// machine falls on both alike; the medians of the rounds and their ratio.
void BM_RepaintRatio(benchmark::State& state) {
    constexpr int kRounds = 41;
    constexpr int kRepaintsPerRound = 20;
    double empty = 0, inked = 0;
    for (auto _ : state) {
        auto blank = windowWithPen();
        auto full = windowWithPen();
        Scribble scribble(2);
        drawSegments(*full, scribble, 100'000);
        std::vector<double> emptyRounds, inkedRounds;
        for (int r = 0; r < kRounds; ++r) {
            emptyRounds.push_back(microsecondsPerRepaint(*blank->gamen(), kRepaintsPerRound));
            inkedRounds.push_back(microsecondsPerRepaint(*full->gamen(), kRepaintsPerRound));
        }
        empty = median(emptyRounds);
        inked = median(inkedRounds);
    }
    state.counters["empty_us"] = empty;
    state.counters["inked_100k_us"] = inked;
    state.counters["ratio"] = inked / empty;
}
BENCHMARK(BM_RepaintRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// One segment of the pen, in each of its widths (the pen buttons' rows: 3, 6, 15 and 20 pixels):
// the core's handlers, the segment drawn into the pictures; the partial repaints it asks for
// run every 1000 segments.
void BM_DrawSegment(benchmark::State& state) {
    auto form = windowWithPen();
    const struct {
        int width;
        std::size_t row;
    } pens[] = {{3, 0}, {6, 4}, {15, 3}, {20, 7}};
    for (const auto& pen : pens) {
        if (pen.width == state.range(0)) {
            form->session().clickOption(pen.row);
        }
    }
    if (form->worksheet().ink.drawWidth() != state.range(0)) {
        state.SkipWithError("no pen of that width");
        return;
    }
    Scribble scribble(3);
    long n = 0;
    for (auto _ : state) {
        scribble.draw(*form);
        if (++n % 1000 == 0) {
            QApplication::processEvents();
        }
    }
    QApplication::processEvents();
    state.counters["width_px"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DrawSegment)->Arg(3)->Arg(6)->Arg(15)->Arg(20);

// One pointer move of a stroke as the pupil makes it: the mouse event through the surface
// and the core's handlers, the segment, and its partial repaint.
void BM_PenMoveEvent(benchmark::State& state) {
    auto form = windowWithPen();
    ui::GamenSurface* gamen = form->gamen();
    const auto send = [gamen](QEvent::Type type, QPointF at, Qt::MouseButton button,
                              Qt::MouseButtons held) {
        QMouseEvent event(type, at, gamen->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(gamen, &event);
    };
    send(QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
    long n = 0;
    for (auto _ : state) {
        const qreal t = static_cast<qreal>(n++ % 2000);
        const QPointF at(100 + (t < 1000 ? t : 2000 - t) * 0.8, 300 + ((n / 2000) % 50) * 5);
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, {500, 300}, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_PenMoveEvent);

}  // namespace

BENCHMARK_MAIN();
