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

// The bounds of the pixels of `raster` within `at` that differ from `before`, relative to `at`.
QRect changedBounds(const QImage& before, const QImage& raster, QRect at) {
    const int bytesPerPixel = raster.depth() / 8;
    int top = at.height(), bottom = -1, left = at.width(), right = -1;
    for (int y = 0; y < at.height(); ++y) {
        const uchar* was = before.constScanLine(y);
        const uchar* is = raster.constScanLine(at.top() + y) + at.left() * bytesPerPixel;
        if (std::memcmp(was, is, static_cast<std::size_t>(at.width() * bytesPerPixel)) == 0) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        int first = 0;
        while (std::memcmp(was + first * bytesPerPixel, is + first * bytesPerPixel,
                           bytesPerPixel) == 0) {
            ++first;
        }
        int last = at.width() - 1;
        while (std::memcmp(was + last * bytesPerPixel, is + last * bytesPerPixel, bytesPerPixel) ==
               0) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

constexpr int tilesAcross(int tile) {
    return (ws::kSurfaceWidth + tile - 1) / tile;
}
constexpr int tilesDown(int tile) {
    return (ws::kSurfaceHeight + tile - 1) / tile;
}

}  // namespace

void InkHistory::beforePainting(const QImage& raster, QRect area) {
    area &= kSurface;
    if (area.isEmpty()) {
        return;
    }
    if (touched_.empty()) {
        touched_.resize(static_cast<std::size_t>(tilesAcross(kTile) * tilesDown(kTile)));
    }
    const qreal scale = scaleOf(raster);
    for (int row = area.top() / kTile; row <= area.bottom() / kTile; ++row) {
        for (int col = area.left() / kTile; col <= area.right() / kTile; ++col) {
            std::optional<Patch>& tile =
                touched_[static_cast<std::size_t>(row * tilesAcross(kTile) + col)];
            if (tile) {
                continue;
            }
            const QRectF design = QRect(col * kTile, row * kTile, kTile, kTile) & kSurface;
            const QRect device = deviceRectOf(design, scale, raster);
            tile = Patch{device, design, scale, raster.copy(device)};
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

ws::Platform::InkRecord InkHistory::mark(const QImage& raster, const QImage& background,
                                         int width) {
    Record record;
    const qreal scale = scaleOf(raster);
    for (std::optional<Patch>& tile : touched_) {
        if (!tile) {
            continue;
        }
        if (tile->scale != scale || tile->pixels.format() != raster.format()) {
            record.patches.push_back(std::move(*tile));  // not comparable: kept whole
            continue;
        }
        const QRect changed = changedBounds(tile->pixels, raster, tile->deviceRect);
        if (changed.isNull()) {
            continue;
        }
        const QRect device = changed.translated(tile->deviceRect.topLeft());
        const QRectF design(QPointF(device.topLeft()) / scale, QSizeF(device.size()) / scale);
        record.patches.push_back({device, design, scale, tile->pixels.copy(changed)});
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
        return {};
    }
    std::size_t bytes = sizeof(Record);
    for (const Patch& p : record.patches) {
        bytes += sizeof(Patch) + static_cast<std::size_t>(p.pixels.sizeInBytes());
    }
    if (record.background) {
        bytes += static_cast<std::size_t>(record.background->sizeInBytes());
    }
    records_.emplace(++lastId_, std::move(record));
    return {lastId_, bytes};
}

QRegion InkHistory::exchange(std::uint64_t id, QImage& raster, QImage& background, int& width) {
    const auto found = records_.find(id);
    if (found == records_.end()) {
        return {};
    }
    Record& record = found->second;
    const qreal scale = scaleOf(raster);

    // Everything the patches cover is taken before any is put back, so that patches that
    // share a pixel at an uneven scale each keep that pixel as it stood.
    std::vector<QRect> targets;
    std::vector<QImage> replaced;
    for (const Patch& p : record.patches) {
        const QRect device =
            p.scale == scale ? p.deviceRect : deviceRectOf(p.designRect, scale, raster);
        targets.push_back(device);
        replaced.push_back(raster.copy(device));
    }
    QRegion changed;
    std::optional<QPainter> painter;
    for (std::size_t i = 0; i < record.patches.size(); ++i) {
        Patch& p = record.patches[i];
        const QRect device = targets[i];
        if (p.scale == scale && p.pixels.format() == raster.format() &&
            p.pixels.size() == device.size()) {
            const int bytesPerPixel = raster.depth() / 8;
            for (int y = 0; y < device.height(); ++y) {
                std::memcpy(raster.scanLine(device.top() + y) + device.left() * bytesPerPixel,
                            p.pixels.constScanLine(y),
                            static_cast<std::size_t>(device.width() * bytesPerPixel));
            }
        } else {
            if (!painter) {
                painter.emplace(&raster);
                painter->setCompositionMode(QPainter::CompositionMode_Source);
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
            }
            const qreal dpr = raster.devicePixelRatio();
            painter->drawImage(QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr),
                               p.pixels);
        }
        p.pixels = std::move(replaced[i]);
        p.deviceRect = device;
        p.scale = scale;
        changed += p.designRect.toAlignedRect();
    }
    painter.reset();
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
    std::fill(touched_.begin(), touched_.end(), std::nullopt);
    backgroundBefore_.reset();
    widthBefore_.reset();
}

}  // namespace ui
