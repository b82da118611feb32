#pragma once

#include <string>
#include <string_view>

namespace worksheet {

inline constexpr std::string_view kPdfFilePrefix = "円周角の証明_";

// The file name proposed for the page of a pupil of that name: "円周角の証明_<name>.pdf",
// with every character that a file name may not hold on the pupil's or the teacher's system
// replaced by "_", the bidirectional controls (which make a name show in another order) left
// out, and the name shortened at a character's end where the whole would be
// longer than a file system takes.
std::string pdfFileName(std::string_view name);

// The file name with " (number)" before its ".pdf", for a file beside one of that name: "a.pdf"
// as "a (2).pdf". The part before is shortened at a character's end where the whole would be
// longer than a file system takes. Number 1 is the file name itself.
std::string numberedPdfFileName(std::string_view fileName, int number);

}  // namespace worksheet
