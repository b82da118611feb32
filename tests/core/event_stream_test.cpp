#include <gtest/gtest.h>

#include <array>

#include "support/event_stream.h"

namespace worksheet::testing {
namespace {

// Long random streams of everything the window can deliver, from fixed seeds. After every
// event the worksheet must be in a valid state; a failure names the seed and the shortest
// sequence of events found that shows it.
void runStream(std::uint64_t seed, int count) {
    RecordingPlatform platform;
    Worksheet ws{platform};
    form1Load(ws);
    EventGenerator generator(seed);
    std::vector<Event> events;
    events.reserve(count);
    std::array<int, 14> visits{};
    for (int i = 0; i < count; ++i) {
        events.push_back(generator.next(ws));
        const int before = ws.state.stage;
        ++visits[static_cast<std::size_t>(before) % visits.size()];
        deliver(ws, platform, events.back());
        const bool dragged = events.back().kind == Event::Kind::move &&
                             (before == 3 || before == 6 || before == 9 || before >= 11);
        if (const auto rule = brokenInvariant(ws, dragged ? before : 0)) {
            const std::vector<Event> shortest = shrink(events, *rule);
            std::string steps;
            for (const Event& e : shortest)
                steps += "  " + e.describe() + "\n";
            FAIL() << "seed " << seed << ", event " << i << ": " << *rule << "\nshortest of "
                   << shortest.size() << " events:\n"
                   << steps;
        }
    }
    // A stream that never reaches a stage would prove nothing about it.
    for (std::size_t stage = 0; stage < visits.size(); ++stage) {
        EXPECT_GT(visits[stage], 0) << "stage " << stage << " never reached, seed " << seed;
    }
}

TEST(EventStream, HundredThousandEventsKeepEveryInvariant) {
    runStream(20261221, 100'000);
}

TEST(EventStream, MoreSeedsKeepEveryInvariant) {
    for (std::uint64_t seed : {1u, 2u, 3u, 42u, 1234567u}) {
        SCOPED_TRACE(seed);
        runStream(seed, 20'000);
    }
}

}  // namespace
}  // namespace worksheet::testing
