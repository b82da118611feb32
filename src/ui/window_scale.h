#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include "layout/form1_layout.h"

namespace ui {

// How the window's design (its client area of layout::kClientWidth × kClientHeight pixels) is
// shown in a client area of any size: scaled by one factor in both directions and centred.
// The core never sees it: everything it is told stays in design pixels.
class WindowScale {
  public:
    // Below this, the captions and instructions are too small to read.
    static constexpr double kSmallest = 0.5;

    // The design as it is: factor 1, no border.
    WindowScale() = default;

    // The largest factor at which the design fits the client area (never below kSmallest),
    // centred. The corner of the surface is put on a whole pixel, so that the surface's own
    // pixels are exactly its design pixels times the factor.
    static WindowScale fitting(QSize client);

    double factor() const { return factor_; }

    // Where a rectangle or a corner of the design is shown in the client area; the edges are
    // rounded to pixels, so that neighbouring controls keep the design's gaps.
    QRect shown(layout::Rect design) const;
    QPoint shownCorner(int x, int y) const;

    // A font's pixel size of the design at this scale, never below one pixel.
    int fontPixels(int designPixels) const;

    friend bool operator==(const WindowScale&, const WindowScale&) = default;

  private:
    WindowScale(double factor, QPointF origin) : factor_(factor), origin_(origin) {}

    double factor_ = 1;
    QPointF origin_;  // where the design's corner stands in the client area
};

// The client size of the design times the factor, rounded up.
QSize designSizeAt(double factor);

// The client size the window opens at on a screen whose free area (without task bars) is
// `available`, with a window frame that adds `frame`: the design when it fits, otherwise the
// largest uniformly scaled size that fits, never below WindowScale::kSmallest.
QSize openingClientSize(QSize available, QSize frame);

}  // namespace ui

class QWidget;

namespace ui {

// Sizes the window for its screen by openingClientSize. Before the window is first shown its
// frame is not known; a common title bar and border are allowed for where windows have frames.
void fitToScreen(QWidget& window);

// F11: full screen and back, for a projector or a class's large screen.
void toggleFullScreen(QWidget& window);

}  // namespace ui
