#include "print_jobs.h"

#include <cups/cups.h>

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

// How long the server may take to show whether it began the job or failed it, once it has
// the page; a job it still works on then counts as taken.
constexpr std::chrono::seconds kStatusBound{3};
constexpr std::chrono::milliseconds kStatusInterval{200};
// How often a wait for the server looks at its deadline.
constexpr double kWaitSlice = 0.1;
constexpr std::size_t kChunk = 64 * 1024;

enum class Lookup { pending, found, noPrinter, noAnswer };

}  // namespace

// One job, shared by the window's thread and the job's own. Guarded by `mutex`, except
// `cancelled`.
struct PrintJob {
    std::mutex mutex;
    std::condition_variable changed;
    Clock::time_point started = Clock::now();
    std::optional<QByteArray> page;
    std::string title;
    bool dropped = false;
    bool lookupDone = false;
    std::optional<Clock::time_point> sendStarted;
    bool handedOver = false;  // the server has the page, or the page will not reach it
    std::optional<Clock::time_point> handedOverAt;
    bool reported = false;  // its outcome has gone to the window
    std::atomic<bool> cancelled = false;
};

// Where the job threads post outcomes: the window's PrintJobs while it lives.
struct PrintMailbox {
    std::mutex mutex;
    PrintJobs* receiver = nullptr;
    std::function<void(PrintJobs*, PrintOutcome)> deliver;

    void post(PrintOutcome outcome) {
        const std::lock_guard lock(mutex);
        if (receiver != nullptr) {
            // Queued: the outcome is handled on the receiver's thread, in a later turn of its
            // event loop, and dropped if the receiver is gone by then.
            QMetaObject::invokeMethod(
                receiver, [r = receiver, d = deliver, outcome] { d(r, outcome); },
                Qt::QueuedConnection);
        }
    }
};

namespace {

// Bounds every wait of one connection to the server: libcups asks it each time a slice of
// waiting has passed.
struct Waiter {
    Clock::time_point deadline;
    const std::atomic<bool>* cancelled;
    bool gaveUp = false;

    bool overdue() const { return Clock::now() >= deadline || cancelled->load(); }

    static int keepWaiting(http_t*, void* data) {
        auto* waiter = static_cast<Waiter*>(data);
        if (waiter->overdue()) {
            waiter->gaveUp = true;
            return 0;
        }
        return 1;
    }
};

// A connection to the print server whose every wait ends by the waiter's deadline.
struct Connection {
    http_t* http = nullptr;

    explicit Connection(Waiter& waiter) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(waiter.deadline - Clock::now());
        if (left.count() <= 0) {
            waiter.gaveUp = true;
            return;
        }
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            static_cast<int>(left.count()), nullptr);
        if (http == nullptr) {
            waiter.gaveUp = waiter.overdue();
            return;
        }
        httpSetTimeout(http, kWaitSlice, &Waiter::keepWaiting, &waiter);
    }
    ~Connection() {
        if (http != nullptr) {
            httpClose(http);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

struct Printer {
    Lookup lookup = Lookup::pending;
    std::string name;
};

Printer lookUpDefaultPrinter(PrintJob& job) {
    Waiter waiter{job.started + PrintJobs::kLookupBound, &job.cancelled};
    Connection server(waiter);
    if (server.http == nullptr) {
        // A server that does not take the connection at all is no printer; one that lets
        // the time pass does not answer.
        return {waiter.gaveUp ? Lookup::noAnswer : Lookup::noPrinter, {}};
    }
    cups_dest_t* dest = cupsGetNamedDest(server.http, nullptr, nullptr);
    if (dest == nullptr) {
        return {waiter.gaveUp ? Lookup::noAnswer : Lookup::noPrinter, {}};
    }
    Printer found{Lookup::found, dest->name};
    cupsFreeDests(1, dest);
    return found;
}

bool succeeded(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The job's state once it has the page: an error state means the page will not come out.
PrintOutcome jobStateAfterHandOver(PrintJob& job, int jobId) {
    Waiter waiter{Clock::now() + kStatusBound, &job.cancelled};
    Connection server(waiter);
    if (server.http == nullptr) {
        return PrintOutcome::printed;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", jobId);
    while (!waiter.overdue()) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "job-state");
        ipp_t* response = cupsDoRequest(server.http, request, "/");
        ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        const int value = state != nullptr ? ippGetInteger(state, 0) : 0;
        ippDelete(response);
        if (value == IPP_JSTATE_ABORTED || value == IPP_JSTATE_CANCELED) {
            return PrintOutcome::refused;
        }
        if (value == IPP_JSTATE_COMPLETED || state == nullptr) {
            break;
        }
        std::this_thread::sleep_for(kStatusInterval);
    }
    return PrintOutcome::printed;
}

void markHandedOver(PrintJob& job) {
    const std::lock_guard lock(job.mutex);
    if (!job.handedOver) {
        job.handedOver = true;
        job.handedOverAt = Clock::now();
    }
    job.changed.notify_all();
}

// Create-Job on this connection. libcups's cupsCreateJob first looks the printer up again
// over a connection of its own, whose waits have no bound of ours.
int createJob(http_t* http, const std::string& printer, const std::string& title) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    const std::string resource = "/printers/" + printer;
    ipp_t* response = cupsDoRequest(http, request, resource.c_str());
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int jobId = succeeded(cupsLastError()) && id != nullptr ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return jobId;
}

PrintOutcome sendPage(PrintJob& job, const std::string& printer, const QByteArray& page,
                      const std::string& title) {
    int jobId = 0;
    {
        const Clock::time_point started = Clock::now();
        {
            const std::lock_guard lock(job.mutex);
            job.sendStarted = started;
        }
        Waiter waiter{started + PrintJobs::kSendBound, &job.cancelled};
        Connection server(waiter);
        if (server.http == nullptr) {
            return waiter.gaveUp ? PrintOutcome::noAnswer : PrintOutcome::noPrinter;
        }
        const auto failed = [&] {
            // A job made but not given its page is taken back, so that nothing waits on the
            // server for a page that will not come. Not from a server that stopped answering.
            if (jobId != 0 && !waiter.gaveUp) {
                cupsCancelJob2(server.http, printer.c_str(), jobId, 0);
            }
            return waiter.gaveUp ? PrintOutcome::noAnswer : PrintOutcome::refused;
        };
        jobId = createJob(server.http, printer, title);
        if (jobId == 0) {
            return failed();
        }
        if (cupsStartDocument(server.http, printer.c_str(), jobId, title.c_str(), CUPS_FORMAT_PDF,
                              1) != HTTP_STATUS_CONTINUE) {
            return failed();
        }
        for (qsizetype at = 0; at < page.size(); at += kChunk) {
            const std::size_t length =
                std::min<std::size_t>(kChunk, static_cast<std::size_t>(page.size() - at));
            if (cupsWriteRequestData(server.http, page.constData() + at, length) !=
                HTTP_STATUS_CONTINUE) {
                cupsFinishDocument(server.http, printer.c_str());
                return failed();
            }
        }
        if (!succeeded(cupsFinishDocument(server.http, printer.c_str()))) {
            return failed();
        }
    }
    markHandedOver(job);
    return jobStateAfterHandOver(job, jobId);
}

PrintOutcome outcomeOf(Lookup lookup) {
    return lookup == Lookup::noAnswer ? PrintOutcome::noAnswer : PrintOutcome::noPrinter;
}

// Posts the job's outcome unless the window has been told already.
void report(PrintJob& job, PrintMailbox& mailbox, PrintOutcome outcome) {
    {
        const std::lock_guard lock(job.mutex);
        if (job.reported) {
            return;
        }
        job.reported = true;
    }
    mailbox.post(outcome);
}

void runJob(const std::shared_ptr<PrintJob>& job, const std::shared_ptr<PrintMailbox>& mailbox) {
    const Printer printer = lookUpDefaultPrinter(*job);
    QByteArray page;
    std::string title;
    {
        std::unique_lock lock(job->mutex);
        job->lookupDone = true;
        job->changed.wait(lock, [&] { return job->page || job->dropped || job->cancelled; });
        if (!job->page) {
            return;
        }
        page = std::move(*job->page);
        title = job->title;
    }
    const PrintOutcome outcome = printer.lookup == Lookup::found
                                     ? sendPage(*job, printer.name, page, title)
                                     : outcomeOf(printer.lookup);
    markHandedOver(*job);
    report(*job, *mailbox, outcome);
}

// The outcome that the window is told when a job's thread has not told it in time, or none
// yet. The threads' own waits have bounds; this holds also where libcups or the system's
// resolver waits without one.
std::optional<PrintOutcome> overdueOutcome(const PrintJob& job, Clock::time_point now) {
    constexpr std::chrono::milliseconds kGrace{500};
    if (job.reported) {
        return std::nullopt;
    }
    if (!job.lookupDone) {
        return now >= job.started + PrintJobs::kLookupBound + kGrace
                   ? std::optional(PrintOutcome::noAnswer)
                   : std::nullopt;
    }
    if (job.handedOverAt) {
        return now >= *job.handedOverAt + kStatusBound + kGrace
                   ? std::optional(PrintOutcome::printed)
                   : std::nullopt;
    }
    if (job.sendStarted) {
        return now >= *job.sendStarted + PrintJobs::kSendBound + kGrace
                   ? std::optional(PrintOutcome::noAnswer)
                   : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PrintJobs::PrintJobs(QObject* parent)
    : QObject(parent), mailbox_(std::make_shared<PrintMailbox>()) {
    mailbox_->receiver = this;
    mailbox_->deliver = [](PrintJobs* jobs, PrintOutcome outcome) { jobs->deliver(outcome); };
    watchdog_.setInterval(100);
    connect(&watchdog_, &QTimer::timeout, this, [this] { watchOverdueJobs(); });
}

void PrintJobs::watchOverdueJobs() {
    bool waiting = false;
    for (const auto& weak : sent_) {
        const auto job = weak.lock();
        if (!job) {
            continue;
        }
        std::optional<PrintOutcome> outcome;
        {
            const std::lock_guard lock(job->mutex);
            outcome = overdueOutcome(*job, Clock::now());
            if (outcome) {
                // The thread may still be stuck; it is told to give up and will post nothing.
                job->reported = true;
                job->handedOver = true;
                job->cancelled = true;
                job->changed.notify_all();
            }
            waiting = waiting || !job->reported;
        }
        if (outcome) {
            mailbox_->post(*outcome);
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
    // The threads are not joined: one may be inside a wait of libcups for up to a slice, or
    // in a name lookup of the system's resolver, which has no bound of ours. They end by
    // themselves and post to no one.
    for (const auto& weak : sent_) {
        if (const auto job = weak.lock()) {
            job->cancelled = true;
            job->changed.notify_all();
        }
    }
    drop();
}

void PrintJobs::setOutcomeHandler(std::function<void(PrintOutcome)> handler) {
    handler_ = std::move(handler);
}

void PrintJobs::start() {
    drop();
    auto job = std::make_shared<PrintJob>();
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

void PrintJobs::send(QByteArray document, QString title) {
    if (!current_ || document.isEmpty()) {
        // No thread for the job, or no page to send: told as not printed all the same.
        const PrintOutcome outcome = current_ ? PrintOutcome::refused : PrintOutcome::noPrinter;
        drop();
        mailbox_->post(outcome);
        return;
    }
    {
        const std::lock_guard lock(current_->mutex);
        current_->page = std::move(document);
        current_->title = title.toStdString();
        current_->changed.notify_all();
    }
    sent_.push_back(current_);
    current_.reset();
    watchdog_.start();
}

bool PrintJobs::waitUntilHandedOver(Clock::time_point deadline) {
    watchdog_.stop();  // no event loop turns from here on
    bool allHandedOver = true;
    for (const auto& weak : sent_) {
        if (const auto job = weak.lock()) {
            std::unique_lock lock(job->mutex);
            allHandedOver = job->changed.wait_until(lock, deadline, [&] {
                return job->handedOver;
            }) && allHandedOver;
        }
    }
    return allHandedOver;
}

void PrintJobs::deliver(PrintOutcome outcome) {
    // Forget the jobs that are over.
    std::erase_if(sent_, [](const std::weak_ptr<PrintJob>& job) { return job.expired(); });
    if (handler_) {
        handler_(outcome);
    }
}

}  // namespace ui
