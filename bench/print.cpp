// Printing and the window's thread: how long "印刷" holds it from the name's Return until its
// event loop turns again, and the longest gap between two turns of that loop while a page goes
// to a print server that takes the connection and never answers.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/qt_app.h"
#include "support/silent_print_server.h"
#include "ui/form1.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the name box with a name, noting the moment of the Return, and closes the box that
// tells of a page not printed.
class Answerer {
  public:
    Answerer() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->setTextValue(QStringLiteral("山田花子"));
                returned = Clock::now();
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->reject();  // 閉じる
            }
        });
        timer_.start();
    }
    Clock::time_point returned;

  private:
    QTimer timer_;
};

std::unique_ptr<ui::Form1> shownWindow() {
    worksheet::testing::qtApp();
    auto form = std::make_unique<ui::Form1>();
    form->show();
    QApplication::processEvents();
    return form;
}

void waitForTheOutcome(ui::Form1& form) {
    while (form.worksheet().pageOnItsWay) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// From the name's Return to the end of the click's handling, after which the loop turns: the
// label, the kept ink, the page made as a PDF and handed to its job. No print server listens.
void BM_PrintHoldsTheWindowAfterTheName(benchmark::State& state) {
    const std::filesystem::path nowhere =
        std::filesystem::temp_directory_path() / "worksheet-bench-no-print-server.sock";
    std::filesystem::remove(nowhere);
    setenv("CUPS_SERVER", nowhere.c_str(), 1);
    auto form = shownWindow();
    auto* print = form->findChild<QAbstractButton*>(QStringLiteral("Command6"));
    Answerer answerer;
    for (auto _ : state) {
        print->click();
        const auto held = Clock::now() - answerer.returned;
        state.SetIterationTime(std::chrono::duration<double>(held).count());
        waitForTheOutcome(*form);
    }
}
BENCHMARK(BM_PrintHoldsTheWindowAfterTheName)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// The longest gap between two turns of the loop from the name's Return until the window hears
// that the silent server did not answer (some ten seconds).
void BM_LongestGapWhileSendingToASilentServer(benchmark::State& state) {
    worksheet::testing::SilentPrintServer silent;
    setenv("CUPS_SERVER", silent.path().c_str(), 1);
    auto form = shownWindow();
    auto* print = form->findChild<QAbstractButton*>(QStringLiteral("Command6"));
    Answerer answerer;
    double longestMs = 0;
    for (auto _ : state) {
        print->click();
        Clock::time_point last = Clock::now();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        probe.start();
        waitForTheOutcome(*form);
    }
    state.counters["longest_gap_ms"] = longestMs;
}
BENCHMARK(BM_LongestGapWhileSendingToASilentServer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
