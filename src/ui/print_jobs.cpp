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
    std::atomic<bool> cancelled = false;  // the thread's waits end at their next slice
    std::function<void(PrintJobs::Step)> stepHook;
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

// Bounds every wait of one connection to the server: libcups asks it each time a slice of
// waiting has passed.
struct Waiter {
    Clock::time_point deadline;
    const std::atomic<bool>* cancelled = nullptr;  // none: only the deadline ends the waits
    bool gaveUp = false;

    bool overdue() const {
        return Clock::now() >= deadline || (cancelled != nullptr && cancelled->load());
    }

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

void reach(PrintJob& job, PrintJobs::Step step) {
    if (job.stepHook) {
        job.stepHook(step);
    }
}

// Whether the thread may make its next request. Decided under the job's lock, which the
// giving up takes too: a job given up stops here, before it sends anything more; a job that
// goes on to its document can no longer be given up from outside.
bool mayGoOn(PrintJob& job, PrintJobs::Step step) {
    reach(job, step);
    const std::lock_guard lock(job.mutex);
    if (job.outcome) {
        return false;
    }
    if (step == PrintJobs::Step::connect) {
        job.stage = Stage::preparing;
        job.sendStarted = Clock::now();
    } else if (step == PrintJobs::Step::startDocument) {
        job.stage = Stage::sendingDocument;
    }
    return true;
}

void markHandedOver(PrintJob& job) {
    const std::lock_guard lock(job.mutex);
    job.stage = Stage::handedOver;
    job.handedOverAt = Clock::now();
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

// Sends the page; nothing when the job was given up before its document (nothing was sent,
// and the pupil has been told).
std::optional<PrintOutcome> sendPage(PrintJob& job, const std::string& printer,
                                     const QByteArray& page, const std::string& title) {
    using Step = PrintJobs::Step;
    int jobId = 0;
    {
        if (!mayGoOn(job, Step::connect)) {
            return std::nullopt;
        }
        Waiter waiter{Clock::now() + PrintJobs::kSendBound, &job.cancelled};
        Connection server(waiter);
        if (server.http == nullptr) {
            return waiter.gaveUp ? PrintOutcome::noAnswer : PrintOutcome::noPrinter;
        }
        // A job made but not given its page is taken back, so that nothing waits on the
        // server for a page that will not come. Not from a server that stopped answering.
        const auto takeBack = [&] {
            if (jobId != 0 && !waiter.gaveUp) {
                // A job given up has its waits cut short: the taking back has a bound of its own.
                Waiter cancelling{Clock::now() + kStatusBound};
                httpSetTimeout(server.http, kWaitSlice, &Waiter::keepWaiting, &cancelling);
                cupsCancelJob2(server.http, printer.c_str(), jobId, 0);
                httpSetTimeout(server.http, kWaitSlice, &Waiter::keepWaiting, &waiter);
            }
        };
        const auto failed = [&] {
            takeBack();
            return waiter.gaveUp ? PrintOutcome::noAnswer : PrintOutcome::refused;
        };
        if (!mayGoOn(job, Step::createJob)) {
            return std::nullopt;
        }
        jobId = createJob(server.http, printer, title);
        if (jobId == 0) {
            return failed();
        }
        if (!mayGoOn(job, Step::startDocument)) {
            takeBack();
            return std::nullopt;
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
        reach(job, Step::finishDocument);  // on its way: the server's answer decides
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
    if (!mayGoOn(*job, PrintJobs::Step::lookUp)) {
        return;
    }
    const Printer printer = lookUpDefaultPrinter(*job);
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
    const std::optional<PrintOutcome> outcome = printer.lookup == Lookup::found
                                                    ? sendPage(*job, printer.name, page, title)
                                                    : std::optional(outcomeOf(printer.lookup));
    // No outcome only for a job given up, which keeps the outcome the pupil was told.
    settle(job, *mailbox, outcome.value_or(PrintOutcome::noAnswer));
}

// The outcome that the window's side decides for a job whose thread has not decided in time,
// or none yet. The threads' own waits have bounds; this holds also where libcups or the
// system's resolver waits without one. A job whose document is on its way is left to the
// server's answer.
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
            return after(job.started, PrintJobs::kLookupBound, PrintOutcome::noAnswer);
        case Stage::preparing:
            return after(*job.sendStarted, PrintJobs::kSendBound, PrintOutcome::noAnswer);
        case Stage::handedOver:
            return after(*job.handedOverAt, kStatusBound, PrintOutcome::printed);
        case Stage::waitingForPage:
        case Stage::sendingDocument:
        case Stage::over:
            break;
    }
    return std::nullopt;
}

// Gives up on the job with that outcome: the thread stops at its next request, or its next
// slice of waiting. Under the job's lock.
void giveUp(PrintJob& job, PrintOutcome outcome) {
    job.outcome = outcome;
    job.cancelled = true;
    job.changed.notify_all();
}

}  // namespace

PrintJobs::PrintJobs(QObject* parent)
    : QObject(parent), mailbox_(std::make_shared<PrintMailbox>()) {
    mailbox_->receiver = this;
    mailbox_->deliver = [](PrintJobs* jobs, const std::shared_ptr<PrintJob>& job) {
        jobs->deliver(job);
    };
    watchdog_.setInterval(100);
    connect(&watchdog_, &QTimer::timeout, this, [this] { giveUpOverdueJobs(Clock::now()); });
}

void PrintJobs::giveUpOverdueJobs(Clock::time_point now) {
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
    // The threads are not joined: one may be inside a wait of libcups for up to a slice, or
    // in a name lookup of the system's resolver, which has no bound of ours. They end by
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

void PrintJobs::setStepHook(std::function<void(Step)> hook) {
    stepHook_ = std::move(hook);
}

void PrintJobs::start() {
    drop();
    auto job = std::make_shared<PrintJob>();
    job->stepHook = stepHook_;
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

void PrintJobs::send(QByteArray document, QString title, std::string pdfFileName) {
    if (!current_ || document.isEmpty()) {
        // No thread for the job, or no page to send: told as not printed all the same.
        const PrintOutcome outcome = current_ ? PrintOutcome::refused : PrintOutcome::noPrinter;
        drop();
        auto failed = std::make_shared<PrintJob>();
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
        current_->title = title.toStdString();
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
