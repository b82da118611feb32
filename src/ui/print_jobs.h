#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print_server.h"
#include "worksheet/platform.h"

namespace ui {

struct PrintJob;
struct PrintMailbox;

// A page that the print server did not take before the program's end, with the file name
// proposed for it.
struct UnsentPage {
    QByteArray document;
    std::string fileName;
};

// How long the print server has for each part of a job.
struct PrintBounds {
    // To name the default printer, from the job's start.
    std::chrono::milliseconds lookup = std::chrono::seconds(10);
    // To take the page, from the moment it is handed over.
    std::chrono::milliseconds send = std::chrono::seconds(10);
    // To show whether it began the job or failed it, once it has the page (a job it still
    // works on then counts as taken); and to take back a job that will get no page.
    std::chrono::milliseconds status = std::chrono::seconds(3);
};

// Print jobs on the print server's default printer, each on a thread of its own: the window's
// thread only starts a job, hands it its page and hears its outcome. Every wait for
// the print server has a bound, so that a server that is slow, asleep or gone costs the pupil
// at most a few seconds and never the window.
//
// What the pupil is told is what happens. The window's side gives up on a job that overruns
// its bound only while the job's thread has not begun sending the document; the thread asks,
// under the same lock, before each request it makes (the lookup, Create-Job, the document),
// and stops as soon as the job was given up, taking back a job it had made on the server. Once
// the document is on its way the outcome is the server's answer, which the thread's own bounded
// waits bring within the send bound.
class PrintJobs : public QObject {
    Q_OBJECT
  public:
    explicit PrintJobs(std::shared_ptr<PrintServer> server, PrintBounds bounds = {});
    ~PrintJobs() override;  // a job still on its way is abandoned, not waited for

    // Called on the window's thread with each sent page's outcome, after the event loop's turn.
    void setOutcomeHandler(std::function<void(worksheet::PrintOutcome)> handler);

    void start();  // a new job: looks for the default printer at once
    void drop();   // the job started last gets no page
    // The page of the job started last, with the file name proposed for it as a PDF.
    void send(QByteArray document, std::string title, std::string pdfFileName);

    // For the end of the program only, where no box may open: from the first call on, no
    // outcome reaches the handler any more.
    void stopTelling();
    // Stops telling, then holds the calling thread until every page sent so far has been taken
    // by the server or has failed, or until the deadline, and gives up on the rest. Returns the
    // pages that did not reach the server.
    std::vector<UnsentPage> finish(std::chrono::steady_clock::time_point deadline);

  private:
    // Gives up on the jobs whose thread has not decided within their bound.
    void giveUpOverdueJobs();
    void deliver(const std::shared_ptr<PrintJob>& job);

    std::shared_ptr<PrintServer> server_;  // shared with the jobs' threads, which may outlive this
    PrintBounds bounds_;
    std::function<void(worksheet::PrintOutcome)> handler_;
    std::shared_ptr<PrintMailbox> mailbox_;
    std::shared_ptr<PrintJob> current_;
    std::vector<std::shared_ptr<PrintJob>> sent_;  // until their outcome is told
    bool telling_ = true;
    QTimer watchdog_;  // turns while a sent page's outcome is awaited
};

}  // namespace ui
