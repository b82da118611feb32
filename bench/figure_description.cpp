// The surface in words as a screen reader is given it after each action: the finished figure
// with the keyboard's part, P inside and P outside the circle.
#include <benchmark/benchmark.h>

#include "support/session_platform.h"

namespace {

using namespace worksheet;
using testing::click;
using testing::leftClick;

void describeFinishedFigure(benchmark::State& state) {
    testing::SessionPlatform platform;
    Session session(platform);
    click(session, &Controls::Command4);
    leftClick(session, static_cast<float>(state.range(0)), 300);
    click(session, &Controls::Command7);
    leftClick(session, 775, 325);
    click(session, &Controls::Command9);
    leftClick(session, 400, 100);
    click(session, &Controls::Command10);
    session.surfaceKey(SurfaceKey::chooseA, false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string words = session.describeSurface();
        bytes += words.size();
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(describeFinishedFigure)->ArgName("P.x")->Arg(600)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
