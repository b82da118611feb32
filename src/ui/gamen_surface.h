#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <vector>

#include "ink_history.h"
#include "surface_input.h"
#include "worksheet/platform.h"
#include "worksheet/scene.h"

namespace ui {

// The drawing surface `gamen`: a persistent ink raster (the current picture, over a background
// picture that a clear brings back) with the scene objects drawn above it. Pointer events go
// to the handler set with setPointerHandler; the surface itself knows no worksheet rules.
//
// Everything the surface is told and tells is in design pixels of the surface. It is shown at
// a scale (shown pixels per design pixel) that the window sets; the objects are drawn at the
// shown size. The ink is kept at the design's resolution, which is what the page prints and
// what a scale of 1 shows, and, while the scale is another, also at the shown resolution: a
// stroke goes into both, so that it is crisp on the screen and the page is the page of an
// unscaled window. A change of scale makes the shown raster anew from the finer of the two,
// so that earlier ink stays where it was drawn.
class GamenSurface : public QWidget {
    Q_OBJECT
  public:
    using PointerEvent = ui::PointerEvent;
    using PointerHandler =
        std::function<void(PointerEvent, int buttons, int shift, float x, float y)>;

    GamenSurface(const worksheet::Scene& scene, QWidget* parent);

    void setPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }

    // Shown pixels per design pixel.
    void setScale(double scale);
    double scale() const { return scale_; }

    // The ink.
    void setDrawWidth(int pixels) {
        designHistory_.beforeWidthChange(drawWidth_);
        drawWidth_ = pixels;
    }
    int drawWidth() const { return drawWidth_; }
    void drawSegment(QPointF from, QPointF to, QColor colour);
    void clearInk();
    void keepPictureAsBackground();
    // The current picture, background and ink, at the design's resolution (what is printed).
    // A copy, taken with the ink painter closed, so that later strokes cannot reach into it.
    QImage inkImage();
    // The picture the screen shows, at inkScale() design pixels to a shown pixel.
    QImage shownInkImage();
    double inkScale() const { return shownInkActive() ? shownInk_.scale : 1.0; }
    QImage backgroundImage() const { return designInk_.background; }  // what a clear brings back

    // The ink's undo records (see worksheet::Platform::markInk), of both rasters.
    worksheet::Platform::InkRecord markInk();
    void exchangeInk(std::uint64_t id);
    void forgetInk(std::uint64_t id);
    void setInkRecording(bool on);  // off only to measure what recording costs

    // Repaints whatever scene objects changed since the last call, and only those areas.
    void sceneChanged();

    // While printing, the surface is drawn at its design size, and the name label legibly in
    // black instead of white on white.
    void setPrintAppearance(bool printing);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What one scene object looks like on the screen, to find what a change touched.
    struct Look {
        QRect area;  // design pixels covered, empty when hidden
        QLineF line;
        qreal lineWidth = 0;  // non-zero for a shown line, whose area is a set of strips
        QRgb colour = 0;
        QString text;
        QSizeF textSize;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // One resolution of the ink.
    struct InkRaster {
        double scale = 1;
        QImage picture;
        QImage background;
        bool pictureBlank = true;  // nothing drawn since the picture was last white
        bool backgroundBlank = true;
        QPainter painter;  // open on picture while strokes are drawn
    };

    void collectLooks(std::vector<Look>& looks) const;
    QRegion areaOf(const Look& look) const;
    QImage blankPicture(double scale) const;
    void resampleShownInk(double scale);
    bool shownInkActive() const { return !shownInk_.picture.isNull(); }
    double paintScale() const { return printing_ ? 1.0 : scale_; }
    QRect toShown(const QRect& designArea) const;
    void drawInto(InkRaster& ink, QPointF from, QPointF to, const QColor& colour);
    void finishInk();
    void drawInk(QPainter& p, const QRegion& exposed);
    // Returns the area drawn anew, in design pixels.
    QRegion redrawShownFromDesign(const QRegion& area, bool backgroundChanged);
    void drawCircle(QPainter& p, const QRegion& exposed);

    const worksheet::Scene& scene_;
    PointerHandler pointerHandler_;
    SurfaceInput input_;
    double scale_ = 1;
    InkRaster designInk_;
    InkRaster shownInk_;  // no picture while the scale is 1
    // Undo of each raster's ink. The design's is the whole truth; the shown raster's keeps its
    // crisp pixels, and where it has no record (made at another time), the shown raster is
    // drawn anew from the design's.
    InkHistory designHistory_;
    InkHistory shownHistory_;
    std::uint64_t lastInkId_ = 0;
    QImage ring_;  // the circle's outline at the shown size, drawn once for ringBounds_
    QRectF ringBounds_;
    double ringScale_ = 0;
    int drawWidth_ = 3;
    bool printing_ = false;
    std::vector<Look> shownLooks_;
    std::vector<Look> nextLooks_;  // kept to reuse its storage
    QFont labelFont_;
    QFont nameFont_;
};

}  // namespace ui
