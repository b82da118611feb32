#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace ui {

void installFontSubstitutes() {
    const QStringList families = QFontDatabase::families();
    if (!families.contains(kGothicFace)) {
        QFont::insertSubstitutions(kGothicFace,
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    }
    if (!families.contains(kMinchoFace)) {
        QFont::insertSubstitutions(kMinchoFace,
                                   {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")});
    }
}

QFont designFont(const QString& face, double points, bool bold) {
    QFont font(face);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont defaultUiFont() {
    return designFont(kGothicFace, 9);
}

}  // namespace ui
