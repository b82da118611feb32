#pragma once

class QApplication;

namespace ui {

// What the worksheet sets on its application before the window is made: its names, the
// stand-ins for the design's faces, and Qt's own texts in Japanese.
void prepareApplication(QApplication& app);

}  // namespace ui
