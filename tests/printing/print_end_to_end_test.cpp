#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "printing/print_with_name.h"
#include "private_print_server.h"
#include "support/qt_app.h"
#include "ui/print_hooks.h"
#include "worksheet/scene.h"

namespace worksheet::testing {
namespace {

// Where the surface lies in the window, and the window's client area.
constexpr QPointF kSurfaceOrigin(248, 56);
constexpr QSizeF kClientSize(1351, 700);

// With WORKSHEET_KEEP_PRINTS=FOLDER the printed files stay there to be looked at.
void keepForALook(const fs::path& file, const char* keptName) {
    const char* folder = std::getenv("WORKSHEET_KEEP_PRINTS");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    fs::create_directories(folder);
    fs::copy_file(file, fs::path(folder) / keptName, fs::copy_options::overwrite_existing);
}

std::string pdfField(const std::string& pdfinfo, const std::string& field) {
    const std::size_t at = pdfinfo.find(field + ":");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = pdfinfo.find_first_not_of(' ', at + field.size() + 1);
    if (start == std::string::npos) {
        return {};
    }
    return pdfinfo.substr(start, pdfinfo.find('\n', start) - start);
}

// Whether some pixel within `reach` of p satisfies the test.
template <typename Test>
bool near(const QImage& page, QPointF p, int reach, Test test) {
    const QPoint c = p.toPoint();
    for (int y = c.y() - reach; y <= c.y() + reach; ++y) {
        for (int x = c.x() - reach; x <= c.x() + reach; ++x) {
            if (page.valid(x, y) && test(page.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool dark(QRgb c) {
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool red(QRgb c) {
    return qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100;
}
bool white(QRgb c) {
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

// How far a horizontal stroke of the ink strays on the page from its pure colours: inside it
// (the rows around the middle of each column's inked run, away from the antialiased edges)
// from the pen's colour, and on the paper just beside it from white. A lossy image of the ink
// shows as shifted colours inside and grey or tinted halos beside.
struct StrokeFidelity {
    int inside = 0;   // the largest channel difference from the pen's colour
    int beside = 0;   // the largest channel difference from white
    int columns = 0;  // the columns in which the stroke was found
};

StrokeFidelity strokeFidelity(const QImage& page, QPointF from, double length, double halfWidth,
                              QRgb pen) {
    StrokeFidelity f;
    const int y0 = qRound(from.y());
    const int reach = qRound(3 * halfWidth);
    // The round caps at the ends narrow the stroke there: the columns start and stop a half
    // width inside its end points.
    for (int x = qRound(from.x() + halfWidth); x <= qRound(from.x() + length - halfWidth); ++x) {
        int first = -1, last = -1;
        for (int y = y0 - reach; y <= y0 + reach; ++y) {
            if (page.valid(x, y) && !white(page.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        if (first < 0) {
            continue;
        }
        ++f.columns;
        const int middle = (first + last) / 2;
        const int inner = qRound(halfWidth / 2);
        for (int y = middle - inner; y <= middle + inner; ++y) {
            f.inside = std::max(f.inside, channelDistance(page.pixel(x, y), pen));
        }
        for (int d = qRound(1.6 * halfWidth); d <= qRound(2.6 * halfWidth); ++d) {
            for (const int y : {middle - d, middle + d}) {
                if (page.valid(x, y)) {
                    f.beside =
                        std::max(f.beside, channelDistance(page.pixel(x, y), qRgb(255, 255, 255)));
                }
            }
        }
    }
    return f;
}

// The images of a PDF as `pdfimages -list` lists them: width, height and encoding.
struct ListedImage {
    int width = 0;
    int height = 0;
    std::string encoding;
};

std::vector<ListedImage> imagesIn(const std::string& pdfimagesList) {
    std::vector<ListedImage> images;
    std::istringstream lines(pdfimagesList);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int page = 0, number = 0;
        std::string type, colour, components, bits;
        ListedImage image;
        if (fields >> page >> number >> type >> image.width >> image.height >> colour >>
            components >> bits >> image.encoding) {
            images.push_back(image);
        }
    }
    return images;
}

class PrintEndToEnd : public PrivatePrintServer {};

TEST_F(PrintEndToEnd, ThePupilsNamedWorksheetComesOutOnOneLandscapePage) {
    ui::Form1& form = *window;
    takeThickRedPen(form);
    const QPointF strokeStart(80, 600);  // below left of the circle, on the white surface
    dragStroke(form, horizontalStroke(strokeStart, 140));

    // Markup in a name is just characters.
    const QString name = QStringLiteral("山田<b>花子</b>");
    ModalAnswerer answerer(name);
    clickButton(form, "Command6");
    ASSERT_TRUE(waitForSubmittedDocuments(1, 15s)) << answerer.describe() << "\n" << serverLog();
    // The page came out: no box after the name's.
    QTest::qWait(100);
    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    EXPECT_EQ(answerer.seen[0].kind, "input");
    EXPECT_EQ(answerer.seen[0].title, "印刷");
    EXPECT_EQ(answerer.seen[0].text,
              "名前を入力してください。\n\n名前を入力しないと印刷できません。");
    EXPECT_EQ(answerer.seen[0].defaultText, "");
    const std::string label = "名前：" + name.toStdString();
    EXPECT_EQ(form.worksheet().scene.Label7.caption, label);

    // The document as the program submitted it.
    const std::vector<fs::path> jobs = newSubmittedDocuments();
    ASSERT_EQ(jobs.size(), 1u) << serverLog();
    const fs::path& submitted = jobs.front();
    const std::string info = runCommand("pdfinfo " + shellQuoted(submitted.string())).output;
    EXPECT_EQ(pdfField(info, "Pages"), "1") << info;
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(pdfField(info, "Page size").c_str(), "%lf x %lf", &width, &height), 2)
        << info;
    EXPECT_GT(width, height) << "not landscape: " << info;

    // Text stays text: the name and the window's own captions are found in the page.
    const std::string text =
        runCommand("pdftotext -enc UTF-8 " + shellQuoted(submitted.string()) + " -").output;
    EXPECT_NE(text.find(label), std::string::npos) << text;
    EXPECT_NE(text.find("円周角の定理を使った証明"), std::string::npos) << text;

    const fs::path png = root / "page";
    ASSERT_EQ(runCommand("pdftoppm -r 100 -png -singlefile " + shellQuoted(submitted.string()) +
                         " " + shellQuoted(png.string()))
                  .exitCode,
              0);
    const QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    keepForALook(submitted, "submitted.pdf");
    keepForALook(png.string() + ".png", "submitted.png");

    // The whole window, aspect ratio kept, fills the page's width and stands in its middle.
    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty());
    const double sx = area.width() / kClientSize.width();
    const double sy = area.height() / kClientSize.height();
    EXPECT_NEAR(sx / sy, 1.0, 0.02);
    EXPECT_GE(area.width(), page.width() * 0.97);
    EXPECT_NEAR(area.center().y(), page.height() / 2.0, 3);
    EXPECT_NEAR(area.center().x(), page.width() / 2.0, 3);
    const auto onPage = [&](QPointF surface) {
        const QPointF window = surface + kSurfaceOrigin;
        return QPointF(area.left() + window.x() * sx, area.top() + window.y() * sy);
    };

    // The circle where it stands on the surface, white inside.
    const QPointF centre(525, 325);
    for (const QPointF offset :
         {QPointF(250, 0), QPointF(-250, 0), QPointF(0, 250), QPointF(0, -250)}) {
        EXPECT_TRUE(near(page, onPage(centre + offset), 3, dark))
            << "circle at " << offset.x() << ", " << offset.y();
    }
    EXPECT_TRUE(white(page.pixel(onPage(centre).toPoint())));

    // The ink along the stroke, and none beside it.
    for (double dx : {0.0, 70.0, 140.0}) {
        EXPECT_TRUE(near(page, onPage(strokeStart + QPointF(dx, 0)), 2, red)) << dx;
    }
    EXPECT_TRUE(white(page.pixel(onPage(strokeStart + QPointF(70, -20)).toPoint())));

    // The name label, white on white on the screen, is printed in black.
    bool nameInk = false;
    for (double dx = 0; dx < 60 && !nameInk; dx += 2) {
        nameInk = near(page, onPage(QPointF(8 + dx, 16)), 4, dark);
    }
    EXPECT_TRUE(nameInk) << "no dark text where the name label stands";

    // The queue's filter chain and backend produced its own PDF of the job.
    const fs::path output = waitForQueueOutput();
    ASSERT_FALSE(output.empty()) << "no PDF from cups-pdf\n" << serverLog();
    keepForALook(output, "queue.pdf");
    EXPECT_EQ(pdfField(runCommand("pdfinfo " + shellQuoted(output.string())).output, "Pages"), "1");

    // On the screen the name stays invisible, and the printed ink is now the background.
    const QImage shown = form.grab().toImage();
    EXPECT_EQ(shown.pixel((kSurfaceOrigin + QPointF(12, 16)).toPoint()), qRgb(255, 255, 255));
    const QPointF later(300, 610);
    dragStroke(form, horizontalStroke(later, 60));
    rightClick(form, QPointF(900, 20));
    const QImage ink = form.gamen()->inkImage();
    EXPECT_TRUE(red(ink.pixel((strokeStart + QPointF(70, 0)).toPoint())));
    EXPECT_TRUE(white(ink.pixel((later + QPointF(30, 0)).toPoint())));
}

}  // namespace
}  // namespace worksheet::testing

namespace worksheet::testing {
namespace {

// The pupil's ink reaches the page as it is on the screen: its own pixels, losslessly, so pure
// red, green and blue stay pure and the paper beside a stroke stays white.
TEST_F(PrintEndToEnd, TheInkKeepsItsPureColoursOnThePage) {
    ui::Form1& form = *window;
    struct Stroke {
        const char* penButton;
        QRgb colour;
        QPointF start;  // on the surface, below left of the circle, away from everything else
    };
    const Stroke strokes[] = {
        {"Option1_4", qRgb(255, 0, 0), QPointF(80, 600)},
        {"Option1_5", qRgb(0, 255, 0), QPointF(80, 570)},
        {"Option1_6", qRgb(0, 0, 255), QPointF(80, 540)},
    };
    constexpr double kLength = 140;
    constexpr double kThickPen = 6;
    clickButton(form, "Command3");
    for (const Stroke& s : strokes) {
        clickButton(form, s.penButton);
        dragStroke(form, horizontalStroke(s.start, kLength));
    }

    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(form, "Command6");
    ASSERT_TRUE(waitForSubmittedDocuments(1, 15s)) << answerer.describe() << "\n" << serverLog();
    const std::vector<fs::path> jobs = newSubmittedDocuments();
    ASSERT_EQ(jobs.size(), 1u) << answerer.describe() << "\n" << serverLog();
    const fs::path& submitted = jobs.front();

    // The ink is one image of its own size, and no image of the page is a JPEG.
    const std::string list =
        runCommand("pdfimages -list " + shellQuoted(submitted.string())).output;
    const std::vector<ListedImage> images = imagesIn(list);
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const ListedImage& i) {
        return i.width == kSurfaceWidth && i.height == kSurfaceHeight;
    })) << list;
    for (const ListedImage& i : images) {
        EXPECT_NE(i.encoding, "jpeg") << i.width << " x " << i.height << "\n" << list;
    }
    // Kept small all the same: the ink raster alone, uncompressed, would take 2 MiB.
    EXPECT_LT(fs::file_size(submitted), 1u << 20);

    // Fine enough that a stroke is many page pixels wide.
    const fs::path png = root / "ink";
    ASSERT_EQ(runCommand("pdftoppm -r 300 -png -singlefile " + shellQuoted(submitted.string()) +
                         " " + shellQuoted(png.string()))
                  .exitCode,
              0);
    const QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    keepForALook(submitted, "ink.pdf");
    keepForALook(png.string() + ".png", "ink.png");
    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty());
    const double scale = area.width() / kClientSize.width();

    for (const Stroke& s : strokes) {
        const QPointF start = s.start + kSurfaceOrigin;
        const StrokeFidelity f = strokeFidelity(
            page, QPointF(area.left() + start.x() * scale, area.top() + start.y() * scale),
            kLength * scale, kThickPen / 2 * scale, s.colour);
        EXPECT_GE(f.columns, 0.9 * (kLength - kThickPen) * scale) << s.penButton;
        EXPECT_LE(f.inside, 2) << s.penButton << ": the ink's colour is not pure";
        EXPECT_LE(f.beside, 2) << s.penButton << ": the paper beside the ink is not white";
    }
}

// A printer that is there but refuses the job: the pupil is told, offered the PDF, and nothing
// is reported as printed.
TEST_F(PrintEndToEnd, AJobThePrinterRefusesIsToldAndOffersThePdf) {
    ui::Form1& form = *window;
    ASSERT_EQ(runCommand("cupsreject " + shellQuoted(queue) + " 2>&1").exitCode, 0);
    struct AcceptAgain {
        std::string queue;
        ~AcceptAgain() { runCommand("cupsaccept " + shellQuoted(queue) + " 2>&1"); }
    } acceptAgain{queue};

    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(form, "Command6");
    ASSERT_TRUE(answerer.waitForBoxes(2, 15s)) << answerer.describe();

    EXPECT_EQ(answerer.seen[0].kind, "input");
    const ModalAnswerer::Seen& box = answerer.seen[1];
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.title, "印刷");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text.toStdString(), std::string(kRefusedMessage) + std::string(kPdfOfferMessage));
    EXPECT_EQ(box.buttons, QStringList({"PDFで保存…", "閉じる"}));
    EXPECT_TRUE(newSubmittedDocuments().empty()) << serverLog();
    EXPECT_EQ(form.worksheet().scene.Label7.caption, "名前：花子");
}

// "終了" right after the name: the window goes at once, and the process stays until the server
// has the page.
TEST_F(PrintEndToEnd, QuitRightAfterTheNameStillHandsThePageToTheServer) {
    ui::Form1& form = *window;
    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(form, "Command6");
    ASSERT_EQ(answerer.seen.size(), 1u) << answerer.describe();
    ASSERT_TRUE(form.worksheet().pageOnItsWay);
    // 終了 ends the program's event loop, and the program's end follows, as in main().
    QTimer::singleShot(0, [&form] { clickButton(form, "Command2"); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ui::finishPrinting(form, form.printJobs());

    EXPECT_FALSE(form.isVisible());
    // The page went while the process waited.
    EXPECT_EQ(newSubmittedDocuments().size(), 1u) << serverLog();
}

// Undo takes back what a print changed on the worksheet, the name label and the ink kept as
// the background, pixel for pixel; redo brings both back. The page stays printed.
TEST_F(PrintEndToEnd, APrintsNameAndKeptInkAreUndoneAndRedone) {
    ui::Form1& form = *window;
    takeThickRedPen(form);
    dragStroke(form, horizontalStroke({80, 600}, 140));
    const auto look = [&form] {
        return std::pair(form.gamen()->grab().toImage(), form.gamen()->backgroundImage());
    };
    const auto before = look();
    const Scene sceneBefore = form.worksheet().scene;

    ModalAnswerer answerer(QStringLiteral("花子"));
    clickButton(form, "Command6");
    ASSERT_TRUE(waitForSubmittedDocuments(1, 15s)) << answerer.describe() << serverLog();
    const auto after = look();
    const Scene sceneAfter = form.worksheet().scene;
    ASSERT_FALSE(after.second == before.second) << "the print kept no background";

    form.undo();
    EXPECT_TRUE(look() == before);
    EXPECT_EQ(form.worksheet().scene, sceneBefore);
    form.redo();
    EXPECT_TRUE(look() == after);
    EXPECT_EQ(form.worksheet().scene, sceneAfter);
    EXPECT_EQ(newSubmittedDocuments().size(), 1u);
}

}  // namespace
}  // namespace worksheet::testing
