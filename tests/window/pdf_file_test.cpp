/*
 * Checks on a real temporary folder that `writeFileWhole` and `writeNewFile` either put the whole
 * document in place or report why not. Each test compares the returned `PdfWrite` with what is
 * then on the disk: the bytes, the kind of entry, and how many entries the folder holds. The count
 * shows up any stray file a write leaves beside its target.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/pdf_file.h"

namespace {

namespace fs = std::filesystem;
using worksheet::PdfWrite;

class PdfFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` fills in the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/pdf-file-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Write permission comes back first, or files inside could not be removed; the error code
        // keeps tests that never made this folder from throwing.
        fs::permissions(folder / "read-only", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    // Folders and links count as one entry each, and links to folders are not followed.
    std::size_t entries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(folder)) {
            ++n;
        }
        return n;
    }

    fs::path folder;
    const QByteArray page = QByteArray("%PDF-1.4 the page\n").repeated(1000);
};

TEST_F(PdfFile, APlaceWhereNoFileCanBeMadeIsToldAndLeavesNothing) {
    fs::create_directory(folder / "a folder.pdf");
    fs::create_directory(folder / "read-only");
    fs::permissions(folder / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes this check despite the permission bits, so the expected result for that folder
    // depends on who runs the test.
    const bool rootWritesAnywhere = access((folder / "read-only").c_str(), W_OK) == 0;
    struct Case {
        fs::path path;
        PdfWrite result;
    };
    // The name of 300 x's is over the usual limit of 255 bytes for one file name.
    const Case cases[] = {
        {folder / "missing" / "a.pdf", PdfWrite::cannotCreate},
        {folder / "a folder.pdf", PdfWrite::cannotCreate},
        {folder / (std::string(300, 'x') + ".pdf"), PdfWrite::cannotCreate},
        {folder / "read-only" / "a.pdf",
         rootWritesAnywhere ? PdfWrite::saved : PdfWrite::folderNotWritable},
        {"/sys/a.pdf", PdfWrite::folderNotWritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::size_t before = entries();
        EXPECT_EQ(ui::writeFileWhole(c.path.string(), page), c.result);
        // A successful save rightly adds an entry, so only refusals must leave the count
        // unchanged.
        if (c.result != PdfWrite::saved) {
            EXPECT_EQ(entries(), before) << "something was left behind";
        }
    }
}

TEST_F(PdfFile, AnExistingFileIsReplacedByTheWholeDocument) {
    const fs::path target = folder / "円周角の証明_花子.pdf";
    { std::ofstream(target) << std::string(1 << 20, 'x'); }
    // The old file has 1048576 bytes and the page 18000, so an overwrite without truncation would
    // leave a tail of x's.
    ASSERT_EQ(ui::writeFileWhole(target.string(), page), PdfWrite::saved);
    std::ifstream in(target, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, page.toStdString());
    EXPECT_EQ(entries(), 1u);
}

// A link found at the place is never written through: replacing a file replaces the link
// itself, and a new file is never made where a link stands, even one that points nowhere.
TEST_F(PdfFile, ALinkAtThePlaceIsNeverWrittenThrough) {
    const fs::path elsewhere = folder / "elsewhere";
    { std::ofstream(elsewhere) << "not to be written"; }
    fs::create_symlink(elsewhere, folder / "円周角の証明_花子.pdf");
    fs::create_symlink(folder / "nowhere", folder / "円周角の証明_太郎.pdf");

    EXPECT_EQ(ui::writeFileWhole((folder / "円周角の証明_花子.pdf").string(), page),
              PdfWrite::saved);
    // `symlink_status` looks at the entry itself; `status` would follow a link and report its
    // regular target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "円周角の証明_花子.pdf")));
    EXPECT_EQ(ui::writeNewFile((folder / "円周角の証明_太郎.pdf").string(), page),
              PdfWrite::cannotCreate);
    EXPECT_TRUE(fs::is_symlink(folder / "円周角の証明_太郎.pdf"));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "not to be written");
    // The three are `elsewhere`, the replaced file and the dangling link.
    EXPECT_EQ(entries(), 3u);
}

}  // namespace
