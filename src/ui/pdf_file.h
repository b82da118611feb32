#pragma once

#include <QByteArray>
#include <string>

#include "worksheet/platform.h"

namespace ui {

// Writes the bytes into the file at `path` whole: into a new file beside it first, then renamed
// into place, so that an existing file there is replaced at once or not at all and a failed
// write leaves no file behind.
worksheet::PdfWrite writeFileWhole(const std::string& path, const QByteArray& bytes);

// Writes the bytes into a new file at `path`, never into one that exists (then nothing is
// written: cannotCreate); a failed write leaves no file behind.
worksheet::PdfWrite writeNewFile(const std::string& path, const QByteArray& bytes);

}  // namespace ui
