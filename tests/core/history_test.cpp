#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "construction/step_workflow.h"
#include "printing/print_with_name.h"
#include "support/recorded_input.h"
#include "tools/straight_line_tool.h"

namespace worksheet {
namespace {

using testing::RecordingPlatform;

// A loaded worksheet whose input goes through the gesture into its history.
using Plain = testing::RecordedInput<>;

// Starting stages, each reached with the pupil's own input.
void atStart(Plain&) {}

void withPenAndInk(Plain& s) {
    s.penAndInk();
}

void pPlaced(Plain& s) {
    s.click(command4Click);
    s.clickAt(600, 300);
}

void waitingForA(Plain& s) {
    pPlaced(s);
    s.click(command7Click);
}

void aPlaced(Plain& s) {
    waitingForA(s);
    s.clickAt(775, 325);
}

void cPlaced(Plain& s) {
    aPlaced(s);
    s.click(command9Click);
    s.clickAt(525, 75);
}

void figureDone(Plain& s) {
    cPlaced(s);
    s.click(command10Click);
}

void figureWithInkAndLines(Plain& s) {
    figureDone(s);
    s.click(command3Click);
    s.stroke(50, 500, 30);
    s.click(command5Click);
    s.press(100, 100);
    s.move(300, 120);
    s.release(320, 140);
}

void printed(Plain& s) {
    withPenAndInk(s);
    s.platform.inputAnswers = {"山田　花子"};
    s.click(command6Click);
    s.stroke(400, 300, 10);
}

struct Case {
    const char* action;
    void (*start)(Plain&);
    std::function<void(Plain&)> act;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"a pen stroke", withPenAndInk, [](Plain& s) { s.stroke(200, 200, 40); }},
        {"an eraser stroke",
         [](Plain& s) {
             withPenAndInk(s);
             s.clickOption(option1(7));
         },
         [](Plain& s) { s.stroke(100, 100, 20); }},
        {"a straight line", figureWithInkAndLines,
         [](Plain& s) {
             s.press(500, 500);
             s.move(600, 550);
             s.release(650, 560);
         }},
        {"placing P", [](Plain& s) { s.click(command4Click); },
         [](Plain& s) { s.clickAt(600, 300); }},
        {"dragging P", pPlaced,
         [](Plain& s) {
             s.press(602, 301);
             s.move(640, 320);
             s.release(640, 320);
         }},
        {"placing A", waitingForA, [](Plain& s) { s.clickAt(775, 325); }},
        {"dragging A", aPlaced,
         [](Plain& s) {
             s.press(775, 325);
             s.move(760, 250);
             s.release(760, 250);
         }},
        {"placing C", [](Plain& s) { aPlaced(s), s.click(command9Click); },
         [](Plain& s) { s.clickAt(525, 75); }},
        {"dragging C", cPlaced,
         [](Plain& s) {
             s.press(526, 75);
             s.move(400, 100);
             s.release(400, 100);
         }},
        {"moving P in the figure", figureDone,
         [](Plain& s) {
             s.press(600, 300);
             s.move(450, 280);
             s.move(430, 260);
             s.release(430, 260);
         }},
        {"moving A in the figure", figureDone,
         [](Plain& s) {
             s.press(775, 325);
             s.move(700, 500);
             s.release(700, 500);
         }},
        {"moving C in the figure", figureDone,
         [](Plain& s) {
             s.press(526, 75);
             s.move(300, 200);
             s.release(300, 200);
         }},
        {"a right-press clear", figureWithInkAndLines,
         [](Plain& s) {
             s.press(10, 10, kRightButton);
             s.release(10, 10, kRightButton);
         }},
        {"a right-press clear after a print", printed,
         [](Plain& s) {
             s.press(10, 10, kRightButton);
             s.release(10, 10, kRightButton);
         }},
        {"初期画面 in the finished figure", figureWithInkAndLines,
         [](Plain& s) { s.click(command1Click); }},
        {"初期画面 after a print", printed, [](Plain& s) { s.click(command1Click); }},
        {"①", atStart, [](Plain& s) { s.click(command4Click); }},
        {"②", pPlaced, [](Plain& s) { s.click(command7Click); }},
        {"直線ＡＢをひく", cPlaced, [](Plain& s) { s.click(command8Click); }},
        {"直線ＣＤをひく", aPlaced, [](Plain& s) { s.click(command9Click); }},
        {"③", cPlaced, [](Plain& s) { s.click(command10Click); }},
        {"メモ on", figureDone, [](Plain& s) { s.click(command3Click); }},
        {"メモ off", withPenAndInk, [](Plain& s) { s.click(command3Click); }},
        {"直線 on, from the pen", withPenAndInk, [](Plain& s) { s.click(command5Click); }},
        {"a thick pen", withPenAndInk, [](Plain& s) { s.clickOption(option1(5)); }},
        {"a line colour", figureWithInkAndLines, [](Plain& s) { s.clickOption(option2(2)); }},
        {"unticking a drawn line", figureWithInkAndLines, [](Plain& s) { s.clickCheck1(0); }},
        {"ticking a box", atStart, [](Plain& s) { s.clickCheck1(3); }},
        {"a print", withPenAndInk,
         [](Plain& s) {
             s.platform.inputAnswers = {"山田　花子"};
             s.click(command6Click);
         }},
        {"a print whose page did not come out", figureWithInkAndLines,
         [](Plain& s) {
             s.platform.inputAnswers = {"山田　花子"};
             s.platform.savePdfChosen = false;
             s.click(command6Click);
             pageSendFinished(s.ws, PrintOutcome::noAnswer);
         }},
    };
    return table;
}

TEST(History, EachKindOfActionIsUndoneAndRedoneExactly) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.action);
        Plain s;
        c.start(s);
        const std::size_t done = s.history->undoCount();
        const Plain::Everything before = s.everything();
        c.act(s);
        const Plain::Everything after = s.everything();
        ASSERT_NE(before, after) << "the case changes nothing";
        EXPECT_EQ(s.history->undoCount(), done + 1) << "not one action";

        ASSERT_TRUE(s.history->undo());
        EXPECT_EQ(s.everything(), before);
        ASSERT_TRUE(s.history->redo());
        EXPECT_EQ(s.everything(), after);
        // And back once more: a redone action is undone like a new one.
        ASSERT_TRUE(s.history->undo());
        EXPECT_EQ(s.everything(), before);
    }
}

// Whether a page is on its way to the printer is the print job's, not the pupil's: undo and
// redo leave it as it is, so that "印刷" is refused exactly while a page is on its way.
TEST(History, APageOnItsWayStaysOnItsWayThroughUndoAndRedo) {
    Plain s;
    withPenAndInk(s);
    s.platform.inputAnswers = {"花子"};
    s.click(command6Click);
    ASSERT_TRUE(s.ws.pageOnItsWay);
    ASSERT_TRUE(s.history->undo());
    EXPECT_TRUE(s.ws.pageOnItsWay);
    EXPECT_EQ(s.ws.scene.Label7.caption, "");

    pageSendFinished(s.ws, PrintOutcome::printed);
    ASSERT_TRUE(s.history->redo());
    EXPECT_FALSE(s.ws.pageOnItsWay);
    s.platform.inputAnswers = {"次郎"};
    s.click(command6Click);
    EXPECT_EQ(s.ws.scene.Label7.caption, "名前：次郎");
    EXPECT_TRUE(s.ws.pageOnItsWay);
}

// A print undone while its page is still on its way takes the name label away, but not the
// page: when the page does not come out, its PDF is still offered under the name it bears.
TEST(History, APrintUndoneBeforeItsOutcomeStillSavesItsPageUnderItsName) {
    Plain s;
    s.platform.inputAnswers = {"花子"};
    s.click(command6Click);
    ASSERT_TRUE(s.history->undo());
    ASSERT_EQ(s.ws.scene.Label7.caption, "");

    s.platform.savePdfChosen = true;
    s.platform.pdfPaths = {"/tmp/円周角の証明_花子.pdf"};
    pageSendFinished(s.ws, PrintOutcome::noAnswer);
    EXPECT_EQ(s.platform.lastProposedFileName, "円周角の証明_花子.pdf");
    EXPECT_EQ(s.platform.count("writePdf /tmp/円周角の証明_花子.pdf"), 1);
}

TEST(History, NothingToUndoOrRedoChangesNothing) {
    Plain s;
    const Plain::Everything start = s.everything();
    EXPECT_FALSE(s.history->undo());
    EXPECT_FALSE(s.history->redo());
    EXPECT_EQ(s.everything(), start);

    s.click(command4Click);
    const Plain::Everything after = s.everything();
    EXPECT_FALSE(s.history->redo());
    EXPECT_EQ(s.everything(), after);
    ASSERT_TRUE(s.history->undo());
    EXPECT_FALSE(s.history->undo());
    EXPECT_EQ(s.everything(), start);
}

TEST(History, ANewActionDropsTheRedoAndItsInk) {
    Plain s;
    withPenAndInk(s);
    const std::size_t beforeStrokes = s.history->inkBytes();
    s.stroke(300, 300, 400);
    s.stroke(400, 300, 400);
    const std::size_t withStrokes = s.history->inkBytes();
    ASSERT_GT(withStrokes, beforeStrokes + 2 * 400 * sizeof(InkPoint));
    ASSERT_TRUE(s.history->undo());
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.history->redoCount(), 2u);
    EXPECT_EQ(s.history->inkBytes(), withStrokes) << "the redo still holds the strokes";

    s.clickOption(option1(4));
    EXPECT_EQ(s.history->redoCount(), 0u);
    EXPECT_FALSE(s.history->redo());
    // The two strokes are let go with the redo; the thick pen's width holds no stroke.
    EXPECT_EQ(s.history->inkBytes(), beforeStrokes);
}

TEST(History, PressesThatChangeNothingButThePointerAreNoAction) {
    Plain s;
    s.clickAt(300, 300);                 // nothing is on: only the position is kept
    s.clickAt(310, 300, kMiddleButton);  // no button but the left and right do things
    s.press(320, 300), s.move(330, 310), s.release(330, 310);
    EXPECT_EQ(s.history->undoCount(), 0u);

    // Nor does a later undo and redo lose where the pointer is.
    s.click(command4Click);
    s.move(123, 45, 0);
    const Plain::Everything now = s.everything();
    ASSERT_TRUE(s.history->undo());
    ASSERT_TRUE(s.history->redo());
    EXPECT_EQ(s.everything(), now);
}

// Redo brings the pointer's place back as the history last saw it after the action, even when
// an undo of a later action is what put the pointer there.
TEST(History, RedoBringsBackThePointerWhereItWasLastSeenAfterTheAction) {
    Plain s;
    s.click(command4Click);
    s.move(100, 50, 0);
    s.clickCheck1(0);
    ASSERT_TRUE(s.history->undo());
    s.move(200, 60, 0);
    ASSERT_TRUE(s.history->redo());
    ASSERT_TRUE(s.history->undo());  // back where the tick found the pointer
    ASSERT_TRUE(s.history->undo());
    ASSERT_TRUE(s.history->redo());
    EXPECT_EQ(s.ws.state.lastX, 100);
    EXPECT_EQ(s.ws.state.lastY, 50);
}

// After a lost release the pen is still down, or the point still held, and moves go on
// without a press: what they do is kept as an action of its own, so each undo lands where the
// action before it ended.
TEST(History, ChangesOutsideAnyGestureAreAnActionOfTheirOwn) {
    struct Drift {
        const char* what;
        void (*start)(Plain&);
        float x, y;  // the press, on the pen's paper or on P
    };
    const Drift drifts[] = {
        {"the pen draws", withPenAndInk, 200, 200},
        {"P follows", pPlaced, 602, 301},
    };
    for (const Drift& d : drifts) {
        SCOPED_TRACE(d.what);
        Plain s;
        d.start(s);
        const Plain::Everything beforeGesture = s.everything();
        s.press(d.x, d.y);
        s.move(d.x + 20, d.y + 10);
        s.move(d.x + 30, d.y + 15, 0);  // the release went elsewhere
        const Plain::Everything afterGesture = s.everything();
        s.move(d.x + 60, d.y + 30, 0);
        s.move(d.x + 100, d.y + 40, 0);
        const Plain::Everything afterDrift = s.everything();
        ASSERT_TRUE(afterDrift.ink != afterGesture.ink ||
                    afterDrift.data.scene != afterGesture.data.scene)
            << "the moves changed nothing but the pointer's place";
        s.click(command4Click);

        ASSERT_TRUE(s.history->undo());
        EXPECT_EQ(s.everything(), afterDrift);
        ASSERT_TRUE(s.history->undo());
        EXPECT_EQ(s.everything(), afterGesture);
        ASSERT_TRUE(s.history->undo());
        EXPECT_EQ(s.everything(), beforeGesture);
    }
}

// The name is written anew by every print: what counts is its characters.
TEST(History, APrintChangesTheNameOnlyWhenItsCharactersDiffer) {
    Plain s;
    withPenAndInk(s);
    const auto print = [&s](const char* name) {
        s.platform.inputAnswers = {name};
        s.click(command6Click);
        pageSendFinished(s.ws, PrintOutcome::printed);
    };
    print("山田　花子");
    const std::size_t done = s.history->undoCount();

    print("山田　花子");
    EXPECT_EQ(s.history->undoCount(), done) << "the same name over the same ink kept as an action";

    print("山田　太郎");  // as long, other characters
    EXPECT_EQ(s.history->undoCount(), done + 1);
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.ws.scene.Label7.caption, "名前：山田　花子");
}

TEST(History, UndoWaitsWhileAPrintAsksAndPrints) {
    Plain s;
    withPenAndInk(s);
    s.platform.inputAnswers = {"山田　花子"};
    bool undoneWhilePrinting = true;
    s.platform.onMakePage = [&] { undoneWhilePrinting = s.history->undo(); };
    const Plain::Everything before = s.everything();
    s.click(command6Click);
    EXPECT_FALSE(undoneWhilePrinting);
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.everything(), before);
}

TEST(History, KeepsTheLastActionsUpToItsBound) {
    Plain s;
    const std::size_t extra = 37;
    std::vector<WorksheetData> states;
    for (std::size_t i = 0; i < History::kMaxActions + extra; ++i) {
        states.push_back(dataOf(s.ws));
        s.clickCheck1(static_cast<int>(i % 5));
    }
    EXPECT_EQ(s.history->undoCount(), History::kMaxActions);
    while (s.history->undo()) {
    }
    EXPECT_EQ(dataOf(s.ws), states[extra]);
}

// Heavy strokes, 64 MiB of them and more. Each after a clear, a stroke is held by the actions
// alone, and beyond the bound the oldest actions go; drawn on one another, all are held by the
// worksheet's own ink, which letting actions go cannot free, and the last 200 stay.
TEST(History, KeepsNoMoreInkThanItsBoundButAlwaysTheLast200Actions) {
    constexpr int kSegments = 40'000;  // some 320 kB a stroke: 64 MiB are some 210 strokes
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears ? "a clear before each stroke" : "one drawing");
        Plain s;
        s.click(command3Click);
        for (int i = 0; i < 300; ++i) {
            if (clears) {
                s.clickAt(5, 5, kRightButton);
            }
            s.stroke(100.0f + static_cast<float>(i % 50), 100, kSegments);
        }
        const std::size_t kept = s.history->undoCount();
        // Counted from what is held: at least the points of the strokes still held.
        const std::size_t strokesHeld = clears ? kept / 2 : 300;
        EXPECT_GE(s.history->inkBytes(), strokesHeld * kSegments * sizeof(InkPoint));
        if (clears) {
            EXPECT_LE(s.history->inkBytes(), History::kMaxInkBytes);
            EXPECT_GE(kept, History::kLeastActions);
            EXPECT_LT(kept, History::kMaxActions) << "the bound on the ink let none go";
        } else {
            EXPECT_GT(s.history->inkBytes(), History::kMaxInkBytes);
            EXPECT_EQ(kept, History::kLeastActions);
        }
        std::size_t undone = 0;
        while (s.history->undo()) {
            ++undone;
        }
        EXPECT_EQ(undone, kept);
    }
}

// Two hundred actions of heavy strokes drawn on one another: every one can be undone, however
// much ink they hold together.
TEST(History, TwoHundredActionsOfHeavyStrokesAreUndoable) {
    Plain s;
    s.click(command3Click);
    s.clickOption(option1(7));  // the widest eraser
    std::vector<std::size_t> segments;
    for (int i = 0; i < 200; ++i) {
        segments.push_back(s.ws.ink.segments());
        s.stroke(10.0f + static_cast<float>(i), 10, 2'000);
    }
    for (int i = 199; i >= 0; --i) {
        ASSERT_TRUE(s.history->undo()) << i;
        ASSERT_EQ(s.ws.ink.segments(), segments[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
}  // namespace worksheet
