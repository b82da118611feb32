#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "controls.h"
#include "pointer_handlers.h"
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

// Undo and redo of the pupil's actions. The window sends its input through here: one gesture
// on the surface from the first press to the last release, one click of a command button, one
// change of an option button or a check box, each with whatever handlers it raises inside
// itself, is one action. An action keeps a copy of the data after it, the ink included, whose
// strokes the copies share; one that changed nothing is not kept. Between
// actions the history looks for changes only after it has handed the worksheet to a handler
// (a move served without a press): a change made to the data around it joins the next action.
class History {
  public:
    static constexpr std::size_t kMaxActions = 500;
    // The ink that the worksheet and its kept actions hold together, counted from the strokes
    // alive; beyond it the oldest actions go, but never the last kLeastActions.
    static constexpr std::size_t kMaxInkBytes = std::size_t{64} << 20;
    static constexpr std::size_t kLeastActions = 200;

    // Starts from the worksheet as it stands, already loaded: undo goes back no further. The
    // surface's events go to `routing` (session/pointer_routing.h: kPointerRouting).
    History(Worksheet& ws, const PointerHandlers& routing);
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The surface's pointer events, served by the routing of the construction and the tools.
    void gamenMouseDown(int button, int shift, float x, float y);
    void gamenMouseMove(int buttons, int shift, float x, float y);
    void gamenMouseUp(int button, int shift, float x, float y);

    // A click of a command button; the pupil's click of an option button or a check box.
    void click(void (*handler)(Worksheet&));
    void pupilClicksOption(OptionId id);
    void pupilClicksCheck1(int index);

    // The gesture that ends next joins the last action instead of making one of its own, when
    // no action has been kept, undone or redone since `revision`: the keyboard's run of arrow
    // presses on one point is one action. A run that comes back to where it began is none.
    void joinNextGestureTo(std::uint64_t revision) { joinTo_ = revision; }
    // Drops the gesture under way (a straight line the keyboard holds): the data goes back to
    // what it was before its first press and no action is kept. False when none is under way.
    bool dropGesture();

    // Both do nothing, and say so, while a pointer button is held, while an action runs (a box
    // of a print is open) and when there is nothing to undo or redo.
    bool undo();
    bool redo();

    std::size_t undoCount() const { return applied_; }
    std::size_t redoCount() const { return actions_.size() - applied_; }
    std::size_t inkBytes() const { return ws_.ink.bytesHeld(); }
    bool pointerHeld() const { return heldButtons_ != 0; }
    int heldButtons() const { return heldButtons_; }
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

    template <typename Click>
    void asOneClick(Click&& click);
    void begin();
    void endUnlessHeld();
    void takeChangesSinceKnown();
    void keep(Snapshot after);
    void restore(const Snapshot& data, float lastX, float lastY);

    Worksheet& ws_;
    const PointerHandlers routing_;
    Snapshot start_;  // before the oldest action kept
    std::deque<Action> actions_;
    std::size_t applied_ = 0;  // actions_[0, applied_) are done, the rest can be redone
    std::uint64_t revision_ = 0;
    float lastX_ = 0, lastY_ = 0;
    // Whether the worksheet went to a handler since the history last compared it with known().
    bool handedOut_ = false;
    bool open_ = false;
    int heldButtons_ = 0;
    int clickDepth_ = 0;
    std::optional<std::uint64_t> joinTo_;  // see joinNextGestureTo
    bool joining_ = false;                 // the changes being kept join the last action
};

}  // namespace worksheet
