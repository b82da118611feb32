// The keeping of the pupil's work, as the window's thread pays for it, and the memory that ink
// holds. A worksheet with 100,000 segments of ink (a thousand strokes of a hundred segments,
// each a gesture of its own):
// - BM_KeptWork: making the record of it (the window's thread's share of a keep; the shell
//   writes the bytes away from it). Target: under 1 ms.
// - BM_ActionWithKeep: a whole action through the session that changes the work (a pen button
//   clicked back and forth) and hands the record over: what an action costs the window.
// - BM_OpenKeptWork: a session opened from that record, the core's part of opening.
// - BM_InkMemory: the heap that drawing those segments takes through the session, per segment
//   (target: at most 16 bytes), and what a hundred thousand moves that draw nothing take
//   (target: nothing).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <vector>

#include "session/kept_work.h"
#include "support/pupil.h"
#include "support/recording_platform.h"

namespace {

using namespace worksheet;

constexpr int kStrokes = 1000;
constexpr int kSegmentsPerStroke = 100;

// Hands nothing on: what keeping costs beyond making the record is the shell's writer's.
class DiscardingPlatform : public testing::RecordingPlatform {
  public:
    void keepWork(std::vector<std::uint8_t> record) override {
        ++keeps;
        bytes = record.size();
    }
    std::size_t bytes = 0;
};

void drawStrokes(Session& session) {
    testing::Pupil p{session};
    for (int s = 0; s < kStrokes; ++s) {
        const auto y = static_cast<float>(s % 600);
        p.press(10, y);
        for (int k = 1; k <= kSegmentsPerStroke; ++k) {
            p.move(10.0f + static_cast<float>(k) * 9.5f, y + static_cast<float>(k % 7));
        }
        p.release(10.0f + kSegmentsPerStroke * 9.5f, y);
    }
}

void drawInk(Session& session) {
    session.clickCommand(2);  // メモ
    drawStrokes(session);
}

void BM_KeptWork(benchmark::State& state) {
    DiscardingPlatform platform;
    Session session(platform);
    drawInk(session);
    const WorksheetData data = dataOf(session.worksheet());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> record = keptWork(data);
        bytes = record.size();
        benchmark::DoNotOptimize(record.data());
    }
    state.counters["segments"] = static_cast<double>(session.worksheet().ink.segments());
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeptWork)->Unit(benchmark::kMicrosecond);

void BM_ActionWithKeep(benchmark::State& state) {
    DiscardingPlatform platform;
    Session session(platform);
    drawInk(session);
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 4 : 0;  // thin red and thick red in turn: each a change
        session.clickOption(static_cast<std::size_t>(row));
    }
    state.counters["keeps"] = static_cast<double>(platform.keeps);
    state.counters["record_bytes"] = static_cast<double>(platform.bytes);
}
BENCHMARK(BM_ActionWithKeep)->Unit(benchmark::kMicrosecond);

void BM_OpenKeptWork(benchmark::State& state) {
    DiscardingPlatform platform;
    Session session(platform);
    drawInk(session);
    const std::vector<std::uint8_t> record = keptWork(dataOf(session.worksheet()));
    for (auto _ : state) {
        DiscardingPlatform other;
        Session opened(other, record);
        if (opened.opened() != Session::Opened::restored) {
            state.SkipWithError("the record was refused");
            return;
        }
        benchmark::DoNotOptimize(opened.worksheet().ink.segments());
    }
}
BENCHMARK(BM_OpenKeptWork)->Unit(benchmark::kMillisecond);

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_InkMemory(benchmark::State& state) {
    double perSegment = 0, idleGrowth = 0, countedPerSegment = 0;
    for (auto _ : state) {
        DiscardingPlatform platform;
        Session session(platform);
        testing::Pupil p{session};
        p.command(3);
        p.stroke(1, 1, 1);  // the history's first copies, which any drawing makes
        const std::size_t before = heapInUse();
        const std::size_t countedBefore = session.worksheet().ink.bytesHeld();
        drawStrokes(session);
        const std::size_t after = heapInUse();
        const auto segments = static_cast<double>(kStrokes * kSegmentsPerStroke);
        perSegment = static_cast<double>(after - before) / segments;
        countedPerSegment =
            static_cast<double>(session.worksheet().ink.bytesHeld() - countedBefore) / segments;
        // Moves that draw nothing: hovering with the pen up, and with the pen off.
        for (int i = 0; i < 100'000; ++i) {
            p.move(static_cast<float>(i % 1000), static_cast<float>(i % 600), 0);
        }
        p.command(3);
        for (int i = 0; i < 100'000; ++i) {
            p.move(static_cast<float>(i % 1000), static_cast<float>(i % 600), 1);
        }
        idleGrowth = static_cast<double>(heapInUse()) - static_cast<double>(after);
    }
    state.counters["heap_bytes_per_segment"] = perSegment;
    state.counters["counted_bytes_per_segment"] = countedPerSegment;
    state.counters["heap_growth_moves_without_ink"] = idleGrowth;
}
BENCHMARK(BM_InkMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
