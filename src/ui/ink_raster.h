#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <deque>
#include <optional>
#include <vector>

#include "worksheet/ink.h"

namespace ui {

// The worksheet's ink drawn at one resolution, as a cache of its strokes. After each event
// only the new segments are drawn into it; when the ink changed otherwise (a clear, a print's
// keep, a restored worksheet), it is drawn anew from the picture of the background and the
// strokes since the last clear.
//
// Undo and redo come back along the steps the picture went: each stroke begun by a press is a
// step, and so is each change other than drawing. For a stroke it keeps the pixels beneath
// it, in tiles, as they were before it: its undo copies them back, its redo draws its segments
// over them again, so that neither costs more than the stroke, whatever ink lies around it.
// For any other change it keeps the whole picture before it (and, once undone, the picture
// after it). The pixels kept have a bound in bytes; beyond it the oldest go, and the undo of a
// step whose pixels went draws anew only the area that step changed.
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
    // The ink drawn from now on is a step of its own: before a press that may begin a stroke.
    void remember();
    // Takes `picture` as the picture of the ink as it stands: one drawn of that very ink
    // before (a kept worksheet's). False, changing nothing, when its size is not this raster's.
    bool adopt(const QImage& picture, const worksheet::Ink& ink);
    // The steps that `other`, a raster of the same ink as it stands at another resolution,
    // went, without their pixels: an undo along them draws anew only the area each changed.
    void takeStepsOf(const InkRaster& other);

    // The most bytes of pixels kept for undo and redo.
    void setKeptLimit(qsizetype bytes);
    qsizetype keptBytes() const { return keptBytes_; }
    qsizetype pictureBytes() const { return picture_.sizeInBytes(); }

    // The picture as it stands, the painter left open for the next segment: for drawing onto
    // the screen at once.
    const QImage& pictureWhileDrawing() const { return picture_; }
    // A copy of the picture that later segments cannot reach into.
    QImage picture();
    // The picture of the ink's background alone: what a clear brings back.
    QImage background(const worksheet::Ink& ink);

  private:
    // One change of the picture, from the ink of one state to that of the next.
    struct Step {
        worksheet::Ink::Mark from;
        worksheet::Ink::Mark to;
        bool drawnOn = false;  // `to` is `from` with segments drawn over it
        QRect area;            // design pixels the change reached
        // `from` beneath the change, unless let go: for a stroke, the tiles at `tiles` (device
        // pixels), one after another in `tilePixels`; else the whole picture.
        std::vector<QPoint> tiles;
        std::vector<QRgb> tilePixels;
        QImage whole;
        bool beforeKept = false;  // all that the change reached is kept
        QImage after;             // `to`, while it is undone (not kept for strokes)
        qsizetype bytes = 0;
    };

    QImage blank() const;
    void finish();
    QPainter& painter();
    QRect deviceRect(const QRectF& design) const;
    void drawSegment(QPainter& p, worksheet::InkPoint from, worksheet::InkPoint to,
                     worksheet::Rgb colour, int width);
    void drawStrokesOnto(QImage& target, const worksheet::Ink& ink, bool background);
    void drawBackground(const worksheet::Ink& ink);
    void redraw(const worksheet::Ink& ink);
    void drawAreaAnew(const worksheet::Ink& ink, const QRect& area);

    Step& openStep();
    void closeStep();
    void forgetSteps(std::size_t from);
    void keepBefore(Step& step, const QRect& deviceArea);
    void recount(Step& step);
    void letGoOf(Step& step);
    void holdLimit();
    QRegion undo(const worksheet::Ink& ink);
    std::optional<QRegion> redo(const worksheet::Ink& ink);
    std::optional<QRegion> drawnOn(const worksheet::Ink& ink, Step* redone);

    double scale_ = 1;
    qreal dpr_ = 1;
    QImage picture_;
    worksheet::Ink::Mark mark_;  // what the picture shows; a blank ink at first
    QImage background_;          // the background strokes alone
    worksheet::Ink::Mark backgroundMark_;
    std::deque<Step> steps_;     // oldest first; the picture shows steps_[applied_ - 1].to
    std::size_t applied_ = 0;    // the steps after it can be redone
    bool open_ = false;          // steps_[applied_ - 1] is the stroke being drawn
    std::size_t firstKept_ = 0;  // the steps before it keep no pixels
    int tile_;                   // device pixels along a tile's side
    std::vector<bool> saved_;    // the tiles whose pixels the open step keeps
    int tileColumns_ = 0;
    qsizetype keptBytes_ = 0;
    qsizetype keptLimit_ = qsizetype{64} << 20;
    QPainter painter_;  // open on picture_ while segments are drawn
};

}  // namespace ui
