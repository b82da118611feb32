// One pointer move of the finished figure through the worksheet's session: the work done at
// every mouse movement while the pupil drags P, A or C with everything following.
#include <benchmark/benchmark.h>

#include "support/pupil.h"
#include "support/recording_platform.h"

namespace {

using namespace worksheet;

// The figure as a pupil builds it: P inside, A and C on the circle, the auxiliary lines drawn.
void buildFigure(Session& session) {
    testing::Pupil p{session};
    p.command(4);
    p.clickAt(600, 300);
    p.command(7);
    p.clickAt(775, 325);
    p.command(9);
    p.clickAt(400, 100);
    p.command(10);
}

// Picks the point with a press right on it, then moves it.
void moveOnce(benchmark::State& state, int stage, double WorksheetState::*pointX,
              double WorksheetState::*pointY) {
    testing::RecordingPlatform platform;
    Session session(platform);
    buildFigure(session);
    const Worksheet& ws = session.worksheet();
    const auto pickX = static_cast<float>(pointX ? ws.state.*pointX : ws.state.ptPX);
    const auto pickY = static_cast<float>(pointY ? ws.state.*pointY : ws.state.ptPY);
    session.pointerDown(kLeftButton, 0, pickX, pickY);
    if (ws.state.stage != stage) {
        state.SkipWithError("the press did not pick the point");
        return;
    }
    // Back and forth by a few pixels, so that P stays where it is over millions of events
    // and A or C keeps turning.
    float step = 3;
    float x = pickX;
    float y = pickY;
    for (auto _ : state) {
        x += step;
        y -= step;
        step = -step;
        session.pointerMove(kLeftButton, 0, x, y);
        benchmark::DoNotOptimize(ws.scene.Line1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MoveP(benchmark::State& state) {
    moveOnce(state, Stage::moveP, nullptr, nullptr);
}
void BM_MoveA(benchmark::State& state) {
    moveOnce(state, Stage::moveA, &WorksheetState::ptAX, &WorksheetState::ptAY);
}
void BM_MoveC(benchmark::State& state) {
    moveOnce(state, Stage::moveC, &WorksheetState::ptCX, &WorksheetState::ptCY);
}

BENCHMARK(BM_MoveP)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MoveA)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MoveC)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
