/*
 * Works out how the fixed design is scaled into a window and how large that window opens.
 * fitting() settles a factor and an origin, from which shown(), shownCorner() and fontPixels()
 * place and size each piece. fitToScreen() measures the screen and the frame and leaves the size
 * to openingClientSize().
 */
#include "window_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kDesignWidth = layout::kClientWidth;
constexpr double kDesignHeight = layout::kClientHeight;

int rounded(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

WindowScale WindowScale::fitting(QSize client) {
    const double factor = std::max(
        kSmallest, std::min(client.width() / kDesignWidth, client.height() / kDesignHeight));
    const QPointF centred((client.width() - kDesignWidth * factor) / 2,
                          (client.height() - kDesignHeight * factor) / 2);
    // Shifted by less than half a pixel so that the surface's corner lands on a pixel.
    const QPointF surface(layout::kGamen.x * factor, layout::kGamen.y * factor);
    // With centred at 10 and surface at 20.3, the corner goes from 30.3 to 30 and the origin
    // becomes 9.7.
    const QPointF origin(std::round(centred.x() + surface.x()) - surface.x(),
                         std::round(centred.y() + surface.y()) - surface.y());
    return WindowScale(factor, origin);
}

// Both corners are rounded, not the size: at factor 0.5 and origin 0, x = 1 and width 3 give 1 to
// 2, and a neighbour at 4 starts at 2 too.
QRect WindowScale::shown(layout::Rect design) const {
    const QPoint topLeft = shownCorner(design.x, design.y);
    const QPoint bottomRight = shownCorner(design.x + design.width, design.y + design.height);
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QPoint WindowScale::shownCorner(int x, int y) const {
    return QPoint(rounded(origin_.x() + x * factor_), rounded(origin_.y() + y * factor_));
}

int WindowScale::fontPixels(int designPixels) const {
    return std::max(1, rounded(designPixels * factor_));
}

// The small deduction absorbs floating-point error: a product of 600.0000000001 stays 600 instead
// of taking a pixel more than the room it was computed from.
QSize designSizeAt(double factor) {
    return QSize(static_cast<int>(std::ceil(kDesignWidth * factor - 1e-9)),
                 static_cast<int>(std::ceil(kDesignHeight * factor - 1e-9)));
}

QSize openingClientSize(QSize available, QSize frame) {
    const QSize room = available - frame;
    const double fit = std::min(room.width() / kDesignWidth, room.height() / kDesignHeight);
    return designSizeAt(std::clamp(fit, WindowScale::kSmallest, 1.0));
}

}  // namespace ui

namespace ui {

void fitToScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    // Platforms that draw windows without a frame (offscreen, a bare framebuffer) add none.
    const QStringList unframed = {QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                  QStringLiteral("eglfs"), QStringLiteral("linuxfb"),
                                  QStringLiteral("vnc")};
    // Both differences must be above zero to count as a known frame.
    const QSize knownFrame = window.frameGeometry().size() - window.size();
    const QSize frame = !knownFrame.isEmpty()                                ? knownFrame
                        : unframed.contains(QGuiApplication::platformName()) ? QSize(0, 0)
                                                                             : QSize(8, 40);
    window.resize(openingClientSize(screen->availableGeometry().size(), frame));
}

void toggleFullScreen(QWidget& window) {
    // Only this flag flips, so a maximized window is still marked so on the way back.
    window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}

}  // namespace ui
