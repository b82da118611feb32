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

// The first `length` bytes of the text, less a character cut at their end.
std::string_view atCharacterEnd(std::string_view text, std::size_t length) {
    if (length >= text.size()) {
        return text;
    }
    while (length > 0 && continuesACharacter(text[length])) {
        --length;
    }
    return text.substr(0, length);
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
    return std::string(kPdfFilePrefix) + std::string(atCharacterEnd(part, room)) +
           std::string(kExtension);
}

std::string numberedPdfFileName(std::string_view fileName, int number) {
    if (number <= 1) {
        return std::string(fileName);
    }
    const std::string_view stem = fileName.ends_with(kExtension)
                                      ? fileName.substr(0, fileName.size() - kExtension.size())
                                      : fileName;
    const std::string suffix = " (" + std::to_string(number) + ")" + std::string(kExtension);
    const std::size_t room =
        kLongestFileName > suffix.size() ? kLongestFileName - suffix.size() : 0;
    return std::string(atCharacterEnd(stem, room)) + suffix;
}

}  // namespace worksheet
