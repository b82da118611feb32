#pragma once

#include <functional>

class QWidget;

namespace worksheet {
class Session;
}

namespace ui {

class PrintJobs;

// Ties the window to its print jobs: each page's outcome goes to the worksheet and the window
// is refreshed after it, Ctrl+P acts as "印刷" and Ctrl+S saves the named page as a PDF file.
void connectPrinting(QWidget& window, worksheet::Session& session, PrintJobs& jobs,
                     std::function<void()> refresh);

// At the end of the program, however it ends ("終了", the window's close button, a logout):
// hides the window at once and opens no box any more, then keeps the process until every page
// on its way has been taken by the print server, so that a pupil who prints and quits still
// gets the page. A page that did not get there, or that failed, is kept as a PDF file
// (pages_at_exit.h). All within ten seconds.
void finishPrinting(QWidget& window, PrintJobs& jobs);

}  // namespace ui
