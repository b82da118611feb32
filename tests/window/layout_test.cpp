/*
 * Checks how the main form looks when it has just been opened, before anyone has clicked. One part
 * goes through a table of expected controls and compares position, text, font and state with the
 * live widgets, then looks at label sizes, the radio selection and the focus chain. The other part
 * takes a picture of the same window and reads single pixels from it, to check colours and the
 * circle on the surface. Both parts build a new form for each test, so no test sees changes made
 * by another.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "support/qt_app.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace {

using worksheet::testing::qtApp;

struct Expected {
    // The object name, by which findChild finds the control.
    const char* name;
    QRect geometry;  // for self-sizing labels only the corner counts
    const char* text;
    const char* family;  // as Qt resolves it
    int pixelSize;
    bool bold;
    // Kept apart from shown, since the two vary separately: Command8 is enabled but hidden, while
    // Command7 is visible but disabled.
    bool enabled;
    bool shown;
};

// The initial screen, control by control.
const Expected kInitialScreen[] = {
    {"Command1", {448, 8, 81, 33}, "初期画面", "IPAPGothic", 16, false, true, true},
    {"Command2", {1256, 8, 81, 33}, "終了", "IPAPGothic", 16, false, true, true},
    {"Command3", {832, 8, 57, 33}, "メモ", "IPAPGothic", 16, false, true, true},
    {"Command4", {16, 112, 209, 33}, "①　点Ｐをとる", "IPAPGothic", 16, false, true, true},
    {"Command5", {576, 8, 57, 33}, "直線", "IPAPGothic", 16, false, true, true},
    {"Command6", {1176, 16, 57, 25}, "印刷", "IPAPGothic", 16, false, true, true},
    {"Command7",
     {16, 216, 209, 33},
     "②　点Ｐを通る２本の直線",
     "IPAPGothic",
     16,
     false,
     false,
     true},
    {"Command8", {48, 256, 129, 33}, "直線ＡＢをひく", "IPAPGothic", 16, false, true, false},
    {"Command9", {48, 360, 137, 33}, "直線ＣＤをひく", "IPAPGothic", 16, false, true, false},
    {"Command10", {16, 472, 209, 33}, "③　補助線をひく", "IPAPGothic", 16, false, false, true},
    {"Option2_0", {640, 8, 33, 17}, "赤", "IPAPGothic", 12, false, false, true},
    {"Option2_1", {680, 8, 33, 17}, "緑", "IPAPGothic", 12, false, false, true},
    {"Option2_2", {720, 8, 33, 17}, "青", "IPAPGothic", 12, false, false, true},
    {"Option2_3", {760, 8, 33, 17}, "黒", "IPAPGothic", 12, false, false, true},
    {"Option1_4", {928, 8, 57, 17}, "赤", "IPAPGothic", 12, false, false, true},
    {"Option1_5", {968, 8, 57, 17}, "緑", "IPAPGothic", 12, false, false, true},
    {"Option1_6", {1008, 8, 57, 17}, "青", "IPAPGothic", 12, false, false, true},
    {"Option1_7", {1048, 8, 81, 17}, "消しゴム", "IPAPGothic", 12, false, false, true},
    {"Option1_0", {928, 24, 57, 17}, "赤", "IPAPGothic", 12, false, false, true},
    {"Option1_1", {968, 24, 57, 17}, "緑", "IPAPGothic", 12, false, false, true},
    {"Option1_2", {1008, 24, 57, 17}, "青", "IPAPGothic", 12, false, false, true},
    {"Option1_3", {1048, 24, 81, 17}, "消しゴム", "IPAPGothic", 12, false, false, true},
    {"Check1_0", {640, 24, 25, 17}, "1", "IPAPGothic", 12, false, true, true},
    {"Check1_1", {672, 24, 25, 17}, "2", "IPAPGothic", 12, false, true, true},
    {"Check1_2", {704, 24, 25, 17}, "3", "IPAPGothic", 12, false, true, true},
    {"Check1_3", {736, 24, 25, 17}, "4", "IPAPGothic", 12, false, true, true},
    {"Check1_4", {768, 24, 25, 17}, "5", "IPAPGothic", 12, false, true, true},
    {"Label1", {16, 8, 0, 0}, "円周角の定理を使った証明", "IPAPGothic", 32, true, true, true},
    {"Label4_0", {896, 10, 0, 0}, "太字", "IPAPGothic", 12, false, true, true},
    {"Label4_1", {896, 27, 0, 0}, "細字", "IPAPGothic", 12, false, true, true},
    {"Label5_2",
     {48, 88, 185, 17},
     "このボタンから始めましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     true},
    {"Label5_0",
     {40, 152, 185, 17},
     "白い画面をクリックしましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label5_1",
     {40, 168, 193, 17},
     "点Ｐをドラッグして位置を決めましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label3_0",
     {60, 296, 153, 17},
     "円周上でクリックしましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label3_1",
     {48, 312, 177, 25},
     "　点Ａをドラッグして直線ＡＢの向きを決めましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label3_2",
     {60, 400, 153, 17},
     "円周上でクリックしましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label3_3",
     {48, 416, 177, 25},
     "　点Ｃをドラッグして直線ＣＤの向きを決めましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
    {"Label3_4",
     {40, 512, 177, 25},
     "　点Ａや、点Ｃ、点Ｐをドラッグして図形を動かしましょう。",
     "IPAPGothic",
     12,
     false,
     true,
     false},
};

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application object must exist before the first widget is constructed, so this call
        // comes before the form is made.
        qtApp();
        form = std::make_unique<ui::Form1>();
        form->show();
        // Handles the events that showing the window has queued, so that the tests read geometry
        // and visibility after the window has settled.
        QApplication::processEvents();
    }
    std::unique_ptr<ui::Form1> form;
};

// Push buttons, check boxes and radio buttons share QAbstractButton, so two casts cover the
// controls in the table. Another kind of widget gives an empty string, which fails the comparison
// with a caption.
QString textOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

TEST_F(Window, EveryControlStandsAsLaidOutOnTheInitialScreen) {
    EXPECT_EQ(form->size(), QSize(1351, 700));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("円周角の定理　　 by t.Orvane"));
    EXPECT_EQ(form->gamen()->geometry(), QRect(248, 56, 1094, 638));

    for (const Expected& e : kInitialScreen) {
        SCOPED_TRACE(e.name);
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(e.name));
        ASSERT_NE(w, nullptr);
        // A width of 0 in the table marks a label that sizes itself. Label1, given as {16, 8, 0,
        // 0}, is therefore compared only by its corner (16, 8), and its size is left to
        // SelfSizingLabelsFitTheirText.
        if (e.geometry.width() > 0) {
            EXPECT_EQ(w->geometry(), e.geometry);
        } else {
            EXPECT_EQ(w->pos(), e.geometry.topLeft());
        }
        EXPECT_EQ(textOf(w), QString::fromUtf8(e.text));
        // QFontInfo tells which font is really used, while QFont only repeats what was asked for.
        // If the expected face is not installed, the substitute's name appears here and the check
        // fails.
        const QFontInfo info(w->font());
        EXPECT_EQ(info.family(), QString::fromLatin1(e.family));
        EXPECT_EQ(info.pixelSize(), e.pixelSize);
        EXPECT_EQ(w->font().bold(), e.bold);  // IPA faces have no bold: Qt emboldens them
        EXPECT_EQ(w->isEnabled(), e.enabled);
        EXPECT_EQ(w->isVisible(), e.shown);
    }
}

TEST_F(Window, SelfSizingLabelsFitTheirText) {
    auto* title = form->findChild<QLabel*>("Label1");
    // The title has twelve full-width characters at 32 pixels, about 384 in all. The tolerance of
    // 16 accepts 367 to 399, which is less than one character either way.
    EXPECT_NEAR(title->width(), 383, 16);
    EXPECT_NEAR(title->height(), 33, 4);
    for (const char* name : {"Label4_0", "Label4_1"}) {
        auto* l = form->findChild<QLabel*>(name);
        // Two full-width characters at 12 pixels make 24.
        EXPECT_NEAR(l->width(), 24, 2) << name;
        EXPECT_NEAR(l->height(), 12, 3) << name;
    }
}

TEST_F(Window, TheOptionGroupShowsOneSelectionOnTheLineColourRed) {
    // Counts over both Option1 and Option2, because they act as one group. If each array kept a
    // selection of its own, the sum would be 2.
    int checked = 0;
    for (QRadioButton* r : form->findChildren<QRadioButton*>()) {
        checked += r->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option2_0")->isChecked());
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isChecked());
    }
}

TEST_F(Window, FocusFollowsTheTabOrderOfTheLayout) {
    const QStringList expected = {
        "gamen",     "Command1",  "Command2",  "Command3",  "Option1_0", "Option1_1", "Option1_2",
        "Option1_3", "Option1_4", "Option1_5", "Option1_6", "Option1_7", "Command5",  "Check1_0",
        "Check1_1",  "Check1_2",  "Check1_3",  "Check1_4",  "Option2_0", "Option2_1", "Option2_2",
        "Option2_3", "Command6",  "Command4",  "Command7",  "Command8",  "Command9",  "Command10"};
    // Follows the chain itself instead of pressing Tab, so disabled and hidden controls such as
    // Command7 and Command8 are part of the expected order, although Tab would skip them.
    QWidget* w = form->gamen();
    for (const QString& name : expected) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), name);
        w = w->nextInFocusChain();
        // The chain also holds widgets that take no focus, such as labels, and these are passed
        // over. It is a ring, so stopping at the surface makes sure that the loop ends even if
        // nothing else in it accepts focus.
        while (w != nullptr && w->focusPolicy() == Qt::NoFocus && w != form->gamen()) {
            w = w->nextInFocusChain();
        }
    }
}

// Pixels of the window's picture. The surface's coordinates are offset by (248, 56).
class Rendering : public Window {
  protected:
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // Rounds to the nearest pixel before adding the surface's offset in the window. The right end
    // of the circle, (775, 325) on the surface, is read at (1023, 381) in the picture.
    QColor onSurface(double x, double y) const {
        return at(static_cast<int>(std::lround(x)) + 248, static_cast<int>(std::lround(y)) + 56);
    }
    void SetUp() override {
        Window::SetUp();
        // The picture is taken once, after the base SetUp has shown the form. It does not follow
        // later changes, so a test that alters the form would have to grab it again.
        image = form->grab().toImage();
    }
    QImage image;
};

TEST_F(Rendering, SurfaceWhiteWindowGreenStepOneHighlighted) {
    // These two points lie just beside the surface, which covers x from 248 to 1341: 240 is to its
    // left and 1346 to its right.
    EXPECT_EQ(at(240, 650), QColor(192, 255, 192));
    EXPECT_EQ(at(1346, 300), QColor(192, 255, 192));
    EXPECT_EQ(onSurface(50, 50), QColor(Qt::white));
    EXPECT_EQ(onSurface(1000, 600), QColor(Qt::white));
    // A point on Command4, half-way along its width and 4 pixels below its top edge, so that the
    // background is read and not the caption.
    EXPECT_EQ(at(16 + 104, 112 + 4), QColor(255, 255, 128));
}

TEST_F(Rendering, TheCircleIsBlackWhereItPassesAndNothingElseIsDrawn) {
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double t = degrees * M_PI / 180;
        const double x = 525 + 250 * std::cos(t);
        // The sine is subtracted because y grows downwards: 90 degrees gives (525, 75), the top of
        // the circle. The radii 240 and 260 below test 10 pixels to either side of the line, so at
        // 0 degrees x is 765, 775 and 785.
        const double y = 325 - 250 * std::sin(t);
        EXPECT_EQ(onSurface(x, y), QColor(Qt::black)) << degrees;
        // Inside and outside the outline the surface stays white.
        EXPECT_EQ(onSurface(525 + 240 * std::cos(t), 325 - 240 * std::sin(t)), QColor(Qt::white));
        EXPECT_EQ(onSurface(525 + 260 * std::cos(t), 325 - 260 * std::sin(t)), QColor(Qt::white));
    }
    // The centre is checked by itself, since the loop stays near the outline and would not notice
    // a mark drawn here.
    EXPECT_EQ(onSurface(525, 325), QColor(Qt::white));
}

}  // namespace
