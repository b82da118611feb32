#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTest>
#include <memory>

#include "support/shown_window.h"
#include "ui/window_scale.h"

namespace {

namespace ws = worksheet;

// A finger and a pen on the surface, and mouse buttons the worksheet has no use for. The window
// is shown at 1.5 times its design, so that every position also goes through the scale.
class PointerInput : public worksheet::testing::ShownWindow {
  protected:
    static constexpr double kScale = 1.5;

    void SetUp() override {
        ShownWindow::SetUp();
        form->resize(ui::designSizeAt(kScale));
        QApplication::processEvents();
        ASSERT_EQ(form->gamen()->scale(), kScale);
    }

    const ws::WorksheetState& st() const { return form->worksheet().state; }

    // Shown pixels of the surface for a design point.
    static QPoint shown(QPointF design) { return (design * kScale).toPoint(); }

    QTest::QTouchEventWidgetSequence touch() {
        return QTest::touchEvent(form->gamen(), touchScreen_.get());
    }

    void pen(QEvent::Type type, QPointF design, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at = design * kScale;
        QTabletEvent event(type, stylus_.get(), at, form->gamen()->mapToGlobal(at), 0.5, 0, 0, 0, 0,
                           0, Qt::NoModifier, button, held);
        QApplication::sendEvent(form->gamen(), &event);
    }

    // The finished figure built with the mouse, A at the right of the circle.
    void buildFigure() {
        click("Command4");
        pointer->click(QPointF(600, 300) * kScale);
        click("Command7");
        pointer->click(QPointF(775, 325) * kScale);
        click("Command9");
        pointer->click(QPointF(350, 150) * kScale);
        click("Command10");
        ASSERT_EQ(st().stage, ws::Stage::figureDone);
    }

    QColor inkAt(QPointF design) { return form->gamen()->inkImage().pixelColor(design.toPoint()); }

    std::unique_ptr<QPointingDevice> touchScreen_{QTest::createTouchDevice()};
    std::unique_ptr<QPointingDevice> stylus_ = std::make_unique<QPointingDevice>(
        "stylus", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
};

TEST_F(PointerInput, AFingerPlacesAndDragsP) {
    click("Command4");
    touch().press(0, shown({300, 200}));
    touch().release(0, shown({300, 200}));
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_NEAR(st().ptPX, 300, 0.5);
    EXPECT_NEAR(st().ptPY, 200, 0.5);

    touch().press(0, shown({300, 200}));
    EXPECT_EQ(st().stage, ws::Stage::dragP);
    touch().move(0, shown({400, 250}));
    touch().release(0, shown({400, 250}));
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_NEAR(st().ptPX, 400, 0.5);
    EXPECT_NEAR(st().ptPY, 250, 0.5);
}

TEST_F(PointerInput, ASecondFingerDuringADragOfAIsIgnored) {
    buildFigure();
    touch().press(0, shown({775, 325}));
    ASSERT_EQ(st().stage, ws::Stage::moveA);
    touch().move(0, shown({760, 250}));
    const double angle = st().angleA;
    // A second finger lands far away and moves: A does not jump to it.
    touch().stationary(0).press(1, shown({100, 600}));
    touch().stationary(0).move(1, shown({150, 620}));
    EXPECT_EQ(st().angleA, angle);
    EXPECT_EQ(st().stage, ws::Stage::moveA);
    // The first finger goes on dragging, lifts, and the second lifting ends nothing more.
    touch().move(0, shown({700, 130})).stationary(1);
    EXPECT_NE(st().angleA, angle);
    touch().release(0, shown({700, 130})).stationary(1);
    EXPECT_EQ(st().stage, ws::Stage::figureDone);
    const double dropped = st().angleA;
    touch().move(1, shown({300, 300}));
    touch().release(1, shown({300, 300}));
    EXPECT_EQ(st().angleA, dropped);
    EXPECT_EQ(st().stage, ws::Stage::figureDone);
}

// The followed finger held still while another one moves, the moving one first in the
// event's list of points: the drag stays with the followed finger.
TEST_F(PointerInput, ASecondFingerThatMovesWhileTheFirstHoldsStillDoesNotTakeTheDrag) {
    click("Command4");
    pointer->click(QPointF(300, 200) * kScale);
    ASSERT_EQ(st().stage, ws::Stage::pPlaced);
    touch().press(1, shown({300, 200}));
    ASSERT_EQ(st().stage, ws::Stage::dragP);
    touch().stationary(1).press(0, shown({700, 500}));
    for (const QPointF at : {QPointF(720, 510), QPointF(760, 540)}) {
        touch().move(0, shown(at)).stationary(1);
        EXPECT_NEAR(st().ptPX, 300, 0.5);
        EXPECT_NEAR(st().ptPY, 200, 0.5);
    }
    touch().release(0, shown({760, 540})).stationary(1);
    EXPECT_EQ(st().stage, ws::Stage::dragP);
    touch().move(1, shown({320, 230}));
    EXPECT_NEAR(st().ptPX, 320, 0.5);
    EXPECT_NEAR(st().ptPY, 230, 0.5);
    touch().release(1, shown({320, 230}));
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
}

TEST_F(PointerInput, AFingerDrawsInkAndPressesButtons) {
    // A touch on a button is a click of it.
    QTest::touchEvent(form.get(), touchScreen_.get())
        .press(0, form->findChild<QWidget*>("Command3")->geometry().center(), form.get());
    QTest::touchEvent(form.get(), touchScreen_.get())
        .release(0, form->findChild<QWidget*>("Command3")->geometry().center(), form.get());
    ASSERT_EQ(st().memoOn, 1);
    touch().press(0, shown({100, 400}));
    for (int x = 110; x <= 200; x += 10) {
        touch().move(0, shown({double(x), 400}));
    }
    touch().release(0, shown({200, 400}));
    EXPECT_EQ(inkAt({150, 400}), QColor(255, 0, 0));
    EXPECT_EQ(inkAt({150, 410}), QColor(Qt::white));
}

TEST_F(PointerInput, APenPlacesPAndDrawsWhicheverPartOfItTouches) {
    click("Command4");
    pen(QEvent::TabletPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    pen(QEvent::TabletRelease, {300, 200}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_NEAR(st().ptPX, 300, 0.5);

    click("Command1");  // 初期画面
    click("Command3");  // メモ
    // The barrel button held: still the pen's stroke, not the right button's clearing.
    pen(QEvent::TabletPress, {100, 400}, Qt::RightButton, Qt::RightButton);
    for (int x = 110; x <= 200; x += 10) {
        pen(QEvent::TabletMove, {double(x), 400}, Qt::NoButton, Qt::RightButton);
    }
    pen(QEvent::TabletRelease, {200, 400}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(inkAt({150, 400}), QColor(255, 0, 0));
    // Hovering draws nothing.
    pen(QEvent::TabletMove, {150, 500}, Qt::NoButton, Qt::NoButton);
    pen(QEvent::TabletMove, {250, 500}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(inkAt({200, 500}), QColor(Qt::white));
}

TEST_F(PointerInput, ASideButtonDuringADragOfPLeavesTheDragGoing) {
    click("Command4");
    pointer->click(QPointF(300, 200) * kScale);
    pointer->press(QPointF(300, 200) * kScale);
    ASSERT_EQ(st().stage, ws::Stage::dragP);
    for (Qt::MouseButton side : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton3}) {
        pointer->press(QPointF(350, 220) * kScale, side);
        pointer->release(QPointF(360, 230) * kScale, side);
        EXPECT_EQ(st().stage, ws::Stage::dragP) << side;
    }
    // Nothing of those presses was taken as a position: P went nowhere.
    EXPECT_NEAR(st().ptPX, 300, 0.5);
    pointer->moveTo(QPointF(400, 260) * kScale);
    pointer->release(QPointF(400, 260) * kScale);
    EXPECT_EQ(st().stage, ws::Stage::pPlaced);
    EXPECT_NEAR(st().ptPX, 400, 0.5);
    EXPECT_NEAR(st().ptPY, 260, 0.5);
}

}  // namespace
