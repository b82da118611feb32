/*
 * Drives the worksheet by keys sent to the focused widget, with the mouse for contrast, and reads
 * the outcome in three places: the worksheet's state and scene, the accessible description of the
 * drawing surface, and the announcements collected from the surface's key handler. The
 * construction test is one long sequence in which each step starts from the stage and focus left
 * by the one before, so its steps cannot be reordered. The other two tests cover when the key
 * cursor is painted and which buttons pass the focus to the surface.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "support/shown_window.h"
#include "ui/surface_keys.h"

namespace {

namespace ws = worksheet;

class SurfaceKeysTest : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        ShownWindow::SetUp();
        form->activateWindow();
        // Qt reports no focus widget while the window is inactive, so without this wait the
        // helpers below would have nothing to send keys to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Qt hands the accessibility event on only to a screen reader that listens, which the
        // offscreen screen has none of: the keys' own signal says that it was raised.
        QObject::connect(form->gamen()->findChild<ui::SurfaceKeys*>(), &ui::SurfaceKeys::announced,
                         [this](const QString& words) { events.push_back(words); });
    }

    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QString();
    }
    // The focus widget is looked up anew for each repetition, because a key such as Tab, or Space
    // on a step's button, can move the focus.
    static void key(Qt::Key k, int times = 1, Qt::KeyboardModifiers m = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QApplication::processEvents();  // each key a turn of its own, as typed
        }
    }
    // Tab (or Shift+Tab) until the control has the focus.
    static void tabTo(const char* name, bool back = false) {
        // Sends no key if the control already has the focus. The limit of 40 ends the search for a
        // control that Tab never reaches, and the assertion then names where the focus stopped.
        for (int i = 0; i < 40 && focused() != name; ++i) {
            key(back ? Qt::Key_Backtab : Qt::Key_Tab, 1, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        ASSERT_EQ(focused(), name);
    }
    QString description() const {
        return QAccessible::queryAccessibleInterface(form->gamen())->text(QAccessible::Description);
    }
    // The screen reader was told what changed, that first.
    void expectTold(const QString& first) {
        // Gives a pending announcement its turn to arrive. Only the newest one is compared, and
        // the list is then emptied so that a later call cannot pass on an old announcement.
        QApplication::processEvents();
        ASSERT_FALSE(events.empty()) << first.toStdString();
        EXPECT_TRUE(events.back().startsWith(first)) << events.back().toStdString();
        events.clear();
    }
    const ws::WorksheetState& st() const { return form->worksheet().state; }

    std::vector<QString> events;
};

TEST_F(SurfaceKeysTest, TheWholeConstructionWithKeysOnly) {
    EXPECT_EQ(description(), "図にはまだ点がありません。指示：このボタンから始めましょう。");
    tabTo("Command4");
    key(Qt::Key_Space);
    EXPECT_EQ(st().stage, ws::Stage::placeP);
    EXPECT_EQ(focused(), "gamen");
    EXPECT_TRUE(description().contains("カーソルは円の中心にあります。"));
    // The focus came to the surface for the first time: the screen reader reads its
    // description, and is told besides what the surface is, in one sentence.
    QApplication::processEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front(), QString::fromUtf8(ws::kFigureTexts.surfaceIntro.data(),
                                                ws::kFigureTexts.surfaceIntro.size()));
    events.clear();

    // The cursor starts at the circle's centre (525, 325) and a shifted arrow moves it ten design
    // pixels: 525 + 7 × 10 = 595 and 325 − 2 × 10 = 305.
    key(Qt::Key_Right, 7, Qt::ShiftModifier);
    key(Qt::Key_Up, 2, Qt::ShiftModifier);
    key(Qt::Key_Return);
    EXPECT_EQ(st().ptPX, 595);
    EXPECT_EQ(st().ptPY, 305);
    EXPECT_TRUE(description().startsWith("点Ｐは円の内側、２時の方向（中心から右へ70、上へ20）"));
    expectTold(QStringLiteral("点Ｐは円の内側、２時の方向（中心から右へ70、上へ20）"));
    // P dragged out of the circle with the arrows.
    key(Qt::Key_Right, 20, Qt::ShiftModifier);
    EXPECT_EQ(st().ptPX, 795);
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_TRUE(description().startsWith("点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）"));
    expectTold(QStringLiteral("点Ｐは円の外側、３時の方向（中心から右へ270、上へ20）"));

    tabTo("Command7", true);  // ②
    key(Qt::Key_Space);
    EXPECT_EQ(st().stage, ws::Stage::placeA);
    EXPECT_EQ(focused(), "gamen");
    key(Qt::Key_Up, 3, Qt::ShiftModifier);
    // The keypad's Enter arrives with its own modifier. Return, Enter and Space each confirm one
    // of the three points, so all three keys are covered.
    key(Qt::Key_Enter, 1, Qt::KeypadModifier);
    EXPECT_NEAR(st().angleA, 30, 1e-5);

    tabTo("Command9", true);  // 直線ＣＤをひく
    key(Qt::Key_Return);
    EXPECT_EQ(st().stage, ws::Stage::placeC);
    EXPECT_EQ(focused(), "gamen");
    key(Qt::Key_Left, 6, Qt::ShiftModifier);
    key(Qt::Key_Space);
    EXPECT_NEAR(st().angleC, 150, 0.1);

    tabTo("Command10", true);  // ③
    key(Qt::Key_Space);
    EXPECT_EQ(st().stage, ws::Stage::figureDone);
    EXPECT_TRUE(description().contains("補助線ＡＣ、補助線ＢＤ。"));
    expectTold(QStringLiteral("ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。"));

    tabTo("gamen");
    // After this key the arrows turn A around the circle, ten degrees for a shifted one: from 30
    // down to 10 in two presses.
    key(Qt::Key_A);
    const std::size_t undos = form->history().undoCount();
    key(Qt::Key_Down, 2, Qt::ShiftModifier);
    EXPECT_NEAR(st().angleA, 10, 1e-5);
    // Both presses together make a single undo step.
    EXPECT_EQ(form->history().undoCount(), undos + 1);
    // The scene holds floats, so the state's value is narrowed before the exact comparison.
    EXPECT_EQ(form->worksheet().scene.Line1[2].X1, static_cast<float>(st().ptAX));

    // One straight line.
    tabTo("Command5");
    key(Qt::Key_Space);
    EXPECT_EQ(st().lineToolOn, 1);
    tabTo("gamen", true);
    // The first Return fixes one end at the centre (525, 325), five shifted steps take the other
    // end to 525 − 50 = 475, and the second Return finishes the line.
    key(Qt::Key_Return);
    key(Qt::Key_Left, 5, Qt::ShiftModifier);
    key(Qt::Key_Z, 1, Qt::ControlModifier);  // waits while the line is stretched
    key(Qt::Key_Return);
    const ws::LineObject& line = form->worksheet().scene.Line4[0];
    EXPECT_EQ(line.X1, 525);
    EXPECT_EQ(line.Y1, 325);
    EXPECT_EQ(line.X2, 475);
    EXPECT_EQ(line.Y2, 325);
    EXPECT_TRUE(form->worksheet().controls.Check1[0].ticked);
    EXPECT_TRUE(description().contains("ほかに直線が１本あります。"));
    expectTold(QStringLiteral("直線１をひきました。"));
    key(Qt::Key_Z, 1, Qt::ControlModifier);  // now the line goes
    EXPECT_EQ(form->worksheet().scene.Line4[0].X1, ws::kParkedX);
}

TEST_F(SurfaceKeysTest, TheCursorIsShownWhileAKeyWasTheLastInput) {
    tabTo("Command4");
    key(Qt::Key_Space);
    QApplication::processEvents();
    const double s = form->gamen()->scale();
    const auto pixel = [&] {
        // The probe lies four design pixels right of the centre, on the cursor's mark: blue while
        // the cursor is shown, white paper otherwise. A grabbed image is in device pixels, hence
        // the second factor.
        return form->gamen()->grab().toImage().pixelColor(
            static_cast<int>((525 + 4) * s * form->gamen()->devicePixelRatioF()),
            static_cast<int>(325 * s * form->gamen()->devicePixelRatioF()));
    };
    EXPECT_EQ(pixel(), QColor(0, 0, 255));
    pointer->moveTo(QPointF(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(pixel(), QColor(255, 255, 255));
    // The two moves cancel out, so the cursor is back at the centre and the same pixel can be
    // probed again.
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(pixel(), QColor(0, 0, 255));
}

TEST_F(SurfaceKeysTest, EveryStepThatWaitsForTheSurfaceHandsItTheFocusHoweverPressed) {
    click("Command4");  // with the mouse
    EXPECT_EQ(focused(), "gamen");
    pointer->press(QPointF(600, 300));
    pointer->release(QPointF(600, 300));
    for (const char* step : {"Command7", "Command9", "Command8"}) {
        SCOPED_TRACE(step);
        // Takes the focus off the surface first; otherwise the check below would pass even if the
        // step did not hand it over.
        form->findChild<QPushButton*>(step)->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), "gamen");
    }
    form->findChild<QPushButton*>("Command10")->setFocus();
    key(Qt::Key_Space);
    EXPECT_EQ(focused(), "Command10");  // ③ waits for nothing on the surface
}

}  // namespace
