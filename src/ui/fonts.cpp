#include "fonts.h"

#include <QStringList>
#include <cmath>

namespace ui {

void installFontSubstitutes() {
    // Qt tries a substitute only when the named face itself is not installed, so machines
    // that have the original faces keep them. Asking the font database first would load every
    // font of the system at start-up.
    QFont::insertSubstitutions(kGothicFace,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(kMinchoFace,
                               {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")});
}

QFont designFont(const QString& face, double points, bool bold) {
    QFont font(face);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    // The worksheet's own texts are all in the face (or its IPA substitute), so no fallback
    // faces need to be looked up for them; that lookup was most of the start-up time.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return font;
}

QFont textFont(const QString& face, double points) {
    QFont font = designFont(face, points);
    // A pupil's name may hold any character: let Qt find a face for those the design lacks.
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont defaultUiFont() {
    return designFont(kGothicFace, 9);
}

}  // namespace ui
