#include <QApplication>

#include "application.h"
#include "form1.h"
#include "print_hooks.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::Form1 window;
    window.show();
    const int status = QApplication::exec();
    ui::finishPrinting(window);
    return status;
}
