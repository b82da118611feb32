#pragma once

#include <QObject>
#include <QRectF>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "session/session.h"
#include "surface_accessible.h"

class QPainter;

namespace ui {

class GamenSurface;

// The drawing surface's keys: the arrows, Return, Enter and Space, Escape and P, A, C go to the
// session's keyboard; Tab and the window's shortcuts pass on. While the surface has the focus
// and a key was the last input, the keyboard's cursor (a small cross) and the ring around the
// chosen point are drawn over it, and a frame along its edges whenever it has the focus. The
// surface's accessible description is the session's description of it, and each announcement
// of the session is handed to the screen readers once (surface_accessible.h).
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
    // The screen readers were handed these words, in the same turn of the event loop as the
    // input that made them (all of an input's changes, a click and the focus it moves, at once).
    void announced(const QString& words);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintMarks(QPainter& painter) const;
    QRectF marksArea() const;  // design pixels

    void updateFocusFrame();
    void announceLatest();

    GamenSurface& surface_;
    worksheet::Session& session_;
    std::function<void(bool controlsChanged)> changed_;
    SurfaceAnnouncer* announcer_;
    bool keyLast_ = false;
    bool frameShown_ = false;
    QRectF shownArea_;  // where the marks were last drawn
    std::uint64_t announcedRevision_ = 0;
    QTimer announceTimer_;     // the turn after the input
    bool announcing_ = false;  // an announcement is on its way in this turn
    bool focusEntered_ = false;
    bool focusIntroduced_ = false;
};

}  // namespace ui
