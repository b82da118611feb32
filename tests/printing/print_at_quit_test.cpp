#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QElapsedTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "printing/pdf_file_name.h"
#include "private_print_server.h"
#include "support/scripted_print_server.h"
#include "ui/cups_print_server.h"
#include "ui/print_hooks.h"
#include "ui/print_jobs.h"
#include "ui/termination_signals.h"

namespace worksheet::testing {
namespace {

// The program's end while a page is on its way: the window goes at once and no box opens over
// it; a page that did not reach the print server is kept as a PDF in the documents folder, and
// all is over within ten seconds.
class PrintAtQuit : public PrivatePrintServer {
  protected:
    static void SetUpTestSuite() {
        // A home of the suite's own, before anything asks for its folders.
        char folder[] = "/tmp/print-at-quit-home.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        home = folder;
        fs::create_directories(home / "Documents");
        setenv("HOME", folder, 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        PrivatePrintServer::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        PrivatePrintServer::TearDownTestSuite();
        fs::remove_all(home);
    }

    void SetUp() override {
        fs::remove_all(home / "Documents");
        fs::create_directories(home / "Documents");
        PrivatePrintServer::SetUp();
        ASSERT_EQ(runCommand("cupsreject " + shellQuoted(queue) + " 2>&1").exitCode, 0);
    }
    void TearDown() override { runCommand("cupsaccept " + shellQuoted(queue) + " 2>&1"); }

    // The end of main(): the time it took.
    static std::chrono::milliseconds finishTimed(ui::Form1& form) {
        QElapsedTimer clock;
        clock.start();
        ui::finishPrinting(form, form.printJobs());
        return std::chrono::milliseconds(clock.elapsed());
    }

    // A window whose pages go to the suite's print server, where one request of theirs first
    // stands still for `stall`, whatever its bound.
    static std::unique_ptr<ui::Form1> windowStalling(ScriptedPrintServer::Request request,
                                                     std::chrono::milliseconds stall) {
        auto server =
            std::make_shared<ScriptedPrintServer>(std::make_shared<ui::CupsPrintServer>());
        server->on(request, ScriptedPrintServer::Way::answer, stall);
        auto form = std::make_unique<ui::Form1>(nullptr, std::make_unique<ui::PrintJobs>(server));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // The file holds the page printed for 花子.
    static void expectThePage(const fs::path& file) {
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string text =
            runCommand("pdftotext -enc UTF-8 " + shellQuoted(file.string()) + " -").output;
        EXPECT_NE(text.find("名前：花子"), std::string::npos) << text;
    }

    static inline fs::path home;
};

TEST_F(PrintAtQuit, AFailureAlreadyPostedWhenTheWaitBeginsOpensNoBoxAndKeepsThePage) {
    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(*window, "Command6");
    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    // The refusal reaches the window's queue; the window does not get to it before the end.
    std::this_thread::sleep_for(1500ms);
    const fs::path kept = home / "Documents" / pdfFileName("花子");
    ASSERT_FALSE(fs::exists(kept));

    EXPECT_LT(finishTimed(*window), 10s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    expectThePage(kept);
    fs::remove(kept);
}

TEST_F(PrintAtQuit, AFailureDuringTheWaitIsKeptBesideEarlierPagesHoweverTheProgramEnds) {
    struct Ending {
        const char* how;
        std::function<void(ui::Form1&)> end;
    };
    const Ending endings[] = {
        {"終了", [](ui::Form1& form) { clickButton(form, "Command2"); }},
        {"the window's close button", [](ui::Form1& form) { form.close(); }},
        // What the session manager's "die" does at a logout.
        {"a logout",
         [](ui::Form1&) {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
         }},
        // A logout that ends the session's processes.
        {"SIGTERM",
         [](ui::Form1&) {
             ui::quitOnTerminationSignals();
             raise(SIGTERM);
         }},
    };
    // A page of that name is there already, and stays as it is.
    const fs::path documents = home / "Documents";
    const fs::path earlier = documents / pdfFileName("花子");
    std::ofstream(earlier) << "an earlier page";
    int number = 1;
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.how);
        ++number;
        // The refusal comes a second after the end began.
        window = windowStalling(ScriptedPrintServer::Request::findDefaultPrinter, 1s);
        ModalAnswerer answerer(QStringLiteral("花子"));
        clickButton(*window, "Command6");
        ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
        QTimer::singleShot(0, [&] { e.end(*window); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        // The program ends here; the suite goes on, without a request to quit left over.
        QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);

        EXPECT_LT(finishTimed(*window), 10s);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
        expectThePage(documents / numberedPdfFileName(pdfFileName("花子"), number));
    }
    std::ifstream in(earlier);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier page");
}

// A job that is still on its way at the end's deadline: given up then, kept as the PDF, and it
// does not print afterwards.
TEST_F(PrintAtQuit, AJobStuckPastTheDeadlineIsGivenUpAndKeptWithinTenSeconds) {
    ASSERT_EQ(runCommand("cupsaccept " + shellQuoted(queue) + " 2>&1").exitCode, 0);
    // The thread stands still for longer than the end may take, in its Create-Job.
    window = windowStalling(ScriptedPrintServer::Request::createJob, 11s);
    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(*window, "Command6");
    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();

    EXPECT_LT(finishTimed(*window), 10s);
    EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    const fs::path kept = home / "Documents" / pdfFileName("花子");
    expectThePage(kept);
    fs::remove(kept);
    std::this_thread::sleep_for(3s);  // the thread has gone on by now
    EXPECT_TRUE(newSubmittedDocuments().empty()) << serverLog();
}

}  // namespace
}  // namespace worksheet::testing
