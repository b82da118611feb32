#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cstdint>
#include <deque>

#include "worksheet/ink.h"

namespace ui {

// The worksheet's ink drawn at one resolution, as a cache of its strokes. After each event
// only the new segments are drawn into it; when the ink changed otherwise (undo, a clear, a
// print's keep, a restored worksheet), it is drawn anew: from a picture it kept of that very
// state, else from the picture of the background and the strokes since the last clear.
//
// The pictures it keeps for undo are those of states that undo and redo are likely to bring
// back: the state before each press (undo of a stroke) and each state that a change other
// than drawing left behind (undo of a clear or of "初期画面", redo of an undone stroke). When
// too many are kept, those that leave the smallest gap between their neighbours go, so that
// the kept states spread back over the history: an undo far back starts from the nearest
// older one and draws only the strokes after it.
class InkRaster {
  public:
    // `scale`: pixels of the picture per design pixel, before the screen's pixel ratio `dpr`.
    InkRaster(double scale, qreal dpr);
    // The same ink as `source`, its pictures resampled smoothly to another scale: quick, for a
    // change of the window's size. Strokes drawn afterwards are crisp at the new scale.
    InkRaster(const InkRaster& source, double scale);

    double scale() const { return scale_; }
    qreal devicePixelRatio() const { return dpr_; }

    // Brings the picture to the ink, and returns the area that changed in design pixels.
    QRegion update(const worksheet::Ink& ink);
    // Keeps the picture as it stands, so that coming back to this state costs a copy.
    void remember();
    // Takes `picture` as the picture of the ink as it stands: one drawn of that very ink
    // before (a kept worksheet's). False, changing nothing, when its size is not this raster's.
    bool adopt(const QImage& picture, const worksheet::Ink& ink);

    // The picture as it stands, the painter left open for the next segment: for drawing onto
    // the screen at once.
    const QImage& pictureWhileDrawing() const { return picture_; }
    // A copy of the picture that later segments cannot reach into.
    QImage picture();
    QImage background() const { return background_; }

  private:
    struct Kept {
        worksheet::Ink::Mark mark;
        QImage picture;
        std::uint64_t press = 0;  // which press it was kept at
    };

    QImage blank() const;
    void finish();
    QPainter& painter();
    void drawSegment(QPainter& p, worksheet::InkPoint from, worksheet::InkPoint to,
                     worksheet::Rgb colour, int width);
    void drawStrokesOnto(QImage& target, const worksheet::Ink& ink, bool background);
    void thinOutPressed();
    // The ink drawn on from a kept state it grew from; false when none is near enough.
    bool drawnOnFromKept(const worksheet::Ink& ink);
    void redraw(const worksheet::Ink& ink);

    double scale_ = 1;
    qreal dpr_ = 1;
    QImage picture_;
    worksheet::Ink::Mark mark_;  // what the picture shows; a blank ink at first
    QImage background_;          // the background strokes alone
    worksheet::Ink::Mark backgroundMark_;
    std::deque<Kept> pressed_;     // states before presses, newest first
    std::deque<Kept> leftBehind_;  // states that a redraw replaced, newest first
    std::uint64_t presses_ = 0;
    bool currentKept_ = false;  // the picture is one of those kept
    QPainter painter_;          // open on picture_ while segments are drawn
};

}  // namespace ui
