/*
 * Checks the Japanese sentences that describe the figure on the worksheet, and the clock hour
 * those sentences use for a direction. Each row of the description table pairs a function that
 * plays the pupil's clicks and drags on a session with the full text expected afterwards. The
 * first test runs every row on a session of its own and compares the whole string. The second
 * calls the hour calculation directly, without a session.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "construction/figure_description.h"
#include "support/session_platform.h"

namespace worksheet {
namespace {

using testing::click;
using testing::leftClick;
using testing::leftDrag;

// The figure made by the pupil's clicks, as a function of the session.
using Making = std::function<void(Session&)>;

void placeP(Session& s, float x, float y) {
    click(s, &Controls::Command4);
    leftClick(s, x, y);
}

// P where given; A by a click at angle 0 and C by one straight above the centre.
Making figureWithP(float x, float y, int lastStep) {
    // Captures by value, because the returned function runs long after x, y and lastStep have gone
    // out of scope.
    return [=](Session& s) {
        placeP(s, x, y);
        // The steps add up: 1 stops after P, 2 adds A, 3 adds C, and 4 presses Command10 with no
        // further click on the paper.
        if (lastStep >= 2) {
            click(s, &Controls::Command7);
            leftClick(s, 775, 325);
        }
        if (lastStep >= 3) {
            click(s, &Controls::Command9);
            leftClick(s, 525, 75);
        }
        if (lastStep >= 4) {
            click(s, &Controls::Command10);
        }
    };
}

struct DescriptionCase {
    const char* what;
    Making make;
    // Matched character for character: hours and the count of lines use full-width digits, while
    // pixels and degrees use ASCII ones.
    std::string words;
};

// An instruction stays after its point is placed, until the next step begins, so rows before and
// after the click share it.
const std::string kStep1 =
    "指示：白い画面をクリックしましょう。点Ｐをドラッグして位置を決めましょう。";
const std::string kStepAB =
    "指示：円周上でクリックしましょう。点Ａをドラッグして直線ＡＢの向きを決めましょう。";
const std::string kStepCD =
    "指示：円周上でクリックしましょう。点Ｃをドラッグして直線ＣＤの向きを決めましょう。";
const std::string kStep3 = "指示：点Ａや、点Ｃ、点Ｐをドラッグして図形を動かしましょう。";

const std::vector<DescriptionCase>& cases() {
    static const std::vector<DescriptionCase> table = {
        {"the initial screen", [](Session&) {},
         "図にはまだ点がありません。指示：このボタンから始めましょう。"},
        {"step 1 waits for P", [](Session& s) { click(s, &Controls::Command4); },
         "図にはまだ点がありません。" + kStep1},
        {"P at the centre", figureWithP(525, 325, 1), "点Ｐは円の中心にあります。" + kStep1},
        {"P a pixel off the centre", figureWithP(526, 326, 1),
         "点Ｐは円の中心（中心から右へ1、下へ1）にあります。" + kStep1},
        {"P inside", figureWithP(600, 300, 1),
         "点Ｐは円の内側、２時の方向（中心から右へ75、上へ25）にあります。" + kStep1},
        {"P on the circle", figureWithP(775, 325, 1),
         "点Ｐは円周上、３時の方向（0度）にあります。" + kStep1},
        {"P on the circle's outline, a pixel and a half outside", figureWithP(525, 576.5f, 1),
         "点Ｐは円周上、６時の方向（270度）にあります。" + kStep1},
        {"P outside", figureWithP(100, 325, 1),
         "点Ｐは円の外側、９時の方向（中心から左へ425）にあります。" + kStep1},
        {"P dragged outside",
         [](Session& s) {
             // The drag must start where P was just placed to take hold of it. It ends 375 right
             // of the centre (900 - 525) and 225 above it (325 - 100).
             placeP(s, 600, 300);
             leftDrag(s, 600, 300, 900, 100);
         },
         "点Ｐは円の外側、２時の方向（中心から右へ375、上へ225）にあります。" + kStep1},
        {"step 2 waits for A",
         [](Session& s) {
             // A is not clicked yet, so the instruction moves on to step 2 while P is still the
             // only point described.
             placeP(s, 525, 325);
             click(s, &Controls::Command7);
         },
         "点Ｐは円の中心にあります。" + kStepAB},
        {"line AB, P at the centre", figureWithP(525, 325, 2),
         "点Ｐは円の中心にあります。点Ａは円周上、３時の方向（0度）にあります。"
         "点Ｂは円周上、９時の方向（180度）にあります。ひいてある線：直線ＡＢ。" +
             kStepAB},
        {"line CD, P inside", figureWithP(600, 380, 3),
         "点Ｐは円の内側、４時の方向（中心から右へ75、下へ55）にあります。"
         "点Ａは円周上、３時の方向（0度）にあります。点Ｂは円周上、８時の方向（215度）にあります。"
         "点Ｃは円周上、１２時の方向（90度）にあります。点Ｄは円周上、５時の方向（297度）にあります"
         "。ひいてある線：直線ＡＢ、直線ＣＤ。" +
             kStepCD},
        {"the figure done, P inside", figureWithP(600, 380, 4),
         "点Ｐは円の内側、４時の方向（中心から右へ75、下へ55）にあります。"
         "点Ａは円周上、３時の方向（0度）にあります。点Ｂは円周上、８時の方向（215度）にあります。"
         "点Ｃは円周上、１２時の方向（90度）にあります。点Ｄは円周上、５時の方向（297度）にあります"
         "。"
         "ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。" +
             kStep3},
        {"the figure done, P on the circle", figureWithP(275, 325, 4),
         "点Ｐは円周上、９時の方向（180度）にあります。点Ａは円周上、３時の方向（0度）にあります。"
         "点Ｂは円周上、９時の方向（180度）にあります。点Ｃは円周上、１２時の方向（90度）にあります"
         "。"
         "点Ｄは円周上、９時の方向（180度）にあります。"
         "ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。" +
             kStep3},
        {"the figure done, P outside", figureWithP(100, 325, 4),
         "点Ｐは円の外側、９時の方向（中心から左へ425）にあります。"
         "点Ａは円周上、３時の方向（0度）にあります。点Ｂは円周上、９時の方向（180度）にあります。"
         "点Ｃは円周上、１２時の方向（90度）にあります。点Ｄは円周上、１０時の方向（151度）にありま"
         "す。"
         "ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。" +
             kStep3},
        {"a straight line and the memo pen's ink",
         [](Session& s) {
             click(s, &Controls::Command5);
             leftDrag(s, 100, 100, 200, 100);
             click(s, &Controls::Command3);
             leftDrag(s, 100, 500, 150, 520);
         },
         "図にはまだ点がありません。ほかに直線が１本あります。メモの書きこみがあります。"
         "指示：このボタンから始めましょう。"},
        {"after the reset",
         [](Session& s) {
             // Builds the complete figure first, so that the reset has points, lines and an
             // instruction to take back to the words of the initial screen.
             figureWithP(100, 325, 4)(s);
             click(s, &Controls::Command1);
         },
         "図にはまだ点がありません。指示：このボタンから始めましょう。"},
    };
    return table;
}

TEST(FigureDescription, TellsThePointsTheLinesAndTheInstruction) {
    for (const DescriptionCase& c : cases()) {
        SCOPED_TRACE(c.what);
        testing::SessionPlatform platform;
        Session session(platform);
        c.make(session);
        EXPECT_EQ(describeFigure(session.worksheet()), c.words);
    }
}

TEST(FigureDescription, ClockHourOfAPointSeenFromTheCentre) {
    const Circle c{525, 325, 250};
    // Each hour spans 30 degrees around its direction, whatever the distance from the centre.
    // (700, 150) lies 175 right and 175 up, exactly 45 degrees and so halfway between 1 and 2, and
    // must give 2. The last two rows straddle tan 15° = 0.26795: a rise of 267.9 over 1000 is
    // still 3, and 268.0 is already 2.
    const struct {
        Point p;
        int hour;
    } table[] = {
        {{775, 325}, 3},
        {{525, 75}, 12},
        {{275, 325}, 9},
        {{525, 575}, 6},
        {{526, 75}, 12},
        {{524, 575}, 6},
        {{700, 150}, 2},
        {{650, 110}, 1},
        {{400, 110}, 11},
        {{300, 200}, 10},
        {{300, 450}, 8},
        {{400, 540}, 7},
        {{650, 540}, 5},
        {{760, 420}, 4},
        {{1000, 325}, 3},
        // Half past: a hair either side of 15 degrees above the horizontal.
        {{525 + 1000, 325 - 267.9}, 3},
        {{525 + 1000, 325 - 268.0}, 2},
    };
    for (const auto& row : table) {
        EXPECT_EQ(clockHour(c, row.p), row.hour) << row.p.x << ", " << row.p.y;
    }
}

}  // namespace
}  // namespace worksheet
