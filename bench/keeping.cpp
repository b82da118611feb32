// Keeping the pupil's work on the desktop: how long the window's thread is held after an action
// with 100,000 segments of ink (the record made and handed to the writer), and how long the
// whole write takes (the writer's temporary file flushed to the disk and renamed into place).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "bench_support.h"
#include "session/kept_work.h"
#include "session/pointer_routing.h"
#include "support/qt_app.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/work_keeper.h"

namespace {

namespace ws = worksheet;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A shown window that keeps its work in `folder`, with 100 strokes of 1,000 segments each.
std::unique_ptr<ui::Form1> windowWithMuchInk(const QString& folder) {
    ws::testing::qtApp();
    auto form = std::make_unique<ui::Form1>(std::make_unique<ui::WorkKeeper>(folder));
    form->show();
    QApplication::processEvents();
    bench::click(*form, "Command3");
    std::mt19937 random(8);
    std::uniform_real_distribution<float> x(0, 1094), y(0, 638), step(-6, 6);
    for (int stroke = 0; stroke < 100; ++stroke) {
        float px = x(random), py = y(random);
        form->pointerEvent(ui::PointerEvent::down, ws::kLeftButton, 0, px, py);
        for (int i = 0; i < 1000; ++i) {
            px = std::clamp(px + step(random), 0.0f, 1094.0f);
            py = std::clamp(py + step(random), 0.0f, 638.0f);
            form->pointerEvent(ui::PointerEvent::move, ws::kLeftButton, 0, px, py);
        }
        form->pointerEvent(ui::PointerEvent::up, ws::kLeftButton, 0, px, py);
    }
    QApplication::processEvents();
    form->workKeeper()->waitUntilWritten();
    return form;
}

// The window's part of keeping after an action: the record made from the worksheet and handed
// to the writer; and the whole action (a tick of a box, with its keeping and its showing).
// Target: the window's part under 1 ms.
void BM_KeepOnTheWindowsThread(benchmark::State& state) {
    QTemporaryDir dir;
    auto form = windowWithMuchInk(dir.path());
    std::vector<double> held, action;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::vector<std::uint8_t> record = ws::keptWork(ws::dataOf(form->worksheet()));
        bytes = record.size();
        form->workKeeper()->keep(std::move(record));
        held.push_back(msSince(start));
        form->workKeeper()->waitUntilWritten();

        start = Clock::now();
        bench::click(*form, "Check1_0");
        action.push_back(msSince(start));
        form->workKeeper()->waitUntilWritten();
    }
    state.counters["segments"] = static_cast<double>(form->worksheet().ink.segments());
    state.counters["record_KiB"] = static_cast<double>(bytes) / 1024;
    state.counters["held_ms"] = median(held);  // target: under 1
    state.counters["held_slowest_ms"] = *std::max_element(held.begin(), held.end());
    state.counters["action_with_keeping_ms"] = median(action);
}
BENCHMARK(BM_KeepOnTheWindowsThread)->Iterations(31)->Unit(benchmark::kMillisecond);

// The whole write of the record of 100,000 segments, from its handing over to its renaming into
// place; with the picture of the ink that goes beside it (2.8 MB at the design size), flushed to
// the disk as well. Target: under 100 ms.
void wholeWrites(benchmark::State& state, bool withPicture) {
    QTemporaryDir dir;
    auto form = windowWithMuchInk(dir.path());
    std::vector<double> whole;
    for (auto _ : state) {
        const auto start = Clock::now();
        form->workKeeper()->keep(ws::keptWork(ws::dataOf(form->worksheet())));
        if (withPicture) {
            form->workKeeper()->keepPicture(form->gamen()->inkImage());
        }
        form->workKeeper()->waitUntilWritten();
        whole.push_back(msSince(start));
    }
    state.counters["whole_write_ms"] = median(whole);  // target: under 100
    state.counters["slowest_ms"] = *std::max_element(whole.begin(), whole.end());
}

void BM_WholeWrite(benchmark::State& state) {
    wholeWrites(state, false);
}
BENCHMARK(BM_WholeWrite)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_WholeWriteWithPicture(benchmark::State& state) {
    wholeWrites(state, true);
}
BENCHMARK(BM_WholeWriteWithPicture)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
