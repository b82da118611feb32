#pragma once

#include <QPointF>
#include <vector>

#include "ui/form1.h"
#include "worksheet/controls.h"

namespace screenshots {

// Works the window as a pupil would, through the worksheet's session, and shows the result on
// the widgets after each step. Pointer positions are pixels of the drawing surface.
class WindowDriver {
  public:
    explicit WindowDriver(ui::Form1& window) : window_(window) {}

    // The click of the command button whose data is `button`.
    void click(worksheet::CommandButton worksheet::Controls::*button);
    void clickOption(worksheet::OptionId option);

    // The left button: pressed, moved along the path in short steps, released.
    void stroke(const std::vector<QPointF>& path);
    void clickAt(QPointF at) { stroke({at}); }
    void drag(QPointF from, QPointF to) { stroke({from, to}); }

    const worksheet::WorksheetState& state() const { return window_.worksheet().state; }

  private:
    ui::Form1& window_;
};

}  // namespace screenshots
