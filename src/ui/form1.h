#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "fonts.h"
#include "qt_platform.h"
#include "worksheet/history.h"
#include "worksheet/worksheet.h"
#include "worksheet_style.h"

class QCheckBox;
class QLabel;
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
    worksheet::History& history() { return *history_; }

    // Ctrl+Z and Ctrl+Y; both refresh the window when they changed something.
    void undo();
    void redo();

    // Shows the core's data on every widget and repaints what changed on the surface.
    void refresh();

  private:
    void buildControls();
    void setTabOrderOfLayout();
    void connectHandlers();
    void runHandler(void (*handler)(worksheet::Worksheet&));

    std::unique_ptr<WorksheetStyle> style_;
    QtPlatform platform_;
    worksheet::Worksheet worksheet_;
    std::optional<worksheet::History> history_;  // made once the worksheet is loaded
    GamenSurface* gamen_ = nullptr;
    std::array<QPushButton*, 11> command_{};  // Command1..Command10 at their own numbers
    std::array<QRadioButton*, 8> option1_{};
    std::array<QRadioButton*, 4> option2_{};
    std::array<QCheckBox*, 5> check1_{};
    QLabel* label1_ = nullptr;
    std::array<QLabel*, 5> label3_{};
    std::array<QLabel*, 2> label4_{};
    std::array<QLabel*, 3> label5_{};
};

}  // namespace ui
