#pragma once

#include <QString>

#include "print_jobs.h"

namespace ui {

// Keeps a page that the print server did not take before the program's end, when no box can
// ask the pupil any more: as a PDF under its proposed file name in the documents folder, or as
// "name (2).pdf", "name (3).pdf" … where that file exists (none is ever replaced); in the home
// folder where the documents folder cannot be written. A line on the standard error tells
// where it went, or that it could be kept nowhere. Returns the file's path, or "" for none.
QString keepPageAtExit(const UnsentPage& page);

}  // namespace ui
