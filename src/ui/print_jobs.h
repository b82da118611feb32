#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "worksheet/platform.h"

namespace ui {

struct PrintJob;
struct PrintMailbox;

// Print jobs on the system's default printer through CUPS, each on a thread of its own: the
// window's thread only starts a job, hands it its page and hears its outcome. Every wait for
// the print server has a bound, so that a server that is slow, asleep or gone costs the pupil
// at most a few seconds and never the window.
class PrintJobs : public QObject {
    Q_OBJECT
  public:
    // How long the server has to name the default printer, from the job's start; and how long
    // it has to take the page, from the moment the page is handed over.
    static constexpr std::chrono::seconds kLookupBound{10};
    static constexpr std::chrono::seconds kSendBound{10};

    explicit PrintJobs(QObject* parent = nullptr);
    ~PrintJobs() override;  // a job still on its way is abandoned, not waited for

    // Called on the window's thread with each sent page's outcome, after the event loop's turn.
    void setOutcomeHandler(std::function<void(worksheet::PrintOutcome)> handler);

    void start();  // a new job: looks for the default printer at once
    void drop();   // the job started last gets no page
    void send(QByteArray document, QString title);  // the page of the job started last

    // Waits until every page sent so far has been taken by the server or has failed, or until
    // the deadline; true when none is left on its way. For the end of the program only: it
    // holds the calling thread.
    bool waitUntilHandedOver(std::chrono::steady_clock::time_point deadline);

  private:
    void deliver(worksheet::PrintOutcome outcome);
    void watchOverdueJobs();

    std::function<void(worksheet::PrintOutcome)> handler_;
    std::shared_ptr<PrintMailbox> mailbox_;
    std::shared_ptr<PrintJob> current_;
    std::vector<std::weak_ptr<PrintJob>> sent_;
    QTimer watchdog_;  // turns while a sent page's outcome is awaited
};

}  // namespace ui
