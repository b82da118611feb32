#include "print_with_name.h"

#include <string>

namespace worksheet {

void command6Click(Worksheet& ws) {
    Platform& platform = ws.platform;
    // Asked before the name, so that a pupil without a printer neither types in vain nor
    // finds the surface's ink fixed for a page that never came out.
    if (!platform.hasDefaultPrinter()) {
        platform.showErrorMessage(kNoPrinterMessage, kPrintTitle);
        return;
    }

    const std::string name = platform.inputBox(kNamePrompt, kPrintTitle);
    if (name.empty()) {
        return;
    }

    ws.scene.Label7.caption = std::string(kNamePrefix) + name;
    platform.keepPictureAsBackground();
    platform.setPrinterOrientation(kLandscape);
    // The job is ended even when the page could not be put on it, so that nothing is left
    // half open. The name and the kept ink stay as they are: pressing "印刷" again retries.
    const bool printed = platform.printWindow();
    const bool sent = platform.endPrintJob();
    if (!printed || !sent) {
        platform.showErrorMessage(kPrintFailedMessage, kPrintTitle);
    }
}

}  // namespace worksheet
