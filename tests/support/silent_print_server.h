/*
 * Plays a print server that hangs: clients can connect, yet get no reply and no hang-up while the
 * object lives. The constructor sets up the socket and then starts a thread that collects
 * connections; the destructor stops that thread before it closes anything. A failed setup throws
 * nothing, so ready() has to be checked before path() is used.
 */
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace worksheet::testing {

// A print server that takes every connection and never says a word: a Unix socket in a new
// temporary folder, accepting on a thread of its own and keeping what it accepted open.
class SilentPrintServer {
  public:
    SilentPrintServer() {
        char folder[] = "/tmp/silent-print-server.XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        path_ = (folder_ / "cups.sock").string();
        listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy below includes the terminating null, so a path that exactly fills sun_path is
        // already too long.
        if (listening_ < 0 || path_.size() >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        if (bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listening_, 64) != 0) {
            return;
        }
        ready_ = true;
        // Started last, so the thread finds listening_ set and nothing changes it while the thread
        // runs.
        acceptor_ = std::thread([this] { acceptForever(); });
    }

    ~SilentPrintServer() {
        stop_ = true;
        if (acceptor_.joinable()) {
            acceptor_.join();
        }
        for (const int fd : accepted_) {
            close(fd);
        }
        if (listening_ >= 0) {
            close(listening_);
        }
        // With an error_code, a failed removal cannot throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;

    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }  // for CUPS_SERVER
    int connectionsTaken() const { return taken_; }

  private:
    void acceptForever() {
        while (!stop_) {
            pollfd waiting{listening_, POLLIN, 0};
            // The 50 ms timeout brings the loop back to stop_ even when nobody connects; a
            // blocking accept would hold up the destructor's join.
            if (poll(&waiting, 1, 50) > 0) {
                const int fd = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    accepted_.push_back(fd);
                    ++taken_;
                }
            }
        }
    }

    std::filesystem::path folder_;
    std::string path_;
    int listening_ = -1;
    bool ready_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<int> taken_ = 0;
    std::vector<int> accepted_;  // touched by the acceptor only, until it is joined
    std::thread acceptor_;
};

}  // namespace worksheet::testing
