#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "fonts.h"
#include "layout/form1_layout.h"
#include "qt_platform.h"
#include "session/session.h"
#include "surface_input.h"
#include "window_scale.h"
#include "work_keeper.h"
#include "worksheet_style.h"

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;

namespace ui {

class GamenSurface;
class SurfaceKeys;

// The worksheet's one window. It forwards the pupil's input to the worksheet's session and,
// after each call, shows the worksheet's data on its widgets.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    // With a keeper, the window opens the work it kept, if any, and keeps the work from then
    // on; without one it keeps nothing. Its pages go through the print jobs given, or else to
    // the system's print server.
    explicit Form1(std::unique_ptr<WorkKeeper> keeper = nullptr,
                   std::unique_ptr<PrintJobs> printJobs = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    worksheet::Session& session() { return session_; }
    const worksheet::Worksheet& worksheet() const { return session_.worksheet(); }
    const worksheet::History& history() const { return session_.history(); }
    GamenSurface* gamen() const { return gamen_; }
    PrintJobs& printJobs() { return platform_.printJobs(); }
    WorkKeeper* workKeeper() const { return keeper_.get(); }

    // Ctrl+Z and Ctrl+Y; both refresh the window when they changed something.
    void undo();
    void redo();

    // Shows the core's data on every widget and repaints what changed on the surface.
    void refresh();
    // Only the surface, after an event that changed no control (most of the surface's keys).
    void refreshSurface();

    // A pointer event of the surface, in design pixels of the surface: to the session, and
    // what it changed onto the window.
    void pointerEvent(PointerEvent kind, int buttons, int shift, float x, float y);

    // Draws the client area as the design lays it out at scale 1, whatever the window's size:
    // the printed page.
    void renderDesignLayout(QPainter& painter);

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    // Places and sizes every control, and its font, as the design at that scale.
    void layOut(const WindowScale& scale);
    void setTabOrderOfLayout();
    void connectHandlers();

    std::unique_ptr<WorksheetStyle> style_;
    std::unique_ptr<WorkKeeper> keeper_;
    QtPlatform platform_;
    worksheet::Session session_;
    GamenSurface* gamen_ = nullptr;
    SurfaceKeys* keys_ = nullptr;  // the surface's keys, its marks and its description
    WindowScale scale_;            // at which the controls are laid out
    // Each widget at the position of its row in the layout's table of its kind.
    std::array<QPushButton*, std::size(layout::kCommandButtons)> commandButtons_{};
    std::array<QRadioButton*, std::size(layout::kOptionButtons)> optionButtons_{};
    std::array<QCheckBox*, std::size(layout::kCheckBoxes)> checkBoxes_{};
    std::array<QLabel*, std::size(layout::kLabels)> labels_{};
};

}  // namespace ui
