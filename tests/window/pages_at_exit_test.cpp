/*
 * Checks where ui::keepPageAtExit puts a page that is still unsent when the program ends: the
 * documents folder, then the home folder, then only a message on the error stream. Each test works
 * in a temporary folder and points the environment at a home inside it, so the real home is not
 * touched. The environment belongs to the whole process, so the fixture saves it before a test
 * changes it and puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/qt_app.h"
#include "ui/pages_at_exit.h"

namespace {

namespace fs = std::filesystem;

// Reads the raw bytes. A file that cannot be opened gives an empty string, so a missing page shows
// up as a failed comparison.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where a page left at the program's end is kept, as the folders of a home allow.
class PagesAtExit : public ::testing::Test {
  protected:
    void SetUp() override {
        worksheet::testing::qtApp();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/pages-at-exit.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        base = folder;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name,
                               value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            // A variable that was unset is removed again, not set to an empty string, which
            // programs may treat differently.
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        fs::remove_all(base);
    }

    // A home at that place, whose documents folder is its Documents.
    void useHome(const fs::path& home) {
        setenv("HOME", home.c_str(), 1);
        // No config folder is made there, so the user's own directory settings cannot redirect the
        // documents folder.
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    }

    static fs::path pathOf(const QString& kept) {
        return fs::path(QFile::encodeName(kept).toStdString());
    }

    const ui::UnsentPage page{QByteArray("%PDF-1.4 the page"), "円周角の証明_花子.pdf"};
    fs::path base;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PagesAtExit, APageGoesIntoTheDocumentsFolderBesideThePagesThereUnderANewNumber) {
    const fs::path documents = base / "home" / "Documents";
    fs::create_directories(documents);
    useHome(base / "home");
    std::ofstream(documents / "円周角の証明_花子.pdf") << "first";
    std::ofstream(documents / "円周角の証明_花子 (2).pdf") << "second";

    testing::internal::CaptureStderr();
    const QString kept = ui::keepPageAtExit(page);
    const std::string told = testing::internal::GetCapturedStderr();
    // The plain name and (2) are taken, so the next free number is 3.
    EXPECT_EQ(pathOf(kept), documents / "円周角の証明_花子 (3).pdf");
    EXPECT_EQ(contentsOf(pathOf(kept)), "%PDF-1.4 the page");
    EXPECT_EQ(contentsOf(documents / "円周角の証明_花子.pdf"), "first");
    EXPECT_EQ(contentsOf(documents / "円周角の証明_花子 (2).pdf"), "second");
    EXPECT_NE(told.find(pathOf(kept).string()), std::string::npos) << told;
}

TEST_F(PagesAtExit, ADocumentsFolderThatCannotBeWrittenSendsThePageHomeAndNoHomeToTheErrorStream) {
    // Root writes into any folder: a documents folder that is a file stands for one that
    // cannot be written.
    const fs::path home = base / "home";
    fs::create_directories(home);
    std::ofstream(home / "Documents") << "not a folder";
    useHome(home);
    EXPECT_EQ(pathOf(ui::keepPageAtExit(page)), home / "円周角の証明_花子.pdf");
    EXPECT_EQ(contentsOf(home / "円周角の証明_花子.pdf"), "%PDF-1.4 the page");

    // This home does not exist, so neither folder can take the page. The call must return an empty
    // path and must not create the home, as the last check shows.
    useHome(base / "gone");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui::keepPageAtExit(page), QString());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("円周角の証明_花子.pdf"), std::string::npos) << told;
    EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(base / "gone"));
}

}  // namespace
