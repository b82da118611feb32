#pragma once

#include <cstddef>

#include "session/pointer_routing.h"
#include "session/session.h"
#include "support/pointer_hand.h"

namespace worksheet::testing {

// The pupil's hand on a session: presses, strokes and clicks as the window delivers them.
struct Pupil : PointerHand<Pupil> {
    explicit Pupil(Session& s) : session(s) {}
    Session& session;

    void press(float x, float y, int button = kLeftButton) { session.pointerDown(button, 0, x, y); }
    void move(float x, float y, int buttons = kLeftButton) {
        session.pointerMove(buttons, 0, x, y);
    }
    void release(float x, float y, int button = kLeftButton) { session.pointerUp(button, 0, x, y); }
    // Command1 to Command10 by number; the pen buttons 0..7, then the line colours 8..11.
    void command(int number) { session.clickCommand(static_cast<std::size_t>(number - 1)); }
    void option(int row) { session.clickOption(static_cast<std::size_t>(row)); }
    void check(int index) { session.clickCheck(static_cast<std::size_t>(index)); }
};

}  // namespace worksheet::testing
