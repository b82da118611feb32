#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "support/shown_window.h"
#include "ui/gamen_surface.h"
#include "ui/worksheet_style.h"

namespace {

class Keyboard : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        ShownWindow::SetUp();
        form->activateWindow();
        // Qt reports no focus widget while none of its windows is active, so without this wait
        // focusWidget() could be null and the key presses would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->gamen()->setFocus();
    }

    QString focusedName() const {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QString();
    }
};

TEST_F(Keyboard, TabWalksTheEnabledControlsInTheOrderOfTheLayout) {
    // On the initial screen the option buttons are disabled and ② and ③ too, and the two
    // line buttons are hidden: the tab skips them.
    const QStringList expected = {"Command1", "Command2", "Command3", "Command5",
                                  "Check1_0", "Check1_1", "Check1_2", "Check1_3",
                                  "Check1_4", "Command6", "Command4", "gamen"};
    // The walk starts on the surface and ends there too: the twelfth Tab closes the ring.
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), name);
    }
}

TEST_F(Keyboard, SpaceOnStepOneWorksAsAClick) {
    auto* stepOne = form->findChild<QPushButton*>("Command4");
    stepOne->setFocus();
    ASSERT_EQ(focusedName(), "Command4");
    QTest::keyClick(stepOne, Qt::Key_Space);
    EXPECT_EQ(form->worksheet().state.stage, worksheet::Stage::placeP);
    EXPECT_TRUE(form->findChild<QPushButton*>("Command7")->isEnabled());
}

TEST_F(Keyboard, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Starting over keeps the Enter pass from meeting the placeP stage that the Return pass
        // left behind.
        form->findChild<QPushButton*>("Command1")->click();  // 初期画面
        auto* stepOne = form->findChild<QPushButton*>("Command4");
        stepOne->setFocus();
        QTest::keyClick(stepOne, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(form->worksheet().state.stage, worksheet::Stage::placeP);

        auto* box = form->findChild<QAbstractButton*>("Check1_2");
        box->setFocus();
        const bool ticked = box->isChecked();
        QTest::keyClick(box, key);
        EXPECT_NE(box->isChecked(), ticked);
        EXPECT_EQ(form->worksheet().controls.Check1[2].ticked, !ticked);
    }
    // On the surface, Return presses no button: it is the surface's own (a click there).
    form->gamen()->setFocus();
    // This has to be a copy: a reference would be compared with itself after the key press.
    const worksheet::Controls controls = form->worksheet().controls;
    QTest::keyClick(form->gamen(), Qt::Key_Return);
    EXPECT_EQ(form->worksheet().controls, controls);
}

TEST_F(Keyboard, EveryControlHasAnAccessibleName) {
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form->gamen())
                     ->text(QAccessible::Description)
                     .isEmpty());
}

// "メモ" and "直線" tell screen readers whether they are on, as a checked button.
TEST_F(Keyboard, TheToolButtonsTellWhetherTheyAreOn) {
    for (const char* name : {"Command3", "Command5"}) {
        SCOPED_TRACE(name);
        auto* button = form->findChild<QPushButton*>(name);
        button->setFocus();
        QAccessibleInterface* tool = QAccessible::queryAccessibleInterface(button);
        EXPECT_TRUE(tool->state().checkable);
        EXPECT_FALSE(tool->state().checked);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_TRUE(tool->state().checked);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_FALSE(tool->state().checked);
    }
    // Turning one on turns the other off, and it says so.
    auto* pen = form->findChild<QPushButton*>("Command3");
    auto* lines = form->findChild<QPushButton*>("Command5");
    QTest::keyClick(pen, Qt::Key_Space);
    QTest::keyClick(lines, Qt::Key_Space);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(pen)->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(lines)->state().checked);
}

// Relative luminance and contrast, as WCAG defines them.
double luminance(QColor c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Focus is seen: a push button gets a dark outline of at least 2 pixels, of contrast over 3:1
// with its face; the surface a frame whenever it has the focus, whatever tool is on.
TEST_F(Keyboard, TheFocusIsSeen) {
    for (const char* name : {"Command1", "Command3", "Command4"}) {
        SCOPED_TRACE(name);
        auto* button = form->findChild<QPushButton*>(name);
        form->gamen()->setFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus();
        const QImage focused = button->grab().toImage();
        const QColor face = plain.pixelColor(plain.width() / 2, 2 * plain.height() / 3 + 4);
        // Down the middle of the left side: the outline's pixels, in a run at least 2 wide.
        int run = 0, widest = 0;
        for (int x = 0; x < focused.width() / 3; ++x) {
            const QColor c = focused.pixelColor(x, focused.height() / 2);
            run = c == QColor(ui::WorksheetStyle::kFocusOutline) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        EXPECT_GE(widest, 2);
        EXPECT_GE(contrast(QColor(ui::WorksheetStyle::kFocusOutline), face), 3.0);
    }
    ui::GamenSurface& surface = *form->gamen();
    for (const char* tool : {"", "Command3", "Command5"}) {
        SCOPED_TRACE(tool);
        if (*tool != 0) {
            QTest::keyClick(form->findChild<QPushButton*>(tool), Qt::Key_Space);
        }
        surface.setFocus();
        QApplication::processEvents();
        const QColor edge = surface.grab().toImage().pixelColor(1, surface.height() / 2);
        EXPECT_GE(contrast(edge, Qt::white), 3.0);
        form->findChild<QPushButton*>("Command1")->setFocus();
        QApplication::processEvents();  // the surface hears of the loss after the event
        QApplication::processEvents();
        EXPECT_EQ(surface.grab().toImage().pixelColor(1, surface.height() / 2), QColor(Qt::white));
    }
}

}  // namespace
