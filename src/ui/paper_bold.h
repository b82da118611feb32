#pragma once

class QPainter;
class QPointF;
class QRectF;
class QString;

namespace ui {

// The worksheet's faces have no bold: the screen thickens their glyphs as it rasterizes them
// (FreeType's emboldening, in the font engine), while a PDF page embeds the regular face and
// would print bold text regular. On such a page the thickened outlines of the glyphs are
// filled over the text as vector drawing: the weight is the screen's, and the text stays text.

// Whether the painter's font is a bold made up from a regular face, on a device that would
// show it regular.
bool boldLostOnDevice(const QPainter& painter);

// Fills, in the pen's colour, the thickened outlines of what painter.drawText(baseline, text)
// draws in the painter's font.
void drawMadeUpBold(QPainter& painter, const QPointF& baseline, const QString& text);

// The same for painter.drawText(rect, flags, text), wherever that lays out the text.
void drawMadeUpBold(QPainter& painter, const QRectF& rect, int flags, const QString& text);

}  // namespace ui
