#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("inscribed-angle-worksheet"));
    // Ties the window to its desktop entry; a display name would be appended to the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("inscribed-angle-worksheet"));
    ui::installFontSubstitutes();
    ui::Form1 window;
    window.show();
    return QApplication::exec();
}
