#pragma once

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace worksheet::testing {

// Real mouse events on the drawing surface, carrying the held buttons as a real pointer
// reports them (a bare move helper of the test library may not).
class SurfacePointer {
  public:
    explicit SurfacePointer(QWidget* surface) : surface_(surface) {}

    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        held_ |= button;
        send(QEvent::MouseButtonPress, at, button);
    }
    void moveTo(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton); }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        held_ &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, at, button);
    }
    void click(QPointF at) {
        press(at);
        release(at);
    }
    // Press, moves along the points in steps of a few pixels, release.
    void stroke(const std::vector<QPointF>& path, qreal step = 6) {
        press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            const QPointF from = path[i - 1], to = path[i];
            const int steps = std::max(1, static_cast<int>(QLineF(from, to).length() / step));
            for (int s = 1; s <= steps; ++s) {
                moveTo(from + (to - from) * s / steps);
            }
        }
        release(path.back());
    }
    void drag(QPointF from, QPointF to, qreal step = 6) { stroke({from, to}, step); }

  private:
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent event(type, at, surface_->mapToGlobal(at), button, held_, Qt::NoModifier);
        QApplication::sendEvent(surface_, &event);
    }

    QWidget* surface_;
    Qt::MouseButtons held_;
};

}  // namespace worksheet::testing
