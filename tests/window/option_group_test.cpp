#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/shown_window.h"

namespace {

class OptionGroup : public worksheet::testing::ShownWindow {
  protected:
    QRadioButton* option(const char* name) {
        return form->findChild<QRadioButton*>(QString::fromLatin1(name));
    }

    // The names of the option buttons that show a selection.
    QStringList selected() const {
        QStringList names;
        for (QRadioButton* r : form->findChildren<QRadioButton*>()) {
            if (r->isChecked())
                names << r->objectName();
        }
        return names;
    }
};

TEST_F(OptionGroup, TheToolsMoveTheOneSelectionAndTheGroupNeverShowsTwo) {
    click("Command3");  // メモ
    EXPECT_EQ(selected(), QStringList{"Option1_0"});
    EXPECT_TRUE(option("Option1_7")->isEnabled());
    EXPECT_FALSE(option("Option2_0")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>("Command3")->font().bold());

    click("Option1_5");  // thick green
    EXPECT_EQ(selected(), QStringList{"Option1_5"});
    EXPECT_EQ(form->worksheet().state.penColor, 10);

    click("Command5");  // 直線: the pen goes off, the mark moves to red of the line colours
    EXPECT_EQ(selected(), QStringList{"Option2_0"});
    EXPECT_FALSE(option("Option1_5")->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton*>("Command3")->font().bold());
    EXPECT_TRUE(form->findChild<QPushButton*>("Command5")->font().bold());

    click("Option1_2");  // disabled: ignored
    EXPECT_EQ(selected(), QStringList{"Option2_0"});
    EXPECT_EQ(form->worksheet().state.penColor, 10);

    click("Option2_3");  // black lines
    EXPECT_EQ(selected(), QStringList{"Option2_3"});
    EXPECT_EQ(form->worksheet().state.lineColor, 0);
}

TEST_F(OptionGroup, APupilsTickOnACheckBoxReservesItsSlot) {
    click("Check1_0");
    EXPECT_TRUE(form->worksheet().controls.Check1[0].ticked);
    click("Command5");
    EXPECT_EQ(form->worksheet().state.lineSlot, 2);
    click("Check1_0");
    EXPECT_FALSE(form->worksheet().controls.Check1[0].ticked);
}

// Arrow keys move the selection within the group, as the keyboard's way to click.
TEST_F(OptionGroup, ArrowKeysMoveTheSelectionAsClicksDo) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    click("Command3");  // メモ: thin red selected and focused next
    option("Option1_0")->setFocus();
    QTest::keyClick(option("Option1_0"), Qt::Key_Right);
    const QStringList shown = selected();
    ASSERT_EQ(shown.size(), 1);
    const worksheet::Controls& c = form->worksheet().controls;
    const QString inCore =
        QStringLiteral("Option%1_%2")
            .arg(c.selectedOption.array == worksheet::OptionId::Array::Option1 ? 1 : 2)
            .arg(c.selectedOption.index);
    EXPECT_EQ(shown.front(), inCore);
    EXPECT_NE(inCore, "Option1_0");
}

}  // namespace
