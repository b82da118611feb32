#include "print_hooks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcut>
#include <chrono>

#include "form1.h"
#include "pages_at_exit.h"
#include "printing/print_with_name.h"

namespace ui {

namespace {

// From the end of the event loop to the end of the process, the pages kept as PDFs included;
// the last second of it is for the writing.
constexpr std::chrono::seconds kLongestWaitAtExit{10};
constexpr std::chrono::seconds kTimeToKeepPages{1};

}  // namespace

void connectPrinting(Form1& form) {
    form.printJobs().setOutcomeHandler([&form](worksheet::PrintOutcome outcome) {
        form.session().pageSendFinished(outcome);
        form.refresh();
    });
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &form);
    QObject::connect(print, &QShortcut::activated, &form, [&form] {
        // As the pupil's click: a hidden or disabled button takes none.
        if (auto* button = form.findChild<QAbstractButton*>(QStringLiteral("Command6"))) {
            if (button->isVisible()) {
                button->click();
            }
        }
    });
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &form);
    QObject::connect(save, &QShortcut::activated, &form, [&form] {
        form.session().savePdfWithName();
        form.refresh();
    });
}

void finishPrinting(Form1& form) {
    const auto end = std::chrono::steady_clock::now() + kLongestWaitAtExit;
    PrintJobs& jobs = form.printJobs();
    // An outcome already on its way to the window opens no box over the closed window.
    jobs.stopTelling();
    form.hide();
    QCoreApplication::processEvents();  // lets the window system take the window away now
    for (const UnsentPage& page : jobs.finish(end - kTimeToKeepPages)) {
        keepPageAtExit(page);
    }
}

}  // namespace ui
