#pragma once

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ink_raster.h"
#include "surface_input.h"
#include "worksheet/ink.h"
#include "worksheet/scene.h"

namespace ui {

// The drawing surface `gamen`: the worksheet's ink, with the scene objects drawn above it.
// Pointer events go to the handler set with setPointerHandler; the surface itself knows no
// worksheet rules, and keeps no ink of its own: it draws the worksheet's.
//
// Everything the surface is told and tells is in design pixels of the surface. It is shown at
// a scale (shown pixels per design pixel) that the window sets; the objects are drawn at the
// shown size. The ink is drawn at the design's resolution, which is what the page prints and
// what a scale of 1 shows, and, while the scale is another, also at the shown resolution, so
// that it is crisp on the screen and the page is the page of an unscaled window. Both are
// caches of the strokes (ink_raster.h).
class GamenSurface : public QWidget {
    Q_OBJECT
  public:
    using PointerEvent = ui::PointerEvent;
    using PointerHandler =
        std::function<void(PointerEvent, int buttons, int shift, float x, float y)>;

    GamenSurface(const worksheet::Scene& scene, const worksheet::Ink& ink, QWidget* parent);

    void setPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }

    // Shown pixels per design pixel.
    void setScale(double scale);
    double scale() const { return scale_; }

    // The picture of the ink at the design's resolution (what is printed), background and
    // strokes, as it stands after the last sceneChanged().
    QImage inkImage() { return designInk_.picture(); }
    // The picture the screen shows, at inkScale() design pixels to a shown pixel.
    QImage shownInkImage() { return shownInk_ ? shownInk_->picture() : designInk_.picture(); }
    double inkScale() const { return shownInk_ ? shownInk_->scale() : 1.0; }
    // Whether the ink is shown as drawn at the shown scale, not resampled for a while after a
    // change of the window's size.
    bool inkSettled() const { return !crispInk_.isActive(); }
    QImage backgroundImage() { return designInk_.background(ink_); }  // what a clear brings back

    // The picture of the worksheet's ink as it stands at the design's resolution, drawn before
    // (kept with the worksheet's record): taken instead of drawing every stroke again.
    void adoptInkPicture(const QImage& picture) { designInk_.adopt(picture, ink_); }

    // Keeps the pictures of the ink as it stands, for an undo that may bring it back: before a
    // press that may begin a stroke.
    void rememberInk();

    // Brings the ink's pictures to the worksheet's ink and repaints whatever changed since the
    // last call, ink and scene objects, and only those areas.
    void sceneChanged();

    // While printing, the surface is drawn at its design size, and the name label legibly in
    // black instead of white on white.
    void setPrintAppearance(bool printing);

    // Draws over everything, in design pixels, on the screen only (the keyboard's marks).
    void setOverlayPainter(std::function<void(QPainter&)> paint) { overlay_ = std::move(paint); }

    // The surface in words for screen readers (surface_accessible.h), asked for when they ask.
    void setDescriber(std::function<QString()> describe) { describe_ = std::move(describe); }
    QString description() const { return describe_ ? describe_() : QString(); }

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

    void collectLooks(std::vector<Look>& looks) const;
    QRegion areaOf(const Look& look) const;
    double paintScale() const { return printing_ ? 1.0 : scale_; }
    QRect toShown(const QRect& designArea) const;
    void inkChanged();
    void drawShownInkAnew();
    void drawInk(QPainter& p, const QRegion& exposed);
    void drawCircle(QPainter& p, const QRegion& exposed);

    const worksheet::Scene& scene_;
    PointerHandler pointerHandler_;
    SurfaceInput input_;
    double scale_ = 1;
    const worksheet::Ink& ink_;
    InkRaster designInk_;
    std::unique_ptr<InkRaster> shownInk_;  // none while the scale is 1
    QTimer crispInk_;                      // draws the shown ink anew once the size settles
    QImage ring_;  // the circle's outline at the shown size, drawn once for ringBounds_
    QRectF ringBounds_;
    double ringScale_ = 0;
    bool printing_ = false;
    std::vector<Look> shownLooks_;
    std::vector<Look> nextLooks_;  // kept to reuse its storage
    QFont labelFont_;
    QFont nameFont_;
    std::function<void(QPainter&)> overlay_;
    std::function<QString()> describe_;
};

}  // namespace ui
