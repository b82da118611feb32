/*
 * Plays keys, clicks and drags into a session on a test platform, then checks the spoken words,
 * their revision counter and the geometry left in the worksheet. The counter shows that something
 * was said even when the words are the same as before. The tests first build the figure in its
 * fixed order, P, then A, then C, because each step starts from the stage the previous one left.
 * The arrow and line tests compare positions in surface pixels, where y grows downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "construction/geometry.h"
#include "support/session_platform.h"

namespace worksheet {
namespace {

using testing::click;
using testing::leftClick;
using testing::leftDrag;

// One press of the pupil's and the words a screen reader then speaks: every press is heard
// (the revision grows), and the words start with what changed.
struct Press {
    const char* what;
    // May deliver several events; only the words left after the last one are compared.
    std::function<void(Session&)> act;
    std::string first;  // the words begin with this
};

// Drops the result of surfaceKey, so a test that needs to know whether something moved calls the
// session directly. With shift an arrow moves the cursor 10 pixels instead of 1.
void key(Session& s, SurfaceKey k, bool shift = false) {
    s.surfaceKey(k, shift);
}

TEST(Announcement, EachPressIsHeardWithTheChangedFactFirst) {
    // The rows share one session, so their order matters: inserting or moving one shifts the
    // places expected later. For example, the keys leave P at (527, 316), so the drag by 100
    // pixels upwards ends at (527, 216), which is the 109 above the centre's y of 325 in the
    // expected words.
    const std::vector<Press> presses = {
        {"① waits for P", [](Session& s) { click(s, &Controls::Command4); },
         "カーソルは円の中心にあります。矢印キーでカーソルを動かし、Enterキーで点Ｐを置きます。"},
        {"→", [](Session& s) { key(s, SurfaceKey::right); },
         "カーソルは円の中心（中心から右へ1）にあります。"},
        {"→ again, told apart", [](Session& s) { key(s, SurfaceKey::right); },
         "カーソルは円の中心（中心から右へ2）にあります。"},
        {"Shift+↑", [](Session& s) { key(s, SurfaceKey::up, true); },
         "カーソルは円の内側、１２時の方向（中心から右へ2、上へ10）にあります。"},
        {"Return places P", [](Session& s) { key(s, SurfaceKey::press); },
         "点Ｐは円の内側、１２時の方向（中心から右へ2、上へ10）にあります。矢印キーで点Ｐを動かせま"
         "す。"},
        {"↓ moves P", [](Session& s) { key(s, SurfaceKey::down); },
         "点Ｐは円の内側、１２時の方向（中心から右へ2、上へ9）にあります。"},
        {"② waits for A", [](Session& s) { click(s, &Controls::Command7); },
         "カーソルは円周上、３時の方向（0度）にあります。"},
        {"↓ turns the cursor down", [](Session& s) { key(s, SurfaceKey::down); },
         "カーソルは円周上、３時の方向（359度）にあります。"},
        {"→ at the rightmost point does nothing, and says so by the place",
         [](Session& s) {
             // The row before left the cursor at 359 degrees; this brings it back to 0, the
             // rightmost point, so that the next key has nowhere to go.
             key(s, SurfaceKey::up);
             key(s, SurfaceKey::right);
         },
         "カーソルは円周上、３時の方向（0度）にあります。"},
        {"Return places A, B follows", [](Session& s) { key(s, SurfaceKey::press); },
         "点Ａは円周上、３時の方向（0度）にあります。点Ｂは円周上、９時の方向（176度）にあります"
         "。"},
        {"直線ＣＤをひく, Return places C and D",
         [](Session& s) {
             // C lands where the cursor waits, at 90 degrees, and D follows from the chord through
             // P. P is 2 pixels right of the centre and 241 below C, so the chord leans by about
             // 0.48 degrees and D lies twice that past 270, rounded to 271.
             click(s, &Controls::Command9);
             key(s, SurfaceKey::press);
         },
         "点Ｃは円周上、１２時の方向（90度）にあります。点Ｄは円周上、６時の方向（271度）にあります"
         "。"},
        {"③", [](Session& s) { click(s, &Controls::Command10); },
         "ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。Ｐ、Ａ、Ｃのキーで"},
        {"A chooses A, with its place", [](Session& s) { key(s, SurfaceKey::chooseA); },
         "矢印キーで点Ａを動かせます。点Ａは円周上、３時の方向（0度）にあります。"},
        {"↑ moves A, then B", [](Session& s) { key(s, SurfaceKey::up); },
         "点Ａは円周上、３時の方向（1度）にあります。点Ｂは"},
        {"a mouse drag of P, told once at its release",
         [](Session& s) { leftDrag(s, 527, 315, 527, 215); },
         "点Ｐは円の内側、１２時の方向（中心から右へ2、上へ109）にあります。点Ｂは"},
        {"メモ on", [](Session& s) { click(s, &Controls::Command3); }, "メモ：オン。"},
        {"a colour", [](Session& s) { s.clickOption(5); }, "太字の緑を選びました。"},
        {"直線 on, the pen off", [](Session& s) { click(s, &Controls::Command5); },
         "メモ：オフ。直線：オン。"},
        {"a straight line drawn", [](Session& s) { leftDrag(s, 100, 100, 200, 120); },
         "直線１をひきました。"},
        {"its box unticked", [](Session& s) { s.clickCheck(0); }, "直線１を消しました。"},
        {"Ctrl+Z brings it back", [](Session& s) { s.undo(); }, "直線１をひきました。"},
        {"初期画面", [](Session& s) { click(s, &Controls::Command1); },
         "初期画面にもどりました。図、メモ、直線を消しました。"},
    };
    testing::SessionPlatform platform;
    Session session(platform);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        // Read before the action, and only growth is asked for, since a row with two keys may
        // announce more than once.
        const std::uint64_t before = session.announcement().revision;
        p.act(session);
        EXPECT_GT(session.announcement().revision, before);
        // Only the beginning is compared, so some rows can stop in the middle of a sentence; the
        // whole text is printed on failure.
        EXPECT_TRUE(session.announcement().words.starts_with(p.first))
            << session.announcement().words;
    }
}

TEST(Announcement, TheSameWordsTwiceAreSpokenTwiceAndAMoveInADragNotAtAll) {
    testing::SessionPlatform platform;
    Session session(platform);
    click(session, &Controls::Command4);
    leftClick(session, 600, 300);
    const std::uint64_t placed = session.announcement().revision;
    session.pointerDown(kLeftButton, 0, 600, 300);
    session.pointerMove(kLeftButton, 0, 610, 300);
    EXPECT_EQ(session.announcement().revision, placed);  // a drag under way says nothing yet
    session.pointerUp(kLeftButton, 0, 610, 300);
    // The whole drag counts as one announcement, made at the release.
    EXPECT_EQ(session.announcement().revision, placed + 1);
    // Escape with nothing to drop changes nothing, and is heard all the same, twice.
    session.surfaceKey(SurfaceKey::escape, false);
    session.surfaceKey(SurfaceKey::escape, false);
    const std::string words = session.announcement().words;
    // One for the release and one for each Escape: the revision alone tells the repeated words
    // apart.
    EXPECT_EQ(session.announcement().revision, placed + 3);
    EXPECT_FALSE(words.empty());
}

TEST(Announcement, TheFirstFocusSaysWhatTheSurfaceIs) {
    testing::SessionPlatform platform;
    Session session(platform);
    session.surfaceFocused();
    EXPECT_EQ(session.announcement().words, kFigureTexts.surfaceIntro);
    const std::uint64_t once = session.announcement().revision;
    session.surfaceFocused();
    // A second focus in the same session adds no announcement.
    EXPECT_EQ(session.announcement().revision, once);
}

// ← → ↑ ↓ turn A the way they point on the screen from every place on the circle: the first
// step moves A that way, or, at the circle's farthest point that way, not at all.
TEST(ArrowsOnTheCircle, TurnTheWayTheKeyPointsAllAround) {
    const struct {
        SurfaceKey key;
        double dx, dy;  // the key's direction on the screen
        // The angle in degrees, counter-clockwise from the right, at which a point of the circle
        // lies farthest in the key's direction.
        double farthest;
    } arrows[] = {
        {SurfaceKey::right, 1, 0, 0},
        {SurfaceKey::up, 0, -1, 90},
        {SurfaceKey::left, -1, 0, 180},
        {SurfaceKey::down, 0, 1, 270},
    };
    const Circle circle{525, 325, 250};
    // Steps of 15 degrees include 0, 90, 180 and 270, so for each key both outcomes below are
    // reached.
    for (int start = 0; start < 360; start += 15) {
        for (const auto& a : arrows) {
            SCOPED_TRACE(::testing::Message() << "A at " << start << ", key to " << a.farthest);
            // A new session for each pair, so that A starts from the angle under test and not from
            // where the last key left it.
            testing::SessionPlatform platform;
            Session s(platform);
            click(s, &Controls::Command4);
            key(s, SurfaceKey::press);  // P at the centre
            click(s, &Controls::Command7);
            const Point at = pointOnCircle(circle, start, 250);
            leftClick(s, static_cast<float>(at.x), static_cast<float>(at.y));
            const WorksheetState& st = s.worksheet().state;
            // Copies, because st refers to the live state and shows the new position after the
            // key.
            const double x = st.ptAX, y = st.ptAY;
            const bool moved = s.surfaceKey(a.key, false);
            // The movement projected on the key's direction: positive means A went that way. From
            // 90 degrees, a one-degree step to the right gives about 250 · sin 1°, or 4.4 pixels.
            const double along = (st.ptAX - x) * a.dx + (st.ptAY - y) * a.dy;
            // The remainder measures the difference around the circle, so 345 against 0 is -15 and
            // not 345. The angles are whole multiples of 15, and 0.5 only separates zero from the
            // rest.
            if (std::abs(std::remainder(start - a.farthest, 360.0)) < 0.5) {
                EXPECT_FALSE(moved);
                EXPECT_EQ(st.ptAX, x);
            } else {
                EXPECT_TRUE(moved);
                EXPECT_GT(along, 0);
            }
        }
    }
}

// The keyboard's straight line starts where its cursor is and never picks a point: not P at
// the centre, where Return after ① put it, nor P when the cursor is moved onto it.
TEST(KeyboardLine, StartsOffThePointsAndNeverPicksOne) {
    testing::SessionPlatform platform;
    Session s(platform);
    click(s, &Controls::Command4);
    key(s, SurfaceKey::press);  // P at the centre
    click(s, &Controls::Command7);
    key(s, SurfaceKey::press);
    click(s, &Controls::Command9);
    key(s, SurfaceKey::press);
    click(s, &Controls::Command10);
    click(s, &Controls::Command5);  // 直線
    // Must stop the test on failure, as the next line reads the optional's value.
    ASSERT_TRUE(s.keyboardMarks().cursor);
    const Point start = *s.keyboardMarks().cursor;
    EXPECT_FALSE(start.x == 525 && start.y == 325);  // not on P
    key(s, SurfaceKey::press);
    // Picking a point would have moved the stage on to one of moveP, moveA or moveC.
    EXPECT_EQ(s.worksheet().state.stage, Stage::figureDone);  // no point picked
    key(s, SurfaceKey::right, true);
    key(s, SurfaceKey::press);
    const LineObject& line = s.worksheet().scene.Line4[0];
    EXPECT_EQ(line.X1, start.x);
    EXPECT_EQ(line.Y1, start.y);
    EXPECT_EQ(line.X2, start.x + 10);

    // The cursor onto P itself: a line all the same, and the figure stays.
    const float px = s.worksheet().state.ptPX, py = s.worksheet().state.ptPY;
    // Steps of 10 pixels bring the cursor near P's height. They can jump back and forth across it
    // without ever meeting it, so the count is capped and the single steps below finish the
    // approach.
    for (int i = 0; i < 20 && s.keyboardMarks().cursor->y != py; ++i) {
        key(s, s.keyboardMarks().cursor->y < py ? SurfaceKey::down : SurfaceKey::up, true);
    }
    for (int i = 0; i < 40 && s.keyboardMarks().cursor->y != py; ++i) {
        key(s, s.keyboardMarks().cursor->y < py ? SurfaceKey::down : SurfaceKey::up);
    }
    // Across there are only single steps, so the cursor must start within 40 pixels of P.
    for (int i = 0; i < 40 && s.keyboardMarks().cursor->x != px; ++i) {
        key(s, s.keyboardMarks().cursor->x < px ? SurfaceKey::right : SurfaceKey::left);
    }
    // Catches loops that ran out of steps; without it the line below could start beside P and
    // prove nothing.
    ASSERT_EQ(s.keyboardMarks().cursor->x, px);
    ASSERT_EQ(s.keyboardMarks().cursor->y, py);
    key(s, SurfaceKey::press);
    key(s, SurfaceKey::left, true);
    key(s, SurfaceKey::press);
    // P stays where it was, although the line begins exactly on it.
    EXPECT_EQ(s.worksheet().state.ptPX, px);
    EXPECT_EQ(s.worksheet().scene.Line4[1].X1, px);
    EXPECT_EQ(s.worksheet().scene.Line4[1].X2, px - 10);
}

}  // namespace
}  // namespace worksheet
