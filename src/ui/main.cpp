#include <QApplication>

#include "application.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::Form1 window;
    window.show();
    return QApplication::exec();
}
