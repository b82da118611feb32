#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "print_test_support.h"
#include "support/qt_app.h"

namespace worksheet::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path kPrivateCups = fs::path(__FILE__).parent_path() / "private-cups";

inline bool onPath(const char* program) {
    return runCommand(std::string("command -v ") + program + " >/dev/null 2>&1").exitCode == 0;
}

inline std::set<fs::path> pdfsIn(const fs::path& folder) {
    std::set<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".pdf") {
            found.insert(e.path());
        }
    }
    return found;
}

// The worksheet printed through a print server of the suite's own, with a cups-pdf queue as
// the system's default printer. CUPS takes the server's address once, on its first use, so
// the suite's tests share one server. It needs root: elsewhere the tests are skipped.
class PrivatePrintServer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { startServer(0); }

    // With a TCP port, the server also listens on 127.0.0.1 there, under any name.
    static void startServer(int tcpPort) {
        if (geteuid() != 0) {
            cannotRun = "the cups-pdf backend of the print server runs only as root";
            return;
        }
        for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm", "pdfimages", "cupsreject"}) {
            if (!onPath(tool)) {
                cannotRun = std::string(tool) + " is missing (packages poppler-utils, cups-client)";
                return;
            }
        }
        const CommandResult started =
            runCommand(shellQuoted(kPrivateCups.string()) + " start " + std::to_string(getpid()) +
                       (tcpPort > 0 ? " " + std::to_string(tcpPort) : "") + " 2>&1");
        if (started.exitCode != 0) {
            (started.exitCode == 2 ? cannotRun : startFailure) = started.output;
            return;
        }
        root = started.output.substr(0, started.output.find_last_not_of('\n') + 1);

        // Before the application asks for any printer.
        setenv("CUPS_SERVER", (root / "run" / "cups.sock").c_str(), 1);
        unsetenv("PRINTER");
        unsetenv("LPDEST");
        qtApp();
    }

    static void TearDownTestSuite() {
        if (!root.empty()) {
            runCommand(shellQuoted(kPrivateCups.string()) + " stop " + shellQuoted(root.string()));
            root.clear();
        }
    }

    void SetUp() override {
        if (!cannotRun.empty()) {
            SKIP_OR_FAIL(cannotRun);
        }
        ASSERT_TRUE(startFailure.empty()) << startFailure;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        queue = defaultPrinterName();
        ASSERT_TRUE(queue.starts_with("worksheet-pdf-")) << queue;
        spooledBefore = submittedDocuments();

        window = std::make_unique<ui::Form1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The default printer, as the print server names it.
    static std::string defaultPrinterName() {
        const std::string out = runCommand("lpstat -d 2>/dev/null").output;
        const std::size_t colon = out.find(": ");
        return colon == std::string::npos ? std::string()
                                          : out.substr(colon + 2, out.find('\n') - colon - 2);
    }

    // Processes events until the server has the given number of new documents.
    bool waitForSubmittedDocuments(std::size_t count, std::chrono::milliseconds limit) const {
        return QTest::qWaitFor([&] { return newSubmittedDocuments().size() >= count; },
                               int(limit.count()));
    }

    // What the server keeps of each job: the document as the program submitted it.
    static std::set<fs::path> submittedDocuments() {
        std::set<fs::path> found;
        for (const fs::directory_entry& e : fs::directory_iterator(root / "spool")) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("d") && name.ends_with("-001")) {
                found.insert(e.path());
            }
        }
        return found;
    }

    std::vector<fs::path> newSubmittedDocuments() const {
        std::vector<fs::path> added;
        for (const fs::path& d : submittedDocuments()) {
            if (!spooledBefore.contains(d)) {
                added.push_back(d);
            }
        }
        return added;
    }

    static fs::path waitForQueueOutput() {
        for (auto waited = 0ms; waited < 60s; waited += 200ms) {
            for (const fs::path& pdf : pdfsIn(root / "out")) {
                if (runCommand("pdfinfo " + shellQuoted(pdf.string()) + " >/dev/null 2>&1")
                        .exitCode == 0) {
                    return pdf;
                }
            }
            std::this_thread::sleep_for(200ms);
        }
        return {};
    }

    static std::string serverLog() {
        return runCommand("cat " + shellQuoted((root / "log" / "error_log").string())).output;
    }

    static inline std::string cannotRun;
    static inline std::string startFailure;
    static inline fs::path root;
    std::string queue;
    std::set<fs::path> spooledBefore;
    std::unique_ptr<ui::Form1> window;
};

}  // namespace worksheet::testing
