#pragma once

#include "ui/default_printer.h"
#include "worksheet/platform.h"

namespace ui {

class Form1;
class GamenSurface;

// The worksheet's platform operations on Qt: the ink of the surface, modal boxes over the
// window, the system's default printer and the end of the program.
class QtPlatform : public worksheet::Platform {
  public:
    explicit QtPlatform(Form1& window) : window_(window) {}

    // The surface is made after the worksheet that this platform serves; no ink is drawn before.
    void attachSurface(GamenSurface& surface) { surface_ = &surface; }

    void setDrawWidth(int pixels) override;
    void drawSegment(float x1, float y1, float x2, float y2, worksheet::Rgb colour) override;
    void clearSurface() override;
    void keepPictureAsBackground() override;

    void showErrorMessage(std::string_view text, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title) override;

    bool hasDefaultPrinter() override;
    void setPrinterOrientation(int orientation) override;
    bool printWindow() override;
    bool endPrintJob() override;

    void endProgram() override;

    InkRecord markInk() override;
    void exchangeInk(std::uint64_t id) override;
    void forgetInk(std::uint64_t id) override;

  private:
    Form1& window_;
    GamenSurface* surface_ = nullptr;
    DefaultPrinter printer_;
};

}  // namespace ui
