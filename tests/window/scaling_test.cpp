#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <memory>

#include "layout/form1_layout.h"
#include "support/shown_window.h"
#include "ui/printed_page.h"
#include "ui/window_scale.h"

namespace {

namespace ws = worksheet;

const double kScales[] = {0.5, 0.76, 1, 1.5, 2};

// The window shown at one scale of its design.
class Scaled : public worksheet::testing::ShownWindow,
               public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        ShownWindow::SetUp();
        showAt(GetParam());
    }

    void showAt(double scale) {
        s = scale;
        form->resize(ui::designSizeAt(scale));
        QApplication::processEvents();
        ASSERT_EQ(form->size(), ui::designSizeAt(scale));
    }

    // Where a design point of the surface is shown, in the surface's own pixels.
    QPointF shown(QPointF design) const { return design * s; }

    void expectShownAt(const char* name, layout::Rect design) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const QRect r = w->geometry();
        EXPECT_NEAR(r.left(), design.x * s, 1) << name;
        EXPECT_NEAR(r.top(), design.y * s, 1) << name;
        if (design.width > 0) {
            EXPECT_NEAR(r.left() + r.width(), (design.x + design.width) * s, 1) << name;
            EXPECT_NEAR(r.top() + r.height(), (design.y + design.height) * s, 1) << name;
        }
    }

    // Builds the finished figure with P at (600, 300), A at the right of the circle and C at
    // its upper left, and picks A: stage 12.
    void holdA() {
        click("Command4");
        pointer->click(shown({600, 300}));
        click("Command7");
        pointer->click(shown({775, 325}));
        click("Command9");
        pointer->click(shown({350, 150}));
        click("Command10");
        pointer->press(shown({775, 325}));
        ASSERT_EQ(form->worksheet().state.stage, ws::Stage::moveA);
    }

    double s = 1;
};

INSTANTIATE_TEST_SUITE_P(Scales, Scaled, ::testing::ValuesIn(kScales));

TEST_P(Scaled, EveryControlAndItsFontAreTheDesignsTimesTheScale) {
    expectShownAt("gamen", layout::kGamen);
    for (const auto& row : layout::kCommandButtons)
        expectShownAt(row.name, row.place);
    for (const auto& row : layout::kOptionButtons)
        expectShownAt(row.name, row.place);
    for (const auto& row : layout::kCheckBoxes)
        expectShownAt(row.name, row.place);
    for (const auto& row : layout::kLabels)
        expectShownAt(row.name, row.place);  // the self-sizing ones by their corner

    // 12 pt buttons are 16 px of the design, the default 9 pt 12 px, the title 32 px.
    const auto pixels = [&](const char* name) {
        return QFontInfo(form->findChild<QWidget*>(name)->font()).pixelSize();
    };
    EXPECT_EQ(pixels("Command4"), std::lround(16 * s));
    EXPECT_EQ(pixels("Option1_0"), std::lround(12 * s));
    EXPECT_EQ(pixels("Label3_1"), std::lround(12 * s));
    EXPECT_EQ(pixels("Label1"), std::lround(32 * s));
    // The marks of the option buttons and check boxes grow with their captions.
    for (const char* name : {"Option1_0", "Check1_0"}) {
        QWidget* w = form->findChild<QWidget*>(name);
        for (const QStyle::PixelMetric mark :
             {QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_IndicatorHeight}) {
            const int design = QApplication::style()->pixelMetric(mark, nullptr, w);
            EXPECT_NEAR(w->style()->pixelMetric(mark, nullptr, w), design * s, 0.5) << name;
        }
    }
    // The title grows with its text, whose size is whole pixels.
    EXPECT_NEAR(form->findChild<QLabel*>("Label1")->width(), 383 * std::lround(32 * s) / 32.0,
                16 * s);
}

TEST_P(Scaled, APressWhereADesignPointIsShownPlacesPThere) {
    click("Command4");
    const QPointF at(300.25, 200.5);
    pointer->click(shown(at));
    const ws::WorksheetState& st = form->worksheet().state;
    EXPECT_EQ(st.stage, ws::Stage::pPlaced);
    // Within half a shown pixel; fractions of a pixel are kept.
    EXPECT_NEAR(st.ptPX, at.x(), 0.5 / s);
    EXPECT_NEAR(st.ptPY, at.y(), 0.5 / s);
    // Dragged beyond the surface's edge, the pointer still reaches the core in design pixels.
    pointer->press(shown(at));
    EXPECT_EQ(st.stage, ws::Stage::dragP);
    pointer->moveTo(shown({-20.5, 700.75}));
    pointer->release(shown({-20.5, 700.75}));
    EXPECT_NEAR(st.ptPX, -20.5, 0.5 / s);
    EXPECT_NEAR(st.ptPY, 700.75, 0.5 / s);
}

TEST_P(Scaled, ADragOfAEndsWhereItEndsAtTheDesignSize) {
    // The same drag in a window of the design's size.
    const auto dragA = [this] {
        holdA();
        pointer->drag(shown({775, 325}), shown({640, 96.5}));
        const ws::WorksheetState& st = form->worksheet().state;
        return std::array<double, 5>{st.angleA, st.ptAX, st.ptAY, st.ptBX, st.ptBY};
    };
    const std::array<double, 5> scaled = dragA();
    EXPECT_EQ(form->worksheet().state.stage, ws::Stage::figureDone);

    form = std::make_unique<ui::Form1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    pointer = std::make_unique<worksheet::testing::SurfacePointer>(form->gamen());
    showAt(1);
    const std::array<double, 5> design = dragA();
    for (std::size_t i = 0; i < design.size(); ++i) {
        EXPECT_NEAR(scaled[i], design[i], 1e-3) << i;
    }
}

TEST_P(Scaled, TheCircleIsDrawnAtTheShownSizeNotStretched) {
    const QImage image = form->grab().toImage();
    const QPoint corner = form->gamen()->geometry().topLeft();
    const auto at = [&](double x, double y) {
        return image.pixelColor(corner + QPointF(x * s, y * s).toPoint());
    };
    const auto darkNear = [&](double x, double y) {
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                darkest = std::min(
                    darkest,
                    image.pixelColor(corner + QPoint(dx, dy) + QPointF(x * s, y * s).toPoint())
                        .lightness());
            }
        }
        return darkest < 64;
    };
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double t = degrees * M_PI / 180;
        EXPECT_TRUE(darkNear(525 + 250 * std::cos(t), 325 - 250 * std::sin(t))) << degrees;
        EXPECT_EQ(at(525 + 243 * std::cos(t), 325 - 243 * std::sin(t)), QColor(Qt::white));
        EXPECT_EQ(at(525 + 257 * std::cos(t), 325 - 257 * std::sin(t)), QColor(Qt::white));
    }
    // The outline, 4 design pixels, is 4s shown pixels with sharp edges: black across its
    // middle, white a pixel and a half beyond its edge. A stretched picture of the design's
    // outline would fade over a band of s pixels on each side.
    const int x = corner.x() + static_cast<int>(std::lround(775 * s));
    const int y = corner.y() + static_cast<int>(std::lround(325 * s));
    const int half = static_cast<int>(std::floor(2 * s));
    for (int d = -half + 1; d < half - 1; ++d) {
        EXPECT_EQ(image.pixelColor(x + d, y), QColor(Qt::black)) << d;
    }
    EXPECT_EQ(image.pixelColor(x + half + 2, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(x - half - 3, y), QColor(Qt::white));
}

TEST_P(Scaled, InkDrawnAfterAChangeOfScaleIsCrispAndEarlierInkStays) {
    click("Command3");  // メモ: thin red, 3 px
    pointer->stroke({shown({100, 500}), shown({200, 500})});
    showAt(2);
    pointer->stroke({{200 * 2, 550 * 2}, {300 * 2, 550 * 2}});
    ui::GamenSurface& gamen = *form->gamen();
    ASSERT_EQ(gamen.inkScale(), 2);
    const QImage ink = gamen.shownInkImage();
    // The new stroke: 3 design pixels are 6 shown pixels, pure red across the middle four.
    for (int d = -2; d <= 1; ++d) {
        EXPECT_EQ(ink.pixelColor(500, 1100 + d), QColor(255, 0, 0)) << d;
    }
    EXPECT_EQ(ink.pixelColor(500, 1100 + 5), QColor(Qt::white));
    // The stroke drawn before stays on its line, red at its middle.
    EXPECT_GT(ink.pixelColor(300, 1000).red(), 200);
    EXPECT_LT(ink.pixelColor(300, 1000).green(), 128);
    EXPECT_EQ(ink.pixelColor(300, 1000 + 8), QColor(Qt::white));
    // At the design's resolution, both strokes are as if drawn at the design size.
    const QImage design = gamen.inkImage();
    ASSERT_EQ(design.size(), QSize(1094, 638));
    EXPECT_EQ(design.pixelColor(150, 500), QColor(255, 0, 0));
    EXPECT_EQ(design.pixelColor(250, 550), QColor(255, 0, 0));
}

// The page as the printer gets it, here on an image of one and a half times the design.
QImage page(ui::Form1& form) {
    QImage image(ui::designSizeAt(1.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(ui::paintWindowOnPage(painter, image.size(),
                                      [&form](QPainter& p) { form.renderDesignLayout(p); }));
    return image;
}

TEST_P(Scaled, ThePagePrintedFromAScaledWindowIsThePageAtScaleOne) {
    // The pointer moves in steps of the same design length at every scale.
    const auto work = [this] {
        click("Command3");
        click("Option1_4");  // thick red
        pointer->stroke({shown({100, 500}), shown({180, 560}), shown({260, 500})}, 6 * s);
        click("Command4");
        pointer->click(shown({600, 300}));
        form->gamen()->setPrintAppearance(true);
        const QImage printed = page(*form);
        form->gamen()->setPrintAppearance(false);
        return printed;
    };
    const QImage scaled = work();
    // The window is as it was before the page was drawn.
    EXPECT_NEAR(form->gamen()->width(), 1094 * s, 1);
    EXPECT_EQ(form->gamen()->scale(), s);

    form = std::make_unique<ui::Form1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    pointer = std::make_unique<worksheet::testing::SurfacePointer>(form->gamen());
    showAt(1);
    const QImage design = work();
    EXPECT_TRUE(scaled == design);
    // And it is the window's picture at the design size.
    const auto onPage = [&](int x, int y) { return design.pixelColor(QPoint(x, y) * 1.5); };
    EXPECT_EQ(onPage(248 + 100, 56 + 500), QColor(255, 0, 0));
    EXPECT_EQ(onPage(16 + 104, 112 + 4), QColor(255, 255, 128));  // ①
    EXPECT_EQ(onPage(248 + 600, 56 + 300), QColor(255, 0, 0));    // P
}

// F11 fills the screen with the worksheet, centred, and brings the window back.
TEST(FullScreen, F11FillsTheScreenCentredOnTheWindowsGreenAndBack) {
    worksheet::testing::qtApp();
    ui::Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_F11);
    QApplication::processEvents();
    EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
    const QSize screen = form.screen()->geometry().size();
    ASSERT_EQ(form.size(), screen);
    const double s = std::min(screen.width() / 1351.0, screen.height() / 700.0);
    EXPECT_EQ(form.gamen()->scale(), s);
    // The borders on either side of the design are equal, and in the window's green.
    const QRect surface = form.gamen()->geometry();
    const double left = surface.left() - 248 * s;
    const double right = screen.width() - (surface.left() + 1094 * s + 9 * s);
    const double top = surface.top() - 56 * s;
    const double bottom = screen.height() - (surface.top() + 638 * s + 6 * s);
    EXPECT_NEAR(left, right, 1.5);
    EXPECT_NEAR(top, bottom, 1.5);
    EXPECT_GE(std::max(left, top), 2);  // the screen's shape is not the design's
    const QImage image = form.grab().toImage();
    const QPoint inBorder =
        left >= 2 ? QPoint(1, screen.height() / 2) : QPoint(screen.width() / 2, 1);
    EXPECT_EQ(image.pixelColor(inBorder), QColor(192, 255, 192));
    QTest::keyClick(&form, Qt::Key_F11);
    QApplication::processEvents();
    EXPECT_FALSE(form.windowState() & Qt::WindowFullScreen);
}

}  // namespace
