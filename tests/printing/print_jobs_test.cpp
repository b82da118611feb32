#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "support/qt_app.h"
#include "support/scripted_print_server.h"
#include "ui/print_jobs.h"

namespace worksheet::testing {
namespace {

using namespace std::chrono_literals;
using Request = ScriptedPrintServer::Request;
using Way = ScriptedPrintServer::Way;

// What the pupil is told of a page when a request of its job fails in each way, and whether a
// job made on the server for it is taken back. Needs no print server.
TEST(PrintJobs, EachFailureOfEachRequestIsToldAndAJobLeftWithoutItsPageIsTakenBack) {
    qtApp();
    struct Case {
        std::optional<Request> request;  // none: every request is answered
        Way way;
        PrintOutcome told;
        bool takenBack;
    };
    const Case cases[] = {
        {std::nullopt, Way::answer, PrintOutcome::printed, false},
        {Request::findDefaultPrinter, Way::refuse, PrintOutcome::noPrinter, false},
        {Request::findDefaultPrinter, Way::beSilent, PrintOutcome::noAnswer, false},
        {Request::connect, Way::refuse, PrintOutcome::noPrinter, false},
        {Request::connect, Way::beSilent, PrintOutcome::noAnswer, false},
        {Request::createJob, Way::refuse, PrintOutcome::refused, false},
        {Request::createJob, Way::beSilent, PrintOutcome::noAnswer, false},
        // A server that stopped answering is not asked to take anything back.
        {Request::sendDocument, Way::refuse, PrintOutcome::refused, true},
        {Request::sendDocument, Way::beSilent, PrintOutcome::noAnswer, false},
        {Request::finishDocument, Way::refuse, PrintOutcome::refused, true},
        {Request::finishDocument, Way::beSilent, PrintOutcome::noAnswer, false},
        // The server has the page: a job it stopped does not come out, one it says nothing
        // of counts as taken.
        {Request::jobState, Way::refuse, PrintOutcome::refused, false},
        {Request::jobState, Way::beSilent, PrintOutcome::printed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.request ? ::testing::PrintToString(*c.request) : "every request")
                     << ", way " << int(c.way));
        auto server = std::make_shared<ScriptedPrintServer>();
        if (c.request) {
            server->on(*c.request, c.way);
        }
        ui::PrintJobs jobs(server, {300ms, 300ms, 300ms});
        std::vector<PrintOutcome> told;
        jobs.setOutcomeHandler([&told](PrintOutcome outcome) { told.push_back(outcome); });
        jobs.start();
        jobs.send(QByteArray("%PDF-1.4 the page"), "円周角の定理", "円周角の証明_花子.pdf");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
        QTest::qWait(50);  // a second outcome would be there by now
        EXPECT_EQ(told, std::vector{c.told});
        const std::vector<Request> made = server->requests();
        EXPECT_EQ(std::count(made.begin(), made.end(), Request::cancelJob), c.takenBack ? 1 : 0);
    }
}

}  // namespace
}  // namespace worksheet::testing
