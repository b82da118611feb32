#include "gesture.h"

#include "../worksheet/control_changes.h"
#include "pointer_routing.h"

namespace worksheet {

namespace {

constexpr int kAnyButton = kLeftButton | kRightButton | kMiddleButton;
constexpr int kEveryButton[] = {kLeftButton, kRightButton, kMiddleButton};

}  // namespace

void Gesture::press(int button, int shift, float x, float y) {
    if ((heldButtons_ & button & kAnyButton) != 0) {
        // A second press of a button held means that its release went elsewhere (a box took
        // the input): that gesture ends where the pointer was last seen, before this one.
        release(button, shift, ws_.state.lastX, ws_.state.lastY);
    }
    history_.begin();
    heldButtons_ |= button & kAnyButton;
    history_.handedOut();
    gamenMouseDown(ws_, button, shift, x, y);
    endUnlessHeld();
}

void Gesture::move(int buttons, int shift, float x, float y) {
    history_.handedOut();
    gamenMouseMove(ws_, buttons, shift, x, y);
    if (heldButtons_ != 0) {
        // A move without a button the gesture holds means its release was lost (the grab
        // went to another window): the gesture is over, or undo would stay locked.
        heldButtons_ &= buttons;
        endUnlessHeld();
    }
}

void Gesture::release(int button, int shift, float x, float y) {
    // A release whose press the surface never saw is an action of its own.
    history_.begin();
    history_.handedOut();
    gamenMouseUp(ws_, button, shift, x, y);
    heldButtons_ &= ~button;
    endUnlessHeld();
}

bool Gesture::releaseWhereLastSeen() {
    if (heldButtons_ == 0) {
        return false;
    }
    const int held = heldButtons_;
    for (const int button : kEveryButton) {
        if ((held & button) != 0) {
            release(button, 0, ws_.state.lastX, ws_.state.lastY);
        }
    }
    return true;
}

void Gesture::click(void (*handler)(Worksheet&)) {
    asOneClick([&] { handler(ws_); });
}

void Gesture::clickOption(OptionId id) {
    asOneClick([&] { pupilClicksOption(ws_, id); });
}

void Gesture::clickCheck1(int index) {
    asOneClick([&] { pupilClicksCheck1(ws_, index); });
}

template <typename Click>
void Gesture::asOneClick(Click&& click) {
    history_.begin();
    ++clickDepth_;
    history_.handedOut();
    click();
    --clickDepth_;
    endUnlessHeld();
}

void Gesture::endUnlessHeld() {
    if (heldButtons_ == 0 && clickDepth_ == 0) {
        history_.end();
    }
}

bool Gesture::drop() {
    if (!history_.actionOpen() || clickDepth_ != 0) {
        return false;
    }
    heldButtons_ = 0;
    history_.drop();
    return true;
}

}  // namespace worksheet
