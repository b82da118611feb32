#include "print_jobs.h"

#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ui {

using Clock = std::chrono::steady_clock;
using worksheet::PrintOutcome;

namespace {

// How often the server is asked for the state of a job that has its page.
constexpr std::chrono::milliseconds kStatusInterval{200};

// Where a job's thread stands.
enum class Stage {
    lookingUp,
    waitingForPage,
    preparing,        // connecting and making the job, before the document
    sendingDocument,  // no one gives up on it from outside from here on
    handedOver,       // the server has the page; its state is being looked at
    over,
};

}  // namespace

// One job, shared by the window's thread and the job's own. Guarded by `mutex`, except
// `cancelled`, and `told`, which only the window's thread uses.
struct PrintJob {
    PrintJob(std::shared_ptr<PrintServer> server, PrintBounds bounds)
        : server(std::move(server)), bounds(bounds) {}

    const std::shared_ptr<PrintServer> server;
    const PrintBounds bounds;
    std::mutex mutex;
    std::condition_variable changed;
    Clock::time_point started = Clock::now();
    std::optional<QByteArray> page;  // kept after the thread took its copy, for the PDF
    std::string title;
    std::string pdfFileName;
    bool dropped = false;
    Stage stage = Stage::lookingUp;
    std::optional<Clock::time_point> sendStarted;
    std::optional<Clock::time_point> handedOverAt;
    // Decided once, by the job's thread or by the window's side giving up on it.
    std::optional<PrintOutcome> outcome;
    bool told = false;
    std::atomic<bool> cancelled = false;  // the thread's waits end as they next look at it
};

// Where the job threads post outcomes: the window's PrintJobs while it lives.
struct PrintMailbox {
    std::mutex mutex;
    PrintJobs* receiver = nullptr;
    std::function<void(PrintJobs*, const std::shared_ptr<PrintJob>&)> deliver;

    void post(const std::shared_ptr<PrintJob>& job) {
        const std::lock_guard lock(mutex);
        if (receiver != nullptr) {
            // Queued: the outcome is handled on the receiver's thread, in a later turn of its
            // event loop, and dropped if the receiver is gone by then.
            QMetaObject::invokeMethod(
                receiver, [r = receiver, d = deliver, job] { d(r, job); }, Qt::QueuedConnection);
        }
    }
};

namespace {

// What a failed request tells the pupil: a server that let the time pass did not answer.
PrintOutcome outcomeOf(Reply failure, PrintOutcome whenRefused) {
    return failure == Reply::silent ? PrintOutcome::noAnswer : whenRefused;
}

// Whether the thread may make its next request, and where it stands then. Decided under the
// job's lock, which the giving up takes too: a job given up stops here, before it sends
// anything more; a job that goes on to its document can no longer be given up from outside.
bool mayGoOn(PrintJob& job, std::optional<Stage> next = std::nullopt) {
    const std::lock_guard lock(job.mutex);
    if (job.outcome) {
        return false;
    }
    if (next) {
        job.stage = *next;
        if (*next == Stage::preparing) {
            job.sendStarted = Clock::now();
        }
    }
    return true;
}

void markHandedOver(PrintJob& job) {
    const std::lock_guard lock(job.mutex);
    job.stage = Stage::handedOver;
    job.handedOverAt = Clock::now();
}

// The job's state once it has the page: an error state means the page will not come out.
PrintOutcome jobStateAfterHandOver(PrintJob& job, int jobId) {
    const WaitBound bound{Clock::now() + job.bounds.status, &job.cancelled};
    const PrintServer::Connected server = job.server->connect(bound);
    if (!server.connection) {
        return PrintOutcome::printed;
    }
    while (!bound.over()) {
        const JobState state = server.connection->jobState(jobId);
        if (state == JobState::stopped) {
            return PrintOutcome::refused;
        }
        if (state == JobState::completed || state == JobState::unknown) {
            break;
        }
        std::this_thread::sleep_for(kStatusInterval);
    }
    return PrintOutcome::printed;
}

// Sends the page; nothing when the job was given up before its document (nothing was sent,
// and the pupil has been told).
std::optional<PrintOutcome> sendPage(PrintJob& job, const std::string& printer,
                                     const QByteArray& page, const std::string& title) {
    int jobId = 0;
    {
        if (!mayGoOn(job, Stage::preparing)) {
            return std::nullopt;
        }
        const PrintServer::Connected server =
            job.server->connect({Clock::now() + job.bounds.send, &job.cancelled});
        if (!server.connection) {
            return outcomeOf(server.reply, PrintOutcome::noPrinter);
        }
        PrintServer::Connection& connection = *server.connection;
        // A job made but not given its page is taken back, so that nothing waits on the
        // server for a page that will not come. A job given up has its waits cut short: the
        // taking back has a bound of its own.
        const auto takeBack = [&] {
            if (jobId != 0) {
                connection.cancelJob(printer, jobId, {Clock::now() + job.bounds.status});
            }
        };
        // Not from a server that stopped answering.
        const auto failed = [&](Reply failure) {
            if (failure != Reply::silent) {
                takeBack();
            }
            return outcomeOf(failure, PrintOutcome::refused);
        };
        if (!mayGoOn(job)) {
            return std::nullopt;
        }
        const PrintServer::Created created = connection.createJob(printer, title);
        if (created.reply != Reply::done) {
            return failed(created.reply);
        }
        jobId = created.job;
        if (!mayGoOn(job, Stage::sendingDocument)) {
            takeBack();
            return std::nullopt;
        }
        const std::string_view document(page.constData(), static_cast<std::size_t>(page.size()));
        if (const Reply sent = connection.sendDocument(printer, jobId, title, document);
            sent != Reply::done) {
            return failed(sent);
        }
        // On its way: the server's answer decides.
        if (const Reply finished = connection.finishDocument(printer); finished != Reply::done) {
            return failed(finished);
        }
    }
    markHandedOver(job);
    return jobStateAfterHandOver(job, jobId);
}

// The job's outcome, unless it was given up already; the window hears of it.
void settle(const std::shared_ptr<PrintJob>& job, PrintMailbox& mailbox, PrintOutcome outcome) {
    {
        const std::lock_guard lock(job->mutex);
        job->stage = Stage::over;
        job->changed.notify_all();
        if (job->outcome) {
            return;
        }
        job->outcome = outcome;
    }
    mailbox.post(job);
}

void runJob(const std::shared_ptr<PrintJob>& job, const std::shared_ptr<PrintMailbox>& mailbox) {
    if (!mayGoOn(*job)) {
        return;
    }
    const PrintServer::Printer printer =
        job->server->findDefaultPrinter({job->started + job->bounds.lookup, &job->cancelled});
    QByteArray page;
    std::string title;
    {
        std::unique_lock lock(job->mutex);
        job->stage = Stage::waitingForPage;
        job->changed.wait(lock, [&] { return job->page || job->dropped || job->cancelled; });
        if (!job->page) {
            job->stage = Stage::over;
            return;
        }
        page = *job->page;
        title = job->title;
    }
    const std::optional<PrintOutcome> outcome =
        printer.reply == Reply::done ? sendPage(*job, printer.name, page, title)
                                     : outcomeOf(printer.reply, PrintOutcome::noPrinter);
    // No outcome only for a job given up, which keeps the outcome the pupil was told.
    settle(job, *mailbox, outcome.value_or(PrintOutcome::noAnswer));
}

// The outcome that the window's side decides for a job whose thread has not decided in time,
// or none yet. The threads' own waits have bounds; this holds also where the print server's
// library or the system's resolver waits without one. A job whose document is on its way is left to
// the server's answer.
std::optional<PrintOutcome> overdueOutcome(const PrintJob& job, Clock::time_point now) {
    constexpr std::chrono::milliseconds kGrace{500};
    if (job.outcome) {
        return std::nullopt;
    }
    const auto after = [&](Clock::time_point from, Clock::duration bound, PrintOutcome outcome) {
        return now >= from + bound + kGrace ? std::optional(outcome) : std::nullopt;
    };
    switch (job.stage) {
        case Stage::lookingUp:
            return after(job.started, job.bounds.lookup, PrintOutcome::noAnswer);
        case Stage::preparing:
            return after(*job.sendStarted, job.bounds.send, PrintOutcome::noAnswer);
        case Stage::handedOver:
            return after(*job.handedOverAt, job.bounds.status, PrintOutcome::printed);
        case Stage::waitingForPage:
        case Stage::sendingDocument:
        case Stage::over:
            break;
    }
    return std::nullopt;
}

// Gives up on the job with that outcome: the thread stops at its next request, and its waits
// end. Under the job's lock.
void giveUp(PrintJob& job, PrintOutcome outcome) {
    job.outcome = outcome;
    job.cancelled = true;
    job.changed.notify_all();
}

}  // namespace

PrintJobs::PrintJobs(std::shared_ptr<PrintServer> server, PrintBounds bounds)
    : server_(std::move(server)), bounds_(bounds), mailbox_(std::make_shared<PrintMailbox>()) {
    mailbox_->receiver = this;
    mailbox_->deliver = [](PrintJobs* jobs, const std::shared_ptr<PrintJob>& job) {
        jobs->deliver(job);
    };
    watchdog_.setInterval(100);
    connect(&watchdog_, &QTimer::timeout, this, [this] { giveUpOverdueJobs(); });
}

void PrintJobs::giveUpOverdueJobs() {
    const Clock::time_point now = Clock::now();
    bool waiting = false;
    for (const auto& job : sent_) {
        bool gaveUp = false;
        {
            const std::lock_guard lock(job->mutex);
            if (const std::optional<PrintOutcome> outcome = overdueOutcome(*job, now)) {
                giveUp(*job, *outcome);
                gaveUp = true;
            }
            waiting = waiting || !job->outcome;
        }
        if (gaveUp) {
            mailbox_->post(job);
        }
    }
    if (!waiting) {
        watchdog_.stop();
    }
}

PrintJobs::~PrintJobs() {
    {
        const std::lock_guard lock(mailbox_->mutex);
        mailbox_->receiver = nullptr;
    }
    // The threads are not joined: one may be inside a wait for the server for up to a slice,
    // or in a name lookup of the system's resolver, which has no bound of ours. They end by
    // themselves and post to no one.
    for (const auto& job : sent_) {
        job->cancelled = true;
        job->changed.notify_all();
    }
    drop();
}

void PrintJobs::setOutcomeHandler(std::function<void(PrintOutcome)> handler) {
    handler_ = std::move(handler);
}

void PrintJobs::start() {
    drop();
    auto job = std::make_shared<PrintJob>(server_, bounds_);
    try {
        std::thread(runJob, job, mailbox_).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the job's page is reported as not printed.
        job.reset();
    }
    current_ = std::move(job);
}

void PrintJobs::drop() {
    if (current_) {
        const std::lock_guard lock(current_->mutex);
        current_->dropped = true;
        current_->changed.notify_all();
    }
    current_.reset();
}

void PrintJobs::send(QByteArray document, std::string title, std::string pdfFileName) {
    if (!current_ || document.isEmpty()) {
        // No thread for the job, or no page to send: told as not printed all the same.
        const PrintOutcome outcome = current_ ? PrintOutcome::refused : PrintOutcome::noPrinter;
        drop();
        auto failed = std::make_shared<PrintJob>(server_, bounds_);
        failed->page = std::move(document);
        failed->pdfFileName = std::move(pdfFileName);
        failed->outcome = outcome;
        failed->stage = Stage::over;
        sent_.push_back(failed);
        mailbox_->post(failed);
        return;
    }
    {
        const std::lock_guard lock(current_->mutex);
        current_->page = std::move(document);
        current_->title = std::move(title);
        current_->pdfFileName = std::move(pdfFileName);
        current_->changed.notify_all();
    }
    sent_.push_back(std::move(current_));
    current_.reset();
    watchdog_.start();
}

void PrintJobs::stopTelling() {
    telling_ = false;
    watchdog_.stop();  // no event loop turns from here on
    drop();
}

std::vector<UnsentPage> PrintJobs::finish(Clock::time_point deadline) {
    // A thread whose document was on its way at the deadline is told to give up: its waits
    // end at their next slice, and its answer is awaited that long.
    constexpr std::chrono::milliseconds kLastAnswer{300};
    stopTelling();
    std::vector<UnsentPage> unsent;
    for (const auto& job : sent_) {
        std::unique_lock lock(job->mutex);
        const auto decided = [&] { return job->outcome.has_value(); };
        if (!job->changed.wait_until(lock, deadline, decided)) {
            if (job->stage == Stage::sendingDocument) {
                job->cancelled = true;
                job->changed.wait_until(lock, deadline + kLastAnswer, decided);
            }
            if (!job->outcome) {
                // A page that the server already has counts as printed; any other was not
                // handed over in time (one still being sent may come out as well).
                giveUp(*job, job->stage == Stage::handedOver ? PrintOutcome::printed
                                                             : PrintOutcome::noAnswer);
            }
        }
        if (*job->outcome != PrintOutcome::printed && job->page && !job->page->isEmpty()) {
            unsent.push_back({*job->page, job->pdfFileName});
        }
    }
    sent_.clear();
    return unsent;
}

void PrintJobs::deliver(const std::shared_ptr<PrintJob>& job) {
    if (!telling_ || job->told) {
        return;
    }
    job->told = true;
    std::erase(sent_, job);
    std::optional<PrintOutcome> outcome;
    {
        const std::lock_guard lock(job->mutex);
        outcome = job->outcome;
    }
    if (handler_ && outcome) {
        handler_(*outcome);
    }
}

}  // namespace ui
