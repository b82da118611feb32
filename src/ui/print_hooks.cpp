#include "print_hooks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcut>
#include <QWidget>
#include <chrono>

#include "pages_at_exit.h"
#include "print_jobs.h"
#include "session/session.h"

namespace ui {

namespace {

// From the end of the event loop to the end of the process, the pages kept as PDFs included;
// the last second of it is for the writing.
constexpr std::chrono::seconds kLongestWaitAtExit{10};
constexpr std::chrono::seconds kTimeToKeepPages{1};

}  // namespace

void connectPrinting(QWidget& window, worksheet::Session& session, PrintJobs& jobs,
                     std::function<void()> refresh) {
    jobs.setOutcomeHandler([&session, refresh](worksheet::PrintOutcome outcome) {
        session.pageSendFinished(outcome);
        refresh();
    });
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &window);
    QObject::connect(print, &QShortcut::activated, &window, [&window] {
        // As the pupil's click: a hidden or disabled button takes none.
        if (auto* button = window.findChild<QAbstractButton*>(QStringLiteral("Command6"))) {
            if (button->isVisible()) {
                button->click();
            }
        }
    });
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &window);
    QObject::connect(save, &QShortcut::activated, &window, [&session, refresh] {
        session.savePdfWithName();
        refresh();
    });
}

void finishPrinting(QWidget& window, PrintJobs& jobs) {
    const auto end = std::chrono::steady_clock::now() + kLongestWaitAtExit;
    // An outcome already on its way to the window opens no box over the closed window.
    jobs.stopTelling();
    window.hide();
    QCoreApplication::processEvents();  // lets the window system take the window away now
    for (const UnsentPage& page : jobs.finish(end - kTimeToKeepPages)) {
        keepPageAtExit(page);
    }
}

}  // namespace ui
