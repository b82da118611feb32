#include "application.h"

#include <QApplication>

#include "fonts.h"
#include "qt_texts.h"

namespace ui {

void prepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("inscribed-angle-worksheet"));
    // Ties the window to its desktop entry; a display name would be appended to the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("inscribed-angle-worksheet"));
    installFontSubstitutes();
    installJapaneseQtTexts(app);
}

}  // namespace ui
