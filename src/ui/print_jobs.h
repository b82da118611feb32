#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Print jobs on the system's default printer through CUPS, each on a thread of its own: the
// window's thread only starts a job, hands it its page and hears its outcome. Every wait for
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
    // How long the server has to name the default printer, from the job's start; and how long
    // it has to take the page, from the moment the page is handed over.
    static constexpr std::chrono::seconds kLookupBound{10};
    static constexpr std::chrono::seconds kSendBound{10};

    // The requests of a job's thread, in their order.
    enum class Step { lookUp, connect, createJob, startDocument, finishDocument };

    explicit PrintJobs(QObject* parent = nullptr);
    ~PrintJobs() override;  // a job still on its way is abandoned, not waited for

    // Called on the window's thread with each sent page's outcome, after the event loop's turn.
    void setOutcomeHandler(std::function<void(worksheet::PrintOutcome)> handler);

    void start();  // a new job: looks for the default printer at once
    void drop();   // the job started last gets no page
    // The page of the job started last, with the file name proposed for it as a PDF.
    void send(QByteArray document, QString title, std::string pdfFileName);

    // For the end of the program only, where no box may open: from the first call on, no
    // outcome reaches the handler any more.
    void stopTelling();
    // Stops telling, then holds the calling thread until every page sent so far has been taken
    // by the server or has failed, or until the deadline, and gives up on the rest. Returns the
    // pages that did not reach the server.
    std::vector<UnsentPage> finish(std::chrono::steady_clock::time_point deadline);

    // For tests. The hook runs on a job's thread just before it decides whether to go on with
    // the step (for finishDocument: with the document sent, before the server's answer).
    void setStepHook(std::function<void(Step)> hook);
    // Gives up on the jobs overdue at `now`, as the watchdog does at that moment.
    void giveUpOverdueJobs(std::chrono::steady_clock::time_point now);

  private:
    void deliver(const std::shared_ptr<PrintJob>& job);

    std::function<void(worksheet::PrintOutcome)> handler_;
    std::function<void(Step)> stepHook_;
    std::shared_ptr<PrintMailbox> mailbox_;
    std::shared_ptr<PrintJob> current_;
    std::vector<std::shared_ptr<PrintJob>> sent_;  // until their outcome is told
    bool telling_ = true;
    QTimer watchdog_;  // turns while a sent page's outcome is awaited
};

}  // namespace ui
