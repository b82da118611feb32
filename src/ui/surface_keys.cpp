#include "surface_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <optional>
#include <utility>

#include "gamen_surface.h"

namespace ui {

namespace {

namespace ws = worksheet;

// Blue, as a focus is drawn, and apart from the figure's black and P's red.
constexpr QRgb kMarksInk = qRgb(0, 0, 255);
constexpr double kCrossArm = 6;
constexpr double kRingRadius = 9;
constexpr double kMarksWidth = 2;
constexpr double kFrameWidth = 3;  // design pixels

// Shift and the keypad flag do not turn a key away: Shift+Left is still `left`, and the caller
// passes Shift on separately. Tab gives nothing, so Qt can move the focus with it.
std::optional<ws::SurfaceKey> surfaceKeyOf(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;  // the window's shortcuts: Ctrl+Z, Ctrl+S ...
    }
    switch (key.key()) {
        case Qt::Key_Left:
            return ws::SurfaceKey::left;
        case Qt::Key_Right:
            return ws::SurfaceKey::right;
        case Qt::Key_Up:
            return ws::SurfaceKey::up;
        case Qt::Key_Down:
            return ws::SurfaceKey::down;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return ws::SurfaceKey::press;
        case Qt::Key_Escape:
            return ws::SurfaceKey::escape;
        case Qt::Key_P:
            return ws::SurfaceKey::chooseP;
        case Qt::Key_A:
            return ws::SurfaceKey::chooseA;
        case Qt::Key_C:
            return ws::SurfaceKey::chooseC;
        default:
            return std::nullopt;
    }
}

// A bare mouse move counts as well. For finger and pen the first contact is enough, since it
// already clears the note.
bool isPointerEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

}  // namespace

SurfaceKeys::SurfaceKeys(GamenSurface& surface, ws::Session& session,
                         std::function<void(bool controlsChanged)> changed)
    : QObject(&surface),
      surface_(surface),
      session_(session),
      changed_(std::move(changed)),
      announcer_(new SurfaceAnnouncer(&surface)),
      announcedRevision_(session.announcement().revision) {
    surface.setDescriber([this] { return QString::fromStdString(session_.describeSurface()); });
    announceTimer_.setSingleShot(true);
    announceTimer_.setInterval(0);
    connect(&announceTimer_, &QTimer::timeout, this, &SurfaceKeys::announceLatest);
    // Every key and every pointer event of the program passes here first: a key pressed on a
    // button counts as much as one on the surface for whether the marks are shown.
    QCoreApplication::instance()->installEventFilter(this);
    surface.setOverlayPainter([this](QPainter& p) { paintMarks(p); });
}

bool SurfaceKeys::marksShown() const {
    return keyLast_ && surface_.hasFocus();
}

QRectF SurfaceKeys::marksArea() const {
    if (!marksShown()) {
        return {};
    }
    const ws::SurfaceKeyboard::Marks marks = session_.keyboardMarks();
    QRectF area;
    // This is 11: the ring's radius of 9, half the pen's width, and one to spare; the cross's arms
    // of 6 fit within. A ring at (100, 50) gives the square from (89, 39) to (111, 61).
    const double reach = kRingRadius + kMarksWidth;
    for (const std::optional<ws::Point>& at : {marks.cursor, marks.ring}) {
        if (at) {
            area |= QRectF(at->x - reach, at->y - reach, 2 * reach, 2 * reach);
        }
    }
    return area;
}

void SurfaceKeys::refresh() {
    const QRectF area = marksArea();
    if (area != shownArea_) {
        const double s = surface_.scale();
        for (const QRectF& r : {shownArea_, area}) {
            if (!r.isEmpty()) {
                surface_.update(QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s)
                                    .toAlignedRect()
                                    .adjusted(-1, -1, 1, 1));
            }
        }
        shownArea_ = area;
    }
    updateFocusFrame();
    if ((session_.announcement().revision != announcedRevision_ || focusEntered_) && !announcing_) {
        // After the input's whole handling: a click of ① and the focus it hands the surface
        // are one announcement, the latest.
        announcing_ = true;
        announceTimer_.start();
    }
}

void SurfaceKeys::announceLatest() {
    announcing_ = false;
    // The focus came to the surface in this turn: the screen reader reads its description,
    // which tells the cursor and what the keys do, so that only the first focus's sentence
    // about the surface is told besides.
    const bool entered = std::exchange(focusEntered_, false);
    const bool introduced = std::exchange(focusIntroduced_, false);
    const ws::Session::Announcement& a = session_.announcement();
    if (a.revision == announcedRevision_) {
        return;
    }
    announcedRevision_ = a.revision;
    if (entered && !introduced) {
        return;
    }
    const QString words = QString::fromStdString(a.words);
    announcer_->announce(words);
    emit announced(words);
}

void SurfaceKeys::updateFocusFrame() {
    const bool shown = surface_.hasFocus();
    if (shown == frameShown_) {
        return;
    }
    frameShown_ = shown;
    const QRect all = surface_.rect();
    const int w = static_cast<int>(std::ceil(kFrameWidth * surface_.scale())) + 1;
    for (const QRect& edge : {QRect(all.left(), all.top(), all.width(), w),
                              QRect(all.left(), all.bottom() - w + 1, all.width(), w),
                              QRect(all.left(), all.top(), w, all.height()),
                              QRect(all.right() - w + 1, all.top(), w, all.height())}) {
        surface_.update(edge);
    }
}

void SurfaceKeys::paintMarks(QPainter& p) const {
    if (surface_.hasFocus()) {
        // The focus frame, whatever tool is on: inside the surface's edges.
        p.setPen(QPen(QColor(kMarksInk), kFrameWidth));
        p.setBrush(Qt::NoBrush);
        const double half = kFrameWidth / 2;
        p.drawRect(
            QRectF(half, half, ws::kSurfaceWidth - kFrameWidth, ws::kSurfaceHeight - kFrameWidth));
    }
    if (!marksShown()) {
        return;
    }
    const ws::SurfaceKeyboard::Marks marks = session_.keyboardMarks();
    p.setPen(QPen(QColor(kMarksInk), kMarksWidth));
    p.setBrush(Qt::NoBrush);
    if (marks.cursor) {
        const QPointF c(marks.cursor->x, marks.cursor->y);
        p.drawLine(c - QPointF(kCrossArm, 0), c + QPointF(kCrossArm, 0));
        p.drawLine(c - QPointF(0, kCrossArm), c + QPointF(0, kCrossArm));
    }
    if (marks.ring) {
        p.drawEllipse(QPointF(marks.ring->x, marks.ring->y), kRingRadius, kRingRadius);
    }
}

bool SurfaceKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        keyLast_ = true;
    } else if (isPointerEvent(type) && keyLast_) {
        keyLast_ = false;
        refresh();
    }
    if (watched != &surface_) {
        return false;
    }
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<ws::SurfaceKey> k = surfaceKeyOf(*key);
        if (!k) {
            return false;
        }
        const ws::Controls before = session_.worksheet().controls;
        session_.surfaceKey(*k, (key->modifiers() & Qt::ShiftModifier) != 0);
        changed_(!(session_.worksheet().controls == before));
        return true;
    }
    if (type == QEvent::FocusOut) {
        // After the event: the focus may be leaving because the window is being taken down.
        QTimer::singleShot(0, this, [this] {
            const ws::Controls before = session_.worksheet().controls;
            session_.surfaceFocusLost();
            changed_(!(session_.worksheet().controls == before));
        });
    } else if (type == QEvent::FocusIn) {
        const std::uint64_t before = session_.announcement().revision;
        session_.surfaceFocused();
        focusEntered_ = true;
        focusIntroduced_ = session_.announcement().revision != before;
        refresh();
    }
    return false;
}

}  // namespace ui
