#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ui {

// The surface's ink as undo keeps it. The surface tells it, just before it changes the raster,
// the background picture or the drawing width, what it is about to change; on the pointer-move
// path that is only the area touched noted in the tiles of the raster it falls in. A copy of the
// raster as it stood at the last mark is kept apart: closing a record compares the touched tiles
// with it and keeps only the pixels that really changed, cut to their bounds within each tile.
//
// A patch holds the rectangle of the surface it covers in design pixels and the raster scale
// it was taken at; put back onto a raster of another scale it is drawn scaled into the same
// rectangle, and at the same scale it is copied exactly.
class InkHistory {
  public:
    // Off only to measure what recording costs: the surface then keeps no undo of its ink.
    void setRecording(bool on) { recording_ = on; }

    // Called by the surface before it paints into `raster` within `area` (design pixels).
    void beforePainting(const QImage& raster, QRect area);
    void beforeBackgroundChange(const QImage& background);
    void beforeWidthChange(int width);

    // Closes the open record and keeps what it changed under `id`; returns the bytes kept,
    // 0 when nothing changed (and nothing is kept). No painter may be open on the raster at
    // the first mark, which shares the raster's pixels (see hasMark).
    std::size_t mark(const QImage& raster, const QImage& background, int width, std::uint64_t id);
    bool hasMark() const { return !marked_.isNull(); }
    bool has(std::uint64_t id) const { return records_.contains(id); }
    // Returns the area of the surface that changed, in design pixels.
    QRegion exchange(std::uint64_t id, QImage& raster, QImage& background, int& width);
    void forget(std::uint64_t id) { records_.erase(id); }
    // The raster changed within `area` (design pixels) by other means than the ink, or was
    // made anew: that is how it stands at the mark, and no record keeps it. No painter may be
    // open on the raster.
    void adopt(const QImage& raster, QRect area);

  private:
    struct Patch {
        QRect deviceRect;  // pixels of the raster it was taken from
        QRectF designRect;
        qreal scale = 1;
        std::size_t offset = 0;  // where its rows start in the record's pixels
    };
    // The patches of one record keep their pixels, row after row, in one buffer: a stroke has
    // many small patches, and an image each would cost more than their pixels.
    struct Record {
        std::vector<Patch> patches;
        std::vector<std::uint32_t> pixels;
        QImage::Format format = QImage::Format_RGB32;
        std::optional<QImage> background;
        std::optional<int> width;
    };

    void open();

    // The raster as it stood at the last mark, and for each tile the bounds of what was
    // touched in it since (design pixels; empty when untouched).
    QImage marked_;
    std::vector<QRect> touched_;
    std::optional<QImage> backgroundBefore_;
    std::optional<int> widthBefore_;
    std::map<std::uint64_t, Record> records_;
    bool recording_ = true;
};

}  // namespace ui
