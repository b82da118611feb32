#include <gtest/gtest.h>

#include "support/shown_window.h"
#include "ui/window_scale.h"

namespace {

// A screen of twice the density, set before the application starts.
const bool kDoubleDensity = qputenv("QT_SCALE_FACTOR", "2");

class HighDensity : public worksheet::testing::ShownWindow {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kDoubleDensity);
        ShownWindow::SetUp();
    }
};

// The layout keeps its pixels of 96 dpi; the picture has twice as many device pixels, with
// the circle and the ink drawn at that resolution, not enlarged.
TEST_F(HighDensity, TheWindowScalesAndDrawsAtTheScreensResolution) {
    EXPECT_EQ(form->size(), QSize(1351, 700));
    const QImage shown = form->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(2702, 1400));

    // The outline is 4 px of the layout, 8 device pixels: black across its middle six.
    for (int d = -3; d <= 2; ++d) {
        EXPECT_EQ(shown.pixelColor((248 + 775) * 2 + d, (56 + 325) * 2), QColor(Qt::black)) << d;
    }
    EXPECT_EQ(shown.pixelColor((248 + 775) * 2 + 6, (56 + 325) * 2), QColor(Qt::white));

    click("Command3");  // メモ: thin red, 3 px
    pointer->stroke({{100, 500}, {200, 500}});
    const QImage ink = form->gamen()->inkImage();
    ASSERT_EQ(ink.size(), QSize(2188, 1276));
    // 3 px of the layout are 6 device pixels: pure red across the middle four.
    for (int d = -2; d <= 1; ++d) {
        EXPECT_EQ(ink.pixelColor(300, 1000 + d), QColor(255, 0, 0)) << d;
    }
    EXPECT_EQ(ink.pixelColor(300, 1000 + 5), QColor(Qt::white));
}

// Scaled by 1.5 on that screen: three device pixels to a design pixel, drawn at that size.
TEST_F(HighDensity, AScaledWindowDrawsAtTheScreensResolutionToo) {
    form->resize(ui::designSizeAt(1.5));
    QApplication::processEvents();
    ASSERT_EQ(form->gamen()->scale(), 1.5);
    const QImage shown = form->grab().toImage();
    const QPoint corner = form->gamen()->geometry().topLeft() * 2;
    // The outline, 4 design pixels, is 12 device pixels: black across its middle ten.
    for (int d = -5; d <= 4; ++d) {
        EXPECT_EQ(shown.pixelColor(corner + QPoint(775 * 3 + d, 325 * 3)), QColor(Qt::black)) << d;
    }
    EXPECT_EQ(shown.pixelColor(corner + QPoint(775 * 3 + 8, 325 * 3)), QColor(Qt::white));

    click("Command3");  // メモ: thin red, 3 px
    pointer->stroke({QPointF(100, 500) * 1.5, QPointF(200, 500) * 1.5}, 9);
    const QImage ink = form->gamen()->shownInkImage();
    ASSERT_EQ(ink.size(), QSize(3282, 1914));
    // 3 design pixels are 9 device pixels: pure red across the middle seven.
    for (int d = -3; d <= 3; ++d) {
        EXPECT_EQ(ink.pixelColor(450, 1500 + d), QColor(255, 0, 0)) << d;
    }
    EXPECT_EQ(ink.pixelColor(450, 1500 + 7), QColor(Qt::white));
}

// The ink's undo keeps device pixels: a stroke at twice the density comes back exactly.
TEST_F(HighDensity, UndoAndRedoOfAStrokeKeepEveryDevicePixel) {
    click("Command3");
    pointer->stroke({{100, 500}, {300, 420}});
    const QImage before = form->gamen()->inkImage();
    pointer->stroke({{150, 400}, {250, 520}, {400, 300}});
    const QImage after = form->gamen()->inkImage();
    ASSERT_FALSE(after == before);
    form->undo();
    EXPECT_TRUE(form->gamen()->inkImage() == before);
    form->redo();
    EXPECT_TRUE(form->gamen()->inkImage() == after);
}

}  // namespace
