#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "printing/print_with_name.h"
#include "private_print_server.h"
#include "support/silent_print_server.h"

namespace worksheet::testing {
namespace {

// A print server that stops answering, before "印刷" or half way, and one that never answers
// at all: the window goes on answering, the pupil is told within seconds and offered the PDF,
// and once the server is back "印刷" prints.
class PrintServerSilence : public PrivatePrintServer {
  protected:
    static pid_t serverPid() {
        std::ifstream in(root / "run" / "cupsd.pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    // The private server frozen: the kernel still takes connections, nobody answers them.
    struct Stopped {
        explicit Stopped(pid_t pid) : pid(pid) { kill(pid, SIGSTOP); }
        ~Stopped() { resume(); }
        void resume() {
            if (pid > 0) {
                kill(pid, SIGCONT);
                pid = 0;
            }
        }
        pid_t pid;
    };

    // The box after the name is the one that says the printer does not answer, with the PDF.
    static void expectNoAnswerBox(const ModalAnswerer& answerer) {
        ASSERT_GE(answerer.seen.size(), 2u) << answerer.describe();
        const ModalAnswerer::Seen& box = answerer.seen[1];
        EXPECT_EQ(box.kind, "message");
        EXPECT_EQ(box.title, "印刷");
        EXPECT_EQ(box.text.toStdString(),
                  std::string(kNoAnswerMessage) + std::string(kPdfOfferMessage));
        EXPECT_EQ(box.buttons, QStringList({"PDFで保存…", "閉じる"}));
    }

    // "印刷" with the window answering throughout: the name box at once, then the box that
    // offers the PDF within 12 seconds of the press.
    void printToASilentServer(ModalAnswerer& answerer) {
        EventLoopProbe probe;
        const qint64 pressed = answerer.elapsedMs();
        clickButton(*window, "Command6");
        ASSERT_TRUE(answerer.waitForBoxes(2, 20s)) << answerer.describe();
        EXPECT_LT(answerer.seen[0].openedAtMs - pressed, 1000) << answerer.describe();
        EXPECT_LE(answerer.seen[1].openedAtMs - pressed, 12000) << answerer.describe();
        expectNoAnswerBox(answerer);
        EXPECT_LE(probe.longestGapMs(), 50);
    }

    void expectPrintPrints() {
        ModalAnswerer answerer(QStringLiteral("再試行"));
        const std::size_t before = newSubmittedDocuments().size();
        clickButton(*window, "Command6");
        ASSERT_TRUE(waitForSubmittedDocuments(before + 1, 15s)) << answerer.describe() << "\n"
                                                                << serverLog();
        QTest::qWait(100);
        EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    }
};

TEST_F(PrintServerSilence, AServerStoppedBeforePrintIsToldAsNotAnsweringAndPrintsWhenBack) {
    Stopped stopped(serverPid());
    {
        ModalAnswerer answerer(QStringLiteral("花子"));
        printToASilentServer(answerer);
        EXPECT_EQ(window->worksheet().scene.Label7.caption, "名前：花子");
    }
    stopped.resume();
    expectPrintPrints();
}

TEST_F(PrintServerSilence, ANameThatTookLongerThanTheServerIsAnsweredAtOnce) {
    Stopped stopped(serverPid());
    ModalAnswerer answerer(QStringLiteral("花子"));
    answerer.nameDelay = 10500ms;
    EventLoopProbe probe;
    clickButton(*window, "Command6");
    ASSERT_TRUE(answerer.waitForBoxes(2, 20s)) << answerer.describe();
    // The name box was never interrupted, and the message follows the name's Return.
    EXPECT_GE(answerer.seen[0].answeredAtMs - answerer.seen[0].openedAtMs, 10500);
    EXPECT_LE(answerer.seen[1].openedAtMs - answerer.seen[0].answeredAtMs, 1000)
        << answerer.describe();
    expectNoAnswerBox(answerer);
    EXPECT_LE(probe.longestGapMs(), 50);
}

TEST_F(PrintServerSilence, AServerThatStopsWhileThePageIsSentIsToldAsNotAnswering) {
    std::unique_ptr<Stopped> stopped;
    {
        ModalAnswerer answerer(QStringLiteral("花子"));
        // The printer has been named by now; the server stops as the page sets off.
        answerer.nameDelay = 1000ms;
        answerer.beforeName = [&] { stopped = std::make_unique<Stopped>(serverPid()); };
        printToASilentServer(answerer);
    }
    ASSERT_TRUE(stopped);
    stopped.reset();
    expectPrintPrints();
}

TEST_F(PrintServerSilence, ASocketThatAcceptsAndNeverAnswersIsToldAsNotAnswering) {
    SilentPrintServer silent;
    ASSERT_TRUE(silent.ready());
    const std::string own = std::getenv("CUPS_SERVER");
    // Each print job reads the server's address afresh.
    setenv("CUPS_SERVER", silent.path().c_str(), 1);
    struct Restore {
        std::string address;
        ~Restore() { setenv("CUPS_SERVER", address.c_str(), 1); }
    } restore{own};

    ModalAnswerer answerer(QStringLiteral("花子"));
    printToASilentServer(answerer);
    EXPECT_GE(silent.connectionsTaken(), 1);
}

}  // namespace
}  // namespace worksheet::testing
