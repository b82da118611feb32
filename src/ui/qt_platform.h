#pragma once

#include <QByteArray>

#include "ui/print_jobs.h"
#include "worksheet/platform.h"

namespace ui {

class Form1;
class GamenSurface;

// The worksheet's platform operations on Qt: the ink of the surface, modal boxes over the
// window, print jobs on the system's default printer, the page as a PDF file and the end of
// the program.
class QtPlatform : public worksheet::Platform {
  public:
    explicit QtPlatform(Form1& window) : window_(window) {}

    // The surface is made after the worksheet that this platform serves; no ink is drawn before.
    void attachSurface(GamenSurface& surface) { surface_ = &surface; }

    PrintJobs& printJobs() { return printJobs_; }

    void setDrawWidth(int pixels) override;
    void drawSegment(float x1, float y1, float x2, float y2, worksheet::Rgb colour) override;
    void clearSurface() override;
    void keepPictureAsBackground() override;

    void showErrorMessage(std::string_view text, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title) override;

    void startPrintJob() override;
    void dropPrintJob() override;
    void makePage(int orientation) override;
    void sendPage() override;
    bool askSaveOrClose(std::string_view text, std::string_view title, std::string_view saveButton,
                        std::string_view closeButton) override;
    std::string choosePdfPath(std::string_view proposedFileName, std::string_view title) override;
    worksheet::PdfWrite writePdf(const std::string& path) override;

    void endProgram() override;

    InkRecord markInk() override;
    void exchangeInk(std::uint64_t id) override;
    void forgetInk(std::uint64_t id) override;

  private:
    Form1& window_;
    GamenSurface* surface_ = nullptr;
    PrintJobs printJobs_;
    QByteArray page_;  // the page made last, for the printer and the PDF file alike
};

}  // namespace ui
