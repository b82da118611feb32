#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    ui::installFontSubstitutes();
    QApplication app(argc, argv);
    ui::Form1 window;
    window.show();
    return app.exec();
}
