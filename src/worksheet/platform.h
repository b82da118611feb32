#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace worksheet {

// How a page on its way to the printer ended.
enum class PrintOutcome {
    printed,    // the server took the page
    noPrinter,  // no default printer, or no print server to ask
    noAnswer,   // the server did not answer in time
    refused,    // the server refused the job, or the job ended in an error
};

// How writing the PDF file ended.
enum class PdfWrite {
    saved,
    folderNotWritable,
    diskFull,
    cannotCreate,  // no file of that name can be made there
    failed,        // any other error of the file system
};

enum class PageOrientation { portrait, landscape };

// The page that a print or a PDF file asks for, as the worksheet fills it in.
struct PageRequest {
    std::string title;     // the window's caption: the document's title and the print job's name
    std::string name;      // the pupil's name, which the page shows after "名前："
    std::string fileName;  // the file name proposed for the page as a PDF
    PageOrientation orientation = PageOrientation::landscape;
};

// The operations of the outside world that the worksheet's data cannot express.
// The window implements them with Qt; the tests with a recording fake.
class Platform {
  public:
    virtual ~Platform() = default;

    // Modal boxes. The message box has an OK button and the error icon. The input box
    // returns the text entered, or "" when it is cancelled; '\r' in its prompt breaks the line.
    virtual void showErrorMessage(std::string_view text, std::string_view title) = 0;
    virtual std::string inputBox(std::string_view prompt, std::string_view title) = 0;

    // Printing on the system's default printer, and the page as a PDF file. Everything that
    // talks to the print server happens away from the window's thread, so that no server can
    // hold up the window: a print job is started, handed its page, and its outcome comes back
    // later on the window's thread through pageSendFinished() (printing/print_with_name.h).
    virtual void startPrintJob() = 0;  // begins looking for the default printer at once
    virtual void dropPrintJob() = 0;   // the job started last will get no page
    // Makes the window's page, one page as the request says, and keeps it: the same document
    // goes to the printer and into the PDF file.
    virtual void makePage(const PageRequest& page) = 0;
    // Hands the page made last for that request to the job started last.
    virtual void sendPage(const PageRequest& page) = 0;
    // A box with the error icon and two buttons, the first the default; true for the first.
    virtual bool askSaveOrClose(std::string_view text, std::string_view title,
                                std::string_view saveButton, std::string_view closeButton) = 0;
    // The pupil chooses where the PDF goes, starting from the proposed file name in the
    // documents folder; "" when the choice is cancelled.
    virtual std::string choosePdfPath(std::string_view proposedFileName,
                                      std::string_view title) = 0;
    // Writes the page made last to the path whole, or leaves no file there.
    virtual PdfWrite writePdf(const std::string& path) = 0;

    virtual void endProgram() = 0;

    // The pupil's work, kept so that it outlives a crash, a killed program or a thrown-away
    // tab: the record (session/kept_work.h) replaces the one kept before. The platform writes
    // it away from the window's thread; when that fails it tells the session
    // (Session::keepingFailed). forgetWork() ends the work for good: nothing is kept after it.
    virtual void keepWork(std::vector<std::uint8_t> record) = 0;
    virtual void forgetWork() = 0;
};

}  // namespace worksheet
