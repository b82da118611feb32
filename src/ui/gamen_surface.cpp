#include "gamen_surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "fonts.h"
#include "surface_accessible.h"

namespace ui {

namespace {

namespace ws = worksheet;

// Areas to repaint are worked out within this frame around the surface: P, and with it its
// label and its lines, may be dragged any distance away, beyond what integer pixels hold.
// The most ink that is drawn anew from its strokes once the window's size has settled: a few
// frames' work, once.
constexpr std::size_t kMostSegmentsDrawnAfterResize = 4000;
constexpr int kSizeSettlesMs = 150;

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

// The shown pixels that cover an area of design pixels at a scale, with room for rounding.
QRect shownRect(const QRect& design, double scale) {
    if (scale == 1 || design.isEmpty()) {
        return design;
    }
    return QRectF(design.x() * scale, design.y() * scale, design.width() * scale,
                  design.height() * scale)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// The shown pixels a line covers, as strips along it: a long diagonal line touches far less
// than its bounding box, and each move of the figure repaints only what its lines touch.
QRegion lineArea(QLineF whole, qreal penWidth, double scale) {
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
        area += shownRect(strokeArea(QRectF(from, to), penWidth), scale);
    }
    return area;
}

QLineF lineOf(const ws::LineObject& l) {
    return QLineF(l.X1, l.Y1, l.X2, l.Y2);
}

// How the objects on the surface are drawn.
constexpr QRgb rgb(ws::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}
constexpr QRgb kCircleInk = rgb(ws::kCircleColour);
constexpr QRgb kMarkerPInk = rgb(ws::kMarkerPColour);
constexpr QRgb kMarkerAcInk = rgb(ws::kMarkerAcColour);
constexpr QRgb kMarkerAcOutline = qRgb(0, 0, 0);  // dark whatever the desktop's colours
constexpr QRgb kLabelInk = qRgb(0, 0, 0);
constexpr QRgb kLabelPaper = qRgb(255, 255, 255);
constexpr QRgb kNameInkOnScreen = qRgb(255, 255, 255);  // white on white: not shown
constexpr QRgb kNameInkOnPaper = qRgb(0, 0, 0);

}  // namespace

GamenSurface::GamenSurface(const ws::Scene& scene, const ws::Ink& ink, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      ink_(ink),
      designInk_(1, devicePixelRatioF()),
      labelFont_(designFont(kMinchoFace, 21.75, true)),
      nameFont_(textFont(kGothicFace, 12)) {
    setObjectName(QStringLiteral("gamen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(ws::kSurfaceWidth, ws::kSurfaceHeight);
    installSurfaceAccessibility();
    setAccessibleName(QStringLiteral("作図画面"));
    crispInk_.setSingleShot(true);
    crispInk_.setInterval(kSizeSettlesMs);
    connect(&crispInk_, &QTimer::timeout, this, &GamenSurface::drawShownInkAnew);
}

QRect GamenSurface::toShown(const QRect& designArea) const {
    return shownRect(designArea, paintScale());
}

void GamenSurface::setScale(double scale) {
    if (!(scale > 0) || scale == scale_) {
        return;
    }
    if (scale == 1) {
        // The design's picture is the shown one again; ink drawn meanwhile is in it too.
        shownInk_.reset();
    } else {
        // At once, resampled from the finer of the pictures there are, as quick as a frame
        // whatever the ink: strokes drawn at a large scale keep their detail when the window is
        // made a little smaller. Once the size has settled, a little ink is drawn anew from its
        // strokes, crisp as if drawn at this scale.
        const InkRaster& source = shownInk_ && shownInk_->scale() > 1 ? *shownInk_ : designInk_;
        shownInk_ = std::make_unique<InkRaster>(source, scale);
        if (ink_.segments() <= kMostSegmentsDrawnAfterResize) {
            crispInk_.start();
        }
    }
    scale_ = scale;
    ring_ = QImage();
    update();
}

void GamenSurface::drawShownInkAnew() {
    if (!shownInk_) {
        return;
    }
    auto shown = std::make_unique<InkRaster>(scale_, devicePixelRatioF());
    shown->update(ink_);
    shownInk_ = std::move(shown);
    update();
}

void GamenSurface::rememberInk() {
    designInk_.remember();
    if (shownInk_) {
        shownInk_->remember();
    }
}

void GamenSurface::inkChanged() {
    QRegion changed = designInk_.update(ink_);
    if (shownInk_) {
        changed += shownInk_->update(ink_);
    }
    for (const QRect& r : changed) {
        update(toShown(r.intersected(kPaintBounds.toAlignedRect())));
    }
}

void GamenSurface::setPrintAppearance(bool printing) {
    printing_ = printing;
    sceneChanged();
}

void GamenSurface::collectLooks(std::vector<Look>& looks) const {
    looks.clear();
    const auto shape = [&](const ws::ShapeObject& s, qreal penWidth, QRgb colour) {
        Look& look = looks.emplace_back();
        if (s.visible) {
            look.area = strokeArea(QRectF(s.left, s.top, s.width, s.height), penWidth);
            look.colour = colour;
        }
    };
    const auto line = [&](const ws::LineObject& l, qreal width) {
        Look& look = looks.emplace_back();
        if (l.visible) {
            look.line = lineOf(l);
            look.lineWidth = width;
            look.colour = rgb(l.colour);
        }
    };
    const auto text = [&](const ws::TextObject& t, const QFont& font, QRgb colour) {
        const std::size_t n = looks.size();
        Look& look = looks.emplace_back();
        if (t.visible && !t.caption.empty()) {
            look.text = QString::fromStdString(t.caption);
            // Measuring a long name at every pointer move would cost more than the move.
            if (n < shownLooks_.size() && look.text == shownLooks_[n].text) {
                look.textSize = shownLooks_[n].textSize;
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

    shape(scene_.Shape2, ws::kCircleWidth, kCircleInk);
    shape(scene_.Shape4, 1, kMarkerPInk);
    for (const ws::ShapeObject& s : scene_.Shape6)
        shape(s, 1, kMarkerAcInk);
    for (const ws::TextObject& t : scene_.Label2)
        text(t, labelFont_, kLabelInk);
    for (const ws::LineObject& l : scene_.Line1)
        line(l, ws::kFigureLineWidth);
    for (const ws::LineObject& l : scene_.Line4)
        line(l, ws::kStraightLineWidth);
    text(scene_.Label7, nameFont_, printing_ ? kNameInkOnPaper : kNameInkOnScreen);
}

QRegion GamenSurface::areaOf(const Look& look) const {
    // Worked out in shown pixels piece by piece: one region of many strips, mapped as a
    // whole, would be built anew rectangle by rectangle at every move.
    return look.lineWidth > 0 ? lineArea(look.line, look.lineWidth, paintScale())
                              : QRegion(toShown(look.area));
}

void GamenSurface::sceneChanged() {
    inkChanged();
    collectLooks(nextLooks_);
    QRegion changed;
    for (std::size_t i = 0; i < nextLooks_.size(); ++i) {
        const bool same = i < shownLooks_.size() && nextLooks_[i] == shownLooks_[i];
        if (!same) {
            if (i < shownLooks_.size()) {
                changed += areaOf(shownLooks_[i]);
            }
            changed += areaOf(nextLooks_[i]);
        }
    }
    std::swap(shownLooks_, nextLooks_);
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void GamenSurface::drawInk(QPainter& p, const QRegion& exposed) {
    // Only the exposed rectangles of the ink are copied: a move of the figure exposes thin
    // strips along its lines, not their whole bounding box.
    const QImage& ink = printing_ || !shownInk_ ? designInk_.pictureWhileDrawing()
                                                : shownInk_->pictureWhileDrawing();
    const qreal dpr = ink.devicePixelRatio();
    for (const QRect& r : exposed) {
        if (dpr == 1) {
            p.drawImage(r.topLeft(), ink, r);
        } else {
            p.drawImage(QRectF(r), ink, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        }
    }
}

void GamenSurface::drawCircle(QPainter& p, const QRegion& exposed) {
    const ws::ShapeObject& circle = scene_.Shape2;
    const QRectF bounds(circle.left, circle.top, circle.width, circle.height);
    const QPen pen(QColor(kCircleInk), ws::kCircleWidth);
    const double s = paintScale();
    if (printing_) {
        // On paper the circle is vector drawing, crisp at the printer's resolution.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(bounds);
        p.restore();
        return;
    }
    // Stroking the whole circle at every repaint cost more than the rest of a move of the
    // figure; its picture is made once at the shown size and only the exposed parts of it
    // are blended in, pixel for pixel.
    const QRect area = toShown(strokeArea(bounds, ws::kCircleWidth));
    const qreal dpr = devicePixelRatioF();
    if (ring_.isNull() || ringBounds_ != bounds || ring_.devicePixelRatio() != dpr ||
        ringScale_ != s) {
        ring_ = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        ring_.setDevicePixelRatio(dpr);
        ring_.fill(Qt::transparent);
        QPainter rp(&ring_);
        rp.setRenderHint(QPainter::Antialiasing);
        rp.translate(-area.topLeft());
        rp.scale(s, s);
        rp.setPen(pen);
        rp.setBrush(Qt::NoBrush);
        rp.drawEllipse(bounds);
        ringBounds_ = bounds;
        ringScale_ = s;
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
    const QRegion& exposed = event->region();
    drawInk(p, exposed);
    if (scene_.Shape2.visible) {
        drawCircle(p, exposed);
    }

    // The rest is drawn in design pixels at the shown size: vector drawing and text, crisp
    // at any scale.
    const double s = paintScale();
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Objects wholly outside the exposed area are not drawn at all: clipping would throw their
    // pixels away, but only after the costly stroking.
    const auto drawLine = [&](const ws::LineObject& l, int width, bool dotWhenPoint) {
        const QLineF line = lineOf(l);
        if (l.visible &&
            exposed.intersects(toShown(strokeArea(QRectF(line.p1(), line.p2()), width)))) {
            if (dotWhenPoint && line.p1() == line.p2()) {
                // A straight line of length zero (a press and release without a move) draws
                // nothing as a line; it shows as a dot of its width. The figure's lines keep
                // their look: between two unset points they are not meant to be seen.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(rgb(l.colour)));
                p.drawEllipse(line.p1(), width / 2.0, width / 2.0);
                p.setBrush(Qt::NoBrush);
                return;
            }
            p.setPen(QPen(QColor(rgb(l.colour)), width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(line);
        }
    };
    for (const ws::LineObject& l : scene_.Line1)
        drawLine(l, ws::kFigureLineWidth, false);
    for (const ws::LineObject& l : scene_.Line4)
        drawLine(l, ws::kStraightLineWidth, true);

    const auto drawMarker = [&](const ws::ShapeObject& m, QRgb fill, QRgb outline) {
        const QRectF box(m.left, m.top, m.width, m.height);
        if (m.visible && exposed.intersects(toShown(strokeArea(box, 1)))) {
            p.setPen(QPen(QColor(outline), 1));
            p.setBrush(QColor(fill));
            p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    };
    drawMarker(scene_.Shape4, kMarkerPInk, kMarkerPInk);
    for (const ws::ShapeObject& m : scene_.Shape6) {
        drawMarker(m, kMarkerAcInk, kMarkerAcOutline);
    }

    const auto drawText = [&](const ws::TextObject& t, const QFont& font, QRgb ink, QRgb paper) {
        if (!t.visible || t.caption.empty()) {
            return;
        }
        const QString caption = QString::fromStdString(t.caption);
        const QFontMetrics fm(font);
        const QRectF box(t.left, t.top, fm.horizontalAdvance(caption), fm.height());
        if (!exposed.intersects(toShown(strokeArea(box, 1)))) {
            return;
        }
        p.fillRect(box, QColor(paper));
        p.setFont(font);
        p.setPen(QColor(ink));
        p.drawText(QPointF(t.left, t.top + fm.ascent()), caption);
    };
    for (const ws::TextObject& t : scene_.Label2)
        drawText(t, labelFont_, kLabelInk, kLabelPaper);
    drawText(scene_.Label7, nameFont_, printing_ ? kNameInkOnPaper : kNameInkOnScreen, kLabelPaper);
    if (overlay_ && !printing_) {
        overlay_(p);
    }
}

bool GamenSurface::event(QEvent* event) {
    if (!SurfaceInput::isPointerInput(*event)) {
        return QWidget::event(event);
    }
    if (const std::optional<SurfacePointerEvent> e = input_.translate(*event, paintScale());
        e && pointerHandler_) {
        pointerHandler_(e->kind, e->buttons, e->shift, static_cast<float>(e->at.x()),
                        static_cast<float>(e->at.y()));
    }
    // Taken, so that Qt makes no mouse events of a touch or a pen on top of it.
    event->accept();
    return true;
}

}  // namespace ui
