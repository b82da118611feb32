#include "ink_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "pixel_area.h"
#include "worksheet/scene.h"

namespace ui {

namespace {

namespace ws = worksheet;

constexpr QRect kDesignSurface(0, 0, ws::kSurfaceWidth, ws::kSurfaceHeight);

// The pixels beneath a stroke are kept in squares of this many design pixels (at least 8
// device pixels), those its segments reach: a stroke across the surface keeps far less than its
// bounding box, and the pictures at two resolutions keep alike.
constexpr double kTileDesign = 16;
// A part drawn anew begins at a multiple of this many pixels before the device's ratio.
constexpr int kPartAlign = 32;
// Steps known at most: more than the history keeps actions.
constexpr std::size_t kMostSteps = 600;

// Room around a segment for the pen's width and for antialiasing.
QRectF segmentReach(ws::InkPoint from, ws::InkPoint to, int width) {
    const qreal m = width / 2.0 + 2;
    return QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y)).normalized().adjusted(-m, -m, m, m);
}

QRect segmentArea(ws::InkPoint from, ws::InkPoint to, int width) {
    const qreal m = width / 2.0 + 2;
    return pixelsWithin(segmentReach(from, to, width),
                        QRectF(kDesignSurface).adjusted(-m, -m, m, m));
}

// Copies all of `part` into `to` with its top left corner at `at`, both of one format.
void putAt(const QImage& part, QPoint at, QImage& to) {
    const QRect area = QRect(at, part.size()) & to.rect();
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + area.left() * sizeof(QRgb),
                    part.constScanLine(y - at.y()) + (area.left() - at.x()) * sizeof(QRgb), bytes);
    }
}

}  // namespace

InkRaster::InkRaster(double scale, qreal dpr)
    : scale_(scale), dpr_(dpr), tile_(std::max(8, static_cast<int>(kTileDesign * scale * dpr))) {
    picture_ = blank();
    background_ = picture_;
    tileColumns_ = (picture_.width() + tile_ - 1) / tile_;
    saved_.assign(static_cast<std::size_t>(tileColumns_) *
                      static_cast<std::size_t>((picture_.height() + tile_ - 1) / tile_),
                  false);
}

InkRaster::InkRaster(const InkRaster& source, double scale) : InkRaster(scale, source.dpr_) {
    const auto resampled = [&](const QImage& from) {
        QImage to = blank();
        QPainter p(&to);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale / source.scale_, scale / source.scale_);
        p.drawImage(QPointF(0, 0), from);
        return to;
    };
    mark_ = source.mark_;
    backgroundMark_ = source.backgroundMark_;
    picture_ = resampled(source.picture_);
    background_ = source.background_.cacheKey() == source.picture_.cacheKey()
                      ? picture_
                      : resampled(source.background_);
    takeStepsOf(source);
}

void InkRaster::takeStepsOf(const InkRaster& other) {
    forgetSteps(0);
    for (const Step& s : other.steps_) {
        Step known;
        known.from = s.from;
        known.to = s.to;
        known.drawnOn = s.drawnOn;
        known.area = s.area;
        steps_.push_back(std::move(known));
    }
    applied_ = other.applied_;
    open_ = false;
}

QImage InkRaster::blank() const {
    // A part pixel rounds up, but the small subtraction stops floating-point noise from adding
    // one: 1200.0000000001 gives 1200, not 1201.
    const QSize size(static_cast<int>(std::ceil(ws::kSurfaceWidth * scale_ * dpr_ - 1e-9)),
                     static_cast<int>(std::ceil(ws::kSurfaceHeight * scale_ * dpr_ - 1e-9)));
    QImage image(size, QImage::Format_RGB32);
    // With the ratio set on the image, painters work in units before dpr_, which is why they scale
    // by scale_ alone.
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

// Once the painter is closed the copy can share pixels; the next drawing detaches picture_ and
// leaves the caller's image as it was.
QImage InkRaster::picture() {
    finish();
    return picture_;
}

QRect InkRaster::deviceRect(const QRectF& design) const {
    const qreal k = scale_ * dpr_;
    return QRectF(design.x() * k, design.y() * k, design.width() * k, design.height() * k)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1) &
           picture_.rect();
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
        // Three points give the pairs 0-1 and 1-2; a single point gives none, so a dot needs two
        // equal points. Adding to i instead of subtracting from the size keeps an empty stroke
        // from wrapping round.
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

void InkRaster::redraw(const ws::Ink& ink) {
    finish();
    drawBackground(ink);
    picture_ = background_;
    drawStrokesOnto(picture_, ink, false);
}

// The ink within `area` (design pixels) as a whole redraw gives it: the segments that reach
// into it drawn whole over the background, on a picture of that part alone, then copied in.
// Whole, not clipped, and shifted by whole device pixels, so that every pixel is the one of a
// redraw.
void InkRaster::drawAreaAnew(const ws::Ink& ink, const QRect& area) {
    finish();
    drawBackground(ink);
    QRect device = deviceRect(area);
    if (device.isEmpty()) {
        return;
    }
    // The part begins at a whole number of pixels both on the device and before its ratio.
    const qreal step = kPartAlign * dpr_;
    QPointF origin(0, 0);
    if (step == std::round(step)) {
        const int whole = static_cast<int>(step);
        origin = QPointF(device.left() / whole * kPartAlign, device.top() / whole * kPartAlign);
        device.setTopLeft(QPoint(device.left() / whole * whole, device.top() / whole * whole));
    } else {
        device.setTopLeft(QPoint(0, 0));
    }
    const qreal k = scale_ * dpr_;
    const QRectF reach =
        QRectF(device.x() / k, device.y() / k, device.width() / k, device.height() / k)
            .adjusted(-1, -1, 1, 1);
    QImage part = background_.copy(device);
    part.setDevicePixelRatio(dpr_);
    {
        QPainter p(&part);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-origin);
        p.scale(scale_, scale_);
        ink.forEachStrokeSinceClear([&](const ws::InkStroke& s) {
            const qreal m = s.width / 2.0 + 2;
            const QRectF bounds(QPointF(s.bounds.left - m, s.bounds.top - m),
                                QPointF(s.bounds.right + m, s.bounds.bottom + m));
            if (!bounds.intersects(reach)) {
                return;
            }
            for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
                if (segmentReach(s.points[i], s.points[i + 1], s.width).intersects(reach)) {
                    drawSegment(p, s.points[i], s.points[i + 1], s.colour, s.width);
                }
            }
        });
    }
    putAt(part, device.topLeft(), picture_);
}

void InkRaster::forgetSteps(std::size_t from) {
    while (steps_.size() > from) {
        keptBytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    firstKept_ = std::min(firstKept_, steps_.size());
    if (from < applied_) {
        applied_ = from;
        open_ = false;
    }
}

InkRaster::Step& InkRaster::openStep() {
    if (open_) {
        return steps_[applied_ - 1];
    }
    forgetSteps(applied_);  // a new stroke after an undo: what could be redone goes
    Step& s = steps_.emplace_back();
    s.from = mark_;
    s.to = mark_;
    s.drawnOn = true;
    s.beforeKept = true;
    ++applied_;
    open_ = true;
    std::fill(saved_.begin(), saved_.end(), false);
    if (steps_.size() > kMostSteps) {
        keptBytes_ -= steps_.front().bytes;
        steps_.pop_front();
        --applied_;
        firstKept_ = firstKept_ > 0 ? firstKept_ - 1 : 0;
    }
    return steps_.back();
}

void InkRaster::remember() {
    closeStep();
}

// The stroke being drawn is done: what it reserved for more tiles goes.
void InkRaster::closeStep() {
    if (open_) {
        Step& s = steps_[applied_ - 1];
        s.tiles.shrink_to_fit();
        s.tilePixels.shrink_to_fit();
        recount(s);
        open_ = false;
    }
}

void InkRaster::recount(Step& step) {
    const auto bytes = static_cast<qsizetype>(step.tiles.capacity() * sizeof(QPoint) +
                                              step.tilePixels.capacity() * sizeof(QRgb)) +
                       step.whole.sizeInBytes() + step.after.sizeInBytes();
    keptBytes_ += bytes - step.bytes;
    step.bytes = bytes;
}

// Keeps the pixels of the tiles within `deviceArea` that the step has not kept yet, before
// anything is drawn over them.
void InkRaster::keepBefore(Step& step, const QRect& deviceArea) {
    if (!step.beforeKept || deviceArea.isEmpty()) {
        return;
    }
    bool kept = false;
    for (int ty = deviceArea.top() / tile_; ty <= deviceArea.bottom() / tile_; ++ty) {
        for (int tx = deviceArea.left() / tile_; tx <= deviceArea.right() / tile_; ++tx) {
            const std::size_t i = static_cast<std::size_t>(ty) * tileColumns_ + tx;
            if (saved_[i]) {
                continue;
            }
            saved_[i] = true;
            kept = true;
            const QRect tile = QRect(tx * tile_, ty * tile_, tile_, tile_) & picture_.rect();
            step.tiles.push_back(tile.topLeft());
            const std::size_t first = step.tilePixels.size();
            step.tilePixels.resize(first + tile_ * tile_);
            for (int y = 0; y < tile.height(); ++y) {
                std::memcpy(&step.tilePixels[first + static_cast<std::size_t>(y) * tile_],
                            picture_.constScanLine(tile.top() + y) + tile.left() * sizeof(QRgb),
                            static_cast<std::size_t>(tile.width()) * sizeof(QRgb));
            }
        }
    }
    if (kept) {
        recount(step);
    }
}

void InkRaster::letGoOf(Step& step) {
    std::vector<QPoint>().swap(step.tiles);
    std::vector<QRgb>().swap(step.tilePixels);
    step.whole = QImage();
    step.after = QImage();
    step.beforeKept = false;
    recount(step);
}

void InkRaster::setKeptLimit(qsizetype bytes) {
    keptLimit_ = bytes;
    holdLimit();
}

// The oldest steps let go of their pixels until the rest are within the bound: an undo far
// back is the least likely.
void InkRaster::holdLimit() {
    while (keptBytes_ > keptLimit_ && firstKept_ < steps_.size()) {
        Step& s = steps_[firstKept_];
        if (s.bytes != 0) {
            letGoOf(s);
        }
        if (s.bytes == 0) {
            ++firstKept_;
        }
    }
}

QRegion InkRaster::undo(const ws::Ink& ink) {
    finish();
    closeStep();
    Step& s = steps_[applied_ - 1];
    --applied_;
    firstKept_ = std::min(firstKept_, applied_);
    mark_ = ink.mark();
    if (!s.drawnOn) {
        QImage shown = picture_;
        if (s.beforeKept) {
            picture_ = s.whole;
        } else {
            redraw(ink);
        }
        s.after = std::move(shown);
        recount(s);
        holdLimit();
        return QRegion(kDesignSurface);
    }
    if (s.beforeKept) {
        for (std::size_t t = 0; t < s.tiles.size(); ++t) {
            const QRect tile = QRect(s.tiles[t], QSize(tile_, tile_)) & picture_.rect();
            for (int y = 0; y < tile.height(); ++y) {
                std::memcpy(picture_.scanLine(tile.top() + y) + tile.left() * sizeof(QRgb),
                            &s.tilePixels[(t * tile_ + static_cast<std::size_t>(y)) * tile_],
                            static_cast<std::size_t>(tile.width()) * sizeof(QRgb));
            }
        }
    } else {
        drawAreaAnew(ink, s.area);
    }
    return QRegion(s.area);
}

std::optional<QRegion> InkRaster::redo(const ws::Ink& ink) {
    Step& s = steps_[applied_];
    firstKept_ = std::min(firstKept_, applied_);
    if (s.drawnOn) {
        return drawnOn(ink, &s);
    }
    finish();
    ++applied_;
    open_ = false;
    mark_ = ink.mark();
    if (!s.after.isNull()) {
        picture_ = std::move(s.after);
        s.after = QImage();
        recount(s);
    } else {
        redraw(ink);
    }
    return QRegion(kDesignSurface);
}

// The segments drawn since the picture's mark, drawn over it: onto the open step, or again
// for the step `redone`. Nothing when the ink did not grow from the mark.
std::optional<QRegion> InkRaster::drawnOn(const ws::Ink& ink, Step* redone) {
    Step* step = redone;
    // A step drawn again whose pixels went keeps them again, should it be undone once more.
    const bool keeping = redone == nullptr || !redone->beforeKept;
    if (redone != nullptr && keeping) {
        letGoOf(*redone);
        redone->beforeKept = true;
        std::fill(saved_.begin(), saved_.end(), false);
    }
    QRegion changed;
    QPainter* p = nullptr;
    const bool added = ink.forEachSegmentSince(
        mark_, [&](ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
            if (p == nullptr) {
                if (step == nullptr) {
                    step = &openStep();
                }
                p = &painter();
            }
            const QRect area = segmentArea(from, to, width);
            if (keeping) {
                keepBefore(*step, deviceRect(area));
            }
            drawSegment(*p, from, to, colour, width);
            changed += area;
            step->area |= area;
        });
    if (!added) {
        return std::nullopt;
    }
    if (step == nullptr) {
        step = redone != nullptr ? redone : &openStep();
    }
    mark_ = ink.mark();
    step->to = mark_;
    if (redone != nullptr) {
        ++applied_;
        open_ = false;
    }
    holdLimit();
    return changed;
}

bool InkRaster::adopt(const QImage& picture, const ws::Ink& ink) {
    if (picture.size() != picture_.size() || picture.format() != picture_.format() ||
        picture.devicePixelRatio() != dpr_) {
        return false;
    }
    finish();
    picture_ = picture;
    mark_ = ink.mark();
    forgetSteps(0);
    return true;
}

QRegion InkRaster::update(const ws::Ink& ink) {
    if (mark_.sameAs(ink)) {
        return {};
    }
    if (applied_ < steps_.size() && steps_[applied_].to.sameAs(ink)) {
        if (std::optional<QRegion> changed = redo(ink)) {
            return *changed;
        }
    } else if (applied_ > 0 && steps_[applied_ - 1].from.sameAs(ink)) {
        return undo(ink);
    } else if (std::optional<QRegion> changed = drawnOn(ink, nullptr)) {
        return *changed;
    }
    // Changed otherwise: a step of its own, the whole picture before it kept.
    finish();
    closeStep();
    forgetSteps(applied_);
    Step& s = steps_.emplace_back();
    s.from = mark_;
    s.area = kDesignSurface;
    s.beforeKept = true;
    s.whole = picture_;
    recount(s);
    ++applied_;
    open_ = false;
    if (steps_.size() > kMostSteps) {
        keptBytes_ -= steps_.front().bytes;
        steps_.pop_front();
        --applied_;
        firstKept_ = firstKept_ > 0 ? firstKept_ - 1 : 0;
    }
    redraw(ink);
    mark_ = ink.mark();
    steps_[applied_ - 1].to = mark_;
    holdLimit();
    return QRegion(kDesignSurface);
}

}  // namespace ui
