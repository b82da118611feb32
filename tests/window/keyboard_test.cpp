#include <gtest/gtest.h>
#include <QAccessible>

#include <QPushButton>
#include <QTest>

#include "support/shown_window.h"

namespace {

class Keyboard : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        ShownWindow::SetUp();
        form->activateWindow();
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

}  // namespace
