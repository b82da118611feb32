#pragma once

#include <QByteArray>
#include <memory>
#include <utility>

#include "ui/print_jobs.h"
#include "ui/printed_page.h"
#include "worksheet/platform.h"

class QWidget;

namespace ui {

class WorkKeeper;

// The worksheet's platform operations on Qt: modal boxes over the window, print jobs on the
// print server's default printer, the page as a PDF file, the end of the program and the
// keeping of the pupil's work.
class QtPlatform : public worksheet::Platform {
  public:
    QtPlatform(QWidget& window, std::unique_ptr<PrintJobs> printJobs)
        : window_(window), printJobs_(std::move(printJobs)) {}

    // What draws the window for its page. The window's widgets are made after the worksheet
    // that this platform serves; no page is made before.
    void drawPagesWith(WindowDrawing drawWindow) { drawWindow_ = std::move(drawWindow); }
    // Where the work is kept; none (tests, the picture program) keeps nothing.
    void keepWorkWith(WorkKeeper* keeper) { keeper_ = keeper; }
    // Whether work was handed to be kept since the last call.
    bool takeWorkHandedOver() { return std::exchange(workHandedOver_, false); }

    PrintJobs& printJobs() { return *printJobs_; }

    void showErrorMessage(std::string_view text, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title) override;

    void startPrintJob() override;
    void dropPrintJob() override;
    void makePage(const worksheet::PageRequest& page) override;
    void sendPage(const worksheet::PageRequest& page) override;
    bool askSaveOrClose(std::string_view text, std::string_view title, std::string_view saveButton,
                        std::string_view closeButton) override;
    std::string choosePdfPath(std::string_view proposedFileName, std::string_view title) override;
    worksheet::PdfWrite writePdf(const std::string& path) override;

    void endProgram() override;

    void keepWork(std::vector<std::uint8_t> record) override;
    void forgetWork() override;

  private:
    QWidget& window_;  // the boxes' parent
    WindowDrawing drawWindow_;
    WorkKeeper* keeper_ = nullptr;
    bool workHandedOver_ = false;
    std::unique_ptr<PrintJobs> printJobs_;
    QByteArray page_;  // the page made last, for the printer and the PDF file alike
};

}  // namespace ui
