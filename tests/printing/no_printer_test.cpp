#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "print_test_support.h"
#include "printing/print_with_name.h"
#include "support/qt_app.h"

namespace worksheet::testing {
namespace {

// A print server address where nothing listens: the system has no printer at all. Needs no
// root and no print server.
class NoPrinter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path nowhere =
            std::filesystem::temp_directory_path() / "worksheet-no-print-server.sock";
        std::filesystem::remove(nowhere);
        setenv("CUPS_SERVER", nowhere.c_str(), 1);
        qtApp();
    }

    void SetUp() override {
        form = std::make_unique<ui::Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QRgb inkAt(QPointF p) const { return form->gamen()->inkImage().pixel(p.toPoint()); }

    std::unique_ptr<ui::Form1> form;
};

TEST_F(NoPrinter, PrintAsksTheNameLabelsThePageAndThenOffersThePdf) {
    takeThickRedPen(*form);
    const QPointF inked(100, 600);
    dragStroke(*form, horizontalStroke(inked, 100));
    ASSERT_EQ(qRed(inkAt(inked)), 255);

    ModalAnswerer answerer(QStringLiteral(" 山田<b>花子</b> "));
    clickButton(*form, "Command6");
    ASSERT_TRUE(answerer.waitForBoxes(2, std::chrono::seconds(5))) << answerer.describe();

    const ModalAnswerer::Seen& name = answerer.seen[0];
    EXPECT_EQ(name.kind, "input");
    EXPECT_EQ(name.title, "印刷");
    EXPECT_EQ(name.text, "名前を入力してください。\n\n名前を入力しないと印刷できません。");
    EXPECT_EQ(name.defaultText, "");
    // The name as typed, markup and blanks and all.
    EXPECT_EQ(form->worksheet().scene.Label7.caption, "名前： 山田<b>花子</b> ");

    const ModalAnswerer::Seen& box = answerer.seen[1];
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.title, "印刷");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text.toStdString(),
              std::string(kNoPrinterMessage) + std::string(kPdfOfferMessage));
    EXPECT_EQ(box.buttons, QStringList({"PDFで保存…", "閉じる"}));
    EXPECT_EQ(box.defaultText, "PDFで保存…");
    ASSERT_EQ(answerer.seen.size(), 2u) << answerer.describe();  // 閉じる: nothing more

    // The label and the kept ink stay: a right press brings the ink back.
    rightClick(*form, QPointF(500, 20));
    EXPECT_EQ(qRed(inkAt(inked)), 255);
    EXPECT_EQ(form->worksheet().scene.Label7.caption, "名前： 山田<b>花子</b> ");

    // "印刷" again tries again, from the name on.
    clickButton(*form, "Command6");
    ASSERT_TRUE(answerer.waitForBoxes(4, std::chrono::seconds(5))) << answerer.describe();
    EXPECT_EQ(answerer.seen[2].kind, "input");
    EXPECT_EQ(answerer.seen[3].title, "印刷");
}

TEST_F(NoPrinter, CtrlPActsAsPrintAndACancelledNameChangesNothing) {
    ModalAnswerer answerer{QString()};
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::qWait(200);  // would show a second box if an empty name went on

    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    EXPECT_EQ(answerer.seen[0].kind, "input");
    EXPECT_EQ(answerer.seen[0].title, "印刷");
    EXPECT_EQ(form->worksheet().scene.Label7.caption, "");
    EXPECT_FALSE(form->worksheet().pageOnItsWay);
}

}  // namespace
}  // namespace worksheet::testing
