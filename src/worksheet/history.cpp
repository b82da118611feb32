#include "history.h"

#include <utility>

#include "control_changes.h"

namespace worksheet {

namespace {

constexpr int kAnyButton = 1 | 2 | 4;  // left, right, middle

// The last pointer position is where the pointer happens to be, not part of the pupil's work:
// a press that moved only that changed nothing.
bool sameWork(const WorksheetState& a, const Scene& aScene, const Worksheet& b) {
    WorksheetState pointerAsA = b.state;
    pointerAsA.lastX = a.lastX;
    pointerAsA.lastY = a.lastY;
    return a == pointerAsA && aScene == b.scene;
}

}  // namespace

WorksheetData dataOf(const Worksheet& ws) {
    return {ws.state, ws.scene, ws.controls};
}

History::History(Worksheet& ws, const PointerHandlers& routing)
    : ws_(ws),
      routing_(routing),
      start_{ws.state, ws.scene, std::make_shared<const Controls>(ws.controls)},
      lastX_(ws.state.lastX),
      lastY_(ws.state.lastY) {
    // The ink of the start-up is where undo stops.
    const Platform::InkRecord startup = ws_.platform.markInk();
    if (startup.id != 0) {
        ws_.platform.forgetInk(startup.id);
    }
}

void History::gamenMouseDown(int button, int shift, float x, float y) {
    if (!open_) {
        begin();
    }
    heldButtons_ |= button & kAnyButton;
    handedOut_ = true;
    routing_.mouseDown(ws_, button, shift, x, y);
    endUnlessHeld();
}

void History::gamenMouseMove(int buttons, int shift, float x, float y) {
    handedOut_ = true;
    routing_.mouseMove(ws_, buttons, shift, x, y);
    if (heldButtons_ != 0) {
        // A move without a button the history holds means its release was lost (the grab
        // went to another window): the gesture is over, or undo would stay locked.
        heldButtons_ &= buttons;
        endUnlessHeld();
    }
}

void History::gamenMouseUp(int button, int shift, float x, float y) {
    // A release whose press the surface never saw is an action of its own.
    if (!open_) {
        begin();
    }
    handedOut_ = true;
    routing_.mouseUp(ws_, button, shift, x, y);
    heldButtons_ &= ~button;
    endUnlessHeld();
}

void History::click(void (*handler)(Worksheet&)) {
    asOneClick([&] { handler(ws_); });
}

void History::pupilClicksOption(OptionId id) {
    asOneClick([&] { worksheet::pupilClicksOption(ws_, id); });
}

void History::pupilClicksCheck1(int index) {
    asOneClick([&] { worksheet::pupilClicksCheck1(ws_, index); });
}

// A click inside a gesture (Space on a focused button while the pointer is held) belongs to
// the gesture's action.
template <typename Click>
void History::asOneClick(Click&& click) {
    if (!open_) {
        begin();
    }
    ++clickDepth_;
    handedOut_ = true;
    click();
    --clickDepth_;
    endUnlessHeld();
}

void History::begin() {
    takeChangesSinceKnown(ws_.platform.markInk());
    open_ = true;
}

void History::endUnlessHeld() {
    if (!open_ || heldButtons_ != 0 || clickDepth_ != 0) {
        return;
    }
    open_ = false;
    takeChangesSinceKnown(ws_.platform.markInk());
}

// Keeps what changed since the history last looked as one action. Between actions that is
// nothing but the pointer position, unless an event arrived that the routing serves without a
// press (a move with a pen left down): that too becomes an action, so that the kept actions
// stay a chain and each undo lands exactly where the one before it started.
void History::takeChangesSinceKnown(Platform::InkRecord ink) {
    // Only a handler changes the worksheet's data, and each goes through here.
    if (ink.id != 0 || handedOut_) {
        handedOut_ = false;
        const Snapshot& known = this->known();
        const bool controlsSame = *known.controls == ws_.controls;
        if (ink.id != 0 || !controlsSame || !sameWork(known.state, known.scene, ws_)) {
            keep(snapshot(controlsSame), ink);
            return;
        }
    }
    // Nothing changed but the pointer position, which redo then brings back as it is now.
    if (applied_ > 0) {
        actions_[applied_ - 1].after.state.lastX = ws_.state.lastX;
        actions_[applied_ - 1].after.state.lastY = ws_.state.lastY;
    }
    lastX_ = ws_.state.lastX;
    lastY_ = ws_.state.lastY;
}

History::Snapshot History::snapshot(bool controlsSame) const {
    return {ws_.state, ws_.scene,
            controlsSame ? known().controls : std::make_shared<const Controls>(ws_.controls)};
}

void History::keep(Snapshot after, Platform::InkRecord ink) {
    // A new action drops whatever could have been redone.
    while (actions_.size() > applied_) {
        forget(actions_.back());
        actions_.pop_back();
    }
    actions_.push_back({std::move(after), ink, lastX_, lastY_});
    lastX_ = ws_.state.lastX;
    lastY_ = ws_.state.lastY;
    inkBytes_ += ink.bytes;
    applied_ = actions_.size();
    // The oldest go first. A single action larger than the whole bound is not kept either.
    while (!actions_.empty() && (actions_.size() > kMaxActions || inkBytes_ > kMaxInkBytes)) {
        forget(actions_.front());
        start_ = std::move(actions_.front().after);
        actions_.pop_front();
        --applied_;
    }
}

void History::forget(const Action& action) {
    inkBytes_ -= action.ink.bytes;
    if (action.ink.id != 0) {
        ws_.platform.forgetInk(action.ink.id);
    }
}

void History::restore(const Snapshot& data, float lastX, float lastY) {
    ws_.state = data.state;
    ws_.state.lastX = lastX_ = lastX;
    ws_.state.lastY = lastY_ = lastY;
    ws_.scene = data.scene;
    ws_.controls = *data.controls;
    handedOut_ = false;
}

bool History::undo() {
    // An action is open from the first press to the last release and while a click runs.
    if (open_) {
        return false;
    }
    takeChangesSinceKnown(ws_.platform.markInk());
    if (applied_ == 0) {
        return false;
    }
    const Action& action = actions_[--applied_];
    restore(known(), action.lastXBefore, action.lastYBefore);
    if (action.ink.id != 0) {
        ws_.platform.exchangeInk(action.ink.id);
    }
    return true;
}

bool History::redo() {
    // An action is open from the first press to the last release and while a click runs.
    if (open_) {
        return false;
    }
    takeChangesSinceKnown(ws_.platform.markInk());
    if (applied_ == actions_.size()) {
        return false;
    }
    const Action& action = actions_[applied_++];
    restore(action.after, action.after.state.lastX, action.after.state.lastY);
    if (action.ink.id != 0) {
        ws_.platform.exchangeInk(action.ink.id);
    }
    return true;
}

}  // namespace worksheet
