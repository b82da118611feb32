#pragma once

#include <functional>

class QPainter;
class QSizeF;

namespace ui {

// Draws the window's client area on the painter as the design lays it out at scale 1, with
// the surface as it is drawn for paper.
using WindowDrawing = std::function<void(QPainter&)>;

// Puts the window's client area, as the design lays it out whatever the window's size on the
// screen, on the page that the painter is open on: scaled to fill the printable area with its
// aspect ratio kept, centred in it, text and lines as vector drawing.
// The painter's origin is the top-left corner of that area. False when there is
// nothing to draw or the image could not be recorded.
bool paintWindowOnPage(QPainter& painter, const QSizeF& printableArea,
                       const WindowDrawing& drawWindow);

}  // namespace ui
