#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/ink_history.h"
#include "worksheet/scene.h"

namespace {

// A raster of the surface at a scale, white as a fresh surface.
QImage blankRaster(int scale) {
    QImage raster(worksheet::kSurfaceWidth * scale, worksheet::kSurfaceHeight * scale,
                  QImage::Format_RGB32);
    raster.setDevicePixelRatio(scale);
    raster.fill(Qt::white);
    return raster;
}

void paintRed(QImage& raster, QRect design) {
    QPainter p(&raster);
    p.fillRect(design, Qt::red);
}

// The number of pixels of the colour inside and outside a device rectangle.
struct Count {
    int inside = 0, outside = 0;
};
Count countOf(const QImage& raster, QRgb colour, QRect device) {
    Count n;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) == colour) {
                (device.contains(x, y) ? n.inside : n.outside)++;
            }
        }
    }
    return n;
}

TEST(InkHistory, ARecordKeepsOnlyThePixelsThatChanged) {
    ui::InkHistory history;
    QImage raster = blankRaster(1);
    QImage background = raster;
    int width = 3;
    history.mark(raster, background, width, 1);  // the start, where undo stops
    // The painter's area is larger than what it paints; a tile is larger still.
    history.beforePainting(raster, QRect(90, 90, 40, 40));
    paintRed(raster, QRect(100, 100, 4, 4));
    const QImage after = raster;
    const std::size_t bytes = history.mark(raster, background, width, 2);
    ASSERT_TRUE(history.has(2));
    EXPECT_LT(bytes, 16u * 4 + 300) << "more than the 16 changed pixels and their bookkeeping";

    history.exchange(2, raster, background, width);
    EXPECT_EQ(raster, blankRaster(1));
    history.exchange(2, raster, background, width);
    EXPECT_EQ(raster, after);
}

TEST(InkHistory, PaintingThatChangedNoPixelIsNoRecord) {
    ui::InkHistory history;
    QImage raster = blankRaster(1);
    QImage background = raster;
    int width = 3;
    history.mark(raster, background, width, 1);  // the start, where undo stops
    history.beforePainting(raster, QRect(0, 0, 300, 300));
    QPainter(&raster).fillRect(QRect(10, 10, 200, 200), Qt::white);  // the eraser on white
    history.beforeWidthChange(width);                                // set to the width it had
    EXPECT_EQ(history.mark(raster, background, width, 2), 0u);
    EXPECT_FALSE(history.has(2));
}

// The raster may be resampled at another scale between the record and its undo: the kept
// pixels then go into the same rectangle of the surface, drawn at the new scale.
TEST(InkHistory, UndoOnARasterOfAnotherScaleFillsTheSameDesignRectangle) {
    ui::InkHistory history;
    QImage raster = blankRaster(1);
    QImage background = raster;
    int width = 3;
    history.mark(raster, background, width, 1);  // the start, where undo stops
    const QRect stroke(200, 200, 20, 20);
    history.beforePainting(raster, stroke);
    paintRed(raster, stroke);
    history.mark(raster, background, width, 2);

    QImage finer = raster.scaled(raster.size() * 2);
    finer.setDevicePixelRatio(2);
    const QRect strokeOnFiner(400, 400, 40, 40);
    ASSERT_EQ(countOf(finer, qRgb(255, 0, 0), strokeOnFiner).inside, 40 * 40);

    history.exchange(2, finer, background, width);
    EXPECT_EQ(finer, blankRaster(2));
    history.exchange(2, finer, background, width);
    const Count red = countOf(finer, qRgb(255, 0, 0), strokeOnFiner);
    EXPECT_EQ(red.inside, 40 * 40);
    EXPECT_EQ(red.outside, 0);
}

// A clear keeps the ink it removed in its own record; a stroke after it keeps only its own
// pixels, not the removed ink once more.
TEST(InkHistory, AClearIsKeptOnceNotByEveryRecordAfterIt) {
    ui::InkHistory history;
    QImage raster = blankRaster(1);
    QImage background = raster;
    int width = 3;
    history.mark(raster, background, width, 1);
    history.beforePainting(raster, QRect(0, 0, 600, 400));
    paintRed(raster, QRect(0, 0, 600, 400));
    history.mark(raster, background, width, 2);

    history.beforePainting(raster, QRect(0, 0, 2000, 2000));
    raster = background;  // the clear
    EXPECT_GE(history.mark(raster, background, width, 3), 600u * 400 * 4);

    history.beforePainting(raster, QRect(700, 500, 10, 10));
    paintRed(raster, QRect(702, 502, 4, 4));
    EXPECT_LT(history.mark(raster, background, width, 4), 1024u);
}

}  // namespace
