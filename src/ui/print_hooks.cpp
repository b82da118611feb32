/*
 * Ties the print jobs and two shortcuts to the form's session, and at the end of the program holds
 * the calling thread for a bounded time. Each handler changes the session or clicks a button
 * first; the outcome and save handlers then refresh the form.
 */
#include "print_hooks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcut>
#include <chrono>

#include "form1.h"

namespace ui {

namespace {

constexpr std::chrono::seconds kLongestWaitAtExit{10};

}  // namespace

void connectPrinting(Form1& form) {
    // The handler keeps a reference to the form, so it must not be called once the form is gone.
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
    form.hide();
    QCoreApplication::processEvents();  // lets the window system take the window away now
    // A steady clock deadline is unaffected by changes to the system time.
    form.printJobs().waitUntilHandedOver(std::chrono::steady_clock::now() + kLongestWaitAtExit);
}

}  // namespace ui
