#pragma once

#include <QString>
#include <QWidget>

namespace ui {

// What screen readers on the desktop are told of the drawing surface, as Orca (43, on the Qt of
// Debian 12 and Ubuntu 24.04) speaks it:
// - The surface is a canvas: a control that takes keys. Its description, read whenever a screen
//   reader asks (on the focus, on where-am-I), is the whole figure in words, given by
//   setDescriber(); no description-change event is raised, since this Qt hands such an event
//   the object instead of the text, and Qt versions that hand the text would have it spoken
//   beside the announcement.
// - Each announcement is a notification: a small child of the surface, named by the words, shown
//   anew (to screen readers: the widget stays). Orca speaks a notification that shows whatever has
//   the focus (a change made from a button, such as ③, is heard too), the same words twice as
//   twice.
class SurfaceAnnouncer : public QWidget {
    Q_OBJECT
  public:
    explicit SurfaceAnnouncer(QWidget* surface);

    void announce(const QString& words);
    const QString& words() const { return words_; }

  private:
    QString words_;
};

// Gives the surface and the announcer their accessible interfaces; once, before the first is
// asked for.
void installSurfaceAccessibility();

}  // namespace ui
