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
    Worksheet ws{platform, kToolClickHandlers};
    form1Load(ws);
    History history(ws, kPointerRouting);
    EventGenerator generator(seed);
    std::vector<Event> events;
    events.reserve(count);
    std::array<int, 14> visits{};
    for (int i = 0; i < count; ++i) {
        events.push_back(generator.next(ws));
        ++visits[static_cast<std::size_t>(ws.state.stage) % visits.size()];
        if (const auto rule = deliverAndCheck(ws, history, platform, events.back())) {
            const std::vector<Event> shortest = shrink(events, *rule);
            std::string steps;
            for (const Event& e : shortest)
                steps += "  " + e.describe() + "\n";
            FAIL() << "seed " << seed << ", event " << i << ": " << *rule << "\nshortest of "
                   << shortest.size() << " events:\n"
                   << steps;
        }
        if (i % 2500 == 2499 || i == count - 1) {
            if (const auto rule = brokenUndoRoundTrip(ws, history, platform)) {
                FAIL() << "seed " << seed << ", after event " << i << ": " << *rule;
            }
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
    for (std::uint64_t seed : {2u, 3u, 4u, 42u, 1234567u}) {
        SCOPED_TRACE(seed);
        runStream(seed, 20'000);
    }
}

// The shrinker, on a rule made to break: "the figure is never finished". Of a long random
// stream that finishes it, only four events are needed, and the window allows no fewer: ①
// (which enables ②), a press that places P (② refuses P at (0, 0)), ② (which enables ③), ③.
std::optional<std::string> figureNeverFinished(const Worksheet& ws, int) {
    if (ws.state.stage == 10)
        return std::string("figure finished");
    return std::nullopt;
}

TEST(EventStream, TheShrinkerKeepsOnlyTheEventsThatBreakTheRule) {
    RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
    form1Load(ws);
    History history(ws, kPointerRouting);
    EventGenerator generator(7);
    std::vector<Event> events;
    for (int i = 0; i < 200'000; ++i) {
        events.push_back(generator.next(ws));
        if (deliverAndCheck(ws, history, platform, events.back(), figureNeverFinished))
            break;
    }
    ASSERT_EQ(ws.state.stage, 10) << "the stream never finished a figure";
    ASSERT_GT(events.size(), 20u);

    const std::vector<Event> shortest = shrink(events, "figure finished", figureNeverFinished);

    // ①, a press that places P, ② and ③: four events, in that order.
    ASSERT_EQ(shortest.size(), 4u);
    EXPECT_EQ(shortest[0].kind, Event::Kind::command);
    EXPECT_EQ(shortest[0].value, 4);
    EXPECT_EQ(shortest[1].kind, Event::Kind::press);
    EXPECT_EQ(shortest[2].value, 7);
    EXPECT_EQ(shortest[3].value, 10);
    const std::optional<Breach> b = replay(shortest, figureNeverFinished);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->index, 3u);
}

}  // namespace
}  // namespace worksheet::testing
