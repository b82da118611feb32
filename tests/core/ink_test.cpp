#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

#include "support/flat_ink.h"
#include "worksheet/ink.h"

namespace worksheet::testing {
namespace {

std::size_t strokeCount(const Ink& ink) {
    std::size_t n = 0;
    ink.forEachStroke([&n](const InkStroke&) { ++n; });
    return n;
}

// A second segment after a first one from (0, 0) to (10, 0), red at width 3: which continue
// the stroke and which begin one of their own.
TEST(Ink, ASegmentContinuesTheNewestStrokeOnlyFromItsEndInItsPen) {
    struct Row {
        const char* what;
        InkPoint from;
        Rgb colour;
        int width;
        bool keepACopy;  // a copy of the ink shares the stroke before the segment
        std::size_t strokes;
    };
    const Row rows[] = {
        {"from the end, same pen", {10, 0}, kRed, 3, false, 1},
        {"from elsewhere", {11, 0}, kRed, 3, false, 2},
        {"another colour", {10, 0}, kBlue, 3, false, 2},
        {"another width", {10, 0}, kRed, 6, false, 2},
        {"the stroke shared by a copy", {10, 0}, kRed, 3, true, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ink ink;
        ink.setDrawWidth(3);
        ink.drawSegment({0, 0}, {10, 0}, kRed);
        std::optional<Ink> copy;
        if (r.keepACopy) {
            copy = ink;
        }
        ink.setDrawWidth(r.width);
        ink.drawSegment(r.from, {20, 5}, r.colour);
        EXPECT_EQ(strokeCount(ink), r.strokes);
        EXPECT_EQ(picture(ink),
                  (std::vector<Segment>{{0, 0, 10, 0, kRed, 3},
                                        {r.from.x, r.from.y, 20, 5, r.colour, r.width}}));
        if (copy) {
            EXPECT_EQ(picture(*copy), (std::vector<Segment>{{0, 0, 10, 0, kRed, 3}}));
        }
    }
}

TEST(Ink, AClearBringsBackTheKeptBackgroundAndKeepingTakesAllDrawnSoFar) {
    Ink ink;
    ink.setDrawWidth(3);
    ink.drawSegment({0, 0}, {1, 1}, kRed);
    ink.keepAsBackground();
    ink.drawSegment({2, 2}, {3, 3}, kGreen);
    const Ink beforeKeep = ink;
    ink.keepAsBackground();  // a second print: both strokes are the background now
    ink.drawSegment({4, 4}, {5, 5}, kBlue);
    EXPECT_EQ(background(ink),
              (std::vector<Segment>{{0, 0, 1, 1, kRed, 3}, {2, 2, 3, 3, kGreen, 3}}));
    ink.clear();
    EXPECT_EQ(flat(ink).sinceClear, std::vector<Segment>{});
    EXPECT_EQ(picture(ink), background(ink));
    EXPECT_FALSE(ink.blank());
    // Keeping with nothing drawn since the clear keeps the same background.
    const Ink::Mark m = ink.mark();
    ink.keepAsBackground();
    EXPECT_TRUE(m.sameAs(ink));
    // A copy made before is as it was.
    EXPECT_EQ(background(beforeKeep), (std::vector<Segment>{{0, 0, 1, 1, kRed, 3}}));
    EXPECT_EQ(picture(beforeKeep),
              (std::vector<Segment>{{0, 0, 1, 1, kRed, 3}, {2, 2, 3, 3, kGreen, 3}}));
}

TEST(Ink, CopiesAreUnchangedByLaterDrawing) {
    Ink ink;
    ink.setDrawWidth(3);
    std::vector<Ink> copies;
    std::vector<FlatInk> flats;
    for (int i = 0; i < 30; ++i) {
        const float x = static_cast<float>(i);
        ink.drawSegment({x, 0}, {x + 1, 0}, kRed);  // continues the stroke of the one before
        if (i % 7 == 3) {
            ink.clear();
        }
        if (i % 11 == 5) {
            ink.keepAsBackground();
        }
        copies.push_back(ink);
        flats.push_back(flat(ink));
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(flat(copies[i]), flats[i]) << i;
    }
}

// What a shell draws after an event: only the new segments when the ink only grew since its
// mark, otherwise everything anew.
TEST(Ink, SegmentsSinceAMarkAreThoseDrawnSinceOrNoneWhenItChangedOtherwise) {
    struct Row {
        const char* what;
        void (*change)(Ink& ink, const Ink& marked);
        bool onlyGrew;
        std::vector<Segment> since;
    };
    const Row rows[] = {
        {"nothing", [](Ink&, const Ink&) {}, true, {}},
        {"the newest stroke grew",
         [](Ink& ink, const Ink&) {
             ink.drawSegment({20, 0}, {30, 0}, kRed);
         },
         true,
         {{20, 0, 30, 0, kRed, 3}}},
        {"new strokes",
         [](Ink& ink, const Ink&) {
             ink.drawSegment({50, 0}, {60, 0}, kRed);
             ink.drawSegment({60, 0}, {70, 0}, kBlue);
         },
         true,
         {{50, 0, 60, 0, kRed, 3}, {60, 0, 70, 0, kBlue, 3}}},
        {"a clear", [](Ink& ink, const Ink&) { ink.clear(); }, false, {}},
        {"a clear and new strokes",
         [](Ink& ink, const Ink&) {
             ink.clear();
             ink.drawSegment({50, 0}, {60, 0}, kRed);
         },
         false,
         {}},
        {"kept as background", [](Ink& ink, const Ink&) { ink.keepAsBackground(); }, false, {}},
        {"undone to an older copy",
         [](Ink& ink, const Ink&) {
             Ink older;
             older.setDrawWidth(3);
             older.drawSegment({0, 0}, {10, 0}, kRed);
             ink = older;
         },
         false,
         {}},
        {"the same ink opened anew",
         [](Ink& ink, const Ink& marked) {
             std::vector<InkStroke> strokes;
             marked.forEachStrokeSinceClear([&](const InkStroke& s) { strokes.push_back(s); });
             ink = Ink::made(marked.drawWidth(), {}, strokes);
         },
         false,
         {}},
        {"65 new strokes: drawn anew rather than looked for",
         [](Ink& ink, const Ink&) {
             for (int i = 0; i < 65; ++i) {
                 ink.drawSegment({100, 0}, {100, 1}, i % 2 == 0 ? kRed : kBlue);
             }
         },
         false,
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ink ink;
        ink.setDrawWidth(3);
        ink.drawSegment({0, 0}, {10, 0}, kRed);
        ink.drawSegment({10, 0}, {20, 0}, kRed);
        const Ink::Mark mark = ink.mark();
        {
            // The marked state as a shell saw it; gone before the change, as undo's copies may.
            const Ink marked = ink;
            r.change(ink, marked);
        }
        std::vector<Segment> since;
        const bool onlyGrew = ink.forEachSegmentSince(
            mark, [&since](InkPoint from, InkPoint to, Rgb colour, int width) {
                since.push_back({from.x, from.y, to.x, to.y, colour, width});
            });
        EXPECT_EQ(onlyGrew, r.onlyGrew);
        EXPECT_EQ(since, r.since);
        EXPECT_EQ(mark.sameAs(ink), r.onlyGrew && r.since.empty());
    }
}

// A mark of an ink with nothing since its clear sees strokes drawn on the same background; an
// undo of the clear brings back strokes onto it, which is what the shell then shows too.
TEST(Ink, AMarkOfABlankInkSeesTheStrokesDrawnOnTheSameBackground) {
    Ink ink;
    ink.setDrawWidth(3);
    ink.drawSegment({0, 0}, {1, 0}, kRed);
    const Ink beforeClear = ink;
    ink.clear();
    const Ink::Mark blank = ink.mark();
    ink = beforeClear;
    std::vector<Segment> since;
    EXPECT_TRUE(ink.forEachSegmentSince(blank, [&](InkPoint f, InkPoint t, Rgb c, int w) {
        since.push_back({f.x, f.y, t.x, t.y, c, w});
    }));
    EXPECT_EQ(since, picture(ink));
}

// The memory held is that of the strokes alive in any copy: it falls as the last copy that
// holds a stroke lets it go, down to nothing.
TEST(Ink, BytesHeldAreThoseOfTheStrokesAlive) {
    Ink ink;
    ink.setDrawWidth(3);
    EXPECT_EQ(ink.bytesHeld(), 0u);
    std::vector<Ink> history;
    for (int i = 0; i < 100; ++i) {
        for (int k = 0; k < 100; ++k) {
            const auto x = static_cast<float>(k);
            ink.drawSegment({x, static_cast<float>(i)}, {x + 1, static_cast<float>(i)}, kRed);
        }
        ink.settle();
        history.push_back(ink);
    }
    const std::size_t all = ink.bytesHeld();
    EXPECT_GE(all, 100u * 101 * sizeof(InkPoint));
    EXPECT_LE(all, 100u * (101 * sizeof(InkPoint) + 256)) << "more counted than held";

    // Fifty undone and then dropped by a new action: their strokes go.
    ink = history[49];
    EXPECT_EQ(ink.bytesHeld(), all) << "the redo still holds them";
    history.resize(50);
    EXPECT_EQ(ink.bytesHeld() * 2, all);
    ink.clear();
    EXPECT_EQ(ink.bytesHeld() * 2, all) << "the history still holds them";
    history.clear();
    EXPECT_EQ(ink.bytesHeld(), 0u);
}

// A stroke's slack is given back when it stops growing: each segment holds one point.
TEST(Ink, ALongStrokeHoldsLittleMoreThanItsPoints) {
    Ink ink;
    ink.setDrawWidth(3);
    constexpr int kSegments = 100'000;
    for (int k = 0; k < kSegments; ++k) {
        const auto x = static_cast<float>(k);
        ink.drawSegment({x, 0}, {x + 1, 0}, kRed);
    }
    EXPECT_LE(ink.bytesHeld(), 2 * (kSegments + 1) * sizeof(InkPoint));
    ink.settle();
    EXPECT_LE(ink.bytesHeld(), (kSegments + 1) * sizeof(InkPoint) + 256);

    // Strokes that another follows give it back too, before any copy is kept.
    Ink strokes;
    strokes.setDrawWidth(3);
    for (int i = 0; i < 1000; ++i) {
        for (int k = 0; k < 100; ++k) {
            const auto x = static_cast<float>(k);
            strokes.drawSegment({x, static_cast<float>(i)}, {x + 1, static_cast<float>(i)}, kRed);
        }
    }
    EXPECT_LE(strokes.bytesHeld(), 1000 * (101 * sizeof(InkPoint) + 200));
}

// Runs f on a stack of 256 KiB, where a recursion as deep as a long chain cannot hide. The
// page's build has a small stack of its own.
void onASmallStack(const std::function<void()>& f) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
#else
    f();
#endif
}

// Long chains of strokes and of kept backgrounds go one link after another, never by a
// recursion as deep as the chain.
TEST(Ink, LongChainsAreFreedWithoutExhaustingTheStack) {
    constexpr int kStrokes = 200'000;
    std::optional<Ink> strokes;
    std::optional<Ink> layers;
    {
        Ink ink;
        ink.setDrawWidth(3);
        std::vector<Ink> copies;
        for (int i = 0; i < kStrokes; ++i) {
            const auto x = static_cast<float>(i % 1000);
            ink.drawSegment({x, 0}, {x, 1}, kRed);  // each from elsewhere: a stroke of its own
            if (i % 50'000 == 0) {
                copies.push_back(ink);
            }
        }
        ASSERT_EQ(strokeCount(ink), static_cast<std::size_t>(kStrokes));
        strokes = ink;
    }
    {
        Ink ink;
        ink.setDrawWidth(3);
        for (int i = 0; i < kStrokes; ++i) {
            ink.drawSegment({0, 0}, {0, 1}, kRed);
            ink.keepAsBackground();
        }
        ASSERT_EQ(ink.segments(), static_cast<std::size_t>(kStrokes));
        layers = ink;
    }
    onASmallStack([&] { strokes.reset(); });
    onASmallStack([&] { layers.reset(); });
}

// The ink against plain lists of segments, through random drawing, clears, prints, and copies
// put back as undo and redo do; and a shell that draws only what forEachSegmentSince gives it,
// or all anew when it says so, shows the ink exactly.
TEST(Ink, MatchesPlainListsAndAShellDrawingFromMarksShowsItExactly) {
    struct Kept {
        Ink ink;
        FlatInk plain;
    };
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 random(seed);
        const auto roll = [&random](int n) { return static_cast<int>(random() % n); };
        Ink ink;
        ink.setDrawWidth(3);
        FlatInk plain{{}, {}, 3};
        std::vector<Kept> kept;
        std::vector<Segment> shown;
        Ink::Mark mark = ink.mark();
        InkPoint pen{0, 0};
        for (int i = 0; i < 20'000; ++i) {
            const int r = roll(100);
            if (r < 80) {
                // Mostly on from where the pen is; now and then from elsewhere or another pen.
                const InkPoint from = roll(10) == 0 ? InkPoint{float(roll(50)), 0} : pen;
                const InkPoint to{float(roll(50)), float(roll(50))};
                const Rgb colour = roll(20) == 0 ? kBlue : kRed;
                if (roll(30) == 0) {
                    ink.setDrawWidth(ink.drawWidth() == 3 ? 20 : 3);
                    plain.drawWidth = ink.drawWidth();
                }
                ink.drawSegment(from, to, colour);
                plain.sinceClear.push_back({from.x, from.y, to.x, to.y, colour, ink.drawWidth()});
                pen = to;
            } else if (r < 83) {
                ink.clear();
                plain.sinceClear.clear();
            } else if (r < 85) {
                ink.keepAsBackground();
                plain.background.insert(plain.background.end(), plain.sinceClear.begin(),
                                        plain.sinceClear.end());
                plain.sinceClear.clear();
            } else if (r < 93) {
                ink.settle();
                kept.push_back({ink, plain});
                if (kept.size() > 40) {
                    kept.erase(kept.begin());
                }
            } else if (!kept.empty()) {
                const Kept& back = kept[static_cast<std::size_t>(roll(int(kept.size())))];
                ink = back.ink;
                plain = back.plain;
            }
            ASSERT_EQ(flat(ink), plain) << "after step " << i;

            const bool onlyGrew =
                ink.forEachSegmentSince(mark, [&shown](InkPoint f, InkPoint t, Rgb c, int w) {
                    shown.push_back({f.x, f.y, t.x, t.y, c, w});
                });
            if (!onlyGrew) {
                shown = picture(ink);
            }
            mark = ink.mark();
            ASSERT_EQ(shown, picture(ink)) << "after step " << i;
            ASSERT_TRUE(mark.sameAs(ink));
        }
    }
}

}  // namespace
}  // namespace worksheet::testing
