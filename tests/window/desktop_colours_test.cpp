/*
 * Checks that the worksheet stays readable when the desktop hands the application a dark palette.
 * The fixture installs that palette before the window is opened and puts the old one back
 * afterwards. The tests then compare colours by contrast ratio, taken partly from the controls'
 * palettes and properties and partly from pixels of the grabbed widgets, since a palette alone
 * does not prove what is painted.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "support/shown_window.h"
#include "ui/worksheet_style.h"

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each channel is made
// linear before the weights are applied.
double luminance(QColor c) {
    const auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the arguments does not matter. The ratio runs from 1 for equal colours to 21 for
// black and white: (1 + 0.05) / (0 + 0.05).
double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop scheme, as Breeze Dark or a dark qt6ct theme gives it: near-white texts on
// dark faces, for the application and for each kind of control.
QPalette darkDesktop() {
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, QColor(35, 38, 41));
        p.setColor(g, QPalette::WindowText, off ? QColor(110, 110, 110) : QColor(252, 252, 252));
        p.setColor(g, QPalette::Button, QColor(49, 54, 59));
        p.setColor(g, QPalette::ButtonText, off ? QColor(110, 110, 110) : QColor(252, 252, 252));
        p.setColor(g, QPalette::Base, QColor(27, 30, 32));
        p.setColor(g, QPalette::Text, off ? QColor(110, 110, 110) : QColor(252, 252, 252));
        p.setColor(g, QPalette::Light, QColor(64, 69, 76));
        p.setColor(g, QPalette::Mid, QColor(40, 44, 48));
        p.setColor(g, QPalette::Dark, QColor(20, 22, 24));
    }
    return p;
}

class DarkDesktop : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        worksheet::testing::qtApp();
        saved_ = QApplication::palette();
        // This has to precede ShownWindow::SetUp, which builds the window, so that the controls
        // start out under the dark palette. The class palettes below are needed too, as they take
        // precedence over the general one for their widgets.
        QApplication::setPalette(darkDesktop());
        for (const char* kind :
             {"QPushButton", "QAbstractButton", "QRadioButton", "QCheckBox", "QLabel"}) {
            QApplication::setPalette(darkDesktop(), kind);
        }
        ShownWindow::SetUp();
    }
    // Setting a palette without a class name also overrides the class palettes, so one call undoes
    // both kinds.
    void TearDown() override { QApplication::setPalette(saved_); }

    QPalette saved_;
};

// Which colour a control's text has and what it stands on.
struct TextOn {
    QColor text;
    QColor background;
};

TextOn textOn(QWidget* w, QWidget* window) {
    const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // A push button may carry its face colour in a property; the palette's Button colour
        // counts only where that property is not set.
        const QVariant face = b->property(ui::WorksheetStyle::kFaceColour);
        return {
            b->palette().color(group, QPalette::ButtonText),
            face.isValid() ? face.value<QColor>() : b->palette().color(group, QPalette::Button)};
    }
    // Option buttons, check boxes and labels stand on the window's green.
    return {w->palette().color(group, w->foregroundRole()),
            window->palette().color(group, QPalette::Window)};
}

TEST_F(DarkDesktop, EveryTextIsDarkOnItsLightBackground) {
    const char* const controls[] = {
        "Command1",  "Command2", "Command3",  "Command4",  "Command5",  "Command6",  "Command7",
        "Command8",  "Command9", "Command10", "Option1_0", "Option1_4", "Option1_7", "Option2_0",
        "Option2_3", "Check1_0", "Check1_4",  "Label4_0",  "Label4_1",  "Label5_0",  "Label5_1",
        "Label5_2",  "Label3_0", "Label3_1",  "Label3_2",  "Label3_3",  "Label3_4"};
    for (const char* name : controls) {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const TextOn t = textOn(w, form.get());
        EXPECT_GE(contrast(t.text, t.background), 4.5) << name;
        // Contrast is the same both ways round, so light text on a dark face would pass the check
        // above; this one rules it out.
        EXPECT_GT(luminance(t.background), 0.5) << name << ": a light background";
    }
    // Disabled texts (② and ③, the option buttons) are greyed, yet still read.
    auto* disabled = form->findChild<QRadioButton*>("Option1_0");
    // If the button were enabled, textOn would read the Active group and the comparison below
    // would no longer concern a greyed text.
    ASSERT_FALSE(disabled->isEnabled());
    EXPECT_NE(textOn(disabled, form.get()).text,
              disabled->palette().color(QPalette::Active, QPalette::WindowText));
}

TEST_F(DarkDesktop, TheInstructionIsDrawnDarkAndTheTitleKeepsItsColours) {
    // What is drawn, not only what the palette says: the darkest pixel of the instruction.
    const QImage shown = form->findChild<QLabel*>("Label5_2")->grab().toImage();
    // Smoothed glyph edges blend into the background, so the darkest pixel comes closest to the
    // text's real colour.
    QColor darkest(Qt::white);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (luminance(shown.pixelColor(x, y)) < luminance(darkest)) {
                darkest = shown.pixelColor(x, y);
            }
        }
    }
    EXPECT_GE(contrast(darkest, QColor(192, 255, 192)), 4.5);
    // The face of an ordinary button stays light.
    const QImage button = form->findChild<QPushButton*>("Command1")->grab().toImage();
    EXPECT_GT(luminance(button.pixelColor(button.width() / 2, 3)), 0.5);

    auto* title = form->findChild<QLabel*>("Label1");
    // The title is compared with exact colours because it would fail the 4.5 limit: its luminances
    // are about 0.715 and 0.154, which gives 0.765 / 0.204, or roughly 3.7.
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

TEST_F(DarkDesktop, TheMarkersOfAAndCKeepADarkOutline) {
    click("Command4");
    pointer->click({600, 300});
    click("Command7");
    pointer->click({775, 325});
    const QImage surface = form->gamen()->grab().toImage();
    // The outline around A, at (775, 325): left, right and above.
    for (const QPoint edge : {QPoint(770, 324), QPoint(778, 324), QPoint(774, 320)}) {
        // A lies on the circle already (525 + 250 = 775), so it stays where it was clicked. Its
        // marker is 9 pixels wide and starts 5 left of and 5 above the point, so it spans 770 to
        // 778 across and begins at 320 down, which gives the three edge pixels.
        EXPECT_LT(surface.pixelColor(edge).lightness(), 80) << edge.x() << "," << edge.y();
    }
}

}  // namespace
