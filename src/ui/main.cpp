#include <QApplication>

#include "application.h"
#include "form1.h"
#include "print_hooks.h"
#include "termination_signals.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::quitOnTerminationSignals();
    ui::Form1 window;
    window.show();
    const int status = QApplication::exec();
    ui::finishPrinting(window);
    return status;
}
