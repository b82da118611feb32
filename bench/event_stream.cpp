// Random event streams through the worksheet's session, as the randomized test runs them, but
// ten million events long: the figure is events per second, invariants checked throughout.
#include <benchmark/benchmark.h>

#include "support/event_stream.h"

namespace {

using namespace worksheet;
using namespace worksheet::testing;

void BM_RandomEventStream(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::int64_t breaches = 0;
    for (auto _ : state) {
        RecordingPlatform platform;
        Session session(platform);
        EventGenerator generator(20261221);
        for (int i = 0; i < count; ++i) {
            breaches +=
                deliverAndCheck(session, platform, generator.next(session.worksheet())) ? 1 : 0;
        }
        benchmark::DoNotOptimize(session.worksheet().state);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["events_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    state.counters["breaches"] = static_cast<double>(breaches);
}
BENCHMARK(BM_RandomEventStream)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
