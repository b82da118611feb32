#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "worksheet/platform.h"
#include "worksheet/scene.h"

namespace web {

// The worksheet's platform operations in the page: the modal HTML dialogs (answered while the
// core waits, through Asyncify), the browser's print dialog in place of the default printer,
// the screen that says the worksheet has ended, and the browser's store for the pupil's work.
class WebPlatform : public worksheet::Platform {
  public:
    // The scene is made with the worksheet that this platform serves; nothing prints before.
    void attachScene(const worksheet::Scene& scene) { scene_ = &scene; }

    void showErrorMessage(std::string_view text, std::string_view title) override;
    std::string inputBox(std::string_view prompt, std::string_view title) override;

    // The browser's print dialog stands in for the default printer: there always is one, no
    // server to wait for, and whether the pupil printed or cancelled there is not told to the
    // page. So a page is always handed over, and the offer of a PDF after a failure never
    // comes: the browser's dialog itself offers to save the page as a PDF.
    void startPrintJob() override {}
    void dropPrintJob() override {}
    void makePage(const worksheet::PageRequest&) override {}
    void sendPage(const worksheet::PageRequest& page) override;
    bool askSaveOrClose(std::string_view, std::string_view, std::string_view,
                        std::string_view) override {
        return false;
    }
    std::string choosePdfPath(std::string_view, std::string_view) override { return {}; }
    worksheet::PdfWrite writePdf(const std::string&) override {
        return worksheet::PdfWrite::failed;
    }
    // Whether a page went to the browser's print dialog since the last call; the bridge then
    // tells the core that it was handed over.
    bool takeHandedOverPage() { return std::exchange(pageHandedOver_, false); }

    void endProgram() override;

    // The page writes the record into IndexedDB without waiting for it (keeping.js).
    void keepWork(std::vector<std::uint8_t> record) override;
    void forgetWork() override;

  private:
    const worksheet::Scene* scene_ = nullptr;
    bool pageHandedOver_ = false;
};

}  // namespace web
