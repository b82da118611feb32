#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "worksheet/ink.h"

namespace web {

// The core's ink as the page draws it: after each event, what changed since the page last
// looked, as numbers in the module's memory that the page reads in place. The page keeps two
// canvases as caches of this ink: the background picture, and the ink over it.
//
// update() answers four numbers: what to do, how many segments there are, how many of them
// belong to the background picture, and where they are. Each segment is six floats: from x, y,
// to x, y (surface pixels), the pen's width, and its colour as 0xRRGGBB (exact in a float).
class InkOutput {
  public:
    enum Draw : std::int32_t {
        nothing = 0,     // the ink is as the page shows it
        add = 1,         // the segments drawn since: drawn over what the page shows
        sinceClear = 2,  // the page's background picture again, then these segments over it
        everything = 3,  // the background's segments make the background picture anew, then
                         // the rest go over it
    };

    const std::int32_t* update(const worksheet::Ink& ink);
    // The page's canvases are white again (made anew at another resolution).
    void forgetShown() {
        shown_ = {};
        background_ = {};
    }

  private:
    void addSegment(worksheet::InkPoint from, worksheet::InkPoint to, worksheet::Rgb colour,
                    int width);
    void addStroke(const worksheet::InkStroke& stroke);

    std::vector<float> segments_;
    std::array<std::int32_t, 4> answer_{};
    // What the page shows: its ink canvas, and the ink whose background its background
    // canvas holds. A mark made of nothing is the blank ink of white canvases.
    worksheet::Ink::Mark shown_;
    worksheet::Ink::Mark background_;
};

}  // namespace web
