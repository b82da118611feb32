#pragma once

namespace ui {

class Form1;

// Ties the window to its print jobs: each page's outcome goes to the worksheet, Ctrl+P acts as
// "印刷" and Ctrl+S saves the named page as a PDF file.
void connectPrinting(Form1& form);

// At the end of the program, however it ends ("終了", the window's close button, a logout):
// hides the window at once and opens no box any more, then keeps the process until every page
// on its way has been taken by the print server, so that a pupil who prints and quits still
// gets the page. A page that did not get there, or that failed, is kept as a PDF file
// (pages_at_exit.h). All within ten seconds.
void finishPrinting(Form1& form);

}  // namespace ui
