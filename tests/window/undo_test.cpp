/*
 * Checks that undo and redo restore the worksheet exactly, by taking images and data before and
 * after an action and comparing them once the history has been stepped back and forth. Most tests
 * send the key shortcuts to the focused control; the heavy one calls the session directly and
 * refreshes the window itself. The ink exists as two rasters, one at the design's resolution and
 * one at the shown scale, and the later tests change the window's scale between drawing, undoing
 * and redoing to see that both stay in step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "support/shown_window.h"
#include "ui/window_scale.h"
#include "worksheet/history.h"

namespace {

using worksheet::WorksheetData;

// The window must be active before a test starts, since the shortcuts are delivered to the
// application's focus widget, which is null in an inactive window.
class Undo : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        ShownWindow::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // What the pupil sees of the surface, drawn from scratch, with what a clear brings back:
    // within the focus frame along its edges, which follows the focus, not the work.
    struct Surface {
        QImage shown;
        QImage background;
        WorksheetData data;
    };
    Surface surface() const {
        // The margin is four design pixels rounded up to whole shown ones: 4 at scale 1, 6 at
        // scale 1.5. Without it, moving the focus between two pictures would count as a
        // difference.
        const int m = static_cast<int>(std::ceil(4 * form->gamen()->scale()));
        const QRect within = form->gamen()->rect().adjusted(m, m, -m, -m);
        return {form->gamen()->grab(within).toImage(), form->gamen()->backgroundImage(),
                worksheet::dataOf(form->worksheet())};
    }
    void expectSurface(const Surface& expected, const char* when) const {
        const Surface now = surface();
        // Non-fatal checks, so one failure reports every part that differs: the picture, the
        // background that a clear restores, or the data.
        EXPECT_TRUE(now.shown == expected.shown) << when << ": the surface differs";
        EXPECT_TRUE(now.background == expected.background) << when << ": the background differs";
        EXPECT_TRUE(now.data == expected.data) << when << ": the data differ";
    }

    // The keys go to whatever has the focus.
    void keys(Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    void undo() { keys(Qt::ControlModifier, Qt::Key_Z); }
    void redo() { keys(Qt::ControlModifier, Qt::Key_Y); }
    void redoShift() { keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z); }

    void focus(const char* name) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        w->setFocus();
        // A disabled or hidden control does not take the focus, and the keys would then silently
        // go to another one.
        ASSERT_EQ(QApplication::focusWidget(), w) << name;
    }

    // Leaves ink both from before and from after the figure, so that an undo has to restore the
    // two together. The clicks place P inside the circle, A at its right (525 + 250, 325) and C at
    // its top (525, 325 − 250).
    void inkAndFigure() {
        click("Command3");
        pointer->stroke({{60, 500}, {200, 560}, {300, 480}});
        click("Command4");
        pointer->click({600, 300});
        click("Command7");
        pointer->click({775, 325});
        click("Command9");
        pointer->click({525, 75});
        click("Command10");  // the pen is still on
        pointer->stroke({{700, 600}, {900, 500}});
    }
};

// One action to undo: its name for the failure trace, the control that has the focus when the keys
// are sent, and the action itself.
struct Case {
    const char* action;
    const char* focused;
    std::function<void()> act;
};

TEST_F(Undo, StrokeClearAndResetComeBackPixelForPixel) {
    // The cases build on each other: each ends redone, so the clear finds the stroke still there
    // and the reset starts from the cleared surface. Reordering them changes what each one tests.
    const std::vector<Case> cases = {
        {"a stroke", "Command6",
         [this] {
             pointer->stroke({{100, 100}, {400, 300}, {450, 100}});
         }},
        {"a right-press clear", "gamen",
         [this] {
             pointer->press({20, 20}, Qt::RightButton);
             pointer->release({20, 20}, Qt::RightButton);
         }},
        {"初期画面", "Check1_2", [this] { click("Command1"); }},
    };
    inkAndFigure();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const Surface before = surface();
        c.act();
        const Surface after = surface();
        // If the action changed nothing, every comparison below would hold even with an undo that
        // does nothing.
        ASSERT_FALSE(after.shown == before.shown) << "the case changes nothing";
        focus(c.focused);

        undo();
        expectSurface(before, "undone");
        redo();
        expectSurface(after, "redone");
        // Steps back once more so that the second redo shortcut has something to bring back.
        undo();
        redoShift();
        expectSurface(after, "redone with Ctrl+Shift+Z");
    }
}

TEST_F(Undo, TheControlsFollowTheUndoneData) {
    click("Command3");
    ASSERT_TRUE(form->findChild<QRadioButton*>("Option1_0")->isEnabled());
    focus("Command3");
    // The click on the pen button is itself an undoable action, although it draws nothing. Undoing
    // it has to reach the widgets too: enabled state, bold caption and checked option.
    undo();
    EXPECT_FALSE(form->findChild<QRadioButton*>("Option1_0")->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton*>("Command3")->font().bold());
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option2_0")->isChecked());
    redo();
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option1_0")->isChecked());
    EXPECT_TRUE(form->findChild<QPushButton*>("Command3")->font().bold());
}

TEST_F(Undo, CtrlZWhileTheLeftButtonIsHeldDoesNothing) {
    click("Command3");
    const Surface beforeStroke = surface();
    focus("gamen");
    pointer->press({100, 100});
    pointer->moveTo({200, 150});
    const Surface midStroke = surface();
    // Both keys are tried in mid-stroke; the picture, background and data must stay as they were
    // with the stroke half drawn.
    undo();
    redo();
    expectSurface(midStroke, "keys while held");
    pointer->moveTo({300, 150});
    pointer->release({300, 150});

    // The stroke was not cut in two: it goes as a whole.
    undo();
    expectSurface(beforeStroke, "undone after the release");
}

// In a scaled window the ink is kept at the design's resolution and at the shown one: undo and
// redo bring both back exactly.
TEST_F(Undo, InAScaledWindowBothRastersOfTheInkComeBack) {
    form->resize(ui::designSizeAt(1.5));
    QApplication::processEvents();
    ASSERT_EQ(form->gamen()->scale(), 1.5);
    click("Command3");
    // The pointer works in shown pixels, so design points are multiplied by the scale: (100, 500)
    // is pressed at (150, 750).
    pointer->stroke({QPointF(100, 500) * 1.5, QPointF(300, 420) * 1.5});
    const QImage designBefore = form->gamen()->inkImage();
    const QImage shownBefore = form->gamen()->shownInkImage();
    pointer->stroke({QPointF(150, 400) * 1.5, QPointF(400, 300) * 1.5});
    const QImage designAfter = form->gamen()->inkImage();
    const QImage shownAfter = form->gamen()->shownInkImage();
    // Makes sure the second stroke left a mark, so that the comparisons after the undo can tell
    // the two states apart.
    ASSERT_FALSE(shownAfter == shownBefore);
    focus("gamen");

    undo();
    EXPECT_TRUE(form->gamen()->inkImage() == designBefore);
    EXPECT_TRUE(form->gamen()->shownInkImage() == shownBefore);
    redo();
    EXPECT_TRUE(form->gamen()->inkImage() == designAfter);
    EXPECT_TRUE(form->gamen()->shownInkImage() == shownAfter);
}

// A stroke drawn before the window was scaled has no record at the shown resolution: its undo
// there is drawn from the design's raster.
TEST_F(Undo, AStrokeDrawnBeforeScalingIsUndoneOnTheScaledRasterToo) {
    click("Command3");
    pointer->stroke({{100, 500}, {300, 420}});
    // Gets the blank design raster by undoing the stroke and redoing it at once, so the stroke is
    // present again, with its history, when the window is scaled.
    const QImage blankDesign = [this] {
        focus("gamen");
        undo();
        const QImage blank = form->gamen()->inkImage();
        redo();
        return blank;
    }();
    form->resize(ui::designSizeAt(1.5));
    QApplication::processEvents();
    ASSERT_EQ(form->gamen()->scale(), 1.5);
    QImage shown = form->gamen()->shownInkImage();
    // (200, 460) is the middle of the stroke from (100, 500) to (300, 420). At scale 1.5 it lies
    // at (300, 690), so this shows that the earlier ink was carried over to the larger raster.
    ASSERT_NE(shown.pixel(QPoint(200, 460) * 1.5 * shown.devicePixelRatio()), qRgb(255, 255, 255));

    undo();
    EXPECT_TRUE(form->gamen()->inkImage() == blankDesign);
    shown = form->gamen()->shownInkImage();
    QImage white(shown.size(), shown.format());
    white.fill(Qt::white);
    EXPECT_TRUE(shown == white) << "the stroke stays on the screen";
    redo();
    shown = form->gamen()->shownInkImage();
    EXPECT_NE(shown.pixel(QPoint(200, 460) * 1.5 * shown.devicePixelRatio()), qRgb(255, 255, 255));
}

// A stroke drawn with the window large, undone at the design's size and redone large again is
// on the screen and on the page.
TEST_F(Undo, AStrokeUndoneAtAnotherScaleComesBackOnTheScreenAndThePage) {
    const auto scaleTo = [this](double s) {
        form->resize(ui::designSizeAt(s));
        QApplication::processEvents();
        ASSERT_EQ(form->gamen()->scale(), s);
    };
    const QPoint inked(200, 460);
    // Reads the shown raster at a design point. It multiplies by the scale the raster has now, so
    // the same point can be probed after each change of the window's size.
    const auto shownAt = [this](QPoint design) {
        const QImage shown = form->gamen()->shownInkImage();
        return shown.pixel(
            (QPointF(design) * form->gamen()->inkScale() * shown.devicePixelRatio()).toPoint());
    };
    const QRgb white = qRgb(255, 255, 255);
    click("Command3");
    scaleTo(1.5);
    pointer->stroke({QPointF(100, 500) * 1.5, QPointF(300, 420) * 1.5});
    ASSERT_NE(shownAt(inked), white);
    focus("gamen");

    scaleTo(1);
    undo();
    EXPECT_EQ(shownAt(inked), white);
    // Enlarging the window again must not bring back ink that was undone while it was smaller.
    scaleTo(1.5);
    EXPECT_EQ(shownAt(inked), white);
    redo();
    EXPECT_NE(shownAt(inked), white) << "the stroke redone is not shown";
    // This raster is at the design's resolution whatever the window's size, so the point is used
    // unscaled.
    EXPECT_NE(form->gamen()->inkImage().pixel(inked), white) << "the page lacks the stroke";
    // Grabs the widget as well, because a correct raster alone does not prove that the surface
    // paints it.
    const QImage onScreen = form->gamen()->grab().toImage();
    EXPECT_NE(onScreen.pixel((QPointF(inked) * 1.5 * onScreen.devicePixelRatio()).toPoint()),
              white);
}

// Strokes that each cross the whole surface: at every scale of the window the last 200
// actions come undone one by one down to the white surface, and come back.
TEST_F(Undo, TwoHundredHeavyStrokesAreUndoneAtEveryScale) {
    constexpr int kStrokes = 200;
    for (const double s : {ui::WindowScale::kSmallest, 1.0, 1.5, 2.0}) {
        SCOPED_TRACE(s);
        form->resize(ui::designSizeAt(s));
        QApplication::processEvents();
        ASSERT_EQ(form->gamen()->scale(), s);
        click("Command3");
        QImage halfway;
        for (int i = 0; i < kStrokes; ++i) {
            // The strokes fan across the surface: the first runs from (10, 20) to (1080, 600), the
            // last, with y = 617, from (10, 617) to (1080, 3). All lengths are multiplied by s, so
            // each scale draws the same strokes in design pixels.
            const qreal y = 20 + 3 * i;
            pointer->drag(QPointF(10, y) * s, QPointF(1080, 620 - y) * s, 400 * s);
            if (i + 1 == kStrokes / 2) {
                halfway = form->gamen()->shownInkImage();
            }
        }
        const QImage drawn = form->gamen()->shownInkImage();
        const QImage drawnDesign = form->gamen()->inkImage();
        focus("gamen");
        int undone = 0;
        for (int i = 0; i < kStrokes; ++i) {
            // Called on the session rather than through a key, so its result can be counted; the
            // refresh then brings the window up to date.
            undone += form->session().undo() ? 1 : 0;
            form->refresh();
            // After 100 undos, 100 strokes remain, which must match the picture taken when just
            // those 100 had been drawn.
            if (i + 1 == kStrokes / 2) {
                EXPECT_TRUE(form->gamen()->shownInkImage() == halfway) << "halfway back";
            }
        }
        // A history that kept fewer than 200 actions would run out early and make this count fall
        // short.
        EXPECT_EQ(undone, kStrokes);
        QImage white(drawn.size(), drawn.format());
        white.setDevicePixelRatio(drawn.devicePixelRatio());
        white.fill(Qt::white);
        EXPECT_TRUE(form->gamen()->shownInkImage() == white) << "ink is left after the undo";
        for (int i = 0; i < kStrokes; ++i) {
            form->session().redo();
            form->refresh();
        }
        EXPECT_TRUE(form->gamen()->shownInkImage() == drawn);
        EXPECT_TRUE(form->gamen()->inkImage() == drawnDesign);
        click("Command1");  // the next scale starts from the initial screen
        ASSERT_FALSE(QTest::currentTestFailed());
    }
}

}  // namespace
