#include <gtest/gtest.h>

#include <QCheckBox>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <ostream>
#include <vector>

#include "layout/form1_layout.h"
#include "support/name_on_page.h"
#include "support/shown_window.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

// Colours read as r,g,b in failure messages.
void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Where the surface lies in the window's client area.
const QPoint kSurfaceOrigin(248, 56);

class Ink : public worksheet::testing::ShownWindow {
  protected:
    ui::GamenSurface* gamen() const { return form->gamen(); }

    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) { pointer->press(at, button); }
    void moveTo(QPointF at) { pointer->moveTo(at); }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        pointer->release(at, button);
    }
    void stroke(const std::vector<QPointF>& path) { pointer->stroke(path, 7); }

    QColor ink(QPoint p) const { return gamen()->inkImage().pixelColor(p); }

    // The window as drawn from scratch, everything on it.
    QImage window() const { return form->grab().toImage(); }
    static QColor onSurface(const QImage& window, QPoint p) {
        return window.pixelColor(p + kSurfaceOrigin);
    }

    // The page under a name, as Ctrl+S makes it, its PDF not saved: the ink so far becomes the
    // background.
    void keepInkAsBackground() {
        worksheet::testing::putNameOnPage(*form, QStringLiteral("花子"));
        ASSERT_EQ(form->worksheet().scene.Label7.caption, "名前：花子");
    }

    // What the screen shows after the pending partial repaints, without drawing anything anew.
    QImage screen() const {
        QApplication::processEvents();
        return form->screen()->grabWindow(form->winId()).toImage();
    }
};

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

double distanceToPath(QPointF p, const std::vector<QPointF>& path) {
    double best = 1e9;
    for (std::size_t i = 1; i < path.size(); ++i) {
        best = std::min(best, distanceToSegment(p, path[i - 1], path[i]));
    }
    return best;
}

// Pixels whose centres lie well inside the stroke, and those well outside it, near the path.
struct Coverage {
    int inside = 0, insideWrong = 0, outside = 0, outsideInked = 0;
};

Coverage coverage(const QImage& ink, const std::vector<QPointF>& path, int width, QColor colour) {
    QRectF box;
    for (QPointF p : path)
        box = box.united(QRectF(p, QSizeF(1, 1)));
    const QRect area = box.adjusted(-width - 8, -width - 8, width + 8, width + 8).toAlignedRect();
    Coverage c;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double d = distanceToPath(QPointF(x + 0.5, y + 0.5), path);
            const QColor shown = ink.pixelColor(x, y);
            if (d <= width / 2.0 - 1) {
                ++c.inside;
                c.insideWrong += shown != colour ? 1 : 0;
            } else if (d >= width / 2.0 + 2) {
                ++c.outside;
                c.outsideInked += shown != kWhite ? 1 : 0;
            }
        }
    }
    return c;
}

TEST_F(Ink, AStrokeInksAlongItsPathOnlyInThePensColourAndWidth) {
    struct Pen {
        const char* button;
        QColor colour;
        int width;
    };
    const Pen pens[] = {
        {"Option1_0", kRed, 3}, {"Option1_1", kGreen, 3}, {"Option1_2", kBlue, 3},
        {"Option1_4", kRed, 6}, {"Option1_5", kGreen, 6}, {"Option1_6", kBlue, 6},
    };
    click("Command3");
    int row = 0;
    for (const Pen& pen : pens) {
        SCOPED_TRACE(pen.button);
        click(pen.button);
        const qreal y = 40 + 40 * row++;
        const std::vector<QPointF> path = {{60, y}, {200, y + 10}, {330, y}};
        stroke(path);
        const Coverage c = coverage(gamen()->inkImage(), path, pen.width, pen.colour);
        EXPECT_GT(c.inside, 0);
        EXPECT_EQ(c.insideWrong, 0);
        EXPECT_EQ(c.outsideInked, 0);
        EXPECT_EQ(ink(QPoint(400, static_cast<int>(y))), kWhite);  // beyond the release
        EXPECT_EQ(ink(QPoint(30, static_cast<int>(y))), kWhite);   // before the press
    }
}

TEST_F(Ink, AThickStrokeWithASharpTurnLeavesNoGap) {
    click("Command3");
    for (const char* button : {"Option1_4", "Option1_6"}) {
        SCOPED_TRACE(button);
        click(button);
        const QColor colour = QString(button) == "Option1_4" ? kRed : kBlue;
        const qreal y = QString(button) == "Option1_4" ? 100 : 400;
        // Out to the right and straight back at a narrow angle, in single long segments, so
        // that the turn is all in one join.
        const std::vector<QPointF> path = {{100, y}, {400, y}, {110, y + 30}};
        press(path[0]);
        moveTo(path[1]);
        moveTo(path[2]);
        release(path[2]);
        const Coverage c = coverage(gamen()->inkImage(), path, 6, colour);
        EXPECT_GT(c.inside, 0);
        EXPECT_EQ(c.insideWrong, 0);
        EXPECT_EQ(c.outsideInked, 0);
        // The tip of the turn is covered round to half the width beyond the corner.
        EXPECT_EQ(ink(QPoint(401, static_cast<int>(y))), colour);
    }
}

TEST_F(Ink, TheEraserRemovesInkButNotTheCircleOrALine) {
    // A black straight line down across the path of the strokes.
    click("Command5");
    click("Option2_3");
    press({600, 100});
    moveTo({600, 350});
    moveTo({600, 600});
    release({600, 600});

    click("Command3");
    const std::vector<QPointF> path = {{550, 325}, {850, 325}};  // across the line and the circle
    stroke(path);
    const QImage inked = window();
    EXPECT_EQ(onSurface(inked, {570, 325}), kRed);
    EXPECT_EQ(onSurface(inked, {600, 325}), kBlack);  // objects stand above the ink
    EXPECT_EQ(onSurface(inked, {775, 325}), kBlack);

    for (const char* eraser : {"Option1_3", "Option1_7"}) {
        SCOPED_TRACE(eraser);
        stroke(path);  // the first round leaves red paths for the second to erase
        click(eraser);
        stroke(path);
        const QImage erased = window();
        for (int x : {560, 580, 650, 700, 820, 840}) {
            EXPECT_EQ(onSurface(erased, {x, 325}), kWhite) << x;
            EXPECT_EQ(ink({x, 325}), kWhite) << x;
        }
        EXPECT_EQ(onSurface(erased, {600, 325}), kBlack);
        EXPECT_EQ(onSurface(erased, {775, 325}), kBlack);
        EXPECT_EQ(onSurface(erased, {600, 200}), kBlack);  // the line's other parts untouched
        click("Option1_0");
    }
}

TEST_F(Ink, ARightPressClearsTheInkAndLeavesLinesFigureAndLabels) {
    // The figure: P, A and B, C and D, their lines and their labels.
    click("Command4");
    pointer->click({600, 300});
    click("Command7");
    pointer->click({775, 325});
    click("Command9");
    pointer->click({525, 575});
    click("Command10");
    const worksheet::Scene& scene = form->worksheet().scene;
    ASSERT_TRUE(scene.Line1[0].visible);
    ASSERT_TRUE(scene.Label2[2].visible);
    const QPointF lineMiddle = (QPointF(scene.Line1[0].X1, scene.Line1[0].Y1) +
                                QPointF(scene.Line1[0].X2, scene.Line1[0].Y2)) /
                               2;
    const QPoint labelB(static_cast<int>(scene.Label2[2].left),
                        static_cast<int>(scene.Label2[2].top));

    // A blue straight line, then red ink across everything.
    click("Command5");
    click("Option2_2");
    press({100, 300});
    moveTo({300, 300});
    moveTo({500, 300});
    release({500, 300});
    click("Command3");
    stroke({{50, 200}, {950, 600}});
    stroke({lineMiddle - QPointF(40, 40), lineMiddle + QPointF(40, 40)});
    stroke({QPointF(labelB) - QPointF(10, 10), QPointF(labelB) + QPointF(40, 40)});
    ASSERT_EQ(ink({500, 400}), kRed);

    press({700, 50}, Qt::RightButton);
    release({700, 50}, Qt::RightButton);

    QImage blank(gamen()->inkImage().size(), gamen()->inkImage().format());
    blank.fill(Qt::white);
    EXPECT_EQ(gamen()->inkImage(), blank);
    const QImage shown = window();
    EXPECT_EQ(onSurface(shown, {300, 300}), kBlue);
    EXPECT_NE(onSurface(shown, lineMiddle.toPoint()), kWhite);
    EXPECT_NE(onSurface(shown, lineMiddle.toPoint()), kRed);
    EXPECT_EQ(onSurface(shown, {275, 325}), kBlack);  // the circle
    int darkInLabel = 0;
    for (int y = labelB.y(); y < labelB.y() + 25; ++y) {
        for (int x = labelB.x(); x < labelB.x() + 25; ++x) {
            darkInLabel += onSurface(shown, {x, y}).lightness() < 64 ? 1 : 0;
        }
    }
    EXPECT_GT(darkInLabel, 10);
    EXPECT_EQ(onSurface(shown, {500, 400}), kWhite);  // where the ink crossed
}

TEST_F(Ink, AStraightLineShowsWhileStretchedAndWhereReleased) {
    click("Command5");
    press({100, 100});
    moveTo({300, 100});
    QImage onScreen = screen();
    ASSERT_FALSE(onScreen.isNull());
    EXPECT_EQ(onSurface(onScreen, {200, 100}), kRed);

    moveTo({300, 300});
    onScreen = screen();
    EXPECT_EQ(onSurface(onScreen, {200, 200}), kRed);
    EXPECT_EQ(onSurface(onScreen, {200, 100}), kWhite);  // the earlier position is gone
    EXPECT_EQ(onSurface(onScreen, {290, 100}), kWhite);

    release({320, 280});
    moveTo({600, 500});  // the pointer moves on without a button
    onScreen = screen();
    EXPECT_EQ(onSurface(onScreen, {210, 190}), kRed);
    EXPECT_EQ(onSurface(onScreen, {200, 200}), kWhite);
    EXPECT_TRUE(form->findChild<QCheckBox*>("Check1_0")->isChecked());
    EXPECT_EQ(onSurface(window(), {210, 190}), kRed);
}

TEST_F(Ink, PenSegmentsReachTheScreenThroughPartialRepaints) {
    click("Command3");
    (void)screen();
    press({100, 600});
    for (int x = 105; x <= 500; x += 5)
        moveTo({static_cast<qreal>(x), 600});
    const QImage onScreen = screen();
    for (int x : {110, 250, 495})
        EXPECT_EQ(onSurface(onScreen, {x, 600}), kRed) << x;
    release({500, 600});
}

// What a print does to the ink, here by the PDF of Ctrl+S: the picture so far becomes the
// background that every later clear brings back, and only the eraser paints over it.
TEST_F(Ink, KeptInkComesBackAfterEveryClearAndOnlyTheEraserCoversIt) {
    const QPoint kept(200, 100), later(200, 200);
    const auto shows = [&](QPoint p, QColor c, const char* when) {
        EXPECT_EQ(ink(p), c) << when;
        EXPECT_EQ(onSurface(screen(), p), c) << when;
    };
    click("Command3");
    stroke({{100, 100}, {300, 100}});
    keepInkAsBackground();
    stroke({{100, 200}, {300, 200}});
    press({700, 50}, Qt::RightButton);
    release({700, 50}, Qt::RightButton);
    shows(kept, kRed, "after a right press");
    shows(later, kWhite, "after a right press");

    stroke({{100, 200}, {300, 200}});
    click("Command1");
    shows(kept, kRed, "after the reset");
    shows(later, kWhite, "after the reset");

    click("Command3");
    click("Option1_3");
    stroke({{100, 100}, {300, 100}});
    shows(kept, kWhite, "under the eraser");
    press({700, 50}, Qt::RightButton);
    release({700, 50}, Qt::RightButton);
    shows(kept, kRed, "after a right press over the erased ink");
}

TEST_F(Ink, TheErasersPaintWhiteFifteenAndTwentyPixelsWide) {
    const struct {
        const char* button;
        int width;
    } erasers[] = {{"Option1_3", 15}, {"Option1_7", 20}};
    click("Command3");
    for (const auto& eraser : erasers) {
        SCOPED_TRACE(eraser.button);
        click("Option1_4");  // a band of thick red to erase from
        for (int y = 270; y <= 330; y += 3) {
            stroke({{100, static_cast<qreal>(y)}, {500, static_cast<qreal>(y)}});
        }
        click(eraser.button);
        stroke({{150, 300}, {450, 300}});
        const QImage shown = screen();
        for (int x : {200, 300, 400}) {
            for (int dy = -16; dy <= 16; ++dy) {
                const double off = std::abs(dy + 0.5);  // from the stroke's middle to the pixel's
                const QColor c = onSurface(shown, {x, 300 + dy});
                if (off <= eraser.width / 2.0 - 1) {
                    EXPECT_EQ(c, kWhite) << x << ", " << 300 + dy;
                } else if (off >= eraser.width / 2.0 + 2) {
                    EXPECT_EQ(c, kRed) << x << ", " << 300 + dy;
                }
            }
        }
        press({700, 50}, Qt::RightButton);
        release({700, 50}, Qt::RightButton);
    }
}

TEST_F(Ink, MovingWithThePenOnAndNoButtonHeldLeavesNoInk) {
    click("Command3");
    stroke({{100, 500}, {200, 500}});  // a stroke ends with its release
    for (int x = 200; x <= 600; x += 5) {
        moveTo({static_cast<qreal>(x), 300});
    }
    const QImage shown = screen();
    for (int x : {250, 400, 590}) {
        EXPECT_EQ(ink({x, 300}), kWhite) << x;
        EXPECT_EQ(onSurface(shown, {x, 300}), kWhite) << x;
    }
    EXPECT_EQ(ink({150, 500}), kRed);
}

TEST_F(Ink, TheFifthLineTurnsTheToolOffAndUntickingABoxHidesItsLine) {
    auto* command5 = form->findChild<QPushButton*>("Command5");
    click("Command5");
    ASSERT_TRUE(command5->font().bold());
    for (int i = 0; i < 5; ++i) {
        const qreal y = 100 + 40 * i;
        press({100, y});
        moveTo({300, y});
        release({300, y});
    }
    QImage shown = screen();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(onSurface(shown, {200, 100 + 40 * i}), kRed) << i;
        EXPECT_TRUE(form->findChild<QCheckBox*>(QString("Check1_%1").arg(i))->isChecked()) << i;
    }
    EXPECT_FALSE(command5->font().bold());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(form->findChild<QRadioButton*>(QString("Option2_%1").arg(i))->isEnabled());
    }
    press({100, 400});  // the tool is off: no sixth line
    moveTo({300, 400});
    release({300, 400});
    EXPECT_EQ(onSurface(screen(), {200, 400}), kWhite);

    click("Check1_1");
    shown = screen();
    EXPECT_EQ(onSurface(shown, {200, 140}), kWhite);
    EXPECT_EQ(onSurface(shown, {200, 100}), kRed);
    EXPECT_EQ(onSurface(shown, {200, 180}), kRed);
    EXPECT_FALSE(form->findChild<QCheckBox*>("Check1_1")->isChecked());
}

// A move that stays where the pen was pressed draws a segment of no length: a dot of the pen's
// width, on the screen, on the page and after the ink is drawn anew from its strokes.
TEST_F(Ink, APenSegmentOfLengthZeroShowsAsADot) {
    click("Command3");
    click("Option1_5");  // thick green, 6 pixels
    press({400, 300});
    moveTo({400, 300});
    release({400, 300});
    const auto expectDot = [&](const char* when) {
        EXPECT_EQ(ink({400, 300}), kGreen) << when;
        EXPECT_EQ(ink({398, 298}), kGreen) << when;
        EXPECT_EQ(ink({405, 300}), kWhite) << when;
        EXPECT_EQ(onSurface(screen(), {400, 300}), kGreen) << when;
    };
    expectDot("drawn");
    press({700, 50}, Qt::RightButton);  // cleared and undone: drawn anew
    release({700, 50}, Qt::RightButton);
    ASSERT_EQ(ink({400, 300}), kWhite);
    ASSERT_TRUE(form->session().undo());
    form->refresh();
    expectDot("undone");
}

TEST_F(Ink, AStraightLineOfLengthZeroShowsAsADot) {
    click("Command5");
    press({400, 300});
    release({400, 300});
    ASSERT_TRUE(form->findChild<QCheckBox*>("Check1_0")->isChecked());
    for (const QImage& shown : {screen(), window()}) {
        EXPECT_EQ(onSurface(shown, {400, 300}), kRed);
        EXPECT_EQ(onSurface(shown, {399, 299}), kRed);
        EXPECT_EQ(onSurface(shown, {404, 300}), kWhite);
        EXPECT_EQ(onSurface(shown, {400, 295}), kWhite);
    }
}

}  // namespace
