#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "colour.h"

namespace worksheet {

// The operations of the outside world that the worksheet's data cannot express.
// The window implements them with Qt; the tests with a recording fake.
class Platform {
  public:
    virtual ~Platform() = default;

    // The ink of the drawing surface: a persistent raster over a background picture.
    virtual void setDrawWidth(int pixels) = 0;
    virtual void drawSegment(float x1, float y1, float x2, float y2, Rgb colour) = 0;
    virtual void clearSurface() = 0;  // brings back the background picture
    virtual void keepPictureAsBackground() = 0;

    // Modal boxes. The message box has an OK button and the error icon. The input box
    // returns the text entered, or "" when it is cancelled; '\r' in its prompt breaks the line.
    virtual void showErrorMessage(std::string_view text, std::string_view title) = 0;
    virtual std::string inputBox(std::string_view prompt, std::string_view title) = 0;

    // The system's default printer. The calls after hasDefaultPrinter() report whether they
    // worked, so that a page that was not printed is never taken for printed.
    virtual bool hasDefaultPrinter() = 0;
    virtual void setPrinterOrientation(int orientation) = 0;  // 1 portrait, 2 landscape
    virtual bool printWindow() = 0;
    virtual bool endPrintJob() = 0;

    virtual void endProgram() = 0;

    // The ink's part of undo. The platform gathers every change of the raster, the background
    // picture and the drawing width into one open record. markInk() closes that record and
    // opens the next; what it closed comes back as an id, or as id 0 when nothing changed.
    // exchangeInk(id) swaps the ink that the record holds with the ink on the surface, so the
    // first call undoes the record and the next redoes it; it opens a fresh record, and the
    // caller applies records in the order of their actions. forgetInk(id) lets one go.
    struct InkRecord {
        std::uint64_t id = 0;
        std::size_t bytes = 0;  // memory the record holds
    };
    virtual InkRecord markInk() = 0;
    virtual void exchangeInk(std::uint64_t id) = 0;
    virtual void forgetInk(std::uint64_t id) = 0;
};

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

}  // namespace worksheet
