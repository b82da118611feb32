#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdlib>
#include <filesystem>

#include "print_test_support.h"
#include "printing/print_with_name.h"
#include "support/qt_app.h"

namespace worksheet::testing {
namespace {

// A print server address where nothing listens: the system has no printer at all.
class NoPrinter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Read by CUPS on its first use, so before the application asks for any printer.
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

TEST_F(NoPrinter, PrintTellsThePupilBeforeAskingTheNameAndChangesNothing) {
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull())
        << "a default printer is reachable; this test needs none";

    takeThickRedPen(*form);
    const QPointF inked(100, 600);
    dragStroke(*form, horizontalStroke(inked, 100));
    ASSERT_EQ(qRed(inkAt(inked)), 255);
    ASSERT_LT(qGreen(inkAt(inked)), 100);

    ModalAnswerer answerer(QStringLiteral("山田花子"));
    clickButton(*form, "Command6");

    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    const ModalAnswerer::Seen& box = answerer.seen.front();
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.title, "印刷");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text.toStdString(), kNoPrinterMessage);

    EXPECT_EQ(form->worksheet().scene.Label7.caption, "");
    // The ink was not made the background: a right press still clears it to white.
    rightClick(*form, QPointF(500, 20));
    EXPECT_EQ(inkAt(inked), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace worksheet::testing
