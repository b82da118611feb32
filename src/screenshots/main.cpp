// Makes the README's pictures from the real window: opens it on Qt's offscreen platform with
// a screen of the window's design size, works it through the core's handlers as a pupil would,
// and writes PNG pictures of the window's client area and of the printed page into a folder.
//
//   worksheet-screenshots FOLDER

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "layout/form1_layout.h"
#include "page_picture.h"
#include "pen_lettering.h"
#include "ui/application.h"
#include "ui/form1.h"
#include "window_driver.h"

namespace {

namespace ws = worksheet;
using screenshots::WindowDriver;

// The pupil's clicks, in pixels of the drawing surface: P inside the circle, then outside
// it; A and C on the left of the circle, so that B and D come out on the right.
const QPointF kPInside(590, 340);
const QPointF kPOutside(940, 330);
constexpr double kAngleA = 140;
constexpr double kAngleC = 215;
// The pupil's note, in blue, in the free corner below the right of the circle.
constexpr std::u32string_view kNote = U"PA×PB＝PC×PD";
const QPointF kNoteAt(700, 588);
constexpr double kNoteHeight = 34;
constexpr std::string_view kPupilName = "山田　花子";

QPointF onCircle(const ws::WorksheetState& st, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {st.centerX + st.radius * std::cos(a), st.centerY - st.radius * std::sin(a)};
}

QPointF pointP(const ws::WorksheetState& st) {
    return {st.ptPX, st.ptPY};
}

// Steps ① to ③ with P inside the circle.
void drawFigure(WindowDriver& d) {
    d.click(&ws::Controls::Command4);
    d.clickAt(kPInside);
    d.click(&ws::Controls::Command7);
    d.clickAt(onCircle(d.state(), kAngleA));
    d.click(&ws::Controls::Command9);
    d.clickAt(onCircle(d.state(), kAngleC));
    d.click(&ws::Controls::Command10);
}

// P dragged out of the circle, a note with the pen, and the lines AD and BC with the
// straight-line tool, in red and green.
void moveOutAndAnnotate(WindowDriver& d) {
    d.drag(pointP(d.state()), kPOutside);

    d.click(&ws::Controls::Command3);
    d.clickOption(ws::option1(2));  // thin blue
    for (const auto& stroke : screenshots::penStrokes(kNote, kNoteAt, kNoteHeight)) {
        d.stroke(stroke);
    }

    // A press on A or C would pick it up and move the figure; B and D are never picked, so
    // the lines start there.
    const ws::WorksheetState& st = d.state();
    const QPointF a(st.ptAX, st.ptAY), b(st.ptBX, st.ptBY);
    const QPointF c(st.ptCX, st.ptCY), pointD(st.ptDX, st.ptDY);
    d.click(&ws::Controls::Command5);  // red
    d.drag(pointD, a);
    d.clickOption(ws::option2(1));  // green
    d.drag(b, c);
}

QImage clientArea(ui::Form1& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool save(const QImage& image, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    // Written beside and renamed at the end: an old picture is never left half overwritten.
    QSaveFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "worksheet-screenshots: could not write %s\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

// Nobody is there to answer a box: one that opens means the window was not in the state the
// pictures expect. It is closed, so that the program ends instead of waiting for ever.
// The one box the pictures expect, the name box of "印刷", gets the name while `name` holds
// one.
void closeEveryBox(bool& boxOpened, const QString& name) {
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [&boxOpened, &name] {
        if (auto* nameBox = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            nameBox != nullptr && !name.isEmpty()) {
            nameBox->setTextValue(name);
            nameBox->accept();
            return;
        }
        if (QWidget* box = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "worksheet-screenshots: the window opened the box \"%s\"\n",
                         qPrintable(box->windowTitle()));
            boxOpened = true;
            box->close();
        }
    });
    watch->start(50);
}

// The offscreen platform's screen is smaller than the window unless a file says otherwise.
bool useScreenOfDesignSize(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QStringLiteral(R"({"screens":[{"name":"design","x":0,"y":0,"width":%1,)"
                              R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                   .arg(layout::kClientWidth)
                   .arg(layout::kClientHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    // The pictures show the window as designed, whatever the desktop of the machine says.
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "XDG_CURRENT_DESKTOP"}) {
        qunsetenv(name);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: worksheet-screenshots FOLDER\n");
        return 2;
    }
    const QTemporaryDir screenDir;
    if (!useScreenOfDesignSize(screenDir)) {
        std::fprintf(stderr, "worksheet-screenshots: no temporary folder for the screen\n");
        return 1;
    }
    // The print of the last picture must never reach a real printer.
    qputenv("CUPS_SERVER", QFile::encodeName(screenDir.filePath(QStringLiteral("no-cups.sock"))));
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "worksheet-screenshots: could not make the folder %s\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return 1;
    }

    bool boxOpened = false;
    QString nameToEnter;
    closeEveryBox(boxOpened, nameToEnter);
    ui::Form1 window;
    window.show();
    QApplication::processEvents();
    WindowDriver driver(window);
    // A picture of a window that was not where the steps expected would replace a good one.
    const auto keep = [&](const QImage& image, const char* name) {
        return !boxOpened && save(image, folder, name);
    };

    bool ok = keep(clientArea(window), "initial-screen.png");
    drawFigure(driver);
    ok = ok && keep(clientArea(window), "figure-p-inside.png");
    moveOutAndAnnotate(driver);
    ok = ok && keep(clientArea(window), "secants-memo-lines.png");
    // "印刷" with the pupil's name: the name label shows it on the page. The print itself
    // goes nowhere (no print server), and what it answers comes after the picture.
    nameToEnter = QString::fromUtf8(kPupilName.data(), static_cast<qsizetype>(kPupilName.size()));
    driver.click(&ws::Controls::Command6);
    nameToEnter.clear();
    ok = ok && keep(screenshots::printedPagePicture(window), "printed-page.png");
    return ok ? 0 : 1;
}
