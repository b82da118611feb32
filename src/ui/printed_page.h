#pragma once

class QPainter;
class QSizeF;
class QWidget;

namespace ui {

// Puts the widget's image on the page that the painter is open on: scaled to fill the
// printable area with its aspect ratio kept, centred in it, text and lines as vector drawing.
// The painter's origin is the top-left corner of that area. False when there is
// nothing to draw or the image could not be recorded.
bool paintWindowOnPage(QPainter& painter, const QSizeF& printableArea, QWidget& window);

}  // namespace ui
