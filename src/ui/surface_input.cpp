/*
 * Sorts the surface's raw input into one stream of down, move and up in design pixels. translate()
 * converts mouse and pen events directly and passes touches to touch(), which follows a single
 * finger from its press to its lift. That finger's id is the state that links the events: while it
 * is set, mouse events are dropped, so a drag by finger is not mixed with one by mouse. One
 * SurfaceInput must therefore see the surface's events in order, including the end or cancel of a
 * touch.
 */
#include "surface_input.h"

#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

namespace ui {

namespace {

// Qt's values for these three are already 1, 2 and 4, so masking is enough: left and right held
// give 3, and a side button alone gives 0.
int buttonValue(Qt::MouseButtons buttons) {
    return static_cast<int>(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

int shiftValue(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// At a scale of 1.5, the shown point (150, 75) is (100, 50) in the design. The scale must not be
// zero.
QPointF toDesign(QPointF shown, double scale) {
    return shown / scale;
}

// The source tells of events Qt made itself; the device type also catches mouse events that the
// system made from a touch screen.
bool madeUpFromTouchOrPen(const QMouseEvent& e) {
    return e.source() == Qt::MouseEventSynthesizedByQt ||
           e.deviceType() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

bool SurfaceInput::isPointerInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

std::optional<SurfacePointerEvent> SurfaceInput::translate(const QEvent& event, double scale) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second press of a double click
        case QEvent::MouseButtonRelease: {
            const auto& e = static_cast<const QMouseEvent&>(event);
            // For a press or release this is the one button that changed, while a move reports
            // those held, 0 when the mouse only hovers.
            const int button = buttonValue(e.button());
            if (madeUpFromTouchOrPen(e) || touchId_ || button == 0) {
                return std::nullopt;
            }
            const PointerEvent kind =
                event.type() == QEvent::MouseButtonRelease ? PointerEvent::up : PointerEvent::down;
            return SurfacePointerEvent{kind, button, shiftValue(e.modifiers()),
                                       toDesign(e.position(), scale)};
        }
        case QEvent::MouseMove: {
            const auto& e = static_cast<const QMouseEvent&>(event);
            if (madeUpFromTouchOrPen(e) || touchId_) {
                return std::nullopt;
            }
            return SurfacePointerEvent{PointerEvent::move, buttonValue(e.buttons()),
                                       shiftValue(e.modifiers()), toDesign(e.position(), scale)};
        }
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: {
            const auto& e = static_cast<const QTabletEvent&>(event);
            const PointerEvent kind = event.type() == QEvent::TabletPress  ? PointerEvent::down
                                      : event.type() == QEvent::TabletMove ? PointerEvent::move
                                                                           : PointerEvent::up;
            // Whichever part of the pen touches, it draws as the left button does.
            const bool held = kind != PointerEvent::move || e.buttons() != Qt::NoButton;
            // Down and up carry 1 whatever the buttons say: at the lift none may be held any more,
            // and a pen moving above the surface gives 0.
            return SurfacePointerEvent{kind, held ? 1 : 0, shiftValue(e.modifiers()),
                                       toDesign(e.position(), scale)};
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touch(event, scale);
        default:
            return std::nullopt;
    }
}

std::optional<SurfacePointerEvent> SurfaceInput::touch(const QEvent& event, double scale) {
    const auto& e = static_cast<const QTouchEvent&>(event);
    const int shift = shiftValue(e.modifiers());
    if (event.type() == QEvent::TouchCancel) {
        // The system took the touch away: the finger is lifted where it was last.
        if (!touchId_) {
            return std::nullopt;
        }
        touchId_.reset();
        // The event's own points are not read here; the last stored place ends the drag.
        return SurfacePointerEvent{PointerEvent::up, 1, shift, touchAt_};
    }
    if (!touchId_) {
        // Only a touch that starts with no finger followed is taken up: a finger that stays
        // down after the followed one was lifted does not start another drag.
        if (event.type() != QEvent::TouchBegin) {
            return std::nullopt;
        }
        // Fingers that land together can come in one event: the first one pressed is followed, the
        // others are left alone.
        for (const QEventPoint& p : e.points()) {
            if (p.state() == QEventPoint::Pressed) {
                touchId_ = p.id();
                touchAt_ = toDesign(p.position(), scale);
                return SurfacePointerEvent{PointerEvent::down, 1, shift, touchAt_};
            }
        }
        return std::nullopt;
    }
    for (const QEventPoint& p : e.points()) {
        if (p.id() != *touchId_) {
            continue;  // another finger
        }
        // Stored before the state is looked at, so that a lift reports where it happened and a
        // later cancel has the newest place.
        touchAt_ = toDesign(p.position(), scale);
        if (p.state() == QEventPoint::Released) {
            touchId_.reset();
            return SurfacePointerEvent{PointerEvent::up, 1, shift, touchAt_};
        }
        if (p.state() == QEventPoint::Updated) {
            return SurfacePointerEvent{PointerEvent::move, 1, shift, touchAt_};
        }
        return std::nullopt;  // held still
    }
    if (event.type() == QEvent::TouchEnd) {
        // Every finger is up, the followed one without being reported: end its drag.
        touchId_.reset();
        return SurfacePointerEvent{PointerEvent::up, 1, shift, touchAt_};
    }
    return std::nullopt;
}

}  // namespace ui
