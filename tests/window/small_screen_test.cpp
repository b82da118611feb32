#include <gtest/gtest.h>

#include <QScreen>

#include "layout/form1_layout.h"
#include "support/shown_window.h"

namespace {

// This suite's screen is a 1024 × 768 projector (support/screens).
class SmallScreen : public worksheet::testing::ShownWindow {};

TEST_F(SmallScreen, TheWindowOpensScaledToFitWithEveryControlOnTheScreen) {
    const QRect screen = form->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_LE(form->width(), screen.width());
    EXPECT_LE(form->height(), screen.height());
    const double s = form->gamen()->scale();
    EXPECT_LT(s, 1);
    EXPECT_GE(s, 0.5);
    // As large as fits: the width is the limit on a screen of this shape.
    EXPECT_GT(form->width(), screen.width() - 24);

    const QRect window(form->mapToGlobal(QPoint(0, 0)), form->size());
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(window.contains(shown)) << w->objectName().toStdString();
        EXPECT_TRUE(screen.contains(shown)) << w->objectName().toStdString();
    }
    // "終了", the rightmost control, and the surface's right edge are among them.
    const QRect quit = form->findChild<QWidget*>("Command2")->geometry();
    EXPECT_NEAR(quit.right() + 1, (1256 + 81) * s, 1.5);
}

TEST_F(SmallScreen, TheWindowCannotBeMadeSmallerThanHalfTheDesign) {
    form->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(form->width(), 676);
    EXPECT_GE(form->height(), 350);
    EXPECT_EQ(form->gamen()->scale(), 0.5);
}

}  // namespace
