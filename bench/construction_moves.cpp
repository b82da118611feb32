// One pointer move of the finished figure through the core's pointer handler: the work done
// at every mouse movement while the pupil drags P, A or C with everything following.
#include <benchmark/benchmark.h>

#include "session/pointer_routing.h"
#include "construction/step_workflow.h"
#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "worksheet/startup.h"

namespace {

using namespace worksheet;

// The figure as a pupil builds it: P inside, A and C on the circle, the auxiliary lines drawn.
void buildFigure(Worksheet& ws) {
    form1Load(ws);
    command4Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 600, 300);
    command7Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 775, 325);
    command9Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 400, 100);
    command10Click(ws);
}

// Picks the point with a press right on it, then moves it.
void moveOnce(benchmark::State& state, int stage, double WorksheetState::*pointX,
              double WorksheetState::*pointY) {
    testing::RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
    buildFigure(ws);
    const auto pickX = static_cast<float>(pointX ? ws.state.*pointX : ws.state.ptPX);
    const auto pickY = static_cast<float>(pointY ? ws.state.*pointY : ws.state.ptPY);
    gamenMouseDown(ws, kLeftButton, 0, pickX, pickY);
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
        gamenMouseMove(ws, kLeftButton, 0, x, y);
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
