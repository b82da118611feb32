#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

// Where a wait for the print server ends: at the deadline, or as soon as the job that waits is
// given up.
struct WaitBound {
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* givenUp = nullptr;  // none: only the deadline ends the wait

    bool over() const {
        return std::chrono::steady_clock::now() >= deadline ||
               (givenUp != nullptr && givenUp->load());
    }
};

// How the print server answered a request.
enum class Reply {
    done,
    refused,  // it said no; for a lookup or a connection: there is no printer or no server
    silent,   // it said nothing before the wait's bound was over
};

// Where a job stands on the server once the server has its page.
enum class JobState {
    working,    // pending, held or processing: not decided yet
    completed,  // the page came out
    stopped,    // aborted or cancelled: the page will not come out
    unknown,    // the server did not say
};

// The requests that a print job makes of the print server, from the job's own thread: the
// default printer's name, and on a connection of the job's own the job, its document and its
// state. Every request waits at most until its bound. The system's print server is reached
// through libcups (cups_print_server.h).
class PrintServer {
  public:
    struct Printer {
        Reply reply = Reply::refused;
        std::string name;  // when done
    };
    struct Created {
        Reply reply = Reply::refused;
        int job = 0;  // the server's number of the job, when done
    };

    // One connection to the server; its requests wait until the bound it was made with.
    class Connection {
      public:
        virtual ~Connection() = default;
        virtual Created createJob(const std::string& printer, const std::string& title) = 0;
        // The whole document, a PDF, for the job; the server's verdict on it comes with
        // finishDocument().
        virtual Reply sendDocument(const std::string& printer, int job, const std::string& title,
                                   std::string_view document) = 0;
        virtual Reply finishDocument(const std::string& printer) = 0;
        // Takes back a job made on this connection, waiting until `bound` rather than the
        // connection's own, which may be over already.
        virtual void cancelJob(const std::string& printer, int job, const WaitBound& bound) = 0;
        virtual JobState jobState(int job) = 0;
    };
    struct Connected {
        Reply reply = Reply::refused;
        std::unique_ptr<Connection> connection;  // when done
    };

    virtual ~PrintServer() = default;
    virtual Printer findDefaultPrinter(const WaitBound& bound) = 0;
    virtual Connected connect(const WaitBound& bound) = 0;
};

}  // namespace ui
