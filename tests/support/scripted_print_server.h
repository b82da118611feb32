#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/print_server.h"

namespace worksheet::testing {

// A print server in place of the system's, whose every request does what the test says: it
// answers (as the server behind it does, or as a printer of its own that takes every page),
// refuses, says nothing until the request's bound is over, or is held, whatever its bound,
// until the job is given up or the test lets it go. It notes every request it gets.
class ScriptedPrintServer : public ui::PrintServer {
  public:
    enum class Request {
        findDefaultPrinter,
        connect,
        createJob,
        sendDocument,
        finishDocument,
        cancelJob,
        jobState
    };
    enum class Way {
        answer,
        refuse,    // no printer, no server, a "no"; for the job's state: the job stopped
        beSilent,  // nothing until the request's bound is over
        hold,      // until the job is given up or release(), whatever the bound; then answers
    };

    // With a server behind it, the answers are that server's; else its own printer's.
    explicit ScriptedPrintServer(std::shared_ptr<ui::PrintServer> behind = nullptr)
        : behind_(std::move(behind)) {}

    // How the request goes from now on: first it stands still for `stall`, whatever its bound.
    void on(Request request, Way way, std::chrono::milliseconds stall = {}) {
        const std::lock_guard lock(mutex_);
        scripts_[request] = {way, stall};
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool reached(Request request) const {
        const std::lock_guard lock(mutex_);
        return std::find(requests_.begin(), requests_.end(), request) != requests_.end();
    }
    std::vector<Request> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    // Of its own printer: the documents it took whole, and the jobs made that have neither
    // their document nor were cancelled.
    int documentsTaken() const {
        const std::lock_guard lock(mutex_);
        return documentsTaken_;
    }
    std::size_t unfinishedJobs() const {
        const std::lock_guard lock(mutex_);
        return openJobs_.size();
    }

    Printer findDefaultPrinter(const ui::WaitBound& bound) override {
        if (const std::optional<ui::Reply> reply = act(Request::findDefaultPrinter, bound)) {
            return {*reply, {}};
        }
        return behind_ ? behind_->findDefaultPrinter(bound) : Printer{ui::Reply::done, "scripted"};
    }

    Connected connect(const ui::WaitBound& bound) override {
        if (const std::optional<ui::Reply> reply = act(Request::connect, bound)) {
            return {*reply, nullptr};
        }
        std::unique_ptr<Connection> behind;
        if (behind_) {
            Connected connected = behind_->connect(bound);
            if (!connected.connection) {
                return connected;
            }
            behind = std::move(connected.connection);
        }
        return {ui::Reply::done,
                std::make_unique<ScriptedConnection>(*this, bound, std::move(behind))};
    }

  private:
    struct Script {
        Way way = Way::answer;
        std::chrono::milliseconds stall{0};
    };

    // Notes the request and does what its script says: nothing, when it is to be answered.
    std::optional<ui::Reply> act(Request request, const ui::WaitBound& bound) {
        Script script;
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
            script = scripts_[request];
        }
        std::this_thread::sleep_for(script.stall);
        constexpr std::chrono::milliseconds kLook{5};
        switch (script.way) {
            case Way::answer:
                break;
            case Way::refuse:
                return ui::Reply::refused;
            case Way::beSilent:
                while (!bound.over()) {
                    std::this_thread::sleep_for(kLook);
                }
                return ui::Reply::silent;
            case Way::hold: {
                std::unique_lock lock(mutex_);
                while (!released_ && !(bound.givenUp != nullptr && bound.givenUp->load())) {
                    changed_.wait_for(lock, kLook);
                }
                break;
            }
        }
        return std::nullopt;
    }

    class ScriptedConnection : public Connection {
      public:
        ScriptedConnection(ScriptedPrintServer& server, const ui::WaitBound& bound,
                           std::unique_ptr<Connection> behind)
            : server_(server), bound_(bound), behind_(std::move(behind)) {}

        Created createJob(const std::string& printer, const std::string& title) override {
            if (const std::optional<ui::Reply> reply = server_.act(Request::createJob, bound_)) {
                return {*reply, 0};
            }
            if (behind_) {
                return behind_->createJob(printer, title);
            }
            const std::lock_guard lock(server_.mutex_);
            server_.openJobs_.insert(++server_.lastJob_);
            return {ui::Reply::done, server_.lastJob_};
        }
        ui::Reply sendDocument(const std::string& printer, int job, const std::string& title,
                               std::string_view document) override {
            if (const std::optional<ui::Reply> reply = server_.act(Request::sendDocument, bound_)) {
                return *reply;
            }
            documentJob_ = job;
            return behind_ ? behind_->sendDocument(printer, job, title, document) : ui::Reply::done;
        }
        ui::Reply finishDocument(const std::string& printer) override {
            if (const std::optional<ui::Reply> reply =
                    server_.act(Request::finishDocument, bound_)) {
                return *reply;
            }
            if (behind_) {
                return behind_->finishDocument(printer);
            }
            const std::lock_guard lock(server_.mutex_);
            server_.openJobs_.erase(documentJob_);
            ++server_.documentsTaken_;
            return ui::Reply::done;
        }
        void cancelJob(const std::string& printer, int job, const ui::WaitBound& bound) override {
            if (server_.act(Request::cancelJob, bound)) {
                return;
            }
            if (behind_) {
                behind_->cancelJob(printer, job, bound);
                return;
            }
            const std::lock_guard lock(server_.mutex_);
            server_.openJobs_.erase(job);
        }
        ui::JobState jobState(int job) override {
            if (const std::optional<ui::Reply> reply = server_.act(Request::jobState, bound_)) {
                return *reply == ui::Reply::refused ? ui::JobState::stopped : ui::JobState::unknown;
            }
            return behind_ ? behind_->jobState(job) : ui::JobState::completed;
        }

      private:
        ScriptedPrintServer& server_;  // outlives its connections, which its jobs' threads hold
        ui::WaitBound bound_;
        std::unique_ptr<Connection> behind_;
        int documentJob_ = 0;
    };

    std::shared_ptr<ui::PrintServer> behind_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Request, Script> scripts_;
    bool released_ = false;
    std::vector<Request> requests_;
    int lastJob_ = 0;
    std::set<int> openJobs_;
    int documentsTaken_ = 0;
};

inline void PrintTo(ScriptedPrintServer::Request request, std::ostream* out) {
    constexpr const char* kNames[] = {
        "findDefaultPrinter", "connect",   "createJob", "sendDocument",
        "finishDocument",     "cancelJob", "jobState"};
    *out << kNames[static_cast<int>(request)];
}

}  // namespace worksheet::testing
