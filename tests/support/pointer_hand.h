#pragma once

#include "session/pointer_routing.h"

namespace worksheet::testing {

// Clicks and strokes made of a hand's presses, moves and releases: `Hand` gives press(x, y,
// button), move(x, y, buttons) and release(x, y, button), whatever it sends them to.
template <class Hand>
struct PointerHand {
    void clickAt(float x, float y, int button = kLeftButton) {
        self().press(x, y, button);
        self().release(x, y, button);
    }
    // A stroke of the left button down and to the right, a segment a move.
    void stroke(float x, float y, int segments = 5) {
        self().press(x, y, kLeftButton);
        for (int i = 1; i <= segments; ++i) {
            self().move(x + 7.0f * static_cast<float>(i), y + 3.0f * static_cast<float>(i),
                        kLeftButton);
        }
        self().release(x + 7.0f * static_cast<float>(segments),
                       y + 3.0f * static_cast<float>(segments), kLeftButton);
    }

  private:
    Hand& self() { return static_cast<Hand&>(*this); }
};

}  // namespace worksheet::testing
