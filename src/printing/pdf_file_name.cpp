#include "pdf_file_name.h"

#include <algorithm>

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

// The length of the bidirectional control that begins the text (U+061C, U+200E, U+200F,
// U+202A–U+202E, U+2066–U+2069, in UTF-8), or 0. A file manager obeys them in a name, so that
// "<U+202E>fdp.exe" shows as "exe.pdf".
std::size_t bidiControlAt(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 2 && byte(0) == 0xd8 && byte(1) == 0x9c) {
        return 2;
    }
    if (text.size() < 3 || byte(0) != 0xe2) {
        return 0;
    }
    const unsigned char b = byte(1), c = byte(2);
    const bool control = (b == 0x80 && (c == 0x8e || c == 0x8f || (c >= 0xaa && c <= 0xae))) ||
                         (b == 0x81 && c >= 0xa6 && c <= 0xa9);
    return control ? 3 : 0;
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
    // Of a long name only what fits, and the byte after it that tells whether a character is
    // cut, need looking at.
    std::string part;
    part.reserve(std::min(name.size(), room + 1));
    for (std::size_t i = 0; i < name.size() && part.size() <= room;) {
        if (const std::size_t control = bidiControlAt(name.substr(i))) {
            i += control;
            continue;
        }
        part += forbidden(name[i]) ? '_' : name[i];
        ++i;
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
