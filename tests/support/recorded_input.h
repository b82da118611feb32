#pragma once

#include <optional>

#include "session/gesture.h"
#include "session/pointer_routing.h"
#include "support/flat_ink.h"
#include "support/pointer_hand.h"
#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "tools/memo_pen.h"
#include "worksheet/history.h"
#include "worksheet/startup.h"

namespace worksheet::testing {

// A loaded worksheet whose input goes through the gesture into its history, as the front door
// sends it, without the keeping and the words of the session.
template <class P = RecordingPlatform>
struct RecordedInput : PointerHand<RecordedInput<P>> {
    P platform;
    Worksheet ws{platform, kToolClickHandlers};
    std::optional<History> history;
    std::optional<Gesture> gesture;

    RecordedInput() {
        form1Load(ws);
        history.emplace(ws);
        gesture.emplace(ws, *history);
    }

    void press(float x, float y, int button = kLeftButton) { gesture->press(button, 0, x, y); }
    void move(float x, float y, int buttons = kLeftButton) { gesture->move(buttons, 0, x, y); }
    void release(float x, float y, int button = kLeftButton) { gesture->release(button, 0, x, y); }
    void click(void (*handler)(Worksheet&)) { gesture->click(handler); }
    void clickOption(OptionId id) { gesture->clickOption(id); }
    void clickCheck1(int index) { gesture->clickCheck1(index); }
    // The memo pen on and a stroke of ink drawn.
    void penAndInk() {
        click(command3Click);
        this->stroke(100, 100, 20);
    }

    // The whole worksheet: its data and its ink, segment by segment.
    struct Everything {
        WorksheetData data;
        FlatInk ink;
        friend bool operator==(const Everything&, const Everything&) = default;
    };
    Everything everything() const { return {dataOf(ws), flat(ws.ink)}; }
};

}  // namespace worksheet::testing
