#pragma once

#include <QByteArray>

#include "printed_page.h"
#include "worksheet/platform.h"

namespace ui {

// The window as one A4 page of a PDF document, in memory, as the request asks: what goes to
// the printer and what is saved as a PDF file. Empty if the document could not be made.
QByteArray makePageDocument(const WindowDrawing& drawWindow, const worksheet::PageRequest& page);

}  // namespace ui
