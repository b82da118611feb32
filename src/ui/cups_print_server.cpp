/*
 * Speaks IPP to the CUPS server through libcups so that no request can wait past a caller's
 * deadline. Opening a connection uses up part of its bound, and every later request on it draws on
 * what is left, through a waiter that libcups calls back while it waits. Printing runs in order on
 * one connection: create the job, send the document in pieces, then finish it, which is when the
 * server's verdict is read. Cancelling has a bound of its own, so it can still be tried after the
 * connection's time has run out.
 */
#include "cups_print_server.h"

#include <cups/cups.h>

#include <algorithm>

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for the server looks at its bound.
constexpr double kWaitSlice = 0.1;
constexpr std::size_t kChunk = 64 * 1024;

// Bounds every wait of one connection to the server: libcups asks it each time a slice of
// waiting has passed.
struct Waiter {
    WaitBound bound;
    // Stays set once the bound has passed, so later failures on the connection read as silent too.
    bool gaveUp = false;

    static int keepWaiting(http_t*, void* data) {
        auto* waiter = static_cast<Waiter*>(data);
        if (waiter->bound.over()) {
            waiter->gaveUp = true;
            // Zero makes libcups abandon the wait, and the call in progress then fails.
            return 0;
        }
        return 1;
    }

    // Why a request failed: the server said no, or let the time pass.
    Reply failure() const { return gaveUp ? Reply::silent : Reply::refused; }
};

// A connection to the server whose every wait ends by the waiter's bound, or none.
http_t* openConnection(Waiter& waiter) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(waiter.bound.deadline - Clock::now());
    // The cast drops fractions, so 0.6 ms left counts as 0 and no connection is tried.
    if (left.count() <= 0) {
        waiter.gaveUp = true;
        return nullptr;
    }
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(left.count()), nullptr);
    if (http == nullptr) {
        // A server that does not take the connection at all is none; one that lets the time
        // pass does not answer.
        waiter.gaveUp = waiter.bound.over();
        return nullptr;
    }
    httpSetTimeout(http, kWaitSlice, &Waiter::keepWaiting, &waiter);
    return http;
}

bool succeeded(ipp_status_t status) {
    // IPP's success codes lie at the low end, so this also accepts success with ignored
    // attributes.
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string localUri(const char* path, const std::string& item) {
    char uri[HTTP_MAX_URI];
    // Characters a URI cannot hold are percent-encoded: a printer "Lab 2" gives the path
    // /printers/Lab%202.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "%s%s", path, item.c_str());
    return uri;
}

class CupsConnection : public PrintServer::Connection {
  public:
    explicit CupsConnection(const WaitBound& bound) : waiter_{bound} {
        http_ = openConnection(waiter_);
    }
    ~CupsConnection() override {
        if (http_ != nullptr) {
            httpClose(http_);
        }
    }
    // A copy would close the same handle twice, and libcups would go on using the first object's
    // waiter.
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    bool open() const { return http_ != nullptr; }
    Reply failure() const { return waiter_.failure(); }

    PrintServer::Printer defaultPrinter() {
        // A null name asks for the default printer. Having none fails without a timeout and so
        // reads as refused.
        cups_dest_t* dest = cupsGetNamedDest(http_, nullptr, nullptr);
        if (dest == nullptr) {
            return {failure(), {}};
        }
        PrintServer::Printer found{Reply::done, dest->name};
        cupsFreeDests(1, dest);
        return found;
    }

    // Create-Job on this connection. libcups's cupsCreateJob first looks the printer up again
    // over a connection of its own, whose waits have no bound of ours.
    PrintServer::Created createJob(const std::string& printer, const std::string& title) override {
        const std::string uri = localUri("/printers/", printer);
        ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
        const std::string resource = "/printers/" + printer;
        // cupsDoRequest frees the request, so only the response is deleted here.
        ipp_t* response = cupsDoRequest(http_, request, resource.c_str());
        ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
        // The id belongs to the response and must be read before the delete. Job 0 stands for no
        // job.
        const int job = succeeded(cupsLastError()) && id != nullptr ? ippGetInteger(id, 0) : 0;
        ippDelete(response);
        return job != 0 ? PrintServer::Created{Reply::done, job}
                        : PrintServer::Created{failure(), 0};
    }

    Reply sendDocument(const std::string& printer, int job, const std::string& title,
                       std::string_view document) override {
        if (cupsStartDocument(http_, printer.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE) {
            return failure();
        }
        // 150000 bytes go out as 65536, 65536 and 18928; an empty document sends nothing and still
        // returns done.
        for (std::size_t at = 0; at < document.size(); at += kChunk) {
            const std::size_t length = std::min(kChunk, document.size() - at);
            if (cupsWriteRequestData(http_, document.data() + at, length) != HTTP_STATUS_CONTINUE) {
                // Ends the request already begun; its result is ignored because the write has
                // failed anyway.
                cupsFinishDocument(http_, printer.c_str());
                return failure();
            }
        }
        return Reply::done;
    }

    Reply finishDocument(const std::string& printer) override {
        return succeeded(cupsFinishDocument(http_, printer.c_str())) ? Reply::done : failure();
    }

    void cancelJob(const std::string& printer, int job, const WaitBound& bound) override {
        // With the connection's own waiter, a bound already passed would end the cancelling at its
        // first wait.
        Waiter cancelling{bound};
        httpSetTimeout(http_, kWaitSlice, &Waiter::keepWaiting, &cancelling);
        cupsCancelJob2(http_, printer.c_str(), job, 0);
        // Must come before the return, since libcups would otherwise keep the address of a local
        // that is gone.
        httpSetTimeout(http_, kWaitSlice, &Waiter::keepWaiting, &waiter_);
    }

    JobState jobState(int job) override {
        const std::string uri = localUri("/jobs/", std::to_string(job));
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "job-state");
        ipp_t* response = cupsDoRequest(http_, request, "/");
        ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        const int value = state != nullptr ? ippGetInteger(state, 0) : 0;
        ippDelete(response);
        if (state == nullptr) {
            return JobState::unknown;
        }
        if (value == IPP_JSTATE_ABORTED || value == IPP_JSTATE_CANCELED) {
            return JobState::stopped;
        }
        // Pending, held and stopped jobs count as working too, so a caller that polls needs its
        // own limit.
        return value == IPP_JSTATE_COMPLETED ? JobState::completed : JobState::working;
    }

  private:
    Waiter waiter_;  // libcups holds its address while the connection is open
    http_t* http_ = nullptr;
};

}  // namespace

PrintServer::Printer CupsPrintServer::findDefaultPrinter(const WaitBound& bound) {
    CupsConnection server(bound);
    if (!server.open()) {
        return {server.failure(), {}};
    }
    return server.defaultPrinter();
}

PrintServer::Connected CupsPrintServer::connect(const WaitBound& bound) {
    // On the heap the connection keeps its address when ownership passes to the caller, as the
    // waiter inside requires.
    auto connection = std::make_unique<CupsConnection>(bound);
    if (!connection->open()) {
        return {connection->failure(), nullptr};
    }
    return {Reply::done, std::move(connection)};
}

}  // namespace ui
