#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/print_with_name.h"
#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "tools/memo_pen.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

using testing::RecordingPlatform;
using testing::Segment;

class PrintWithName : public ::testing::Test {
  protected:
    PrintWithName() {
        form1Load(ws);
        platform.calls.clear();
    }

    void stroke(float x1, float y1, float x2, float y2) {
        platform.drawSegment(x1, y1, x2, y2, kRed);
    }

    // Prints under the given name; the calls of the start-up and earlier prints are dropped.
    void printAs(const std::string& name) {
        platform.calls.clear();
        platform.inputAnswers.push_back(name);
        command6Click(ws);
    }

    RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
};

TEST_F(PrintWithName, AsksForTheNameThenLabelsKeepsTheInkAndPrintsLandscape) {
    stroke(10, 10, 20, 20);
    std::string labelWhilePrinting;
    std::vector<Segment> backgroundWhilePrinting;
    platform.onPrintWindow = [&] {
        labelWhilePrinting = ws.scene.Label7.caption;
        backgroundWhilePrinting = platform.background;
    };

    printAs("山田花子");

    const std::vector<std::string> expected = {
        "hasDefaultPrinter",       "inputBox 印刷", "keepPictureAsBackground",
        "setPrinterOrientation 2", "printWindow",   "endPrintJob",
    };
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(platform.lastPrompt,
              "名前を入力してください。\r\r名前を入力しないと印刷できません。");
    EXPECT_EQ(labelWhilePrinting, "名前：山田花子");
    EXPECT_EQ(backgroundWhilePrinting, platform.picture);
    EXPECT_EQ(ws.scene.Label7.caption, "名前：山田花子");
    EXPECT_TRUE(ws.scene.Label7.visible);
}

TEST_F(PrintWithName, AnEmptyAnswerOrACancelPrintsNothingAndChangesNothing) {
    stroke(10, 10, 20, 20);
    printAs("");  // the fake answers "" both for an empty field and for Cancel

    const std::vector<std::string> expected = {"hasDefaultPrinter", "inputBox 印刷"};
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(ws.scene.Label7.caption, "");
    EXPECT_TRUE(platform.background.empty());

    // Also after an earlier print: the label and the background of that print stay.
    printAs("Ａ");
    stroke(30, 30, 40, 40);
    const std::vector<Segment> keptBefore = platform.background;
    printAs("");
    EXPECT_EQ(platform.count("printWindow"), 0);
    EXPECT_EQ(ws.scene.Label7.caption, "名前：Ａ");
    EXPECT_EQ(platform.background, keptBefore);
}

TEST_F(PrintWithName, TheAnswerIsPrintedExactlyAsTyped) {
    // Blanks are a name; nothing is trimmed, and markup is just characters.
    const std::vector<std::string> names = {
        " ", "　", "  佐藤 ", "<b>x</b>", "<img src=a.png>", std::string(2000, 'W'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 20));
        printAs(name);
        EXPECT_EQ(platform.count("printWindow"), 1);
        EXPECT_EQ(ws.scene.Label7.caption, "名前：" + name);
        EXPECT_EQ(platform.count("showErrorMessage"), 0);
    }
}

TEST_F(PrintWithName, ASecondPrintReplacesTheNameAndKeepsAllInkUpToIt) {
    stroke(1, 1, 2, 2);
    printAs("一郎");
    stroke(3, 3, 4, 4);
    printAs("二郎");

    EXPECT_EQ(ws.scene.Label7.caption, "名前：二郎");
    ASSERT_EQ(platform.background.size(), 2u);
    EXPECT_EQ(platform.background[0].x1, 1);
    EXPECT_EQ(platform.background[1].x1, 3);
}

TEST_F(PrintWithName, AClearAfterAPrintRemovesOnlyTheLaterInk) {
    stroke(1, 1, 2, 2);
    printAs("花子");
    const std::vector<Segment> atPrint = platform.picture;

    struct Clear {
        const char* name;
        void (*run)(Worksheet&);
    };
    const Clear clears[] = {{"right button", clearByRightButton}, {"reset", command1Click}};
    for (const Clear& clear : clears) {
        SCOPED_TRACE(clear.name);
        stroke(5, 5, 6, 6);
        stroke(6, 6, 7, 7);
        clear.run(ws);
        EXPECT_EQ(platform.picture, atPrint);
        // The reset leaves the name label alone as well.
        EXPECT_EQ(ws.scene.Label7.caption, "名前：花子");
    }
}

TEST_F(PrintWithName, WithoutAPrinterThePupilIsToldAndNothingChanges) {
    platform.printerPresent = false;
    stroke(1, 1, 2, 2);
    printAs("花子");

    const std::vector<std::string> expected = {
        "hasDefaultPrinter",
        "showErrorMessage 印刷 使えるプリンターがありません。何も印刷されていません。",
    };
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(ws.scene.Label7.caption, "");
    EXPECT_TRUE(platform.background.empty());
    // The answer waiting in the fake was never asked for.
    EXPECT_EQ(platform.inputAnswers.size(), 1u);
}

TEST_F(PrintWithName, AFailedJobIsReportedAndNeverTakenForPrinted) {
    struct Failure {
        const char* name;
        bool printSucceeds;
        bool endJobSucceeds;
    };
    const Failure failures[] = {
        {"page not started", false, true},
        {"job not accepted", true, false},
        {"both", false, false},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        platform.printSucceeds = f.printSucceeds;
        platform.endJobSucceeds = f.endJobSucceeds;
        printAs("花子");
        const std::vector<std::string> expected = {
            "hasDefaultPrinter",
            "inputBox 印刷",
            "keepPictureAsBackground",
            "setPrinterOrientation 2",
            "printWindow",
            "endPrintJob",
            "showErrorMessage 印刷 "
            "印刷できませんでした。プリンターを確かめて、もう一度「印刷」を押してください。",
        };
        EXPECT_EQ(platform.calls, expected);
    }
}

}  // namespace
}  // namespace worksheet
