#include "ink_history.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "worksheet/scene.h"

namespace ui {

namespace {

namespace ws = worksheet;

constexpr QRect kSurface(0, 0, ws::kSurfaceWidth, ws::kSurfaceHeight);

// Raster pixels per design pixel: the raster may be finer than the surface's design.
qreal scaleOf(const QImage& raster) {
    return static_cast<qreal>(raster.width()) / ws::kSurfaceWidth;
}

QRect deviceRectOf(const QRectF& design, qreal scale, const QImage& raster) {
    const QRectF scaled(design.topLeft() * scale, design.size() * scale);
    return scaled.toAlignedRect() & raster.rect();
}

// The bounds of the pixels within `at` that differ between two rasters of one size and of
// 32-bit pixels. Each row is compared whole first; only rows that differ are searched for
// their first and last differing pixel, and only beyond the bounds found so far.
QRect changedBounds(const QImage& before, const QImage& raster, QRect at) {
    const std::size_t rowBytes = static_cast<std::size_t>(at.width()) * 4;
    int top = -1, bottom = -1, left = at.width(), right = -1;
    for (int y = at.top(); y <= at.bottom(); ++y) {
        const auto* was = reinterpret_cast<const quint32*>(before.constScanLine(y)) + at.left();
        const auto* is = reinterpret_cast<const quint32*>(raster.constScanLine(y)) + at.left();
        if (std::memcmp(was, is, rowBytes) == 0) {
            continue;
        }
        top = top < 0 ? y : top;
        bottom = y;
        for (int x = 0; x < left; ++x) {
            if (was[x] != is[x]) {
                left = x;
                break;
            }
        }
        for (int x = at.width() - 1; x > right; --x) {
            if (was[x] != is[x]) {
                right = x;
                break;
            }
        }
    }
    if (top < 0) {
        return {};
    }
    return QRect(QPoint(at.left() + left, top), QPoint(at.left() + right, bottom));
}

void copyPixels(const QImage& from, QImage& to, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + area.left() * 4, from.constScanLine(y) + area.left() * 4,
                    static_cast<std::size_t>(area.width()) * 4);
    }
}

// Appends the rows of `area` of a 32-bit raster to `pixels`; returns where they start.
std::size_t appendPixels(std::vector<std::uint32_t>& pixels, const QImage& from, QRect area) {
    const std::size_t offset = pixels.size();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(from.constScanLine(y));
        pixels.insert(pixels.end(), row + area.left(), row + area.left() + area.width());
    }
    return offset;
}

void putPixels(QImage& to, QRect area, const std::uint32_t* pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + area.left() * 4, pixels, rowBytes);
        pixels += area.width();
    }
}

// What is touched is noted per tile of the surface, in design pixels.
constexpr int kTile = 32;
constexpr int kTilesAcross = (ws::kSurfaceWidth + kTile - 1) / kTile;
constexpr int kTilesDown = (ws::kSurfaceHeight + kTile - 1) / kTile;

}  // namespace

void InkHistory::beforePainting(const QImage&, QRect area) {
    area &= kSurface;
    if (!recording_ || area.isEmpty()) {
        return;
    }
    if (touched_.empty()) {
        touched_.resize(kTilesAcross * kTilesDown);
    }
    for (int row = area.top() / kTile; row <= area.bottom() / kTile; ++row) {
        for (int col = area.left() / kTile; col <= area.right() / kTile; ++col) {
            QRect& touched = touched_[static_cast<std::size_t>(row * kTilesAcross + col)];
            touched |= area & QRect(col * kTile, row * kTile, kTile, kTile);
        }
    }
}

void InkHistory::beforeBackgroundChange(const QImage& background) {
    if (!backgroundBefore_) {
        backgroundBefore_ = background;  // shares its pixels; the surface replaces, never edits
    }
}

void InkHistory::beforeWidthChange(int width) {
    if (!widthBefore_) {
        widthBefore_ = width;
    }
}

std::size_t InkHistory::mark(const QImage& raster, const QImage& background, int width,
                             std::uint64_t id) {
    Record record;
    record.format = raster.format();
    if (marked_.isNull() || raster.depth() != 32) {
        // The first mark: what came before it is where undo stops. The copy shares the
        // raster's pixels until the next stroke paints into the raster, so a window that is
        // never drawn on holds no second raster. (The surface's raster has 32-bit pixels;
        // another would keep no undo of its ink.)
        marked_ = raster.depth() == 32 ? raster : QImage();
        touched_.clear();
    }
    if (marked_.isNull()) {
        open();
        return 0;
    }
    const qreal scale = scaleOf(raster);
    const bool comparable = marked_.size() == raster.size() && marked_.format() == raster.format();
    // The raster was resampled since the mark: the touched parts are kept whole, at their old
    // scale, to be drawn into the new one.
    const QImage old =
        comparable || marked_.isNull() ? QImage() : marked_.convertToFormat(raster.format());
    std::size_t total = 0;
    for (const QRect& touched : touched_) {
        if (touched.isEmpty()) {
            continue;
        }
        Patch patch;
        if (comparable) {
            patch.deviceRect = changedBounds(marked_, raster, deviceRectOf(touched, scale, raster));
            if (patch.deviceRect.isNull()) {
                continue;
            }
            patch.scale = scale;
            patch.designRect = QRectF(QPointF(patch.deviceRect.topLeft()) / scale,
                                      QSizeF(patch.deviceRect.size()) / scale);
        } else {
            patch.scale = scaleOf(old);
            patch.deviceRect = deviceRectOf(touched, patch.scale, old);
            patch.designRect = touched;
        }
        patch.offset = total;
        total += static_cast<std::size_t>(patch.deviceRect.width()) *
                 static_cast<std::size_t>(patch.deviceRect.height());
        record.patches.push_back(patch);
    }
    // Every patch takes its pixels before any part of the mark is brought up to date: at an
    // uneven scale the device pixels of neighbouring tiles may overlap by one.
    record.pixels.reserve(total);
    for (const Patch& p : record.patches) {
        appendPixels(record.pixels, comparable ? marked_ : old, p.deviceRect);
    }
    if (comparable) {
        for (const Patch& p : record.patches) {
            copyPixels(raster, marked_, p.deviceRect);
        }
    }
    if (!comparable && raster.depth() == 32) {
        marked_ = raster.copy();
    }
    if (backgroundBefore_ && backgroundBefore_->cacheKey() != background.cacheKey() &&
        *backgroundBefore_ != background) {
        record.background = std::move(backgroundBefore_);
    }
    if (widthBefore_ && *widthBefore_ != width) {
        record.width = widthBefore_;
    }
    open();
    if (record.patches.empty() && !record.background && !record.width) {
        return 0;
    }
    record.patches.shrink_to_fit();
    std::size_t bytes = sizeof(Record) + record.patches.size() * sizeof(Patch) +
                        record.pixels.size() * sizeof(std::uint32_t);
    if (record.background) {
        bytes += static_cast<std::size_t>(record.background->sizeInBytes());
    }
    records_.insert_or_assign(id, std::move(record));
    return bytes;
}

void InkHistory::adopt(const QImage& raster, QRect area) {
    if (marked_.isNull() || marked_.size() != raster.size() ||
        marked_.format() != raster.format()) {
        marked_ = raster.depth() == 32 ? raster : QImage();
        return;
    }
    const QRect device = deviceRectOf(area & kSurface, scaleOf(raster), raster);
    if (!device.isEmpty()) {
        copyPixels(raster, marked_, device);
    }
}

QRegion InkHistory::exchange(std::uint64_t id, QImage& raster, QImage& background, int& width) {
    const auto found = records_.find(id);
    if (found == records_.end() || raster.depth() != 32) {
        return {};
    }
    Record& record = found->second;
    const qreal scale = scaleOf(raster);

    // Everything the patches cover is taken before any is put back, so that patches that
    // share a pixel at an uneven scale each keep that pixel as it stood.
    std::vector<Patch> replaced;
    std::vector<std::uint32_t> replacedPixels;
    replacedPixels.reserve(record.pixels.size());
    for (const Patch& p : record.patches) {
        const QRect device =
            p.scale == scale ? p.deviceRect : deviceRectOf(p.designRect, scale, raster);
        replaced.push_back(
            {device, p.designRect, scale, appendPixels(replacedPixels, raster, device)});
    }
    QRegion changed;
    std::optional<QPainter> painter;
    for (std::size_t i = 0; i < record.patches.size(); ++i) {
        const Patch& p = record.patches[i];
        const QRect device = replaced[i].deviceRect;
        const std::uint32_t* pixels = record.pixels.data() + p.offset;
        if (p.scale == scale && record.format == raster.format() && p.deviceRect == device) {
            putPixels(raster, device, pixels);
        } else {
            if (!painter) {
                painter.emplace(&raster);
                painter->setCompositionMode(QPainter::CompositionMode_Source);
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
            }
            const QImage kept(reinterpret_cast<const uchar*>(pixels), p.deviceRect.width(),
                              p.deviceRect.height(), p.deviceRect.width() * 4, record.format);
            const qreal dpr = raster.devicePixelRatio();
            painter->drawImage(QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr),
                               kept);
        }
        changed += p.designRect.toAlignedRect();
    }
    painter.reset();
    // The raster as it now stands is the mark of the next record.
    if (marked_.size() == raster.size() && marked_.format() == raster.format()) {
        for (const Patch& p : replaced) {
            copyPixels(raster, marked_, p.deviceRect);
        }
    } else {
        marked_ = raster.copy();
    }
    record.patches = std::move(replaced);
    record.pixels = std::move(replacedPixels);
    record.format = raster.format();
    if (record.background) {
        if (record.background->size() != raster.size()) {
            QImage fitted = record.background->scaled(raster.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
            fitted.setDevicePixelRatio(raster.devicePixelRatio());
            record.background = std::move(fitted);
        }
        std::swap(*record.background, background);
    }
    if (record.width) {
        std::swap(*record.width, width);
    }
    open();
    return changed;
}

void InkHistory::open() {
    std::fill(touched_.begin(), touched_.end(), QRect());
    backgroundBefore_.reset();
    widthBefore_.reset();
}

}  // namespace ui
