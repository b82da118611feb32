#include "ink_raster.h"

#include <cmath>

#include "worksheet/scene.h"

namespace ui {

namespace {

namespace ws = worksheet;

constexpr QRect kDesignSurface(0, 0, ws::kSurfaceWidth, ws::kSurfaceHeight);

// Pictures kept for undo: a few states, and never more than this many bytes of them, whatever
// the window's size (a large window on a dense screen makes pictures of tens of megabytes).
constexpr std::size_t kMostKept = 4;
constexpr qsizetype kMostKeptBytes = 64 * 1024 * 1024;

// Room around a segment for the pen's width and for antialiasing.
QRect segmentArea(ws::InkPoint from, ws::InkPoint to, int width) {
    const qreal m = width / 2.0 + 2;
    return QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y))
        .normalized()
        .adjusted(-m, -m, m, m)
        .toAlignedRect();
}

}  // namespace

InkRaster::InkRaster(double scale, qreal dpr) : scale_(scale), dpr_(dpr) {
    picture_ = blank();
    background_ = picture_;
}

InkRaster::InkRaster(const InkRaster& source, double scale)
    : scale_(scale),
      dpr_(source.dpr_),
      mark_(source.mark_),
      backgroundMark_(source.backgroundMark_) {
    const auto resampled = [&](const QImage& from) {
        QImage to = blank();
        QPainter p(&to);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale / source.scale_, scale / source.scale_);
        p.drawImage(QPointF(0, 0), from);
        return to;
    };
    picture_ = resampled(source.picture_);
    background_ = source.background_.cacheKey() == source.picture_.cacheKey()
                      ? picture_
                      : resampled(source.background_);
}

QImage InkRaster::blank() const {
    const QSize size(static_cast<int>(std::ceil(ws::kSurfaceWidth * scale_ * dpr_ - 1e-9)),
                     static_cast<int>(std::ceil(ws::kSurfaceHeight * scale_ * dpr_ - 1e-9)));
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr_);
    image.fill(Qt::white);
    return image;
}

void InkRaster::finish() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

QPainter& InkRaster::painter() {
    if (!painter_.isActive()) {
        // One painter serves a whole run of segments; beginning one per segment cost more
        // than the segment and churned the heap.
        painter_.begin(&picture_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.scale(scale_, scale_);
    }
    return painter_;
}

QImage InkRaster::picture() {
    finish();
    return picture_;
}

void InkRaster::drawSegment(QPainter& p, ws::InkPoint from, ws::InkPoint to, ws::Rgb colour,
                            int width) {
    const QColor c(colour.r, colour.g, colour.b);
    if (from == to) {
        // A line of no length draws nothing; the pen's tip leaves a dot of its width.
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(from.x, from.y), width / 2.0, width / 2.0);
        p.setBrush(Qt::NoBrush);
        return;
    }
    // Round ends make the chain of short segments of a stroke join without gaps.
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void InkRaster::drawStrokesOnto(QImage& target, const ws::Ink& ink, bool background) {
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale_, scale_);
    const auto draw = [&](const ws::InkStroke& s) {
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
            drawSegment(p, s.points[i], s.points[i + 1], s.colour, s.width);
        }
    };
    if (background) {
        ink.forEachBackgroundStroke(draw);
    } else {
        ink.forEachStrokeSinceClear(draw);
    }
}

void InkRaster::keepCurrent() {
    if (currentKept_) {
        return;
    }
    finish();
    kept_.push_front(Kept{mark_, picture_});
    currentKept_ = true;
    qsizetype bytes = 0;
    std::size_t n = 0;
    while (n < kept_.size() && n < kMostKept &&
           (n == 0 || bytes + kept_[n].picture.sizeInBytes() <= kMostKeptBytes)) {
        bytes += kept_[n].picture.sizeInBytes();
        ++n;
    }
    kept_.resize(n);
}

void InkRaster::remember() {
    keepCurrent();
}

void InkRaster::redraw(const ws::Ink& ink) {
    keepCurrent();
    for (auto k = kept_.begin(); k != kept_.end(); ++k) {
        if (k->mark.sameAs(ink)) {
            picture_ = k->picture;
            mark_ = k->mark;
            // Now the current picture: kept already, and first in line to stay.
            Kept found = std::move(*k);
            kept_.erase(k);
            kept_.push_front(std::move(found));
            currentKept_ = true;
            return;
        }
    }
    if (!backgroundMark_.sameBackgroundAs(ink)) {
        background_ = blank();
        drawStrokesOnto(background_, ink, true);
        backgroundMark_ = ink.mark();
    }
    picture_ = background_;
    drawStrokesOnto(picture_, ink, false);
    mark_ = ink.mark();
    currentKept_ = false;
}

QRegion InkRaster::update(const ws::Ink& ink) {
    if (mark_.sameAs(ink)) {
        return {};
    }
    QRegion changed;
    QPainter* p = nullptr;
    const bool added = ink.forEachSegmentSince(
        mark_, [&](ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
            if (p == nullptr) {
                p = &painter();
            }
            drawSegment(*p, from, to, colour, width);
            changed += segmentArea(from, to, width);
        });
    if (added) {
        mark_ = ink.mark();
        currentKept_ = false;
        return changed;
    }
    finish();
    redraw(ink);
    return QRegion(kDesignSurface);
}

}  // namespace ui
