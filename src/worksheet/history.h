#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "controls.h"
#include "scene.h"
#include "worksheet.h"
#include "worksheet_state.h"

namespace worksheet {

// Everything of a worksheet that undo brings back and that is kept for a crash.
struct WorksheetData {
    WorksheetState state;
    Scene scene;
    Ink ink;
    Controls controls;
    friend bool operator==(const WorksheetData&, const WorksheetData&) = default;
};

WorksheetData dataOf(const Worksheet& ws);

// Undo and redo of the pupil's actions. The front door tells the history when an action
// begins and ends (session/gesture.h: one gesture on the surface from the first press to the
// last release, one click of a command button, one change of an option button or a check box,
// each with whatever handlers it raises inside itself). An action keeps a copy of the data after
// it, the ink included, whose strokes the copies share; one that changed nothing is not kept.
// Between actions the history looks for changes only after the worksheet went to a handler (a
// move served without a press): a change made to the data around it joins the next action.
class History {
  public:
    static constexpr std::size_t kMaxActions = 500;
    // The ink that the worksheet and its kept actions hold together, counted from the strokes
    // alive; beyond it the oldest actions go, but never the last kLeastActions.
    static constexpr std::size_t kMaxInkBytes = std::size_t{64} << 20;
    static constexpr std::size_t kLeastActions = 200;

    // Starts from the worksheet as it stands, already loaded: undo goes back no further.
    explicit History(Worksheet& ws);
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // An action begins: what changed since the history last looked is first kept as an action
    // of its own. Nothing when one is open already.
    void begin();
    // The worksheet goes to a handler, which may change it, inside an action or between two.
    void handedOut() { handedOut_ = true; }
    // The action open ends: what it changed is kept as one action.
    void end();
    bool actionOpen() const { return open_; }

    // The action that ends next joins the last action instead of making one of its own, when
    // no action has been kept, undone or redone since `revision`: the keyboard's run of arrow
    // presses on one point is one action. A run that comes back to where it began is none.
    void joinNextTo(std::uint64_t revision) { joinTo_ = revision; }
    // Drops the action open: the data goes back to what it was before it began and no action is
    // kept.
    void drop();

    // Both do nothing, and say so, while an action is open (a pointer button is held, a box of
    // a print is open) and when there is nothing to undo or redo.
    bool undo();
    bool redo();

    std::size_t undoCount() const { return applied_; }
    std::size_t redoCount() const { return actions_.size() - applied_; }
    std::size_t inkBytes() const { return ws_.ink.bytesHeld(); }
    // Counts the changes of the worksheet's data that the history has seen: an action kept, an
    // undo, a redo. Whoever keeps the work for a crash looks at it after each event.
    std::uint64_t revision() const { return revision_; }

  private:
    // The data at one moment. The controls change far less often than the rest: snapshots in
    // a row share one copy of them until they change.
    struct Snapshot {
        WorksheetState state;
        Scene scene;
        Ink ink;
        std::shared_ptr<const Controls> controls;
    };
    // The actions form a chain: the data before one is the data after the one before it, or
    // start_, but for the pointer's place, which moves between actions.
    struct Action {
        Snapshot after;
        float lastXBefore, lastYBefore;
    };

    // The data as the history last saw it (after the last action, undo or redo), but for the
    // pointer's place, which is lastX_, lastY_.
    const Snapshot& known() const { return applied_ == 0 ? start_ : actions_[applied_ - 1].after; }
    // The worksheet now; controlsSame: its controls are still those known() holds.
    Snapshot snapshot(bool controlsSame) const;

    void takeChangesSinceKnown();
    void keep(Snapshot after);
    void restore(const Snapshot& data, float lastX, float lastY);

    Worksheet& ws_;
    Snapshot start_;  // before the oldest action kept
    std::deque<Action> actions_;
    std::size_t applied_ = 0;  // actions_[0, applied_) are done, the rest can be redone
    std::uint64_t revision_ = 0;
    float lastX_ = 0, lastY_ = 0;
    // Whether the worksheet went to a handler since the history last compared it with known().
    bool handedOut_ = false;
    bool open_ = false;
    std::optional<std::uint64_t> joinTo_;  // see joinNextTo
    bool joining_ = false;                 // the changes being kept join the last action
};

}  // namespace worksheet
