#include <gtest/gtest.h>

#include <array>

#include "session/kept_work.h"
#include "support/event_stream.h"

namespace worksheet::testing {
namespace {

// A worksheet opened from the record of another one, given the same events from then on. Its
// history starts empty: the two go on alike until an undo or a redo reaches back past the
// record, which only the other can do; then it is opened anew from the other's record.
struct Twin {
    RecordingPlatform platform;
    std::optional<Session> session;
    std::size_t eventsAlike = 0;
    bool alike = false;

    std::optional<std::string> openFrom(const Session& original) {
        const std::vector<std::uint8_t> record = keptWork(dataOf(original.worksheet()));
        platform = RecordingPlatform{};
        session.emplace(platform, record);
        alike = true;
        if (session->opened() != Session::Opened::restored)
            return "its own record was refused";
        return differs(original);
    }
    // Whether the twin and the original differ in their work or its record.
    std::optional<std::string> differs(const Session& original) const {
        const Worksheet& a = original.worksheet();
        const Worksheet& b = session->worksheet();
        if (a.state != b.state || a.scene != b.scene || a.controls != b.controls)
            return "the data differ";
        if (flat(a.ink) != flat(b.ink))
            return "the ink differs";
        if (keptWork(dataOf(a)) != keptWork(dataOf(b)))
            return "the records differ";
        return std::nullopt;
    }
    // The event as the original had it; stops comparing once the histories part.
    std::optional<std::string> follow(const Session& original, const Event& e, bool undone) {
        if (!alike)
            return std::nullopt;
        const Worksheet& a = original.worksheet();
        const Worksheet& b = session->worksheet();
        bool twinUndone = false;
        if (e.kind == Event::Kind::undo || e.kind == Event::Kind::redo) {
            twinUndone = e.kind == Event::Kind::undo ? session->undo() : session->redo();
        } else {
            deliver(*session, platform, e);
        }
        if (twinUndone != undone) {
            alike = false;
            return std::nullopt;
        }
        ++eventsAlike;
        if (a.state != b.state || a.scene != b.scene || a.controls != b.controls)
            return "the data differ";
        if (a.ink.segments() != b.ink.segments())
            return "the ink differs";
        return std::nullopt;
    }
};

// Long random streams of everything the window can deliver, from fixed seeds. After every
// event the worksheet must be in a valid state; a failure names the seed and the shortest
// sequence of events found that shows it. Every 2,500 events (at the next moment no button
// is held) the work is kept and opened in a new session, which must go on exactly alike.
void runStream(std::uint64_t seed, int count) {
    RecordingPlatform platform;
    Session session(platform);
    const Worksheet& ws = session.worksheet();
    EventGenerator generator(seed);
    std::vector<Event> events;
    events.reserve(count);
    std::array<int, 14> visits{};
    Twin twin;
    bool restoreDue = true;
    std::size_t restores = 0;
    for (int i = 0; i < count; ++i) {
        events.push_back(generator.next(ws));
        ++visits[static_cast<std::size_t>(ws.state.stage) % visits.size()];
        const Event& e = events.back();
        const std::uint64_t revisionBefore = session.history().revision();
        if (const auto rule = deliverAndCheck(session, platform, e)) {
            const std::vector<Event> shortest = shrink(events, *rule);
            std::string steps;
            for (const Event& s : shortest)
                steps += "  " + s.describe() + "\n";
            FAIL() << "seed " << seed << ", event " << i << ": " << *rule << "\nshortest of "
                   << shortest.size() << " events:\n"
                   << steps;
        }
        // Whether the original's undo or redo did anything, for the twin to match: each that
        // does counts a revision, and one that does nothing counts none.
        const bool undone = session.history().revision() != revisionBefore;
        if (twin.session) {
            if (const auto rule = twin.follow(session, e, undone)) {
                FAIL() << "seed " << seed << ", event " << i << ", opened from a record: " << *rule
                       << " after " << e.describe();
            }
        }
        restoreDue = restoreDue || i % 2500 == 2499 || !twin.alike;
        if (restoreDue && !session.pointerHeld()) {
            restoreDue = false;
            if (twin.session && twin.alike) {
                if (const auto rule = twin.differs(session)) {
                    FAIL() << "seed " << seed << ", event " << i
                           << ", opened from a record: " << *rule;
                }
            }
            if (const auto rule = twin.openFrom(session)) {
                FAIL() << "seed " << seed << ", event " << i << ": " << *rule;
            }
            ++restores;
        }
        if (i % 2500 == 2499 || i == count - 1) {
            if (const auto rule = brokenUndoRoundTrip(session)) {
                FAIL() << "seed " << seed << ", after event " << i << ": " << *rule;
            }
            // The round trip ends where it began; the twin took no part in it.
        }
    }
    // A stream that never reaches a stage would prove nothing about it.
    for (std::size_t stage = 0; stage < visits.size(); ++stage) {
        EXPECT_GT(visits[stage], 0) << "stage " << stage << " never reached, seed " << seed;
    }
    // Nor would twins that part at once.
    EXPECT_GE(restores, static_cast<std::size_t>(count / 2500));
    EXPECT_GT(twin.eventsAlike, static_cast<std::size_t>(count) * 4 / 5) << "seed " << seed;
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
    Session session(platform);
    const Worksheet& ws = session.worksheet();
    EventGenerator generator(7);
    std::vector<Event> events;
    for (int i = 0; i < 200'000; ++i) {
        events.push_back(generator.next(ws));
        if (deliverAndCheck(session, platform, events.back(), figureNeverFinished))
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
