#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <functional>

#include "ink_history.h"
#include "worksheet/platform.h"
#include "worksheet/scene.h"

namespace ui {

// The drawing surface `gamen`: a persistent ink raster (the current picture, over a background
// picture that a clear brings back) with the scene objects drawn above it. Pointer events go
// to the handler set with setPointerHandler; the surface itself knows no worksheet rules.
class GamenSurface : public QWidget {
    Q_OBJECT
  public:
    enum class PointerEvent { down, move, up };
    using PointerHandler =
        std::function<void(PointerEvent, int buttons, int shift, float x, float y)>;

    GamenSurface(const worksheet::Scene& scene, QWidget* parent);

    void setPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }

    // The ink.
    void setDrawWidth(int pixels) {
        inkHistory_.beforeWidthChange(drawWidth_);
        drawWidth_ = pixels;
    }
    int drawWidth() const { return drawWidth_; }
    void drawSegment(QPointF from, QPointF to, QColor colour);
    void clearInk();
    void keepPictureAsBackground();
    // The current picture, background and ink. A copy, taken with the ink painter closed, so
    // that later strokes cannot reach into it.
    QImage inkImage();
    QImage backgroundImage() const { return background_; }  // what a clear brings back

    // The ink's undo records (see worksheet::Platform::markInk).
    worksheet::Platform::InkRecord markInk();
    void exchangeInk(std::uint64_t id);
    void forgetInk(std::uint64_t id) { inkHistory_.forget(id); }
    InkHistory& inkHistory() { return inkHistory_; }

    // Repaints whatever scene objects changed since the last call, and only those areas.
    void sceneChanged();

    // While printing, the name label is drawn legibly in black instead of white on white.
    void setPrintAppearance(bool printing);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // What one scene object looks like on the screen, to find what a change touched.
    struct Look {
        QRect area;  // device-independent pixels covered, empty when hidden
        QLineF line;
        qreal lineWidth = 0;  // non-zero for a shown line, whose area is a set of strips
        QRgb colour = 0;
        QString text;
        QSizeF textSize;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static constexpr int kLookCount = 1 + 1 + 2 + 5 + 4 + 5 + 1;

    std::array<Look, kLookCount> currentLooks() const;
    static QRegion areaOf(const Look& look);
    void forward(PointerEvent kind, QMouseEvent* event, int buttons);
    QImage blankPicture() const;
    void finishInk();
    void drawCircle(QPainter& p, const QRegion& exposed);

    const worksheet::Scene& scene_;
    PointerHandler pointerHandler_;
    QImage picture_;
    QImage background_;
    QImage ring_;  // the circle's outline, drawn once for ringBounds_
    QRectF ringBounds_;
    QPainter inkPainter_;  // open on picture_ while strokes are drawn; after picture_
    int drawWidth_ = 3;
    InkHistory inkHistory_;
    bool printing_ = false;
    std::array<Look, kLookCount> shownLooks_{};
    QFont labelFont_;
    QFont nameFont_;
};

}  // namespace ui
