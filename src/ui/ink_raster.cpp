#include "ink_raster.h"

#include <cmath>
#include <optional>

#include "pixel_area.h"
#include "worksheet/scene.h"

namespace ui {

namespace {

namespace ws = worksheet;

constexpr QRect kDesignSurface(0, 0, ws::kSurfaceWidth, ws::kSurfaceHeight);

// Pictures kept for undo: some states, and never more than this many bytes of them, whatever
// the window's size (a large window on a dense screen makes pictures of tens of megabytes).
constexpr std::size_t kMostPressed = 16;
constexpr std::size_t kMostLeftBehind = 2;
constexpr qsizetype kMostKeptBytes = 64 * 1024 * 1024;

template <typename Kept>
qsizetype bytesOf(const std::deque<Kept>& kept) {
    qsizetype sum = 0;
    for (const auto& k : kept) {
        sum += k.picture.sizeInBytes();
    }
    return sum;
}

// Room around a segment for the pen's width and for antialiasing.
QRect segmentArea(ws::InkPoint from, ws::InkPoint to, int width) {
    const qreal m = width / 2.0 + 2;
    return pixelsWithin(
        QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y)).normalized().adjusted(-m, -m, m, m),
        QRectF(kDesignSurface).adjusted(-m, -m, m, m));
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

void InkRaster::remember() {
    if (currentKept_) {
        return;
    }
    finish();
    pressed_.push_front(Kept{mark_, picture_, ++presses_});
    currentKept_ = true;
    thinOutPressed();
}

void InkRaster::thinOutPressed() {
    while (pressed_.size() > 1 && (pressed_.size() > kMostPressed ||
                                   bytesOf(pressed_) + bytesOf(leftBehind_) > kMostKeptBytes)) {
        if (pressed_.size() == 2) {
            pressed_.pop_back();
            continue;
        }
        // The state whose neighbours lie closest together goes, so that what stays spreads
        // back over the presses; the newest and the oldest stay.
        std::size_t drop = 1;
        std::uint64_t smallestGap = UINT64_MAX;
        for (std::size_t i = 1; i + 1 < pressed_.size(); ++i) {
            const std::uint64_t gap = pressed_[i - 1].press - pressed_[i + 1].press;
            if (gap < smallestGap) {
                smallestGap = gap;
                drop = i;
            }
        }
        pressed_.erase(pressed_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

bool InkRaster::drawnOnFromKept(const ws::Ink& ink) {
    const auto drawnOn = [&](const Kept& k) {
        QImage picture = k.picture;
        std::optional<QPainter> p;
        const bool grew = ink.forEachSegmentSince(
            k.mark, [&](ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
                if (!p) {
                    p.emplace(&picture);
                    p->setRenderHint(QPainter::Antialiasing);
                    p->scale(scale_, scale_);
                }
                drawSegment(*p, from, to, colour, width);
            });
        if (grew) {
            p.reset();
            picture_ = std::move(picture);
        }
        return grew;
    };
    // The newest older state draws the fewest strokes; a newer one is given up at once.
    for (const std::deque<Kept>* kept : {&leftBehind_, &pressed_}) {
        for (const Kept& k : *kept) {
            if (drawnOn(k)) {
                return true;
            }
        }
    }
    return false;
}

void InkRaster::redraw(const ws::Ink& ink) {
    if (!currentKept_) {
        finish();
        leftBehind_.push_front(Kept{mark_, picture_, presses_});
        if (leftBehind_.size() > kMostLeftBehind) {
            leftBehind_.pop_back();
        }
        thinOutPressed();
    }
    for (const std::deque<Kept>* kept : {&leftBehind_, &pressed_}) {
        for (const Kept& k : *kept) {
            if (k.mark.sameAs(ink)) {
                picture_ = k.picture;
                mark_ = k.mark;
                currentKept_ = true;
                return;
            }
        }
    }
    if (drawnOnFromKept(ink)) {
        mark_ = ink.mark();
        currentKept_ = false;
        return;
    }
    drawBackground(ink);
    picture_ = background_;
    drawStrokesOnto(picture_, ink, false);
    mark_ = ink.mark();
    currentKept_ = false;
}

void InkRaster::drawBackground(const ws::Ink& ink) {
    if (!backgroundMark_.sameBackgroundAs(ink)) {
        background_ = blank();
        drawStrokesOnto(background_, ink, true);
        backgroundMark_ = ink.mark();
    }
}

QImage InkRaster::background(const ws::Ink& ink) {
    drawBackground(ink);
    return background_;
}

bool InkRaster::adopt(const QImage& picture, const ws::Ink& ink) {
    if (picture.size() != picture_.size() || picture.format() != picture_.format() ||
        picture.devicePixelRatio() != dpr_) {
        return false;
    }
    finish();
    picture_ = picture;
    mark_ = ink.mark();
    currentKept_ = false;
    return true;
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
