#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "printing/print_with_name.h"
#include "private_print_server.h"
#include "support/scripted_print_server.h"
#include "ui/print_jobs.h"

namespace {

using Clock = std::chrono::steady_clock;

// The print server's name as this program's resolver knows it: a lookup of it waits until
// `stallUntil`, then gives the loopback address.
constexpr std::string_view kStallingHost = "stalling.print.test";
std::atomic<Clock::rep> stallUntil{0};

}  // namespace

// The system's resolver as libcups calls it, with the stalling name in front. Every other name
// goes to the resolver this program would have had.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    using Resolver = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto resolve = reinterpret_cast<Resolver>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node != nullptr && node == kStallingHost) {
        while (Clock::now().time_since_epoch().count() < stallUntil.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        node = "127.0.0.1";
    }
    return resolve(node, service, hints, result);
}

namespace worksheet::testing {
namespace {

// A page that the pupil was told did not go never comes out later: the job's thread stops
// before its next request once the window's side gave up on it. A page whose document was
// already on its way is not given up: its outcome is the server's answer.
class PrintGivenUp : public PrivatePrintServer {
  protected:
    static void SetUpTestSuite() { startServer(port = freeTcpPort()); }

    static int freeTcpPort() {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int found = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            found = ntohs(address.sin_port);
        }
        close(s);
        return found;
    }

    // Jobs the server has not finished, the held and the pending among them.
    std::string unfinishedJobs() const {
        return runCommand("CUPS_SERVER=" + shellQuoted((root / "run" / "cups.sock").string()) +
                          " lpstat -o " + shellQuoted(queue) + " 2>&1")
            .output;
    }

    static void expectNoAnswerBox(const ModalAnswerer& answerer) {
        ASSERT_GE(answerer.seen.size(), 2u) << answerer.describe();
        EXPECT_EQ(answerer.seen[1].text.toStdString(),
                  std::string(kNoAnswerMessage) + std::string(kPdfOfferMessage));
    }

    static inline int port = 0;
};

TEST_F(PrintGivenUp, ALookupThatStallsPastTheBoundIsToldAsNotPrintedAndNeverPrintsLater) {
    ASSERT_GT(port, 0);
    const std::string own = std::getenv("CUPS_SERVER");
    // Each print job reads the server's address afresh.
    setenv("CUPS_SERVER", (std::string(kStallingHost) + ":" + std::to_string(port)).c_str(), 1);
    struct Restore {
        std::string address;
        ~Restore() { setenv("CUPS_SERVER", address.c_str(), 1); }
    } restore{own};

    // The resolver answers after 12 seconds, the job's bound is 10.
    const Clock::time_point answers = Clock::now() + 12s;
    stallUntil = answers.time_since_epoch().count();
    {
        ModalAnswerer answerer(QStringLiteral("花子"));
        clickButton(*window, "Command6");
        ASSERT_TRUE(answerer.waitForBoxes(2, 15s)) << answerer.describe();
        expectNoAnswerBox(answerer);
        EXPECT_LT(Clock::now(), answers) << "told only after the lookup came back";
        // The lookup comes back, and the thread has time to do what it would.
        QTest::qWait(
            int(std::chrono::duration_cast<std::chrono::milliseconds>(answers - Clock::now() + 3s)
                    .count()));
        EXPECT_TRUE(newSubmittedDocuments().empty()) << serverLog();
        EXPECT_EQ(unfinishedJobs(), "");
        EXPECT_EQ(answerer.seen.size(), 2u) << answerer.describe();
    }

    // "印刷" again, as the box says: one page, through the same server.
    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(*window, "Command6");
    ASSERT_TRUE(waitForSubmittedDocuments(1, 15s)) << answerer.describe() << "\n" << serverLog();
    QTest::qWait(2000);
    EXPECT_EQ(newSubmittedDocuments().size(), 1u);
    EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
}

// The job's thread held in a request, as by a server or a resolver that stands still, while
// the window's side gives up on it at the end of its bound.
TEST_F(PrintGivenUp, TheGivingUpAndTheThreadsNextRequestAreDecidedTogether) {
    using Request = ScriptedPrintServer::Request;
    const std::vector<Request> all = {Request::findDefaultPrinter, Request::connect,
                                      Request::createJob, Request::sendDocument,
                                      Request::finishDocument};
    constexpr ui::PrintBounds kBounds{1s, 1s, 1s};
    constexpr auto kBoundsOver = 2500ms;  // from the job's start, the window's grace included
    struct Case {
        Request heldIn;
        bool printed;  // else told as not answering, with nothing sent
    };
    for (const Case c : {Case{Request::findDefaultPrinter, false}, Case{Request::connect, false},
                         Case{Request::createJob, false}, Case{Request::sendDocument, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.heldIn));
        auto server = std::make_shared<ScriptedPrintServer>();
        server->on(c.heldIn, ScriptedPrintServer::Way::hold);
        window =
            std::make_unique<ui::Form1>(nullptr, std::make_unique<ui::PrintJobs>(server, kBounds));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ModalAnswerer answerer(QStringLiteral("花子"));
        clickButton(*window, "Command6");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->reached(c.heldIn); }, 15000));

        // Every bound has run out, for the window's side.
        QTest::qWait(int(kBoundsOver.count()));
        server->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->worksheet().pageOnItsWay; }, 15000));
        QTest::qWait(500);  // whatever the thread would do after, it has done

        const auto heldIn = std::find(all.begin(), all.end(), c.heldIn);
        std::vector<Request> expected(all.begin(), heldIn + 1);
        if (c.printed) {
            EXPECT_EQ(answerer.seen.size(), 1u) << answerer.describe();
            EXPECT_EQ(server->documentsTaken(), 1);
            expected = all;
            // The job's state, on a connection of its own.
            expected.insert(expected.end(), {Request::connect, Request::jobState});
        } else {
            expectNoAnswerBox(answerer);
            EXPECT_EQ(server->documentsTaken(), 0);
            // It stopped after the request it was held in; a job it had made is taken back.
            if (c.heldIn == Request::createJob) {
                expected.push_back(Request::cancelJob);
            }
        }
        EXPECT_EQ(server->requests(), expected);
        EXPECT_EQ(server->unfinishedJobs(), 0u);
    }
}

}  // namespace
}  // namespace worksheet::testing
