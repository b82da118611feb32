/*
 * Runs a worksheet for the shell that shows it. Input calls go through the gesture or the
 * keyboard, or straight to the history for undo and redo; then keepIfChanged hands over a new
 * record if the history's revision moved, and announce, where it is called, compares the surface
 * with the facts last told to make the words to speak. The handlers see the platform through a
 * wrapper that ends a held gesture before a box opens. Both constructors must fill the worksheet
 * before the history and the gesture are built on it.
 */
#include "session.h"

#include <algorithm>
#include <cmath>

#include "../layout/form1_layout.h"
#include "../printing/print_with_name.h"
#include "../tools/click_handlers.h"
#include "../worksheet/control_changes.h"
#include "../worksheet/startup.h"
#include "command_clicks.h"
#include "kept_work.h"

namespace worksheet {

namespace {

// N comes from the table itself, so the bound follows the table's length. A row past the end gives
// null, and the click calls then do nothing.
template <typename Row, std::size_t N>
const Row* rowAt(const Row (&rows)[N], std::size_t row) {
    return row < N ? &rows[row] : nullptr;
}

// A position from the shell as the worksheet takes it: within the pointer's reach, and where the
// pointer was last seen when the shell hands over no number at all.
float withinReach(float v, float last) {
    // The finite test has to come first, because clamp would hand a NaN back unchanged.
    return std::isfinite(v) ? std::clamp(v, -kPointerReach, kPointerReach) : last;
}

}  // namespace

Session::Session(Platform& platform)
    : platform_(platform), ws_(handlersPlatform_, kToolClickHandlers) {
    form1Load(ws_);
    history_.emplace(ws_);
    gesture_.emplace(ws_, *history_);
    // The worksheet as opened counts as already kept, so nothing is handed over until the revision
    // moves.
    keptRevision_ = history_->revision();
    keyboard_ = SurfaceKeyboard(ws_);  // its cursors start from the circle as opened
    toldFacts_ = surfaceFacts(ws_, keyboard_.sight(ws_));
}

Session::Session(Platform& platform, std::span<const std::uint8_t> kept)
    : platform_(platform), ws_(handlersPlatform_, kToolClickHandlers) {
    // The texts that no handler changes come from the load event either way; a kept record
    // holds only what the pupil's work changed.
    form1Load(ws_);
    // The loaded worksheet is both the base that the record is read over and the measure for its
    // checks. A refused record leaves ws_ as the load event made it.
    if (std::optional<WorksheetData> work = readKeptWork(kept, dataOf(ws_))) {
        ws_.state = work->state;
        ws_.scene = std::move(work->scene);
        ws_.ink = std::move(work->ink);
        ws_.controls = std::move(work->controls);
        opened_ = Opened::restored;
    } else {
        opened_ = Opened::recordRefused;
    }
    history_.emplace(ws_);
    gesture_.emplace(ws_, *history_);
    keptRevision_ = history_->revision();
    keyboard_ = SurfaceKeyboard(ws_);  // its cursors start from the circle as opened
    toldFacts_ = surfaceFacts(ws_, keyboard_.sight(ws_));
}

void Session::clickCommand(std::size_t row) {
    if (const layout::CommandButtonRow* r = rowAt(layout::kCommandButtons, row)) {
        const std::uint64_t before = history_->revision();
        gesture_->click(clickOf(r->data));
        keepIfChanged(focusesSurface(r->data));
        // The reset is announced only if the click moved the revision, so a click of Command1 that
        // changes nothing does not claim one.
        const bool reset = r->data == &Controls::Command1 && history_->revision() != before;
        announce(Told::change, reset ? std::string(kFigureTexts.resetDone) : std::string());
    }
}

void Session::clickOption(std::size_t row) {
    if (const layout::OptionButtonRow* r = rowAt(layout::kOptionButtons, row)) {
        const std::uint64_t before = history_->revision();
        gesture_->clickOption(r->id);
        keepIfChanged();
        std::string lead;
        // The lead names the group and the chosen caption. Without a change it stays empty, and
        // announce falls back on comparing the facts.
        if (history_->revision() != before) {
            lead = std::string(r->group) + std::string(kFigureTexts.optionGroupJoin) +
                   std::string(ws_.controls.option(r->id).caption.str()) +
                   std::string(kFigureTexts.chosenOption);
        }
        announce(Told::change, std::move(lead));
    }
}

void Session::clickCheck(std::size_t row) {
    if (const layout::CheckBoxRow* r = rowAt(layout::kCheckBoxes, row)) {
        gesture_->clickCheck1(r->index);
        keepIfChanged();
        announce(Told::change);
    }
}

void Session::savePdfWithName() {
    // The qualified name is needed: inside the class the plain one means this method.
    gesture_->click(worksheet::savePdfWithName);
    keepIfChanged();
    announce(Told::change);
}

void Session::pointerDown(int button, int shift, float x, float y) {
    gesture_->press(button, shift, withinReach(x, ws_.state.lastX),
                    withinReach(y, ws_.state.lastY));
    keepIfChanged();
}

void Session::pointerMove(int buttons, int shift, float x, float y) {
    // Each axis falls back by itself, so a NaN in x alone keeps the new y. No words are made here,
    // and toldFacts_ stays as it was, so the release tells the whole drag.
    gesture_->move(buttons, shift, withinReach(x, ws_.state.lastX),
                   withinReach(y, ws_.state.lastY));
    keepIfChanged();
}

void Session::pointerUp(int button, int shift, float x, float y) {
    gesture_->release(button, shift, withinReach(x, ws_.state.lastX),
                      withinReach(y, ws_.state.lastY));
    keepIfChanged();
    if (!gesture_->held()) {
        announce(Told::change);
    }
}

bool Session::pointerLost() {
    if (!gesture_->held()) {
        return false;
    }
    // Nothing is announced here; the change stays in the difference from toldFacts_ and is told by
    // the next announce.
    endGestureBeforeBox();
    keepIfChanged();
    return true;
}

bool Session::surfaceKey(SurfaceKey key, bool shift) {
    const bool did = keyboard_.key(ws_, *gesture_, key, shift);
    keepIfChanged();
    announce(Told::key);
    return did;
}

void Session::surfaceFocusLost() {
    keyboard_.focusLost(*gesture_);
    keepIfChanged();
    announce(Told::change);
}

void Session::surfaceFocused() {
    if (introduced_) {
        return;
    }
    introduced_ = true;
    // Taking the facts afresh makes the introduction the new starting point, so earlier changes
    // are not told after it.
    toldFacts_ = surfaceFacts(ws_, keyboard_.sight(ws_));
    announcement_.words = std::string(kFigureTexts.surfaceIntro);
    ++announcement_.revision;
}

void Session::announce(Told told, std::string lead) {
    const KeyboardSight sight = keyboard_.sight(ws_);
    SurfaceFacts facts = surfaceFacts(ws_, sight);
    std::string words = std::move(lead);
    if (words.empty() || told == Told::key) {
        words += describeChange(toldFacts_, facts);
    } else {
        // After a lead that tells the change as a whole, what the keys now do.
        words += facts.hint != toldFacts_.hint ? std::string(facts.hint) : std::string();
    }
    if (told == Told::key) {
        // Every press is heard, and with where the keys are at: a chosen point with its place.
        const std::string at = describeKeysAt(facts, sight);
        // The description of the change may already hold the place, which would then be spoken
        // twice.
        if (words.find(at) == std::string::npos) {
            words += at;
        }
    }
    // Updated even when there are no words, so that each call is compared with the one before. The
    // move must come after the last use of `facts`.
    toldFacts_ = std::move(facts);
    if (!words.empty()) {
        announcement_.words = std::move(words);
        ++announcement_.revision;
    }
}

std::string Session::describeSurface() const {
    return describeFigure(ws_, keyboard_.sight(ws_));
}

bool Session::undo() {
    const bool undone = history_->undo();
    keepIfChanged();
    announce(Told::change);
    return undone;
}

bool Session::redo() {
    const bool redone = history_->redo();
    keepIfChanged();
    announce(Told::change);
    return redone;
}

void Session::pageSendFinished(PrintOutcome outcome) {
    worksheet::pageSendFinished(ws_, outcome);
    keepIfChanged();
    announce(Told::change);
}

void Session::keepingFailed() {
    if (toldKeepingFailed_ || ended_) {
        return;
    }
    // Set before the box opens, so that a further failure, reported meanwhile or from the
    // keepIfChanged below, returns at once.
    toldKeepingFailed_ = true;
    handlersPlatform_.showErrorMessage(kKeepingFailedMessage, kKeepingTitle);
    // The box ends a gesture under way, which is then an action to keep like any other.
    keepIfChanged();
}

void Session::keptWorkOfNewerVersionLeft() {
    handlersPlatform_.showErrorMessage(kKeptByNewerVersionMessage, kKeepingTitle);
    keepIfChanged();
}

void Session::keepIfChanged(bool stepClicked) {
    // The keyboard follows even when there is nothing to keep or the program has ended, so this
    // stands before the early return.
    keyboard_.follow(ws_, *gesture_, stepClicked);
    if (ended_ || history_->revision() == keptRevision_) {
        return;
    }
    keptRevision_ = history_->revision();
    platform_.keepWork(keptWork(dataOf(ws_)));
}

void Session::endGestureBeforeBox() {
    // gesture_ is still empty while a constructor runs the load event, and a box opened then has
    // no gesture to end.
    if (gesture_) {
        gesture_->releaseWhereLastSeen();
    }
}

void Session::HandlersPlatform::showErrorMessage(std::string_view text, std::string_view title) {
    session_.endGestureBeforeBox();
    outside().showErrorMessage(text, title);
}

std::string Session::HandlersPlatform::inputBox(std::string_view prompt, std::string_view title) {
    session_.endGestureBeforeBox();
    return outside().inputBox(prompt, title);
}

bool Session::HandlersPlatform::askSaveOrClose(std::string_view text, std::string_view title,
                                               std::string_view saveButton,
                                               std::string_view closeButton) {
    session_.endGestureBeforeBox();
    return outside().askSaveOrClose(text, title, saveButton, closeButton);
}

std::string Session::HandlersPlatform::choosePdfPath(std::string_view proposedFileName,
                                                     std::string_view title) {
    session_.endGestureBeforeBox();
    return outside().choosePdfPath(proposedFileName, title);
}

void Session::HandlersPlatform::endProgram() {
    // "終了" ends the work for good: the next start shows the initial screen.
    session_.ended_ = true;
    // With ended_ already set, the keepIfChanged that follows a handler's return cannot hand over
    // a new record after this one is forgotten.
    outside().forgetWork();
    outside().endProgram();
}

}  // namespace worksheet
