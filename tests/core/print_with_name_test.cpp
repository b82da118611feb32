/*
 * Checks the print and save-as-PDF commands against a fake platform that logs its calls as
 * strings. A test queues answers (names, paths, write results), runs a handler on the worksheet,
 * then compares the call log, the name label and the ink kept as background. A print has two
 * halves: the click ends with the page sent and pageOnItsWay set, and pageSendFinished later
 * brings the outcome and clears the flag. Until that second half has run, another print or save is
 * refused, so a test that prints repeatedly must finish each page first.
 */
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

// Joined as kAskNotPrinted + reason + kPdfOffer + kSaveOrCloseButtons, these give the single log
// entry expected when a page did not come out.
const std::string kAskNotPrinted = "askSaveOrClose 印刷 ";
const std::string kSaveOrCloseButtons = " [PDFで保存…|閉じる]";
const std::string kPdfOffer =
    "\n\nページをPDFファイルに保存して提出できます。もう一度「印刷」を押すと、印刷をやり直します。";

// A page request as one line: title | name | file name | orientation.
std::string shown(const PageRequest& page) {
    return page.title + " | " + page.name + " | " + page.fileName + " | " +
           (page.orientation == PageOrientation::landscape ? "landscape" : "portrait");
}

class PrintWithName : public ::testing::Test {
  protected:
    // The start-up makes platform calls of its own, so the log is emptied for tests that compare
    // it from the first action on.
    PrintWithName() {
        form1Load(ws);
        platform.calls.clear();
    }

    // Draws one segment straight into the ink without pointer events, so one call adds exactly one
    // entry to the picture.
    void stroke(float x1, float y1, float x2, float y2) {
        ws.ink.drawSegment({x1, y1}, {x2, y2}, kRed);
    }

    // Presses "印刷" and answers the name box; the calls of the start-up and earlier prints
    // are dropped.
    void printAs(const std::string& name) {
        platform.calls.clear();
        // The answer has to be queued before the click, because the name box is opened and
        // answered inside command6Click.
        platform.inputAnswers.push_back(name);
        command6Click(ws);
    }

    // A print whose page comes back with the outcome.
    void printAs(const std::string& name, PrintOutcome outcome) {
        printAs(name);
        // With an outcome other than printed, this call also runs the whole PDF offer, so its
        // questions and writes are already in the log when the helper returns.
        pageSendFinished(ws, outcome);
    }

    // Declared before the worksheet, which is constructed with it: members are built in this order
    // and destroyed in reverse, so the platform outlives ws.
    RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
};

TEST_F(PrintWithName, AsksForTheNameThenLabelsKeepsTheInkAndSendsALandscapePage) {
    stroke(10, 10, 20, 20);
    std::string labelOnThePage;
    std::vector<Segment> backgroundOnThePage;
    // Runs while the page is being made. Copying the label and background here shows they were set
    // before makePage, which the state after the print could not prove.
    platform.onMakePage = [&] {
        labelOnThePage = ws.scene.Label7.caption;
        backgroundOnThePage = testing::background(ws.ink);
    };

    printAs("山田花子");

    // The printer is looked for before the name box opens, while the pupil types.
    const std::vector<std::string> expected = {
        "startPrintJob",
        "inputBox 印刷",
        "makePage",
        "sendPage",
    };
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(platform.lastPrompt,
              "名前を入力してください。\r\r名前を入力しないと印刷できません。");
    EXPECT_EQ(labelOnThePage, "名前：山田花子");
    EXPECT_EQ(backgroundOnThePage, testing::picture(ws.ink));
    EXPECT_EQ(ws.scene.Label7.caption, "名前：山田花子");
    EXPECT_TRUE(ws.scene.Label7.visible);
    EXPECT_TRUE(ws.pageOnItsWay);

    // A page that came out is not talked about.
    platform.calls.clear();
    // Called directly instead of through printAs, so that the state between sending and outcome
    // could be checked first.
    pageSendFinished(ws, PrintOutcome::printed);
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_FALSE(ws.pageOnItsWay);
}

TEST_F(PrintWithName, ThePageIsAskedForWithTheTitleTheNameItsFileNameAndLandscape) {
    printAs("山田/花子");
    const std::string page =
        "円周角の定理　　 by t.Orvane | 山田/花子 | 円周角の証明_山田_花子.pdf | landscape";
    // Only the file name has the slash replaced; the name field keeps it as typed. The page made
    // and the page sent must agree in all four fields.
    EXPECT_EQ(shown(platform.madePage), page);
    EXPECT_EQ(shown(platform.sentPage), page);

    // The page of Ctrl+S alike.
    pageSendFinished(ws, PrintOutcome::printed);
    // No PDF path is queued, so the choice of a place counts as cancelled; the page has been made
    // by then and can still be compared.
    platform.inputAnswers.push_back("一郎");
    savePdfWithName(ws);
    EXPECT_EQ(shown(platform.madePage),
              "円周角の定理　　 by t.Orvane | 一郎 | 円周角の証明_一郎.pdf | landscape");
}

TEST_F(PrintWithName, AnEmptyAnswerOrACancelDropsTheJobAndChangesNothing) {
    stroke(10, 10, 20, 20);
    printAs("");  // the fake answers "" both for an empty field and for Cancel

    const std::vector<std::string> expected = {"startPrintJob", "inputBox 印刷", "dropPrintJob"};
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(ws.scene.Label7.caption, "");
    // The stroke is in the picture but was not kept, since ink becomes background only once a name
    // is given.
    EXPECT_TRUE(testing::background(ws.ink).empty());
    EXPECT_FALSE(ws.pageOnItsWay);

    // Also after an earlier print: the label and the background of that print stay.
    printAs("Ａ", PrintOutcome::printed);
    stroke(30, 30, 40, 40);
    // Holds the first stroke only: it was kept by the print as Ａ, while the one at 30,30 came
    // later.
    const std::vector<Segment> keptBefore = testing::background(ws.ink);
    printAs("");
    EXPECT_EQ(platform.count("makePage"), 0);
    EXPECT_EQ(platform.count("sendPage"), 0);
    EXPECT_EQ(ws.scene.Label7.caption, "名前：Ａ");
    EXPECT_EQ(testing::background(ws.ink), keptBefore);
}

TEST_F(PrintWithName, TheAnswerIsPrintedExactlyAsTyped) {
    // Blanks are a name; nothing is trimmed, and markup is just characters.
    const std::vector<std::string> names = {
        " ", "　", "  佐藤 ", "<b>x</b>", "<img src=a.png>", std::string(2000, 'W'),
    };
    for (const std::string& name : names) {
        // The trace is cut to 20 bytes so that a failure does not print the 2000-letter name.
        SCOPED_TRACE(name.substr(0, 20));
        printAs(name, PrintOutcome::printed);
        EXPECT_EQ(platform.count("sendPage"), 1);
        EXPECT_EQ(ws.scene.Label7.caption, "名前：" + name);
        EXPECT_EQ(platform.count("showErrorMessage"), 0);
    }
}

TEST_F(PrintWithName, ASecondPrintReplacesTheNameAndKeepsAllInkUpToIt) {
    stroke(1, 1, 2, 2);
    printAs("一郎", PrintOutcome::printed);
    stroke(3, 3, 4, 4);
    printAs("二郎", PrintOutcome::printed);

    EXPECT_EQ(ws.scene.Label7.caption, "名前：二郎");
    // The second print keeps the whole picture, not just the new stroke: one segment after 一郎, two
    // after 二郎, in drawing order.
    ASSERT_EQ(testing::background(ws.ink).size(), 2u);
    EXPECT_EQ(testing::background(ws.ink)[0].x1, 1);
    EXPECT_EQ(testing::background(ws.ink)[1].x1, 3);
}

TEST_F(PrintWithName, AClearAfterAPrintRemovesOnlyTheLaterInk) {
    stroke(1, 1, 2, 2);
    printAs("花子", PrintOutcome::printed);
    const std::vector<Segment> atPrint = testing::picture(ws.ink);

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
        // Each round goes from one segment to three and back to the printed one, so the second way
        // of clearing starts from the same ink as the first.
        EXPECT_EQ(testing::picture(ws.ink), atPrint);
        // The reset leaves the name label alone as well.
        EXPECT_EQ(ws.scene.Label7.caption, "名前：花子");
    }
}

TEST_F(PrintWithName, WhileAPageIsOnItsWayASecondPrintOrSaveIsRefusedPolitely) {
    stroke(1, 1, 2, 2);
    printAs("一郎");
    stroke(3, 3, 4, 4);
    // Only the first stroke is in here. Were a refused press to keep the ink, the stroke at 3,3
    // would join it and the comparison below would fail.
    const std::vector<Segment> kept = testing::background(ws.ink);

    using Handler = void (*)(Worksheet&);
    for (const Handler press : {Handler{command6Click}, Handler{savePdfWithName}}) {
        platform.calls.clear();
        // Assigned, not appended: a refused press opens no name box, so the answer of the previous
        // round is still unused.
        platform.inputAnswers = {"二郎"};
        press(ws);
        const std::vector<std::string> expected = {
            "showErrorMessage 印刷 "
            "前のページをまだプリンターに送っています。少し待ってから、もう一度押してください。",
        };
        EXPECT_EQ(platform.calls, expected);
        EXPECT_EQ(ws.scene.Label7.caption, "名前：一郎");
        EXPECT_EQ(testing::background(ws.ink), kept);
        // The refusal must not clear the flag, as the first page is still being sent.
        EXPECT_TRUE(ws.pageOnItsWay);
    }

    // Once the outcome is in, "印刷" works again.
    pageSendFinished(ws, PrintOutcome::printed);
    printAs("二郎");
    EXPECT_EQ(platform.count("sendPage"), 1);
    EXPECT_EQ(ws.scene.Label7.caption, "名前：二郎");
}

TEST_F(PrintWithName, APageThatDidNotComeOutIsToldWithItsReasonAndOffersThePdf) {
    struct Failure {
        PrintOutcome outcome;
        std::string reason;
    };
    const Failure failures[] = {
        {PrintOutcome::noPrinter, "印刷できませんでした。使えるプリンターがありません。"},
        {PrintOutcome::noAnswer, "印刷できませんでした。プリンターが応答しません。"},
        {PrintOutcome::refused, "印刷できませんでした。プリンターがページを受け付けませんでした。"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.reason);
        stroke(1, 1, 2, 2);
        platform.savePdfChosen = false;  // 閉じる
        printAs("花子", f.outcome);
        const std::vector<std::string> expected = {
            "startPrintJob",
            "inputBox 印刷",
            "makePage",
            "sendPage",
            kAskNotPrinted + f.reason + kPdfOffer + kSaveOrCloseButtons,
        };
        EXPECT_EQ(platform.calls, expected);
        // The name and the kept ink stay, and "印刷" retries.
        EXPECT_EQ(ws.scene.Label7.caption, "名前：花子");
        // The ink grows by one stroke each round and each print keeps all of it, so both sides
        // hold one, two, then three segments.
        EXPECT_EQ(testing::background(ws.ink), testing::picture(ws.ink));
        // A failed page clears the flag too; otherwise the next round would be refused.
        EXPECT_FALSE(ws.pageOnItsWay);
    }
}

TEST_F(PrintWithName, ThePdfOfANotPrintedPageIsTheSamePageSavedWhereThePupilChooses) {
    // The chooser is offered the page's file name, with the slash replaced, but the write goes to
    // the path the chooser returns.
    platform.pdfPaths = {"/home/hanako/Documents/円周角の証明_山田_花子.pdf"};
    printAs("山田/花子", PrintOutcome::noAnswer);

    const std::vector<std::string> expected = {
        "startPrintJob",
        "inputBox 印刷",
        "makePage",
        "sendPage",
        kAskNotPrinted + "印刷できませんでした。プリンターが応答しません。" + kPdfOffer +
            kSaveOrCloseButtons,
        "choosePdfPath PDFで保存 円周角の証明_山田_花子.pdf",
        "writePdf /home/hanako/Documents/円周角の証明_山田_花子.pdf",
    };
    // No second page is made: the file holds the page that went to the printer.
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(PrintWithName, AFailedSaveIsToldWithItsReasonAndThePupilMayChooseAnotherPlace) {
    struct Failure {
        PdfWrite result;
        std::string message;
    };
    const Failure failures[] = {
        {PdfWrite::folderNotWritable,
         "このフォルダーには保存できません。別の場所を選んでください。"},
        {PdfWrite::diskFull,
         "ディスクに空きがないため保存できませんでした。別の場所を選んでください。"},
        {PdfWrite::cannotCreate,
         "この名前のファイルは作れません。別の名前か場所を選んでください。"},
        {PdfWrite::failed, "保存できませんでした。別の場所を選んでください。"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.message);
        platform.pdfPaths = {"/ro/a.pdf", "/ok/a.pdf"};
        // Paths and results are used up in step: /ro/a.pdf meets the failure, and /ok/a.pdf is
        // then saved.
        platform.pdfWrites = {f.result, PdfWrite::saved};
        printAs("花子", PrintOutcome::noPrinter);
        // The log has ten entries here: four for the print, one for the offer and five for the two
        // save attempts. Only the last five are compared.
        const std::vector<std::string> tail(platform.calls.end() - 5, platform.calls.end());
        const std::vector<std::string> expected = {
            "choosePdfPath PDFで保存 円周角の証明_花子.pdf",
            "writePdf /ro/a.pdf",
            "showErrorMessage PDFで保存 " + f.message,
            "choosePdfPath PDFで保存 円周角の証明_花子.pdf",
            "writePdf /ok/a.pdf",
        };
        EXPECT_EQ(tail, expected);
    }

    // Cancelling the choice after a failure ends the save: nothing more is asked.
    platform.pdfPaths = {"/ro/a.pdf"};
    platform.pdfWrites = {PdfWrite::folderNotWritable};
    printAs("花子", PrintOutcome::noPrinter);
    EXPECT_EQ(platform.count("choosePdfPath"), 2);
    EXPECT_EQ(platform.count("writePdf"), 1);
    EXPECT_EQ(platform.calls.back(), "choosePdfPath PDFで保存 円周角の証明_花子.pdf");
}

TEST_F(PrintWithName, SaveAsPdfAsksTheNameAsPrintDoesAndSendsNothing) {
    stroke(1, 1, 2, 2);
    platform.calls.clear();
    platform.inputAnswers = {"花子"};
    platform.pdfPaths = {"/tmp/円周角の証明_花子.pdf"};
    savePdfWithName(ws);

    // Neither startPrintJob nor sendPage appears: saving looks for no printer and leaves
    // pageOnItsWay unset.
    const std::vector<std::string> expected = {
        "inputBox 印刷",
        "makePage",
        "choosePdfPath PDFで保存 円周角の証明_花子.pdf",
        "writePdf /tmp/円周角の証明_花子.pdf",
    };
    EXPECT_EQ(platform.calls, expected);
    EXPECT_EQ(platform.lastPrompt,
              "名前を入力してください。\r\r名前を入力しないと印刷できません。");
    EXPECT_EQ(ws.scene.Label7.caption, "名前：花子");
    EXPECT_EQ(testing::background(ws.ink), testing::picture(ws.ink));
    EXPECT_FALSE(ws.pageOnItsWay);

    // Without a name nothing changes; a cancelled choice writes nothing.
    stroke(3, 3, 4, 4);
    platform.calls.clear();
    const std::vector<Segment> kept = testing::background(ws.ink);
    // The queued name was used by the first save, so this box is answered with an empty string and
    // the save stops before makePage.
    savePdfWithName(ws);
    EXPECT_EQ(platform.calls, std::vector<std::string>{"inputBox 印刷"});
    EXPECT_EQ(ws.scene.Label7.caption, "名前：花子");
    EXPECT_EQ(testing::background(ws.ink), kept);

    platform.inputAnswers = {"次郎"};
    savePdfWithName(ws);
    EXPECT_EQ(platform.count("writePdf"), 0);
    // The label changes even though no file was written, because the name is applied before the
    // place is chosen.
    EXPECT_EQ(ws.scene.Label7.caption, "名前：次郎");
}

}  // namespace
}  // namespace worksheet
