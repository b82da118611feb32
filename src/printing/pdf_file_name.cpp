#include "pdf_file_name.h"

namespace worksheet {

namespace {

constexpr std::string_view kExtension = ".pdf";
// The longest file name that common file systems take, in bytes of UTF-8.
constexpr std::size_t kLongestFileName = 255;

// The separators of paths, and what Windows refuses in a file name: a PDF handed in on a
// memory stick must open on the teacher's machine too.
bool forbidden(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

bool continuesACharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

std::string pdfFileName(std::string_view name) {
    const std::size_t room = kLongestFileName - kPdfFilePrefix.size() - kExtension.size();
    // A byte stands for a byte, so of a long name only what fits, and the byte after it that
    // tells whether a character is cut, need looking at.
    name = name.substr(0, room + 1);
    std::string part;
    part.reserve(name.size());
    for (const char c : name) {
        part += forbidden(c) ? '_' : c;
    }
    if (part.size() > room) {
        std::size_t end = room;
        while (end > 0 && continuesACharacter(part[end])) {
            --end;
        }
        part.resize(end);
    }
    return std::string(kPdfFilePrefix) + part + std::string(kExtension);
}

}  // namespace worksheet
