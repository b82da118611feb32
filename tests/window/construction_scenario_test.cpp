#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "construction/geometry.h"
#include "support/shown_window.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"

namespace {

namespace ws = worksheet;

constexpr double kTwoDecimals = 0.005;

class ConstructionScenario : public worksheet::testing::ShownWindow {
  protected:
    const ws::WorksheetState& st() { return form->worksheet().state; }
    const ws::Scene& scene() { return form->worksheet().scene; }

    // Only a button the pupil can use now.
    void click(const char* name) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << name;
        ShownWindow::click(name);
    }
    void press(QPointF at) { pointer->press(at); }
    void moveTo(QPointF at) { pointer->moveTo(at); }
    void release(QPointF at) { pointer->release(at); }
    void clickAt(QPointF at) { pointer->click(at); }
    void drag(QPoint from, QPoint to) { pointer->drag(from, to); }
};

bool dark(QColor c) {
    return std::max({c.red(), c.green(), c.blue()}) < 128;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

QLineF lineOf(const ws::LineObject& l) {
    return QLineF(l.X1, l.Y1, l.X2, l.Y2);
}

// How far a surface point lies from anything drawn there: the visible figure lines, the
// circle, and the boxes of the markers and labels.
double clearance(const ws::Scene& sc, QPointF p) {
    double d = std::abs(std::hypot(p.x() - 525, p.y() - 325) - 250);
    for (const ws::LineObject& l : sc.Line1) {
        if (l.visible) {
            d = std::min(d, distanceToSegment(p, QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2)));
        }
    }
    const auto box = [&](float left, float top, float size) {
        const QRectF r(left, top, size, size);
        if (r.adjusted(-1, -1, 1, 1).contains(p)) {
            d = 0;
        }
    };
    box(sc.Shape4.left, sc.Shape4.top, 9);
    for (const ws::ShapeObject& s : sc.Shape6)
        box(s.left, s.top, 9);
    for (const ws::TextObject& t : sc.Label2) {
        if (t.visible)
            box(t.left, t.top, 36);
    }
    return d;
}

TEST_F(ConstructionScenario, ThePupilBuildsAndMovesTheFigureWithTheMouse) {
    // ①, then P with a click and a drag.
    click("Command4");
    EXPECT_EQ(st().stage, ws::Stage::placeP);
    clickAt({300, 200});
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    drag({310, 205}, {335, 225});  // picked 10 px off its centre: P moves by (25, 20)
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_EQ(st().ptPX, 325);
    EXPECT_EQ(st().ptPY, 220);
    EXPECT_EQ(scene().Shape4.left, 320);
    EXPECT_EQ(scene().Shape4.top, 215);
    EXPECT_EQ(scene().Label2[0].top, 235);

    // ②: A on the circle, dragged round to the upper right.
    click("Command7");
    EXPECT_EQ(st().stage, ws::Stage::placeA);
    clickAt({775, 325});
    EXPECT_EQ(st().stage, ws::Stage::aPlaced);
    EXPECT_EQ(st().ptAX, 775);
    EXPECT_TRUE(scene().Line1[0].visible);
    drag({776, 326}, {775, 75});
    EXPECT_EQ(st().stage, ws::Stage::aPlaced);
    EXPECT_NEAR(st().angleA, 45.0228, 5e-5);
    EXPECT_NEAR(st().ptAX, 701.78, kTwoDecimals);
    EXPECT_NEAR(st().ptAY, 148.22, kTwoDecimals);
    EXPECT_NEAR(scene().Shape6[0].left, 696.78, kTwoDecimals);

    // C on the circle at the left.
    click("Command9");
    EXPECT_EQ(st().stage, ws::Stage::placeC);
    clickAt({275, 325});
    EXPECT_EQ(st().stage, ws::Stage::cPlaced);
    EXPECT_NEAR(st().ptCX, 275.00, kTwoDecimals);
    EXPECT_NEAR(st().ptCY, 324.60, kTwoDecimals);
    EXPECT_TRUE(scene().Line1[1].visible);

    // ③, then P out of the circle with the whole figure following.
    click("Command10");
    EXPECT_EQ(st().stage, ws::Stage::figureDone);
    EXPECT_TRUE(scene().Line1[2].visible);
    EXPECT_TRUE(scene().Line1[3].visible);
    const QLineF chordAB = lineOf(scene().Line1[0]);
    drag({325, 220}, {75, 325});
    EXPECT_EQ(st().stage, ws::Stage::figureDone);
    ASSERT_EQ(st().ptPX, 75);
    ASSERT_EQ(st().ptPY, 325);

    // The scene: P's marker and label, A and C where they were, B and D from the turned lines,
    // each line a secant from P, the auxiliary lines between the stored points.
    EXPECT_EQ(scene().Shape4.left, 70);
    EXPECT_EQ(scene().Shape4.top, 320);
    EXPECT_EQ(scene().Label2[0].left, 70);
    EXPECT_EQ(scene().Label2[0].top, 340);
    EXPECT_NEAR(st().ptAX, 701.78, kTwoDecimals);
    EXPECT_NEAR(st().ptCX, 275.00, kTwoDecimals);
    const ws::Circle circle{525, 325, 250};
    const ws::Point p{75, 325};
    struct Side {
        double angle, ptX, ptY, dir, secondX, secondY;
        const ws::LineObject& line;
    };
    const Side sides[] = {
        {st().angleA, st().ptAX, st().ptAY, st().dirPA, st().ptBX, st().ptBY, scene().Line1[0]},
        {st().angleC, st().ptCX, st().ptCY, st().dirPC, st().ptDX, st().ptDY, scene().Line1[1]},
    };
    for (const Side& s : sides) {
        double x = s.ptX;
        EXPECT_DOUBLE_EQ(s.dir, ws::polarAngle(x, s.ptY, p.x, p.y));
        const ws::Point second =
            ws::pointOnCircle(circle, ws::secondIntersection(s.angle, s.dir), 250);
        EXPECT_DOUBLE_EQ(s.secondX, second.x);
        EXPECT_DOUBLE_EQ(s.secondY, second.y);
        // One end at P, the other at the circle point farther from P.
        const double toPoint = std::hypot(s.ptX - p.x, s.ptY - p.y);
        const double toSecond = std::hypot(second.x - p.x, second.y - p.y);
        const ws::Point far = toPoint > toSecond ? ws::Point{s.ptX, s.ptY} : second;
        const QLineF l(s.line.X1, s.line.Y1, s.line.X2, s.line.Y2);
        const bool pFirst = l.p1() == QPointF(75, 325);
        EXPECT_TRUE(pFirst || l.p2() == QPointF(75, 325));
        const QPointF other = pFirst ? l.p2() : l.p1();
        EXPECT_NEAR(other.x(), far.x, 1e-3);
        EXPECT_NEAR(other.y(), far.y, 1e-3);
    }
    const ws::LineObject& ac = scene().Line1[2];
    const ws::LineObject& bd = scene().Line1[3];
    EXPECT_FLOAT_EQ(ac.X1, static_cast<float>(st().ptAX));
    EXPECT_FLOAT_EQ(ac.Y2, static_cast<float>(st().ptCY));
    EXPECT_FLOAT_EQ(bd.X1, static_cast<float>(st().ptBX));
    EXPECT_FLOAT_EQ(bd.Y2, static_cast<float>(st().ptDY));

    // The picture: every figure line is drawn where the scene has it, and the chord AB of
    // before the move is gone wherever nothing else is drawn.
    const QImage window = form->grab().toImage();
    const auto shown = [&](QPointF surfacePoint) {
        return window.pixelColor(form->gamen()->mapTo(form.get(), surfacePoint.toPoint()));
    };
    for (int i = 0; i < 4; ++i) {
        const QLineF l = lineOf(scene().Line1[i]);
        int checked = 0;
        for (int k = 1; k < 20; ++k) {
            const QPointF at = l.pointAt(k / 20.0);
            bool underALabel = false;
            for (const ws::TextObject& t : scene().Label2) {
                underALabel |= QRectF(t.left - 2, t.top - 2, 40, 40).contains(at);
            }
            if (underALabel) {
                continue;
            }
            ++checked;
            EXPECT_TRUE(dark(shown(at))) << "Line1(" << i << ") at " << at.x() << "," << at.y();
        }
        EXPECT_GT(checked, 10) << i;
    }
    int cleared = 0;
    for (int k = 1; k < 40; ++k) {
        const QPointF at = chordAB.pointAt(k / 40.0);
        if (clearance(scene(), at) > 6) {
            ++cleared;
            EXPECT_EQ(shown(at), QColor(Qt::white)) << at.x() << "," << at.y();
        }
    }
    EXPECT_GT(cleared, 10);
}

// P may be dragged any distance, far beyond the screen; the window must stay whole and
// repaint the figure when P comes back.
TEST_F(ConstructionScenario, PDraggedFarBeyondTheScreenAndBack) {
    click("Command4");
    clickAt(QPointF(600, 300));
    click("Command7");
    clickAt(QPointF(775, 325));
    click("Command9");
    clickAt(QPointF(525, 75));
    click("Command10");
    ASSERT_EQ(st().stage, ws::Stage::figureDone);

    press(QPointF(600, 300));
    ASSERT_EQ(st().stage, ws::Stage::moveP);
    for (const QPointF far : {QPointF(3e9, -3e9), QPointF(-3e9, 3e9), QPointF(5e6, 2e6)}) {
        moveTo(far);
        QApplication::processEvents();
    }
    moveTo(QPointF(600, 300));
    release(QPointF(600, 300));
    QApplication::processEvents();

    EXPECT_EQ(st().stage, ws::Stage::figureDone);
    // P moves by single-precision displacements, which lose pixels at such distances; it
    // comes back near where it started.
    ASSERT_NEAR(st().ptPX, 600, 300);
    ASSERT_NEAR(st().ptPY, 300, 300);
    const QImage shown = form->grab().toImage();
    const QPointF p = QPointF(st().ptPX, st().ptPY) + QPointF(248, 56);
    EXPECT_EQ(shown.pixelColor(p.toPoint()), QColor(255, 0, 0));  // P's marker is back
}

}  // namespace
