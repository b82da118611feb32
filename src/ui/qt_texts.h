#pragma once

class QCoreApplication;

namespace ui {

// The worksheet speaks Japanese whatever the desktop's language, and so do the buttons that Qt
// puts in its boxes ("キャンセル" in the name box). Without Qt's translations installed the
// boxes keep Qt's English buttons. Returns whether the translations were found.
bool installJapaneseQtTexts(QCoreApplication& app);

}  // namespace ui
