#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "construction/geometry.h"
#include "support/session_platform.h"

namespace worksheet {
namespace {

using testing::click;
using testing::leftClick;
using testing::leftDrag;

const Circle kCircle{525, 325, 250};

float f(double v) {
    return static_cast<float>(v);
}

// Presses a key n times.
void keys(Session& s, SurfaceKey key, int n = 1, bool shift = false) {
    for (int i = 0; i < n; ++i) {
        s.surfaceKey(key, shift);
    }
}

// One session driven by keys and one by the mouse, built to the same point.
class KeysAndPointer : public ::testing::Test {
  public:
    testing::SessionPlatform keyPlatform, pointerPlatform;
    Session byKeys{keyPlatform};
    Session byPointer{pointerPlatform};

    void bothClick(CommandButton Controls::*button) {
        click(byKeys, button);
        click(byPointer, button);
    }
    void expectSameWork() const {
        const WorksheetData k = dataOf(byKeys.worksheet());
        const WorksheetData p = dataOf(byPointer.worksheet());
        EXPECT_EQ(k, p) << differences(k, p);
    }
    // The fields in which two worksheets differ, for the message of a failure.
    static std::string differences(const WorksheetData& k, const WorksheetData& p) {
        std::ostringstream out;
        out.precision(17);
        const auto field = [&](const char* name, double a, double b) {
            if (a != b) {
                out << name << " " << a << " by keys, " << b << " by the pointer; ";
            }
        };
        const WorksheetState& a = k.state;
        const WorksheetState& b = p.state;
        field("stage", a.stage, b.stage);
        field("ptPX", a.ptPX, b.ptPX);
        field("ptPY", a.ptPY, b.ptPY);
        field("ptAX", a.ptAX, b.ptAX);
        field("ptAY", a.ptAY, b.ptAY);
        field("angleA", a.angleA, b.angleA);
        field("ptCX", a.ptCX, b.ptCX);
        field("ptCY", a.ptCY, b.ptCY);
        field("angleC", a.angleC, b.angleC);
        field("dirPA", a.dirPA, b.dirPA);
        field("dirPC", a.dirPC, b.dirPC);
        field("lastX", a.lastX, b.lastX);
        field("lastY", a.lastY, b.lastY);
        field("lineDragging", a.lineDragging, b.lineDragging);
        if (!(k.scene == p.scene)) {
            out << "the scene; ";
        }
        if (!(k.controls == p.controls)) {
            out << "the controls; ";
        }
        return out.str();
    }
    const WorksheetState& st() const { return byKeys.worksheet().state; }
    // The finished figure, made with the keys alone: P moved from the centre, A at angle 0
    // placed as the cursor starts, C at angle 90 as its cursor starts.
    void finishedFigure(int pRight, int pDown) {
        bothClick(&Controls::Command4);
        keys(byKeys, pRight < 0 ? SurfaceKey::left : SurfaceKey::right, std::abs(pRight));
        keys(byKeys, pDown < 0 ? SurfaceKey::up : SurfaceKey::down, std::abs(pDown));
        keys(byKeys, SurfaceKey::press);
        leftClick(byPointer, f(525 + pRight), f(325 + pDown));
        bothClick(&Controls::Command7);
        keys(byKeys, SurfaceKey::press);
        leftClick(byPointer, 775, 325);
        bothClick(&Controls::Command9);
        keys(byKeys, SurfaceKey::press);
        const Point c90 = pointOnCircle(kCircle, 90, 250);
        leftClick(byPointer, f(c90.x), f(c90.y));
        bothClick(&Controls::Command10);
    }
};

TEST_F(KeysAndPointer, TheCursorStartsWhereEachStepWaits) {
    EXPECT_FALSE(byKeys.keyboardMarks().cursor);
    click(byKeys, &Controls::Command4);
    ASSERT_TRUE(byKeys.keyboardMarks().cursor);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 525);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, 325);
    keys(byKeys, SurfaceKey::right, 3, true);
    keys(byKeys, SurfaceKey::up, 2);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 555);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, 323);
    click(byKeys, &Controls::Command4);  // ① again: the step starts afresh
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 525);
    keys(byKeys, SurfaceKey::press);
    EXPECT_FALSE(byKeys.keyboardMarks().cursor);  // P placed: the arrows move P

    click(byKeys, &Controls::Command7);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 775);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, 325);
    keys(byKeys, SurfaceKey::up, 1, true);
    keys(byKeys, SurfaceKey::left, 1);  // at the upper right, ← turns up and left
    const Point at11 = pointOnCircle(kCircle, 11, 250);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, at11.x);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, at11.y);
    keys(byKeys, SurfaceKey::down, 2, true);  // below angle 0 the angle goes on from 359
    const Point at351 = pointOnCircle(kCircle, 351, 250);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, at351.x);

    click(byKeys, &Controls::Command9);
    const Point at90 = pointOnCircle(kCircle, 90, 250);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, at90.x);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, at90.y);
}

TEST_F(KeysAndPointer, TheCursorStaysOnTheSurface) {
    click(byKeys, &Controls::Command4);
    keys(byKeys, SurfaceKey::left, 60, true);
    keys(byKeys, SurfaceKey::up, 40, true);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 0);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, 0);
    keys(byKeys, SurfaceKey::right, 120, true);
    keys(byKeys, SurfaceKey::down, 70, true);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, kSurfaceWidth - 1);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->y, kSurfaceHeight - 1);
}

TEST_F(KeysAndPointer, PlacingByKeysIsAClickAtTheCursor) {
    bothClick(&Controls::Command4);
    keys(byKeys, SurfaceKey::right, 3);
    keys(byKeys, SurfaceKey::up, 1, true);
    keys(byKeys, SurfaceKey::press);
    leftClick(byPointer, 528, 315);
    expectSameWork();
    EXPECT_EQ(st().stage, Stage::pPlaced);

    bothClick(&Controls::Command7);
    keys(byKeys, SurfaceKey::up, 25);
    keys(byKeys, SurfaceKey::press);
    const Point a = pointOnCircle(kCircle, 25, 250);
    leftClick(byPointer, f(a.x), f(a.y));
    expectSameWork();
    EXPECT_NEAR(st().angleA, 25, 1e-4);

    bothClick(&Controls::Command9);
    keys(byKeys, SurfaceKey::left, 9, true);  // from 90 to 190 degrees, the third quadrant
    keys(byKeys, SurfaceKey::down, 1, true);
    keys(byKeys, SurfaceKey::press);
    const Point c = pointOnCircle(kCircle, 190, 250);
    leftClick(byPointer, f(c.x), f(c.y));
    expectSameWork();
    EXPECT_EQ(st().stage, Stage::cPlaced);
    // Not every angle comes back whole from a press: 180 degrees are 3.14 radians.
    EXPECT_NEAR(st().angleC, 190, 0.1);
}

// Each arrow press on the chosen point is a press on its marker, one move and the release.
struct MoveCase {
    const char* what;
    int pRight, pDown;  // P from the centre
    SurfaceKey choose;
    SurfaceKey arrow;
    bool shift;
    int presses;
    int way;  // 1: counter-clockwise on the circle, -1: clockwise
};

TEST(KeyboardMoves, EachArrowIsAPressOnTheMarkerAMoveAndTheRelease) {
    const MoveCase cases[] = {
        {"P right", 75, -25, SurfaceKey::chooseP, SurfaceKey::right, false, 3, 0},
        {"P up by tens", 75, -25, SurfaceKey::chooseP, SurfaceKey::up, true, 2, 0},
        {"P out of the circle", 200, 0, SurfaceKey::chooseP, SurfaceKey::right, true, 7, 0},
        {"A up", 75, -25, SurfaceKey::chooseA, SurfaceKey::up, false, 4, 1},
        {"A down below angle 0", 75, -25, SurfaceKey::chooseA, SurfaceKey::down, true, 3, -1},
        {"C left", 75, -25, SurfaceKey::chooseC, SurfaceKey::left, true, 6, 1},
        {"C right", -300, 0, SurfaceKey::chooseC, SurfaceKey::right, false, 2, -1},
    };
    for (const MoveCase& m : cases) {
        SCOPED_TRACE(m.what);
        struct Fixture : KeysAndPointer {
            void TestBody() override {}
        } t;
        t.finishedFigure(m.pRight, m.pDown);
        t.expectSameWork();
        ASSERT_EQ(t.st().stage, Stage::figureDone);
        ASSERT_TRUE(t.byKeys.surfaceKey(m.choose, false));
        for (int i = 0; i < m.presses; ++i) {
            const WorksheetState& st = t.byPointer.worksheet().state;
            const Scene& sc = t.byPointer.worksheet().scene;
            const int step = m.shift ? 10 : 1;
            float px = 0, py = 0, tx = 0, ty = 0;
            if (m.choose == SurfaceKey::chooseP) {
                px = std::round(st.ptPX);
                py = std::round(st.ptPY);
                tx = px + (m.arrow == SurfaceKey::right  ? step
                           : m.arrow == SurfaceKey::left ? -step
                                                         : 0);
                ty = py + (m.arrow == SurfaceKey::down ? step
                           : m.arrow == SurfaceKey::up ? -step
                                                       : 0);
            } else {
                const bool a = m.choose == SurfaceKey::chooseA;
                const ShapeObject& marker = a ? sc.Shape6[0] : sc.Shape6[1];
                px = std::round(marker.left + 4.5f);
                py = std::round(marker.top + 4.5f);
                const int turn = m.way * step;
                const Point to = pointOnCircle(kCircle, (a ? st.angleA : st.angleC) + turn, 250);
                tx = f(to.x);
                ty = f(to.y);
            }
            leftDrag(t.byPointer, px, py, tx, ty);
            t.byKeys.surfaceKey(m.arrow, m.shift);
            t.expectSameWork();
        }
        EXPECT_EQ(t.st().stage, Stage::figureDone);
        if (m.choose == SurfaceKey::chooseP) {
            const int moved = m.presses * (m.shift ? 10 : 1);
            EXPECT_EQ(
                t.st().ptPX + t.st().ptPY,
                525 + m.pRight + 325 + m.pDown +
                    (m.arrow == SurfaceKey::right || m.arrow == SurfaceKey::down ? moved : -moved));
        }
    }
}

// In construction the arrows move the point just placed; in the finished figure that which P, A
// or C chose.
TEST_F(KeysAndPointer, ThePointPlacedLastIsChosen) {
    bothClick(&Controls::Command4);
    keys(byKeys, SurfaceKey::press);
    leftClick(byPointer, 525, 325);
    keys(byKeys, SurfaceKey::left, 2, true);  // stage 2: P
    leftDrag(byPointer, 525, 325, 515, 325);
    leftDrag(byPointer, 515, 325, 505, 325);
    expectSameWork();
    EXPECT_EQ(st().stage, Stage::pPlaced);

    bothClick(&Controls::Command7);
    keys(byKeys, SurfaceKey::press);
    leftClick(byPointer, 775, 325);
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::chooseP, false));  // in step 2 a press picks A only
    keys(byKeys, SurfaceKey::up);                                 // stage 5: A
    const Point a1 = pointOnCircle(kCircle, 1, 250);
    leftDrag(byPointer, 775, 325, f(a1.x), f(a1.y));
    expectSameWork();
    EXPECT_EQ(st().stage, Stage::aPlaced);
    EXPECT_NEAR(st().angleA, 1, 1e-5);

    bothClick(&Controls::Command10);
    const Point a0 = pointOnCircle(kCircle, st().angleA - 1, 250);
    keys(byKeys, SurfaceKey::down);  // A still: it was placed last
    leftDrag(byPointer, 775, 321, f(a0.x), f(a0.y));
    expectSameWork();

    EXPECT_TRUE(byKeys.surfaceKey(SurfaceKey::escape, false));
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::up, false));  // none chosen
    EXPECT_FALSE(byKeys.keyboardMarks().ring);
    EXPECT_TRUE(byKeys.surfaceKey(SurfaceKey::chooseP, false));
    ASSERT_TRUE(byKeys.keyboardMarks().ring);
    EXPECT_EQ(byKeys.keyboardMarks().ring->x, 504.5);
    EXPECT_EQ(byKeys.keyboardMarks().ring->y, 324.5);
    expectSameWork();  // choosing is no action
}

// A at angle 0 is (775, 325): with P moved onto x = 775 the line's direction from P would divide
// by zero, and the stored x of A moves one pixel right while its marker stays.
TEST_F(KeysAndPointer, TheGuardAtTheVerticalOfAAndC) {
    for (const bool sideC : {false, true}) {
        SCOPED_TRACE(sideC ? "C" : "A");
        struct Fixture : KeysAndPointer {
            void TestBody() override {}
        } t;
        // The point on the vertical at angle 0, the other at angle 90.
        t.bothClick(&Controls::Command4);
        keys(t.byKeys, SurfaceKey::right, 20, true);
        keys(t.byKeys, SurfaceKey::down, 8, true);
        keys(t.byKeys, SurfaceKey::press);  // P at (725, 405), inside
        leftClick(t.byPointer, 725, 405);
        t.bothClick(&Controls::Command7);
        if (sideC) {
            keys(t.byKeys, SurfaceKey::up, 9, true);
        }
        keys(t.byKeys, SurfaceKey::press);
        const Point c90 = pointOnCircle(kCircle, 90, 250);
        sideC ? leftClick(t.byPointer, f(c90.x), f(c90.y)) : leftClick(t.byPointer, 775, 325);
        t.bothClick(&Controls::Command9);
        if (sideC) {
            keys(t.byKeys, SurfaceKey::right, 9, true);
        }
        keys(t.byKeys, SurfaceKey::press);
        sideC ? leftClick(t.byPointer, 775, 325) : leftClick(t.byPointer, f(c90.x), f(c90.y));
        t.bothClick(&Controls::Command10);
        t.expectSameWork();

        t.byKeys.surfaceKey(SurfaceKey::chooseP, false);
        keys(t.byKeys, SurfaceKey::right, 5, true);  // P onto x = 775
        for (int i = 0; i < 5; ++i) {
            leftDrag(t.byPointer, f(725 + 10 * i), 405, f(735 + 10 * i), 405);
        }
        t.expectSameWork();
        const double storedX = sideC ? t.st().ptCX : t.st().ptAX;
        EXPECT_EQ(storedX, 776);

        // The point is picked on its marker, which stayed, and moves on from its angle.
        t.byKeys.surfaceKey(sideC ? SurfaceKey::chooseC : SurfaceKey::chooseA, false);
        t.byKeys.surfaceKey(SurfaceKey::down, false);
        const Point below = pointOnCircle(kCircle, -1, 250);
        leftDrag(t.byPointer, 775, 325, f(below.x), f(below.y));
        t.expectSameWork();
        EXPECT_NEAR(sideC ? t.st().angleC : t.st().angleA, 359, 1e-5);
    }
}

TEST_F(KeysAndPointer, ARunOfArrowsOnOnePointIsOneAction) {
    finishedFigure(75, -25);
    const std::size_t before = byKeys.history().undoCount();
    byKeys.surfaceKey(SurfaceKey::chooseP, false);
    keys(byKeys, SurfaceKey::right, 5);
    keys(byKeys, SurfaceKey::down, 2, true);
    EXPECT_EQ(byKeys.history().undoCount(), before + 1);
    EXPECT_EQ(st().ptPX, 605);
    EXPECT_EQ(st().ptPY, 320);
    ASSERT_TRUE(byKeys.undo());
    EXPECT_EQ(st().ptPX, 600);
    EXPECT_EQ(st().ptPY, 300);
    ASSERT_TRUE(byKeys.redo());
    EXPECT_EQ(st().ptPX, 605);

    // Any other input between ends the run: here a choice, there a click of the mouse.
    byKeys.surfaceKey(SurfaceKey::chooseA, false);
    keys(byKeys, SurfaceKey::up);
    byKeys.surfaceKey(SurfaceKey::chooseA, false);
    keys(byKeys, SurfaceKey::up);
    leftClick(byKeys, 5, 5);
    keys(byKeys, SurfaceKey::up);
    EXPECT_EQ(byKeys.history().undoCount(), before + 4);

    // A run that comes back to where it began leaves nothing to undo.
    byKeys.surfaceKey(SurfaceKey::chooseP, false);
    keys(byKeys, SurfaceKey::left, 3);
    keys(byKeys, SurfaceKey::right, 3);
    EXPECT_EQ(byKeys.history().undoCount(), before + 4);
    EXPECT_EQ(st().ptPX, 605);
}

TEST_F(KeysAndPointer, NoPointMovesWhileTheMemoPenOrTheLineToolIsOn) {
    finishedFigure(75, -25);
    const WorksheetData figure = dataOf(byKeys.worksheet());
    byKeys.surfaceKey(SurfaceKey::chooseP, false);
    click(byKeys, &Controls::Command3);  // memo pen
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::right, false));
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::press, false));
    EXPECT_FALSE(byKeys.keyboardMarks().ring);
    EXPECT_FALSE(byKeys.keyboardMarks().cursor);
    click(byKeys, &Controls::Command5);  // the line tool: the arrows move its cursor
    keys(byKeys, SurfaceKey::right);
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 526);
    EXPECT_EQ(st().ptPX, 600);
    EXPECT_EQ(dataOf(byKeys.worksheet()).state.ptPX, figure.state.ptPX);
}

TEST_F(KeysAndPointer, AStraightLineByKeys) {
    bothClick(&Controls::Command5);
    keys(byKeys, SurfaceKey::left, 10, true);
    keys(byKeys, SurfaceKey::press);  // the line starts at (425, 325)
    EXPECT_TRUE(byKeys.pointerHeld());
    keys(byKeys, SurfaceKey::up, 3, true);
    EXPECT_FALSE(byKeys.undo());  // Ctrl+Z waits while the line is stretched
    keys(byKeys, SurfaceKey::right, 2);
    keys(byKeys, SurfaceKey::press);
    byPointer.pointerDown(kLeftButton, 0, 425, 325);
    byPointer.pointerMove(kLeftButton, 0, 425, 315);
    byPointer.pointerMove(kLeftButton, 0, 425, 305);
    byPointer.pointerMove(kLeftButton, 0, 425, 295);
    byPointer.pointerMove(kLeftButton, 0, 426, 295);
    byPointer.pointerMove(kLeftButton, 0, 427, 295);
    byPointer.pointerUp(kLeftButton, 0, 427, 295);
    expectSameWork();
    const LineObject& line = byKeys.worksheet().scene.Line4[0];
    EXPECT_EQ(line.X1, 425);
    EXPECT_EQ(line.Y2, 295);
    EXPECT_TRUE(byKeys.worksheet().controls.Check1[0].ticked);
    EXPECT_EQ(byKeys.history().undoCount(), 2u);  // the tool's click and the line
    ASSERT_TRUE(byKeys.undo());
    EXPECT_EQ(byKeys.worksheet().scene.Line4[0].X1, kParkedX);

    // The cursor stays where it was; Escape drops the line being stretched, and the next one
    // goes into the same slot.
    EXPECT_EQ(byKeys.keyboardMarks().cursor->x, 427);
    const WorksheetData ready = dataOf(byKeys.worksheet());
    keys(byKeys, SurfaceKey::press);
    keys(byKeys, SurfaceKey::down, 4, true);
    EXPECT_TRUE(byKeys.surfaceKey(SurfaceKey::escape, false));
    EXPECT_FALSE(byKeys.pointerHeld());
    EXPECT_EQ(dataOf(byKeys.worksheet()).scene, ready.scene);
    EXPECT_EQ(st().lineDragging, 0);
    EXPECT_EQ(byKeys.history().undoCount(), 1u);
    EXPECT_EQ(byKeys.history().redoCount(), 1u);  // what could be redone still can
    // Leaving the surface drops the line too.
    keys(byKeys, SurfaceKey::press);
    keys(byKeys, SurfaceKey::down, 4, true);
    byKeys.surfaceFocusLost();
    EXPECT_FALSE(byKeys.pointerHeld());
    EXPECT_EQ(dataOf(byKeys.worksheet()).scene, ready.scene);
}

TEST_F(KeysAndPointer, KeysLeaveTheMouseItsGesture) {
    bothClick(&Controls::Command5);
    for (Session* s : {&byKeys, &byPointer}) {
        s->pointerDown(kLeftButton, 0, 100, 100);
        s->pointerMove(kLeftButton, 0, 150, 100);
    }
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::press, false));
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::right, false));
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::escape, false));
    for (Session* s : {&byKeys, &byPointer}) {
        s->pointerUp(kLeftButton, 0, 200, 100);
    }
    expectSameWork();
}

TEST_F(KeysAndPointer, TheCursorAndTheChoiceAreNotKept) {
    click(byKeys, &Controls::Command4);
    const std::size_t kept = keyPlatform.kept.size();
    keys(byKeys, SurfaceKey::right, 30);
    EXPECT_EQ(keyPlatform.kept.size(), kept);
    keys(byKeys, SurfaceKey::press);
    EXPECT_EQ(keyPlatform.kept.size(), kept + 1);
    byKeys.surfaceKey(SurfaceKey::escape, false);
    byKeys.surfaceKey(SurfaceKey::chooseP, false);
    EXPECT_EQ(keyPlatform.kept.size(), kept + 1);

    // A worksheet opened from the kept work starts with none chosen.
    testing::SessionPlatform again;
    Session reopened(again, keyPlatform.kept.back());
    ASSERT_EQ(reopened.opened(), Session::Opened::restored);
    EXPECT_FALSE(reopened.keyboardMarks().ring);
    EXPECT_FALSE(reopened.surfaceKey(SurfaceKey::right, false));
    EXPECT_TRUE(reopened.surfaceKey(SurfaceKey::chooseP, false));
}

// A point whose marker lies within reach of one picked first cannot be chosen there, as a press
// on it would pick the other; once chosen, the words say why the arrows do nothing.
TEST_F(KeysAndPointer, APointCoveredByAnotherIsNotMoved) {
    finishedFigure(240, 0);  // P at (765, 325), 10 pixels from A: all A's marker is in P's reach
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::chooseA, false));
    byKeys.surfaceKey(SurfaceKey::chooseP, false);
    keys(byKeys, SurfaceKey::left, 4);  // 14 pixels: a corner of A's marker is out of P's reach
    EXPECT_TRUE(byKeys.surfaceKey(SurfaceKey::chooseA, false));
    keys(byKeys, SurfaceKey::up, 1, true);
    EXPECT_NEAR(st().angleA, 10, 1e-5);
    keys(byKeys, SurfaceKey::down, 1, true);

    leftDrag(byKeys, 761, 325, 775, 325);  // the mouse puts P on A
    const WorksheetData covered = dataOf(byKeys.worksheet());
    EXPECT_FALSE(byKeys.surfaceKey(SurfaceKey::up, false));
    EXPECT_EQ(dataOf(byKeys.worksheet()), covered);
    EXPECT_TRUE(
        byKeys.describeSurface().ends_with(std::string("点Ａは、近くの点Ｐに隠れて動かせません。") +
                                           std::string(kFigureTexts.hintChoose)));
}

TEST_F(KeysAndPointer, TheWordsTellTheCursorAndTheChosenPoint) {
    const std::string placeP(kFigureTexts.hintPlaceP);
    click(byKeys, &Controls::Command4);
    EXPECT_TRUE(byKeys.describeSurface().ends_with("カーソルは円の中心にあります。" + placeP));
    keys(byKeys, SurfaceKey::right, 30, true);
    EXPECT_TRUE(byKeys.describeSurface().ends_with(
        "カーソルは円の外側、３時の方向（中心から右へ300）にあります。" + placeP));
    keys(byKeys, SurfaceKey::press);
    EXPECT_TRUE(byKeys.describeSurface().ends_with("矢印キーで点Ｐを動かせます。"));
    click(byKeys, &Controls::Command7);
    EXPECT_TRUE(byKeys.describeSurface().ends_with(
        "カーソルは円周上、３時の方向（0度）にあります。" + std::string(kFigureTexts.hintPlaceA)));
    click(byKeys, &Controls::Command5);
    click(byKeys, &Controls::Command8);
    keys(byKeys, SurfaceKey::press);
    click(byKeys, &Controls::Command10);
    keys(byKeys, SurfaceKey::up, 10, true);
    keys(byKeys, SurfaceKey::press);
    EXPECT_TRUE(byKeys.describeSurface().ends_with(
        "カーソルは円の内側、１２時の方向（中心から上へ100）にあります。"
        "直線をのばしています。矢印キーで先を動かし、Enterキーで決め、Escキーでやめます。"));
}

}  // namespace
}  // namespace worksheet
