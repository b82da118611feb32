/*
 * Loads Qt's own `qtbase` texts for Japanese from its translations folder and hands them to the
 * application.
 */
#include "qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool installJapaneseQtTexts(QCoreApplication& app) {
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise it would stay with its parent, unused.
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

}  // namespace ui
