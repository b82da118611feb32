#pragma once

#include <string>
#include <string_view>

namespace worksheet {

inline constexpr std::string_view kPdfFilePrefix = "円周角の証明_";

// The file name proposed for the page of a pupil of that name: "円周角の証明_<name>.pdf",
// with every character that a file name may not hold on the pupil's or the teacher's system
// replaced by "_", and the name shortened at a character's end where the whole would be
// longer than a file system takes.
std::string pdfFileName(std::string_view name);

}  // namespace worksheet
