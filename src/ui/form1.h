#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "fonts.h"
#include "layout/form1_layout.h"
#include "qt_platform.h"
#include "window_scale.h"
#include "worksheet/history.h"
#include "worksheet/worksheet.h"
#include "worksheet_style.h"

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;

namespace ui {

class GamenSurface;

// The worksheet's one window. It forwards the pupil's input to the core's handlers and, after
// each handler, shows the core's data on its widgets.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    worksheet::Worksheet& worksheet() { return worksheet_; }
    GamenSurface* gamen() const { return gamen_; }
    PrintJobs& printJobs() { return platform_.printJobs(); }
    worksheet::History& history() { return *history_; }

    // Ctrl+Z and Ctrl+Y; both refresh the window when they changed something.
    void undo();
    void redo();

    // Shows the core's data on every widget and repaints what changed on the surface.
    void refresh();

    // Draws the client area as the design lays it out at scale 1, whatever the window's size:
    // the printed page.
    void renderDesignLayout(QPainter& painter);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    // Places and sizes every control, and its font, as the design at that scale.
    void layOut(const WindowScale& scale);
    void setTabOrderOfLayout();
    void connectHandlers();
    void runHandler(void (*handler)(worksheet::Worksheet&));

    std::unique_ptr<WorksheetStyle> style_;
    QtPlatform platform_;
    worksheet::Worksheet worksheet_;
    std::optional<worksheet::History> history_;  // made once the worksheet is loaded
    GamenSurface* gamen_ = nullptr;
    WindowScale scale_;  // at which the controls are laid out
    // Each widget at the position of its row in the layout's table of its kind.
    std::array<QPushButton*, std::size(layout::kCommandButtons)> commandButtons_{};
    std::array<QRadioButton*, std::size(layout::kOptionButtons)> optionButtons_{};
    std::array<QCheckBox*, std::size(layout::kCheckBoxes)> checkBoxes_{};
    std::array<QLabel*, std::size(layout::kLabels)> labels_{};
};

}  // namespace ui
