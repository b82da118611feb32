#include <gtest/gtest.h>

#include <string>

#include "printing/pdf_file_name.h"

namespace worksheet {
namespace {

TEST(PdfFileName, ReplacesWhatNoFileNameMayHoldAndKeepsTheRest) {
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"山田花子", "円周角の証明_山田花子.pdf"},
        {"a/b\\c:d", "円周角の証明_a_b_c_d.pdf"},
        {"*?\"<>|", "円周角の証明_______.pdf"},
        {"../..", "円周角の証明_.._...pdf"},
        // Blanks, full-width ones too, are part of a name and allowed in a file name.
        {" 佐藤　一郎 ", "円周角の証明_ 佐藤　一郎 .pdf"},
        {std::string("a\0b\tc\x7f", 6), "円周角の証明_a_b_c_.pdf"},
        // Full-width look-alikes are ordinary characters.
        {"Ａ／Ｂ：Ｃ", "円周角の証明_Ａ／Ｂ：Ｃ.pdf"},
        // The bidirectional controls, which would show the name in another order, are left out;
        // characters of right-to-left scripts and the marks beside the controls stay.
        {"\u202Efdp.exe", "円周角の証明_fdp.exe.pdf"},
        {"a\u061Cb\u200Ec\u200Fd", "円周角の証明_abcd.pdf"},
        {"\u202A1\u202B2\u202C3\u202D4\u202E", "円周角の証明_1234.pdf"},
        {"\u20665\u20676\u20687\u2069", "円周角の証明_567.pdf"},
        {"\u200D\u2065\u206A\u202F\u061Bعربي",
         "円周角の証明_\u200D\u2065\u206A\u202F\u061Bعربي.pdf"},
        // Controls left out take none of the room of a long name.
        {[] {
             std::string many;
             for (int i = 0; i < 300; ++i) {
                 many += "\u202E";
             }
             return many + "花子";
         }(),
         "円周角の証明_花子.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(pdfFileName(c.name), c.file);
    }
}

TEST(PdfFileName, ALongNameIsShortenedAtTheEndOfACharacter) {
    // One unit takes one byte in UTF-8, the other three. Prefix and extension use 23 bytes,
    // leaving 232: room for 232 of the first, but 77 of the second, 231 bytes.
    for (const std::string& unit : {std::string("W"), std::string("花")}) {
        SCOPED_TRACE(unit);
        std::string name;
        for (int i = 0; i < 300; ++i) {
            name += unit;
        }
        const std::string file = pdfFileName(name);
        EXPECT_LE(file.size(), 255u);
        EXPECT_GT(file.size(), 250u);
        ASSERT_TRUE(file.ends_with(".pdf"));
        const std::string kept = file.substr(std::string("円周角の証明_").size(),
                                             file.size() - std::string("円周角の証明_.pdf").size());
        EXPECT_EQ(kept.size() % unit.size(), 0u);
        EXPECT_EQ(kept, name.substr(0, kept.size()));
    }
}

TEST(PdfFileName, ANumberedNameStandsBeforeTheExtensionAndFitsTheFileSystem) {
    EXPECT_EQ(numberedPdfFileName("円周角の証明_花子.pdf", 1), "円周角の証明_花子.pdf");
    EXPECT_EQ(numberedPdfFileName("円周角の証明_花子.pdf", 2), "円周角の証明_花子 (2).pdf");
    EXPECT_EQ(numberedPdfFileName("円周角の証明_花子.pdf", 12), "円周角の証明_花子 (12).pdf");
    // The longest names: their end gives way to the number, a whole character at a time.
    for (const std::string& unit : {std::string("W"), std::string("花")}) {
        std::string name;
        for (int i = 0; i < 300; ++i) {
            name += unit;
        }
        const std::string file = pdfFileName(name);
        SCOPED_TRACE(file);
        const std::string numbered = numberedPdfFileName(file, 3);
        EXPECT_LE(numbered.size(), 255u);
        EXPECT_GT(numbered.size(), 248u);
        ASSERT_TRUE(numbered.ends_with(" (3).pdf"));
        // Removes " (3).pdf", which is 8 bytes long.
        const std::string stem = numbered.substr(0, numbered.size() - 8);
        EXPECT_EQ(stem, file.substr(0, stem.size()));
        EXPECT_EQ((stem.size() - std::string("円周角の証明_").size()) % unit.size(), 0u);
    }
}

}  // namespace
}  // namespace worksheet
