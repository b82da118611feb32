#include "gamen_surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "fonts.h"

namespace ui {

namespace {

namespace ws = worksheet;

// Areas to repaint are worked out within this frame around the surface: P, and with it its
// label and its lines, may be dragged any distance away, beyond what integer pixels hold.
constexpr QRect kDesignSurface(0, 0, ws::kSurfaceWidth, ws::kSurfaceHeight);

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

GamenSurface::GamenSurface(const ws::Scene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      labelFont_(designFont(kMinchoFace, 21.75, true)),
      nameFont_(textFont(kGothicFace, 12)) {
    setObjectName(QStringLiteral("gamen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(ws::kSurfaceWidth, ws::kSurfaceHeight);
    setAccessibleName(QStringLiteral("作図画面"));
    setAccessibleDescription(
        QStringLiteral("円と、点Ｐ・Ａ・Ｂ・Ｃ・Ｄを結ぶ図形、メモと直線を描く白い画面"));
    designInk_.picture = blankPicture(1);
    designInk_.background = designInk_.picture;
}

QImage GamenSurface::blankPicture(double scale) const {
    const qreal dpr = devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(ws::kSurfaceWidth * scale * dpr - 1e-9)),
                     static_cast<int>(std::ceil(ws::kSurfaceHeight * scale * dpr - 1e-9)));
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    return image;
}

QRect GamenSurface::toShown(const QRect& designArea) const {
    return shownRect(designArea, paintScale());
}

void GamenSurface::setScale(double scale) {
    if (!(scale > 0) || scale == scale_) {
        return;
    }
    finishInk();
    if (scale == 1) {
        // The design's raster is the shown one again; ink drawn meanwhile is in it too.
        shownInk_.picture = QImage();
        shownInk_.background = QImage();
    } else {
        resampleShownInk(scale);
        shownHistory_.adopt(shownInk_.picture, kDesignSurface);
    }
    scale_ = scale;
    ring_ = QImage();
    update();
}

void GamenSurface::resampleShownInk(double scale) {
    // From the finer of the rasters there are: strokes drawn at a large scale keep their
    // detail when the window is made a little smaller.
    const InkRaster& source = shownInkActive() && shownInk_.scale > 1 ? shownInk_ : designInk_;
    const auto resampled = [&](const QImage& from, bool blank) {
        QImage to = blankPicture(scale);
        if (!blank) {
            QPainter p(&to);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(scale / source.scale, scale / source.scale);
            p.drawImage(QPointF(0, 0), from);
        }
        return to;
    };
    QImage picture = resampled(source.picture, source.pictureBlank);
    QImage background = source.background.cacheKey() == source.picture.cacheKey()
                            ? picture
                            : resampled(source.background, source.backgroundBlank);
    shownInk_.pictureBlank = source.pictureBlank;
    shownInk_.backgroundBlank = source.backgroundBlank;
    shownInk_.picture = std::move(picture);
    shownInk_.background = std::move(background);
    shownInk_.scale = scale;
}

void GamenSurface::drawInto(InkRaster& ink, QPointF from, QPointF to, const QColor& colour) {
    if (!ink.painter.isActive()) {
        // One painter serves a whole run of strokes; beginning one per segment cost more
        // than the segment and churned the heap.
        ink.painter.begin(&ink.picture);
        ink.painter.setRenderHint(QPainter::Antialiasing);
        ink.painter.scale(ink.scale, ink.scale);
    }
    // Round ends make the chain of short segments of a stroke join without gaps.
    ink.painter.setPen(QPen(colour, drawWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    ink.painter.drawLine(from, to);
    ink.pictureBlank = false;
}

void GamenSurface::drawSegment(QPointF from, QPointF to, QColor colour) {
    const QRect area = strokeArea(QRectF(from, to), drawWidth_);
    designHistory_.beforePainting(designInk_.picture, area);
    drawInto(designInk_, from, to, colour);
    if (shownInkActive()) {
        shownHistory_.beforePainting(shownInk_.picture, area);
        drawInto(shownInk_, from, to, colour);
    }
    update(toShown(area));
}

void GamenSurface::finishInk() {
    for (InkRaster* ink : {&designInk_, &shownInk_}) {
        if (ink->painter.isActive()) {
            ink->painter.end();
        }
    }
}

QImage GamenSurface::inkImage() {
    finishInk();
    return designInk_.picture;
}

QImage GamenSurface::shownInkImage() {
    finishInk();
    return shownInkActive() ? shownInk_.picture : designInk_.picture;
}

void GamenSurface::clearInk() {
    finishInk();
    designHistory_.beforePainting(designInk_.picture, kDesignSurface);
    if (shownInkActive()) {
        shownHistory_.beforePainting(shownInk_.picture, kDesignSurface);
    }
    for (InkRaster* ink : {&designInk_, &shownInk_}) {
        ink->picture = ink->background;
        ink->pictureBlank = ink->backgroundBlank;
    }
    update();
}

void GamenSurface::keepPictureAsBackground() {
    // The background shares the picture's pixels from here on; the painter must not go on
    // writing into them.
    finishInk();
    designHistory_.beforeBackgroundChange(designInk_.background);
    if (shownInkActive()) {
        shownHistory_.beforeBackgroundChange(shownInk_.background);
    }
    for (InkRaster* ink : {&designInk_, &shownInk_}) {
        ink->background = ink->picture;
        ink->backgroundBlank = ink->pictureBlank;
    }
}

worksheet::Platform::InkRecord GamenSurface::markInk() {
    // After the first mark the rasters are only read and copied from, and the painters may stay
    // open for the next stroke; the first shares the rasters' pixels.
    if (!designHistory_.hasMark() || (shownInkActive() && !shownHistory_.hasMark())) {
        finishInk();
    }
    const std::uint64_t id = ++lastInkId_;
    std::size_t bytes =
        designHistory_.mark(designInk_.picture, designInk_.background, drawWidth_, id);
    if (shownInkActive()) {
        int unusedWidth = drawWidth_;  // the drawing width is the design's record's
        bytes += shownHistory_.mark(shownInk_.picture, shownInk_.background, unusedWidth, id);
    }
    return bytes == 0 ? worksheet::Platform::InkRecord{}
                      : worksheet::Platform::InkRecord{id, bytes};
}

void GamenSurface::exchangeInk(std::uint64_t id) {
    finishInk();
    const qint64 background = designInk_.background.cacheKey();
    QRegion changed =
        designHistory_.exchange(id, designInk_.picture, designInk_.background, drawWidth_);
    if (shownInkActive()) {
        if (shownHistory_.has(id)) {
            int unusedWidth = drawWidth_;
            changed +=
                shownHistory_.exchange(id, shownInk_.picture, shownInk_.background, unusedWidth);
        } else {
            changed =
                redrawShownFromDesign(changed, designInk_.background.cacheKey() != background);
        }
    }
    // Whether a raster is white is no longer known.
    for (InkRaster* ink : {&designInk_, &shownInk_}) {
        ink->pictureBlank = false;
        ink->backgroundBlank = false;
    }
    for (const QRect& r : changed) {
        update(toShown(r));
    }
}

QRegion GamenSurface::redrawShownFromDesign(const QRegion& area, bool backgroundChanged) {
    const auto redraw = [&](QImage& shown, const QImage& design, const QRegion& where) {
        QPainter p(&shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(shownInk_.scale, shownInk_.scale);
        p.setClipRegion(where);
        p.drawImage(QPointF(0, 0), design);
    };
    // Smooth scaling spreads each design pixel over its neighbours: a little more than the
    // design's change is drawn anew.
    QRegion around;
    for (const QRect& r : area) {
        around += r.adjusted(-2, -2, 2, 2) & kDesignSurface;
    }
    if (!around.isEmpty()) {
        redraw(shownInk_.picture, designInk_.picture, around);
    }
    if (backgroundChanged) {
        shownInk_.background = blankPicture(shownInk_.scale);
        redraw(shownInk_.background, designInk_.background, QRegion(kDesignSurface));
    }
    for (const QRect& r : around) {
        shownHistory_.adopt(shownInk_.picture, r);
    }
    return around;
}

void GamenSurface::forgetInk(std::uint64_t id) {
    designHistory_.forget(id);
    shownHistory_.forget(id);
}

void GamenSurface::setInkRecording(bool on) {
    designHistory_.setRecording(on);
    shownHistory_.setRecording(on);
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
    const QImage& ink = printing_ || !shownInkActive() ? designInk_.picture : shownInk_.picture;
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
