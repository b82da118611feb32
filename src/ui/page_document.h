#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>

class QPainter;
class QWidget;

namespace ui {

// Paints the window's client area, at the size of its design, onto the painter: scaled to fit
// `area` (from the painter's origin) with its aspect ratio kept, and centred. Text stays text
// and lines stay lines; images, the ink's included, go in pixel for pixel.
void paintWindowPage(QWidget& window, QPainter& painter, QSizeF area);

// The window as one A4 page of a PDF document, in memory: what goes to the printer and what
// is saved as a PDF file. Empty if the document could not be made.
QByteArray makePageDocument(QWidget& window, QPageLayout::Orientation orientation);

}  // namespace ui
