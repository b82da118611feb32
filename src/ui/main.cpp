#include <QApplication>

#include "application.h"
#include "form1.h"
#include "print_hooks.h"
#include "termination_signals.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::quitOnTerminationSignals();
    // The pupil's work outlives a crash: kept in the user's state folder.
    ui::Form1 window(std::make_unique<ui::WorkKeeper>(ui::WorkKeeper::programStateFolder()));
    window.show();
    const int status = QApplication::exec();
    ui::finishPrinting(window, window.printJobs());
    return status;
}
