#pragma once

#include <functional>

class QWidget;

namespace ui {

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, whichever control of the window has the focus.
void addUndoKeys(QWidget& window, std::function<void()> undo, std::function<void()> redo);

}  // namespace ui
