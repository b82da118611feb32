/*
 * Checks the platform operations of the worksheet against real Qt dialogs and the real event loop.
 * The input and message boxes block their caller, so a test first queues an answer with whenModal
 * and then makes the call; the answer runs inside the box's own event loop.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "support/shown_window.h"

namespace {

// Runs `answer` on the modal box once it is open, and closes the box if a failed check left it
// open, so that a failure cannot hang the test.
void whenModal(std::function<void(QWidget*)> answer) {
    // A zero timer fires only when an event loop runs, here the one the box starts. The answer is
    // captured by copy because whenModal has returned by then.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal box is open";
            return;
        }
        answer(modal);
        // A failed ASSERT inside the answer leaves only that function, so control still arrives
        // here.
        if (modal->isVisible()) {
            modal->close();
        }
    });
}

QStringList buttonTexts(QWidget* box) {
    QStringList texts;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        texts << b->text();
    return texts;
}

class QtPlatformOperations : public worksheet::testing::ShownWindow {
  protected:
    worksheet::Platform& platform() { return form->worksheet().platform; }
};

TEST_F(QtPlatformOperations, TheInputBoxShowsItsPromptOnLinesAndAnswersAsTyped) {
    whenModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), QStringLiteral("印刷"));
        EXPECT_EQ(input->labelText(), QStringLiteral("一行目\n\n二行目"));
        EXPECT_TRUE(input->textValue().isEmpty());
        EXPECT_TRUE(buttonTexts(input).contains(QStringLiteral("キャンセル")))
            << buttonTexts(input).join(',').toStdString();
        input->setTextValue(QStringLiteral(" 山田<b>花子</b> "));
        input->accept();
    });
    // Each carriage return in the prompt becomes a line break in the label, while the answer keeps
    // its outer spaces and tags unchanged.
    EXPECT_EQ(platform().inputBox("一行目\r\r二行目", "印刷"), " 山田<b>花子</b> ");

    whenModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        // Text is entered before cancelling to show that it is dropped and the result is still
        // empty.
        input->setTextValue(QStringLiteral("書いたけれど"));
        input->reject();  // キャンセル
    });
    EXPECT_EQ(platform().inputBox("名前", "印刷"), "");
}

TEST_F(QtPlatformOperations, TheMessageBoxHasTheErrorIconAnOkButtonAndPlainText) {
    whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("エラー"));
        EXPECT_EQ(box->text(), QStringLiteral("点Pを<b>とって</b>ください｡"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->accept();
    });
    platform().showErrorMessage("点Pを<b>とって</b>ください｡", "エラー");
}

// "終了" ends the program at once: the event loop returns without asking anything.
TEST_F(QtPlatformOperations, QuitEndsTheEventLoopAtOnce) {
    // The click waits until exec() is running, since a quit requested earlier would have no
    // effect.
    QTimer::singleShot(0, [this] { click("Command2"); });
    // After five seconds this ends the loop with code 1, so a missing quit fails the comparison
    // with 0 instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // the quit did not come
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
