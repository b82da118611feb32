#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "layout/form1_layout.h"
#include "print_test_support.h"
#include "printing/print_with_name.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/fonts.h"

namespace worksheet::testing {
namespace {

namespace fs = std::filesystem;

// The page saved as a PDF file, with no printer at all: through the offer after "印刷" and
// through Ctrl+S. HOME is a folder of the suite's own, so that the proposed place is known.
// Needs no root and no print server.
class PdfSave : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home = fs::path(mkdtempOrEmpty("/tmp/pdf-save-home.XXXXXX"));
        setenv("HOME", home.c_str(), 1);
        // Qt looks for user-dirs.dirs in this folder when the variable is set. Without it Qt falls
        // back to .config under HOME, which is empty here, so the machine's own settings cannot
        // move the documents folder.
        unsetenv("XDG_CONFIG_HOME");
        const fs::path nowhere = fs::temp_directory_path() / "worksheet-no-print-server.sock";
        fs::remove(nowhere);
        setenv("CUPS_SERVER", nowhere.c_str(), 1);
        qtApp();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // mkdtemp writes the unique name over the six X's in place, so the pattern is taken by value
    // and returned changed. A failure gives an empty string, which SetUp turns into a failed test.
    static std::string mkdtempOrEmpty(std::string pattern) {
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }

    void SetUp() override {
        // With an empty home the template below would be the relative "out.XXXXXX" and land in the
        // working directory.
        ASSERT_FALSE(home.empty());
        folder = fs::path(mkdtempOrEmpty((home / "out.XXXXXX").string()));
        ASSERT_FALSE(folder.empty());
        form = std::make_unique<ui::Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The read-only folder one test makes is empty, so removing it needs write permission only on
    // the folder around it.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    // The window takes keys only while active; a closed box may leave it otherwise.
    void pressCtrlS() {
        form->activateWindow();
        // A failed assertion returns from this helper only: no key is sent, and the caller's wait
        // for boxes then fails as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    }

    // Names only, subfolders included, sorted because directory order is unspecified. A folder
    // that is missing or unreadable gives an empty list.
    static std::vector<fs::path> filesIn(const fs::path& where) {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(where, ec)) {
            found.push_back(e.path().filename());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    static inline fs::path home;
    fs::path folder;
    std::unique_ptr<ui::Form1> form;
};

std::string pdfText(const fs::path& pdf) {
    return runCommand("pdftotext -enc UTF-8 " + shellQuoted(pdf.string()) + " - 2>&1").output;
}

void expectTheNamedLandscapePage(const fs::path& pdf, const std::string& name) {
    SCOPED_TRACE(pdf.string());
    const std::string info = runCommand("pdfinfo " + shellQuoted(pdf.string()) + " 2>&1").output;
    int pages = 0;
    const std::size_t count = info.find("Pages:");
    ASSERT_NE(count, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + count, "Pages: %d", &pages), 1);
    EXPECT_EQ(pages, 1);
    // pdfinfo gives points, 72 to the inch: 297 mm is 841.89 and 210 mm is 595.28. A portrait page
    // would swap the two and fail both checks.
    double width = 0, height = 0;
    const std::size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2);
    EXPECT_NEAR(width, 842, 1) << "A4 landscape";
    EXPECT_NEAR(height, 595, 1) << "A4 landscape";
    EXPECT_NE(pdfText(pdf).find("名前：" + name), std::string::npos) << pdfText(pdf);
    const std::string images =
        runCommand("pdfimages -list " + shellQuoted(pdf.string()) + " 2>&1").output;
    EXPECT_NE(images.find("image"), std::string::npos) << images;  // the ink is there
    EXPECT_EQ(images.find("jpeg"), std::string::npos) << images;
}

TEST_F(PdfSave, TheOfferAfterAFailedPrintSavesTheNamedPageWhereThePupilChooses) {
    takeThickRedPen(*form);
    dragStroke(*form, horizontalStroke(QPointF(80, 600), 140));
    const fs::path chosen = folder / "提出.pdf";
    ModalAnswerer answerer(QStringLiteral("山田花子"));
    answerer.savePdf = true;
    answerer.pdfPaths = {QString::fromStdString(chosen.string())};
    clickButton(*form, "Command6");
    ASSERT_TRUE(answerer.waitForBoxes(3, std::chrono::seconds(5))) << answerer.describe();

    const ModalAnswerer::Seen& dialog = answerer.seen[2];
    EXPECT_EQ(dialog.kind, "file");
    EXPECT_EQ(dialog.title, "PDFで保存");
    // No documents folder in this home: the home folder.
    EXPECT_EQ(dialog.text.toStdString(), (home / "円周角の証明_山田花子.pdf").string());
    ASSERT_TRUE(fs::exists(chosen)) << answerer.describe();
    expectTheNamedLandscapePage(chosen, "山田花子");
    // Only the file: nothing written beside it on the way.
    EXPECT_EQ(filesIn(folder), std::vector<fs::path>{"提出.pdf"});
    // Still three boxes, the name, the failed print and the file dialog: a successful save opens
    // no further one.
    EXPECT_EQ(answerer.seen.size(), 3u) << answerer.describe();
}

TEST_F(PdfSave, CtrlSAsksTheNameAndProposesAFileNameThatTheSystemTakes) {
    fs::create_directory(home / "Documents");
    struct Case {
        QString name;
        std::string file;
    };
    // Each slash, backslash and colon becomes one underscore, so a\b gives a_b, while ordinary and
    // ideographic spaces stay. The label keeps the name as typed.
    const Case cases[] = {
        {"山田/花子", "円周角の証明_山田_花子.pdf"},
        {"a\\b", "円周角の証明_a_b.pdf"},
        {"組:番", "円周角の証明_組_番.pdf"},
        {" 佐藤　一郎 ", "円周角の証明_ 佐藤　一郎 .pdf"},
    };
    // A new answerer each time starts its list of boxes at zero, but the window is the same, so
    // each label check also shows that the previous name was replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ModalAnswerer answerer(c.name);  // the dialog is cancelled
        pressCtrlS();
        ASSERT_TRUE(answerer.waitForBoxes(2, std::chrono::seconds(5))) << answerer.describe();
        EXPECT_EQ(answerer.seen[0].kind, "input");
        EXPECT_EQ(answerer.seen[0].title, "印刷");
        EXPECT_EQ(answerer.seen[1].kind, "file");
        EXPECT_EQ(answerer.seen[1].text.toStdString(), (home / "Documents" / c.file).string());
        EXPECT_EQ(form->worksheet().scene.Label7.caption, "名前：" + c.name.toStdString());
    }
    EXPECT_TRUE(filesIn(home / "Documents").empty());
    // Another test expects the proposal in the home folder itself, which holds only while this
    // folder is absent.
    fs::remove(home / "Documents");

    // Saved, it is the same page as the printer's.
    ModalAnswerer answerer(QStringLiteral("花子"));
    answerer.pdfPaths = {QString::fromStdString((folder / "a.pdf").string())};
    pressCtrlS();
    ASSERT_TRUE(answerer.waitForBoxes(2, std::chrono::seconds(5))) << answerer.describe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / "a.pdf"); }, 5000));
    expectTheNamedLandscapePage(folder / "a.pdf", "花子");
}

TEST_F(PdfSave, AFolderThatCannotBeWrittenIsToldLeavesNoFileAndAnotherPlaceMayBeChosen) {
    // A folder this process cannot write into; root writes into any folder of its own, but
    // not into the kernel's.
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    // Read and execute stay, so filesIn can still list the folder.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path unwritable = access(readOnly.c_str(), W_OK) == 0 ? fs::path("/sys") : readOnly;
    const fs::path refused = unwritable / "a.pdf";
    const fs::path other = folder / "b.pdf";
    ModalAnswerer answerer(QStringLiteral("花子"));
    // One path for each file dialog, in order: the refused one, then, after the error message, the
    // one that works.
    answerer.pdfPaths = {QString::fromStdString(refused.string()),
                         QString::fromStdString(other.string())};
    pressCtrlS();
    ASSERT_TRUE(answerer.waitForBoxes(4, std::chrono::seconds(5))) << answerer.describe();
    EXPECT_EQ(answerer.seen[1].kind, "file");
    EXPECT_EQ(answerer.seen[2].kind, "message");
    EXPECT_EQ(answerer.seen[2].title, "PDFで保存");
    EXPECT_EQ(answerer.seen[2].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.seen[2].text.toStdString(), kFolderNotWritableMessage);
    EXPECT_EQ(answerer.seen[3].kind, "file");
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(filesIn(readOnly).empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(other); }, 5000));
    EXPECT_EQ(filesIn(folder), (std::vector<fs::path>{"b.pdf", "read-only"}))
        << "a file was left behind";
}

TEST_F(PdfSave, AnExistingFileIsReplacedWhole) {
    const fs::path existing = folder / "old.pdf";
    {
        // The inner scope closes the stream, so all 4,194,304 bytes are in the file before the
        // save begins.
        std::ofstream out(existing, std::ios::binary);
        out << std::string(4 << 20, 'x');  // far longer than the page
    }
    ModalAnswerer answerer(QStringLiteral("花子"));
    answerer.pdfPaths = {QString::fromStdString(existing.string())};
    pressCtrlS();
    ASSERT_TRUE(answerer.waitForBoxes(3, std::chrono::seconds(5))) << answerer.describe();
    // The dialog asked before replacing it, and was told yes.
    EXPECT_EQ(answerer.seen[2].kind, "message") << answerer.describe();
    // The file exists from the start, so its size is what shows the change: old bytes left behind
    // the new page would keep it at 4 MiB.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::file_size(existing) < (4u << 20); }, 5000));
    expectTheNamedLandscapePage(existing, "花子");
    EXPECT_EQ(filesIn(folder), std::vector<fs::path>{"old.pdf"});
    // Under the common umask 022 the old file has mode 0644. A page moved into place from a
    // private 0600 temporary file would lack this bit.
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::others_read, fs::perms::others_read);
}

// How much ink a box of an image holds, in pixels' worth: each pixel counts by how far its
// colour lies from the paper's (the box's top left corner) toward the farthest colour in the
// box. Faint shades, such as a button's gradient, count nothing.
double inkIn(const QImage& image, const QRect& box) {
    const QRgb paper = image.pixel(box.topLeft());
    int farthest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            farthest = std::max(farthest, channelDistance(image.pixel(x, y), paper));
        }
    }
    if (farthest == 0) {
        return 0;
    }
    const double faint = 0.15 * farthest;
    double ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const double d = channelDistance(image.pixel(x, y), paper);
            ink += std::clamp((d - faint) / (farthest - faint), 0.0, 1.0);
        }
    }
    return ink;
}

// The ink of a text drawn regular, black on white, in pixels' worth.
double regularInkOf(const QString& text, QFont font) {
    font.setBold(false);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 10 + metrics.ascent()), text);
    painter.end();
    return inkIn(image, image.rect());
}

// The window's bold texts (the title, the caption of the tool that is on, the point labels on
// the surface) are as bold on the saved page as on the screen, and still text.
TEST_F(PdfSave, TheBoldOfTheScreenIsOnThePage) {
    clickButton(*form, "Command4");  // ①
    SurfacePointer(form->gamen())
        .click(QPointF(form->gamen()->width() * 0.4, form->gamen()->height() * 0.5));
    clickButton(*form, "Command3");  // メモ
    auto* memo = form->findChild<QPushButton*>(QStringLiteral("Command3"));
    ASSERT_TRUE(memo->font().bold());
    // The page shows no focus; the screen's focus outline would fall inside the caption's box.
    memo->clearFocus();
    const worksheet::TextObject& p = form->worksheet().scene.Label2[0];
    ASSERT_TRUE(p.visible);

    // The screen at the design's size, where the boxes below are (the surface too, as it is
    // drawn for the page).
    QImage screen(layout::kClientWidth, layout::kClientHeight, QImage::Format_RGB32);
    {
        QPainter painter(&screen);
        form->gamen()->setPrintAppearance(true);
        form->renderDesignLayout(painter);
        form->gamen()->setPrintAppearance(false);
    }
    ModalAnswerer answerer(QStringLiteral("花子"));
    answerer.pdfPaths = {QString::fromStdString((folder / "bold.pdf").string())};
    pressCtrlS();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / "bold.pdf"); }, 5000));
    const std::string pdf = (folder / "bold.pdf").string();
    const std::string text = pdfText(pdf);
    const fs::path png = folder / "bold";
    // About two page pixels to a pixel of the window.
    ASSERT_EQ(runCommand("pdftoppm -r 237 -png -singlefile " + shellQuoted(pdf) + " " +
                         shellQuoted(png.string()))
                  .exitCode,
              0);
    const QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    const QRect area = printedArea(page);
    const double scale = area.width() / double(layout::kClientWidth);
    ASSERT_GT(scale, 1.5);

    struct Case {
        const char* what;
        QString text;
        QFont font;
        QRect box;  // in the window, within the paper behind the text
    };
    const QFont title = ui::designFont(ui::kGothicFace, 24, true);
    const QFont caption = ui::designFont(ui::kGothicFace, 12, true);
    const QFont label = ui::designFont(ui::kMinchoFace, 21.75, true);
    const QString titleText = QStringLiteral("円周角の定理を使った証明");
    const QString pText = QString::fromStdString(p.caption);
    const Case cases[] = {
        {"title", titleText, title,
         QRect(16, 8, QFontMetrics(title).horizontalAdvance(titleText),
               QFontMetrics(title).height())
             .adjusted(1, 1, -1, -1)},
        {"caption", QStringLiteral("メモ"), caption, QRect(832, 8, 57, 33).adjusted(4, 4, -4, -4)},
        {"point label", pText, label,
         QRect(QPoint(int(p.left), int(p.top)) + QPoint(layout::kGamen.x, layout::kGamen.y),
               QSize(QFontMetrics(label).horizontalAdvance(pText), QFontMetrics(label).height()))
             .adjusted(1, 1, -1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(text.find(c.text.toStdString()), std::string::npos) << text;
        const QRect onPage(QPoint(area.left() + qRound(c.box.left() * scale),
                                  area.top() + qRound(c.box.top() * scale)),
                           QSize(qRound(c.box.width() * scale), qRound(c.box.height() * scale)));
        const double paper = inkIn(page, onPage) / (scale * scale);
        const double shown = inkIn(screen, c.box);
        const double regular = regularInkOf(c.text, c.font);
        EXPECT_GT(shown, 1.3 * regular) << "not bold on the screen";
        EXPECT_GT(paper, 0.85 * shown) << "lighter on the page than on the screen";
        EXPECT_LT(paper, 1.2 * shown) << "heavier on the page than on the screen";
    }
}

}  // namespace
}  // namespace worksheet::testing
