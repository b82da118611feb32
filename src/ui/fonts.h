#pragma once

#include <QFont>

namespace ui {

// The window's design names two Windows faces. Where they are not installed, the IPA
// proportional faces stand in for them with the same sizes and weights.
inline const QString kGothicFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMinchoFace = QStringLiteral("ＭＳ Ｐ明朝");

void installFontSubstitutes();

// Point sizes of the design converted at 96 dpi, so that text keeps the size the fixed layout
// was made for whatever dpi a screen reports: 12 pt = 16 px, 21.75 pt = 29 px, 24 pt = 32 px.
QFont designFont(const QString& face, double points, bool bold = false);

// As designFont, for text that the pupil types.
QFont textFont(const QString& face, double points);

// The window's default font: option buttons, check boxes and instruction labels.
QFont defaultUiFont();

}  // namespace ui
