#pragma once

#include <QByteArray>
#include <QPageLayout>

namespace ui {

class Form1;

// The window as one A4 page of a PDF document, in memory: what goes to the printer and what
// is saved as a PDF file. Empty if the document could not be made.
QByteArray makePageDocument(Form1& window, QPageLayout::Orientation orientation);

}  // namespace ui
