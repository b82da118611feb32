#include "print_with_name.h"

#include <string>

#include "pdf_file_name.h"

namespace worksheet {

namespace {

// Steps 3 to 5 of a print: the name in the label, the ink kept as the background, and the
// window's page made in landscape, with the name on it.
PageRequest labelAndMakePage(Worksheet& ws, const std::string& name) {
    ws.scene.Label7.caption = std::string(kNamePrefix) + name;
    ws.nameOnPage = name;
    ws.ink.keepAsBackground();
    const PageRequest page{ws.controls.caption, name, pdfFileName(name),
                           PageOrientation::landscape};
    ws.platform.makePage(page);
    return page;
}

std::string_view saveFailureMessage(PdfWrite result) {
    switch (result) {
        case PdfWrite::folderNotWritable:
            return kFolderNotWritableMessage;
        case PdfWrite::diskFull:
            return kDiskFullMessage;
        case PdfWrite::cannotCreate:
            return kCannotCreateMessage;
        case PdfWrite::saved:
        case PdfWrite::failed:
            break;
    }
    return kSaveFailedMessage;
}

// Saves the page made last under a name the pupil chooses; after a failure the pupil is told
// why and may choose another place, until the file is saved or the choice cancelled.
void savePage(Worksheet& ws) {
    Platform& platform = ws.platform;
    for (;;) {
        const std::string path = platform.choosePdfPath(pdfFileName(ws.nameOnPage), kSavePdfTitle);
        if (path.empty()) {
            return;
        }
        const PdfWrite result = platform.writePdf(path);
        if (result == PdfWrite::saved) {
            return;
        }
        platform.showErrorMessage(saveFailureMessage(result), kSavePdfTitle);
    }
}

}  // namespace

void command6Click(Worksheet& ws) {
    Platform& platform = ws.platform;
    if (ws.pageOnItsWay) {
        platform.showErrorMessage(kStillSendingMessage, kPrintTitle);
        return;
    }
    // The server is asked for the printer while the pupil types, so that a slow one costs
    // no time and a silent one is known by the time the name is in.
    platform.startPrintJob();
    const std::string name = platform.inputBox(kNamePrompt, kPrintTitle);
    if (name.empty()) {
        platform.dropPrintJob();
        return;
    }
    const PageRequest page = labelAndMakePage(ws, name);
    ws.pageOnItsWay = true;
    platform.sendPage(page);
}

void pageSendFinished(Worksheet& ws, PrintOutcome outcome) {
    ws.pageOnItsWay = false;
    std::string_view reason;
    switch (outcome) {
        case PrintOutcome::printed:
            return;
        case PrintOutcome::noPrinter:
            reason = kNoPrinterMessage;
            break;
        case PrintOutcome::noAnswer:
            reason = kNoAnswerMessage;
            break;
        case PrintOutcome::refused:
            reason = kRefusedMessage;
            break;
    }
    const std::string text = std::string(reason) + std::string(kPdfOfferMessage);
    if (ws.platform.askSaveOrClose(text, kPrintTitle, kSavePdfButton, kCloseButton)) {
        savePage(ws);
    }
}

void savePdfWithName(Worksheet& ws) {
    Platform& platform = ws.platform;
    // The page made for the job on its way is the one its failure offers to save.
    if (ws.pageOnItsWay) {
        platform.showErrorMessage(kStillSendingMessage, kPrintTitle);
        return;
    }
    const std::string name = platform.inputBox(kNamePrompt, kPrintTitle);
    if (name.empty()) {
        return;
    }
    labelAndMakePage(ws, name);
    savePage(ws);
}

}  // namespace worksheet
