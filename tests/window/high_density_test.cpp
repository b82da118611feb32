#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "support/qt_app.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace {

// A screen of twice the density, set before the application starts.
const bool kDoubleDensity = qputenv("QT_SCALE_FACTOR", "2");

using worksheet::testing::qtApp;

class HighDensity : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kDoubleDensity);
        qtApp();
        form = std::make_unique<ui::Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, form->gamen()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(form->gamen(), &event);
    }

    std::unique_ptr<ui::Form1> form;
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

    form->findChild<QPushButton*>("Command3")->click();  // メモ: thin red, 3 px
    send(QEvent::MouseButtonPress, {100, 500}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {200, 500}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {200, 500}, Qt::LeftButton, Qt::NoButton);
    const QImage ink = form->gamen()->inkImage();
    ASSERT_EQ(ink.size(), QSize(2188, 1276));
    // 3 px of the layout are 6 device pixels: pure red across the middle four.
    for (int d = -2; d <= 1; ++d) {
        EXPECT_EQ(ink.pixelColor(300, 1000 + d), QColor(255, 0, 0)) << d;
    }
    EXPECT_EQ(ink.pixelColor(300, 1000 + 5), QColor(Qt::white));
}

}  // namespace
