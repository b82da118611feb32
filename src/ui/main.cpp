#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("inscribed-angle-worksheet"));
    QApplication::setApplicationDisplayName(QStringLiteral("円周角の定理を使った証明"));
    ui::installFontSubstitutes();
    ui::Form1 window;
    window.show();
    return QApplication::exec();
}
