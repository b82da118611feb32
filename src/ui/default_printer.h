#pragma once

#include <QPageLayout>
#include <memory>

class QPainter;
class QPrinter;

namespace ui {

class Form1;

// The system's default printer, used without a dialog: one job at a time, started by print()
// and sent by endJob(). The page shows the window's client area as the design lays it out,
// scaled to the printable area with its aspect ratio kept and centred, at the printer's own
// resolution.
class DefaultPrinter {
  public:
    DefaultPrinter();
    ~DefaultPrinter();
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;

    // Whether the system has a default printer now; asked afresh every time.
    bool available() const;

    // 1 portrait, 2 landscape; any other value leaves the orientation as it is.
    void setOrientation(int orientation);

    // Starts a job on the default printer and puts the window's image on its page.
    // False when there is no default printer or the job could not be started.
    bool print(Form1& window);

    // Ends the job; true only when the print server accepted it.
    bool endJob();

  private:
    void finishOpenJob();

    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace ui
