#pragma once

#include <cstdint>

#include "../worksheet/controls.h"
#include "../worksheet/history.h"
#include "../worksheet/worksheet.h"

namespace worksheet {

// The pupil's input as actions: it hands each event to its handlers (the surface's to the
// pointer routing) and tells the history where an action begins and ends. A gesture on the
// surface lasts from the first press to the last release, buttons pressed and released inside it
// included; a click inside a gesture (Space on a focused button while the pointer is held)
// belongs to the gesture's action. One pointer at a time: a release that went elsewhere ends
// the gesture as a release where the pointer was last seen.
class Gesture {
  public:
    Gesture(Worksheet& ws, History& history) : ws_(ws), history_(history) {}
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    // The surface's pointer events, in surface pixels; buttons and shift as in
    // session/pointer_routing.h.
    void press(int button, int shift, float x, float y);
    void move(int buttons, int shift, float x, float y);
    void release(int button, int shift, float x, float y);
    // The surface will see no release of the buttons held (a box took the input): each is
    // released where the pointer was last seen. False when none was held.
    bool releaseWhereLastSeen();

    // A click of a command button; the pupil's click of an option button or a check box.
    void click(void (*handler)(Worksheet&));
    void clickOption(OptionId id);
    void clickCheck1(int index);

    // The gesture that ends next joins the last action (History::joinNextTo).
    void joinNextTo(std::uint64_t revision) { history_.joinNextTo(revision); }
    // Drops the gesture under way (a straight line the keyboard holds): the data goes back to
    // what it was before its first press and no action is kept. False when none is under way,
    // or a click runs.
    bool drop();

    bool held() const { return heldButtons_ != 0; }
    int heldButtons() const { return heldButtons_; }
    std::uint64_t revision() const { return history_.revision(); }

  private:
    template <typename Click>
    void asOneClick(Click&& click);
    void endUnlessHeld();

    Worksheet& ws_;
    History& history_;
    int heldButtons_ = 0;
    int clickDepth_ = 0;
};

}  // namespace worksheet
