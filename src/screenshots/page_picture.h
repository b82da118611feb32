#pragma once

#include <QImage>

namespace ui {
class Form1;
}

namespace screenshots {

// The landscape A4 page that "印刷" sends to the printer, with the window as it stands now,
// at 150 dots per inch.
QImage printedPagePicture(ui::Form1& window);

}  // namespace screenshots
