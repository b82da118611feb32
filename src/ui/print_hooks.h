#pragma once

namespace ui {

class Form1;

// Ties the window to its print jobs: each page's outcome goes to the worksheet, Ctrl+P acts as
// "印刷" and Ctrl+S saves the named page as a PDF file.
void connectPrinting(Form1& form);

// At the end of the program: hides the window at once, then keeps the process until every page
// on its way has been taken by the print server, for at most ten seconds, so that a pupil who
// prints and quits still gets the page.
void finishPrinting(Form1& form);

}  // namespace ui
