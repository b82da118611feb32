#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "worksheet/ink.h"

namespace web {

// The core's ink as the page draws it: after each event, what changed since the page last
// looked, as numbers in the module's memory that the page reads in place. The page keeps two
// canvases as caches of this ink: the background picture, and the ink over it.
//
// Undo and redo go back along the steps the page's canvas went: each stroke begun by a press
// is a step, with a number, and so is each change other than drawing. The page keeps the
// pixels beneath a stroke as they were before it, under the step's number: an undo of the
// stroke puts them back, a redo draws the stroke's segments over them again, neither more than
// the stroke whatever the ink around it. Where the page has no such pixels (let go, or a canvas
// made anew since), it draws the stroke's box anew from its background canvas and the segments
// given, those that reach into the box.
//
// update() answers eleven numbers: what to do, how many segments there are, how many of them
// belong to the background picture, where they are; the step (its number, whether it begins
// here, the number of the step before it) and the box the step covers, in whole surface
// pixels (left, top, right, bottom). Each segment is six floats: from x, y, to x, y (surface
// pixels), the pen's width, and its colour as 0xRRGGBB (exact in a float).
class InkOutput {
  public:
    enum Draw : std::int32_t {
        nothing = 0,     // the ink is as the page shows it
        add = 1,         // the segments drawn since: drawn over what the page shows, in the step
        sinceClear = 2,  // the page's background picture again, then these segments over it
        everything = 3,  // the background's segments make the background picture anew, then
                         // the rest go over it
        undoStroke = 4,  // the step's pixels put back within its box, else the box drawn anew
                         // from the background picture and these segments
    };
    // How the segments of `add` stand to their step.
    enum Begins : std::int32_t {
        continues = 0,  // drawn on the step as it went on
        begins = 1,     // a new step: the pixels kept of steps after the one before it go
        again = 2,      // a step redone, from the pixels it was drawn over before
    };

    const std::int32_t* update(const worksheet::Ink& ink);
    // The ink drawn from now on is a step of its own: before a press that may begin a stroke.
    void remember() { open_ = false; }
    // The page's canvases are white again (made anew at another resolution).
    void forgetShown() {
        shown_ = {};
        background_ = {};
    }
    // The page's ink canvas shows this ink, from a picture of it; its background canvas is
    // white.
    void shownFromPicture(const worksheet::Ink& ink) {
        shown_ = ink.mark();
        background_ = {};
    }

  private:
    struct Step {
        worksheet::Ink::Mark from;
        worksheet::Ink::Mark to;
        bool drawnOn = false;  // `to` is `from` with segments drawn over it
        worksheet::InkBounds box{1e9f, 1e9f, -1e9f, -1e9f};
        std::int32_t number = 0;
    };

    void addSegment(worksheet::InkPoint from, worksheet::InkPoint to, worksheet::Rgb colour,
                    int width);
    void addStroke(const worksheet::InkStroke& stroke);
    Draw drawAnew(const worksheet::Ink& ink, std::size_t& backgroundSegments);
    void addSegmentsWithin(const worksheet::Ink& ink, const worksheet::InkBounds& box);
    Step& newStep(bool drawnOn);

    std::vector<float> segments_;
    std::array<std::int32_t, 11> answer_{};
    // What the page shows: its ink canvas, and the ink whose background its background
    // canvas holds. A mark made of nothing is the blank ink of white canvases.
    worksheet::Ink::Mark shown_;
    worksheet::Ink::Mark background_;
    std::deque<Step> steps_;   // oldest first; the page shows steps_[applied_ - 1].to
    std::size_t applied_ = 0;  // the steps after it can be redone
    bool open_ = false;        // steps_[applied_ - 1] is the stroke being drawn
    std::int32_t nextNumber_ = 1;
};

}  // namespace web
