#include "history.h"

#include <utility>

namespace worksheet {

namespace {

// The last pointer position is where the pointer happens to be, not part of the pupil's work:
// a press that moved only that changed nothing.
bool sameWork(const WorksheetState& a, const Scene& aScene, const Ink& aInk, const Worksheet& b) {
    WorksheetState pointerAsA = b.state;
    pointerAsA.lastX = a.lastX;
    pointerAsA.lastY = a.lastY;
    return a == pointerAsA && aScene == b.scene && aInk == b.ink;
}

}  // namespace

WorksheetData dataOf(const Worksheet& ws) {
    return {ws.state, ws.scene, ws.ink, ws.controls};
}

History::History(Worksheet& ws)
    : ws_(ws),
      start_{ws.state, ws.scene, ws.ink, std::make_shared<const Controls>(ws.controls)},
      lastX_(ws.state.lastX),
      lastY_(ws.state.lastY) {}

void History::begin() {
    if (open_) {
        return;
    }
    takeChangesSinceKnown();
    open_ = true;
}

void History::end() {
    if (!open_) {
        return;
    }
    open_ = false;
    joining_ = joinTo_ == revision_;
    joinTo_.reset();
    takeChangesSinceKnown();
    joining_ = false;
}

// Keeps what changed since the history last looked as one action. Between actions that is
// nothing but the pointer position, unless an event arrived that the routing serves without a
// press (a move with a pen left down): that too becomes an action, so that the kept actions
// stay a chain and each undo lands exactly where the one before it started.
void History::takeChangesSinceKnown() {
    // Only a handler changes the worksheet's data, and each goes through here.
    if (handedOut_) {
        handedOut_ = false;
        const Snapshot& known = this->known();
        const bool controlsSame = *known.controls == ws_.controls;
        if (!controlsSame || !sameWork(known.state, known.scene, known.ink, ws_)) {
            // The newest stroke stops growing in place once a copy shares it.
            ws_.ink.settle();
            keep(snapshot(controlsSame));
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
    return {ws_.state, ws_.scene, ws_.ink,
            controlsSame ? known().controls : std::make_shared<const Controls>(ws_.controls)};
}

void History::keep(Snapshot after) {
    if (joining_ && applied_ > 0 && applied_ == actions_.size()) {
        Action& last = actions_[applied_ - 1];
        last.after = std::move(after);
        lastX_ = ws_.state.lastX;
        lastY_ = ws_.state.lastY;
        ++revision_;
        const Snapshot& before = applied_ == 1 ? start_ : actions_[applied_ - 2].after;
        if (*before.controls == ws_.controls &&
            sameWork(before.state, before.scene, before.ink, ws_)) {
            actions_.pop_back();
            --applied_;
        }
        return;
    }
    // A new action drops whatever could have been redone.
    actions_.resize(applied_);
    actions_.push_back({std::move(after), lastX_, lastY_});
    lastX_ = ws_.state.lastX;
    lastY_ = ws_.state.lastY;
    applied_ = actions_.size();
    ++revision_;
    // The oldest go first. Dropping one frees the strokes that only it still held.
    while (actions_.size() > kMaxActions ||
           (actions_.size() > kLeastActions && ws_.ink.bytesHeld() > kMaxInkBytes)) {
        start_ = std::move(actions_.front().after);
        actions_.pop_front();
        --applied_;
    }
}

void History::restore(const Snapshot& data, float lastX, float lastY) {
    ws_.state = data.state;
    ws_.state.lastX = lastX_ = lastX;
    ws_.state.lastY = lastY_ = lastY;
    ws_.scene = data.scene;
    ws_.ink = data.ink;
    ws_.controls = *data.controls;
    ++revision_;
    handedOut_ = false;
}

void History::drop() {
    open_ = false;
    joinTo_.reset();
    restore(known(), lastX_, lastY_);
}

bool History::undo() {
    if (open_) {
        return false;
    }
    takeChangesSinceKnown();
    if (applied_ == 0) {
        return false;
    }
    const Action& action = actions_[--applied_];
    restore(known(), action.lastXBefore, action.lastYBefore);
    return true;
}

bool History::redo() {
    if (open_) {
        return false;
    }
    takeChangesSinceKnown();
    if (applied_ == actions_.size()) {
        return false;
    }
    const Action& action = actions_[applied_++];
    restore(action.after, action.after.state.lastX, action.after.state.lastY);
    return true;
}

}  // namespace worksheet
