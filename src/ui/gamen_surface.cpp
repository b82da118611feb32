#include "gamen_surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "fonts.h"

namespace ui {

namespace {

namespace ws = worksheet;

QColor toQColor(ws::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Areas to repaint are worked out within this frame around the surface: P, and with it its
// label and its lines, may be dragged any distance away, beyond what integer pixels hold.
const QRectF kPaintBounds(-64, -64, ws::kSurfaceWidth + 128, ws::kSurfaceHeight + 128);

// Room around a stroke for its width and for antialiasing.
QRect strokeArea(QRectF shape, qreal penWidth) {
    const qreal m = penWidth / 2 + 2;
    return shape.normalized().adjusted(-m, -m, m, m).intersected(kPaintBounds).toAlignedRect();
}

// The part of the line inside the frame (Liang–Barsky), or nothing.
std::optional<QLineF> clipped(QLineF line, QRectF frame) {
    const qreal dx = line.dx(), dy = line.dy();
    qreal t0 = 0, t1 = 1;
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {line.x1() - frame.left(), frame.right() - line.x1(),
                        line.y1() - frame.top(), frame.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return std::nullopt;
            }
        } else {
            const qreal t = q[i] / p[i];
            if (p[i] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
    }
    if (t0 > t1) {
        return std::nullopt;
    }
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

// The pixels a line covers, as strips along it: a long diagonal line touches far less than
// its bounding box, and each move of the figure repaints only what its lines touch.
QRegion lineArea(QLineF whole, qreal penWidth) {
    const std::optional<QLineF> visible = clipped(whole, kPaintBounds);
    if (!visible) {
        return {};
    }
    const QLineF line = *visible;
    constexpr qreal kStripLength = 48;
    const int strips = std::clamp(static_cast<int>(line.length() / kStripLength) + 1, 1, 64);
    QRegion area;
    for (int i = 0; i < strips; ++i) {
        const QPointF from = line.pointAt(static_cast<qreal>(i) / strips);
        const QPointF to = line.pointAt(static_cast<qreal>(i + 1) / strips);
        area += strokeArea(QRectF(from, to), penWidth);
    }
    return area;
}

QLineF lineOf(const ws::LineObject& l) {
    return QLineF(l.X1, l.Y1, l.X2, l.Y2);
}

int buttonValue(Qt::MouseButtons buttons) {
    return static_cast<int>(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

int shiftValue(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

GamenSurface::GamenSurface(const ws::Scene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      labelFont_(designFont(kMinchoFace, 21.75, true)),
      nameFont_(textFont(kGothicFace, 12)) {
    setObjectName(QStringLiteral("gamen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(ws::kSurfaceWidth, ws::kSurfaceHeight);
    setAccessibleName(QStringLiteral("作図画面"));
    setAccessibleDescription(
        QStringLiteral("円と、点Ｐ・Ａ・Ｂ・Ｃ・Ｄを結ぶ図形、メモと直線を描く白い画面"));
    picture_ = blankPicture();
    background_ = picture_;
}

QImage GamenSurface::blankPicture() const {
    const qreal dpr = devicePixelRatioF();
    QImage image(QSize(ws::kSurfaceWidth, ws::kSurfaceHeight) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    return image;
}

void GamenSurface::drawSegment(QPointF from, QPointF to, QColor colour) {
    if (!inkPainter_.isActive()) {
        // One painter serves a whole run of strokes; beginning one per segment cost more
        // than the segment and churned the heap.
        inkPainter_.begin(&picture_);
        inkPainter_.setRenderHint(QPainter::Antialiasing);
    }
    // Round ends make the chain of short segments of a stroke join without gaps.
    inkPainter_.setPen(QPen(colour, drawWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    inkPainter_.drawLine(from, to);
    update(strokeArea(QRectF(from, to), drawWidth_));
}

void GamenSurface::finishInk() {
    if (inkPainter_.isActive()) {
        inkPainter_.end();
    }
}

QImage GamenSurface::inkImage() {
    finishInk();
    return picture_;
}

void GamenSurface::clearInk() {
    finishInk();
    picture_ = background_;
    update();
}

void GamenSurface::keepPictureAsBackground() {
    // The background shares the picture's pixels from here on; the painter must not go on
    // writing into them.
    finishInk();
    background_ = picture_;
}

void GamenSurface::setPrintAppearance(bool printing) {
    printing_ = printing;
    sceneChanged();
}

std::array<GamenSurface::Look, GamenSurface::kLookCount> GamenSurface::currentLooks() const {
    std::array<Look, kLookCount> looks{};
    int n = 0;
    const auto shape = [&](const ws::ShapeObject& s, qreal penWidth, QRgb colour) {
        Look& look = looks[n++];
        if (s.visible) {
            look.area = strokeArea(QRectF(s.left, s.top, s.width, s.height), penWidth);
            look.colour = colour;
        }
    };
    const auto line = [&](const ws::LineObject& l, qreal width) {
        Look& look = looks[n++];
        if (l.visible) {
            look.line = lineOf(l);
            look.lineWidth = width;
            look.colour = toQColor(l.colour).rgb();
        }
    };
    const auto text = [&](const ws::TextObject& t, const QFont& font, QRgb colour) {
        const Look& before = shownLooks_[n];
        Look& look = looks[n++];
        if (t.visible && !t.caption.empty()) {
            look.text = QString::fromStdString(t.caption);
            // Measuring a long name at every pointer move would cost more than the move.
            if (look.text == before.text) {
                look.textSize = before.textSize;
            } else {
                const QFontMetrics fm(font);
                look.textSize = QSizeF(fm.horizontalAdvance(look.text), fm.height());
            }
            look.area = QRectF(QPointF(t.left, t.top), look.textSize)
                            .adjusted(-1, -1, 1, 1)
                            .intersected(kPaintBounds)
                            .toAlignedRect();
            look.colour = colour;
        }
    };

    shape(scene_.Shape2, ws::kCircleWidth, 0);
    shape(scene_.Shape4, 1, 1);
    for (const ws::ShapeObject& s : scene_.Shape6)
        shape(s, 1, 2);
    for (const ws::TextObject& t : scene_.Label2)
        text(t, labelFont_, 0);
    for (const ws::LineObject& l : scene_.Line1)
        line(l, ws::kFigureLineWidth);
    for (const ws::LineObject& l : scene_.Line4)
        line(l, ws::kStraightLineWidth);
    text(scene_.Label7, nameFont_, printing_ ? 1 : 0);
    return looks;
}

QRegion GamenSurface::areaOf(const Look& look) {
    return look.lineWidth > 0 ? lineArea(look.line, look.lineWidth) : QRegion(look.area);
}

void GamenSurface::sceneChanged() {
    const std::array<Look, kLookCount> looks = currentLooks();
    QRegion changed;
    for (int i = 0; i < kLookCount; ++i) {
        if (!(looks[i] == shownLooks_[i])) {
            changed += areaOf(shownLooks_[i]);
            changed += areaOf(looks[i]);
        }
    }
    shownLooks_ = looks;
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void GamenSurface::drawCircle(QPainter& p, const QRegion& exposed) {
    const ws::ShapeObject& circle = scene_.Shape2;
    const QRectF bounds(circle.left, circle.top, circle.width, circle.height);
    const QPen pen(toQColor(ws::kCircleColour), ws::kCircleWidth);
    if (printing_) {
        // On paper the circle is vector drawing, crisp at the printer's resolution.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(bounds);
        return;
    }
    // Stroking the whole circle at every repaint cost more than the rest of a move of the
    // figure; its picture is made once and only the exposed parts of it are blended in.
    const QRect area = strokeArea(bounds, ws::kCircleWidth);
    const qreal dpr = devicePixelRatioF();
    if (ring_.isNull() || ringBounds_ != bounds || ring_.devicePixelRatio() != dpr) {
        ring_ = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        ring_.setDevicePixelRatio(dpr);
        ring_.fill(Qt::transparent);
        QPainter rp(&ring_);
        rp.setRenderHint(QPainter::Antialiasing);
        rp.translate(-area.topLeft());
        rp.setPen(pen);
        rp.setBrush(Qt::NoBrush);
        rp.drawEllipse(bounds);
        ringBounds_ = bounds;
    }
    for (const QRect& r : exposed) {
        const QRect part = r & area;
        if (!part.isEmpty()) {
            const QPointF local = QPointF(part.topLeft() - area.topLeft()) * dpr;
            p.drawImage(QRectF(part), ring_, QRectF(local, QSizeF(part.size()) * dpr));
        }
    }
}

void GamenSurface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Only the exposed rectangles of the ink are copied: a move of the figure exposes thin
    // strips along its lines, not their whole bounding box.
    const qreal dpr = picture_.devicePixelRatio();
    for (const QRect& r : event->region()) {
        if (dpr == 1) {
            p.drawImage(r.topLeft(), picture_, r);
        } else {
            p.drawImage(QRectF(r), picture_,
                        QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        }
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (scene_.Shape2.visible) {
        drawCircle(p, event->region());
    }

    // Objects wholly outside the exposed area are not drawn at all: clipping would throw their
    // pixels away, but only after the costly stroking.
    const QRegion& exposed = event->region();
    const auto drawLine = [&](const ws::LineObject& l, int width, bool dotWhenPoint) {
        const QLineF line = lineOf(l);
        if (l.visible && exposed.intersects(strokeArea(QRectF(line.p1(), line.p2()), width))) {
            if (dotWhenPoint && line.p1() == line.p2()) {
                // A straight line of length zero (a press and release without a move) draws
                // nothing as a line; it shows as a dot of its width. The figure's lines keep
                // their look: between two unset points they are not meant to be seen.
                p.setPen(Qt::NoPen);
                p.setBrush(toQColor(l.colour));
                p.drawEllipse(line.p1(), width / 2.0, width / 2.0);
                p.setBrush(Qt::NoBrush);
                return;
            }
            p.setPen(QPen(toQColor(l.colour), width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(line);
        }
    };
    for (const ws::LineObject& l : scene_.Line1)
        drawLine(l, ws::kFigureLineWidth, false);
    for (const ws::LineObject& l : scene_.Line4)
        drawLine(l, ws::kStraightLineWidth, true);

    const auto drawMarker = [&](const ws::ShapeObject& s, QColor fill, QColor outline) {
        const QRectF box(s.left, s.top, s.width, s.height);
        if (s.visible && exposed.intersects(strokeArea(box, 1))) {
            p.setPen(QPen(outline, 1));
            p.setBrush(fill);
            p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    };
    drawMarker(scene_.Shape4, toQColor(ws::kMarkerPColour), toQColor(ws::kMarkerPColour));
    for (const ws::ShapeObject& s : scene_.Shape6) {
        drawMarker(s, toQColor(ws::kMarkerAcColour), palette().color(QPalette::WindowText));
    }

    const auto drawText = [&](const ws::TextObject& t, const QFont& font, QColor ink,
                              QColor paper) {
        if (!t.visible || t.caption.empty()) {
            return;
        }
        const QString caption = QString::fromStdString(t.caption);
        const QFontMetrics fm(font);
        const QRectF box(t.left, t.top, fm.horizontalAdvance(caption), fm.height());
        if (!exposed.intersects(strokeArea(box, 1))) {
            return;
        }
        p.fillRect(box, paper);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QPointF(t.left, t.top + fm.ascent()), caption);
    };
    for (const ws::TextObject& t : scene_.Label2)
        drawText(t, labelFont_, Qt::black, Qt::white);
    drawText(scene_.Label7, nameFont_, printing_ ? Qt::black : Qt::white, Qt::white);
}

void GamenSurface::forward(PointerEvent kind, QMouseEvent* event, int buttons) {
    if (pointerHandler_) {
        const QPointF at = event->position();
        pointerHandler_(kind, buttons, shiftValue(event->modifiers()), static_cast<float>(at.x()),
                        static_cast<float>(at.y()));
    }
    event->accept();
}

void GamenSurface::mousePressEvent(QMouseEvent* event) {
    forward(PointerEvent::down, event, buttonValue(event->button()));
}

void GamenSurface::mouseMoveEvent(QMouseEvent* event) {
    forward(PointerEvent::move, event, buttonValue(event->buttons()));
}

void GamenSurface::mouseReleaseEvent(QMouseEvent* event) {
    forward(PointerEvent::up, event, buttonValue(event->button()));
}

}  // namespace ui
