#pragma once

#include <QObject>
#include <QRectF>
#include <functional>

#include "session/session.h"

class QPainter;

namespace ui {

class GamenSurface;

// The drawing surface's keys: the arrows, Return, Enter and Space, Escape and P, A, C go to the
// session's keyboard; Tab and the window's shortcuts pass on. While the surface has the focus
// and a key was the last input, the keyboard's cursor (a small cross) and the ring around the
// chosen point are drawn over it. The surface's accessible description is the session's
// description of it, and a screen reader is told each time it changes.
class SurfaceKeys : public QObject {
    Q_OBJECT
  public:
    // `changed` runs after every key of the surface and when it lost the focus, for the window
    // to show the worksheet: whether any of the window's controls changed (a straight line
    // ended ticks its box; most keys change only what stands on the surface).
    SurfaceKeys(GamenSurface& surface, worksheet::Session& session,
                std::function<void(bool controlsChanged)> changed);

    // After every call of the session: the marks and the description as they now stand.
    void refresh();

    bool marksShown() const;

  signals:
    // The description changed, and the screen readers were told (Qt raises QAccessible's
    // DescriptionChanged for the surface, which reaches them while one listens).
    void descriptionChanged(const QString& description);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintMarks(QPainter& painter) const;
    QRectF marksArea() const;  // design pixels

    GamenSurface& surface_;
    worksheet::Session& session_;
    std::function<void(bool controlsChanged)> changed_;
    bool keyLast_ = false;
    QRectF shownArea_;  // where the marks were last drawn
};

}  // namespace ui
