#pragma once

#include <QPalette>

namespace ui {

// The worksheet's own colours for every role in every colour group: dark texts on the pale
// green window and on light button faces, whatever the desktop's colour scheme. Set on the
// window, it leaves no role for a dark desktop palette to fill in.
QPalette worksheetPalette();

}  // namespace ui
