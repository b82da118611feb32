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
      known_{ws.state, ws.scene, std::make_shared<const Controls>(ws.controls)} {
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
    routing_.mouseDown(ws_, button, shift, x, y);
    endUnlessHeld();
}

void History::gamenMouseMove(int buttons, int shift, float x, float y) {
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
    const bool controlsSame = *known_.controls == ws_.controls;
    if (ink.id != 0 || !controlsSame || !sameWork(known_.state, known_.scene, ws_)) {
        keep(snapshot(), ink);
        return;
    }
    // Nothing changed but the pointer position, which redo then brings back as it is now.
    if (applied_ > 0) {
        actions_[applied_ - 1].after.state.lastX = ws_.state.lastX;
        actions_[applied_ - 1].after.state.lastY = ws_.state.lastY;
    }
    known_.state.lastX = ws_.state.lastX;
    known_.state.lastY = ws_.state.lastY;
}

History::Snapshot History::snapshot() const {
    std::shared_ptr<const Controls> controls = known_.controls;
    if (*controls != ws_.controls) {
        controls = std::make_shared<const Controls>(ws_.controls);
    }
    return {ws_.state, ws_.scene, std::move(controls)};
}

void History::keep(Snapshot after, Platform::InkRecord ink) {
    // A new action drops whatever could have been redone.
    while (actions_.size() > applied_) {
        forget(actions_.back());
        actions_.pop_back();
    }
    actions_.push_back({std::move(known_), after, ink});
    known_ = std::move(after);
    inkBytes_ += ink.bytes;
    applied_ = actions_.size();
    // The oldest go first. A single action larger than the whole bound is not kept either.
    while (!actions_.empty() && (actions_.size() > kMaxActions || inkBytes_ > kMaxInkBytes)) {
        forget(actions_.front());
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

void History::restore(const Snapshot& data) {
    ws_.state = data.state;
    ws_.scene = data.scene;
    ws_.controls = *data.controls;
    known_ = data;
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
    restore(action.before);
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
    restore(action.after);
    if (action.ink.id != 0) {
        ws_.platform.exchangeInk(action.ink.id);
    }
    return true;
}

}  // namespace worksheet
