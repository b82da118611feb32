#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "construction/geometry.h"
#include "session/session.h"
#include "support/flat_ink.h"
#include "support/recording_platform.h"

namespace worksheet::testing {

// One input that the window can deliver to the worksheet.
struct Event {
    enum class Kind { press, move, release, command, option, check, undo, redo };
    Kind kind = Kind::move;
    int value = 0;  // buttons for pointer events, the control's number or index otherwise
    float x = 0, y = 0;
    // How the platform answers a print: the name typed ("" for cancel), how the page fared.
    int answer = 0;

    std::string describe() const {
        static const char* const kinds[] = {"press",  "move",   "release", "Command",
                                            "Option", "Check1", "undo",    "redo"};
        std::ostringstream out;
        out << kinds[static_cast<int>(kind)];
        if (kind < Kind::undo) {
            out << ' ' << value;
        }
        if (kind <= Kind::release) {
            out << " at (" << x << ", " << y << ')';
        }
        if (kind == Kind::command && value == 6) {
            out << " answered " << answer;
        }
        return out.str();
    }
};

// Names a print may be answered with, and how the page fares, chosen by Event::answer.
inline const std::string kPrintAnswers[] = {"", "山田　花子", "   ", "<b>x</b><img src=a>",
                                            std::string(5000, 'x')};
inline constexpr int kPrintAnswerCount = 5;

inline void applyPrintAnswer(RecordingPlatform& platform, int answer) {
    platform.inputAnswers = {kPrintAnswers[answer % kPrintAnswerCount]};
    // A page that does not come out is saved as a PDF, at the second place chosen.
    platform.savePdfChosen = true;
    platform.pdfPaths = {"/a.pdf", "/b.pdf"};
    platform.pdfWrites = {PdfWrite::folderNotWritable};
}

inline PrintOutcome printOutcome(int answer) {
    constexpr PrintOutcome outcomes[] = {PrintOutcome::printed, PrintOutcome::noPrinter,
                                         PrintOutcome::noAnswer, PrintOutcome::refused};
    return outcomes[answer / kPrintAnswerCount % 4];
}

// Whether the pupil could click the control now: hidden and disabled controls get no click.
inline const CommandButton& commandButton(const Controls& c, int number) {
    const CommandButton* buttons[] = {&c.Command1, &c.Command2, &c.Command3, &c.Command4,
                                      &c.Command5, &c.Command6, &c.Command7, &c.Command8,
                                      &c.Command9, &c.Command10};
    return *buttons[number - 1];
}

// Everything goes through the session, as the window sends it.
inline void deliver(Session& session, RecordingPlatform& platform, const Event& e) {
    switch (e.kind) {
        case Event::Kind::press:
            session.pointerDown(e.value, 0, e.x, e.y);
            break;
        case Event::Kind::move:
            session.pointerMove(e.value, 0, e.x, e.y);
            break;
        case Event::Kind::release:
            session.pointerUp(e.value, 0, e.x, e.y);
            break;
        case Event::Kind::command: {
            // As in the window, a hidden or disabled button gets no click; a shortened
            // sequence may hold clicks that its own order no longer allows.
            const CommandButton& button = commandButton(session.worksheet().controls, e.value);
            if (!button.enabled || !button.visible) {
                break;
            }
            if (e.value == 6) {
                applyPrintAnswer(platform, e.answer);
            }
            session.clickCommand(static_cast<std::size_t>(e.value - 1));  // rows in number order
            // The outcome of a page on its way arrives before the next input.
            if (e.value == 6 && session.worksheet().pageOnItsWay) {
                session.pageSendFinished(printOutcome(e.answer));
            }
            break;
        }
        case Event::Kind::option:
            // The rows: Option1(0..7), then Option2(0..3).
            session.clickOption(static_cast<std::size_t>(e.value));
            break;
        case Event::Kind::check:
            session.clickCheck(static_cast<std::size_t>(e.value));
            break;
        case Event::Kind::undo:
            session.undo();
            break;
        case Event::Kind::redo:
            session.redo();
            break;
    }
    // The fake keeps every call; a long run needs none of them.
    if (platform.calls.size() > 64) {
        platform.calls.clear();
    }
}

// Makes events from a seed: pointer positions anywhere, with a bias to the places where the
// rules divide or compare (the centre, its vertical and horizontal, the circle, the points of
// the figure), and only clicks that the window would deliver at that moment.
class EventGenerator {
  public:
    explicit EventGenerator(std::uint64_t seed) : random_(seed) {}

    Event next(const Worksheet& ws) {
        const int roll = uniform(0, 103);
        if (roll >= 100)
            return {roll < 102 ? Event::Kind::undo : Event::Kind::redo};
        if (roll < 22)
            return pointer(Event::Kind::press, ws, pressButton());
        if (roll < 70)
            return pointer(Event::Kind::move, ws, uniform(0, 7));
        if (roll < 88)
            return pointer(Event::Kind::release, ws, pressButton());
        return control(ws);
    }

  private:
    // Drawn from the engine's raw numbers, which the standard fixes, rather than through the
    // standard distributions, whose algorithms each library chooses: so a seed gives the same
    // stream in every build of the worksheet, the browser's included.
    int uniform(int lo, int hi) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        return static_cast<int>(lo + static_cast<std::int64_t>(random_() % span));
    }
    double real(double lo, double hi) {
        const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;  // [0, 1)
        return lo + (hi - lo) * unit;
    }

    int pressButton() {
        static constexpr int values[] = {1, 1, 1, 1, 2, 4, 0, 3};
        return values[uniform(0, 7)];
    }

    Event pointer(Event::Kind kind, const Worksheet& ws, int buttons) {
        Event e{kind, buttons};
        const WorksheetState& st = ws.state;
        const double cx = st.centerX, cy = st.centerY;
        double x = 0, y = 0;
        switch (uniform(0, 11)) {
            case 0:
                x = cx, y = cy;
                break;
            case 1:
                x = cx, y = real(-2000, 2000);
                break;
            case 2:
                x = real(-2000, 2000), y = cy;
                break;
            case 3: {
                const double t = real(0, 6.3);
                x = cx + st.radius * std::cos(t), y = cy - st.radius * std::sin(t);
                break;
            }
            case 4:
                x = st.ptPX + real(-20, 20), y = st.ptPY + real(-20, 20);
                break;
            case 5:
                x = st.ptAX + real(-20, 20), y = st.ptAY + real(-20, 20);
                break;
            case 6:
                x = st.ptCX + real(-20, 20), y = st.ptCY + real(-20, 20);
                break;
            case 7:
                x = real(-1e6, 1e6), y = real(-1e6, 1e6);
                break;
            case 8:
                x = st.ptPX, y = real(-700, 700);  // straight above or below P
                break;
            case 9:  // the pixel grid, as a real mouse gives it
                x = uniform(-50, 1150), y = uniform(-50, 700);
                break;
            default:
                x = real(0, 1094), y = real(0, 638);
                break;
        }
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        return e;
    }

    Event control(const Worksheet& ws) {
        const Controls& c = ws.controls;
        for (;;) {
            const int pick = uniform(0, 26);
            if (pick < 10) {
                const int number = pick + 1;
                const CommandButton& b = commandButton(c, number);
                if (b.enabled && b.visible) {
                    return {Event::Kind::command, number, 0, 0,
                            uniform(0, kPrintAnswerCount * 4 - 1)};
                }
            } else if (pick < 22) {
                const int index = pick - 10;
                const OptionButton& b = index < 8 ? c.Option1[index] : c.Option2[index - 8];
                if (b.enabled) {
                    return {Event::Kind::option, index};
                }
            } else {
                return {Event::Kind::check, pick - 22};
            }
        }
    }

    std::mt19937_64 random_;
};

// What must hold after every event. Returns the first broken rule, if any.
// dragStage: the stage of a move event that dragged a point, 0 for any other event.
inline std::optional<std::string> brokenInvariant(const Worksheet& ws, int dragStage) {
    const WorksheetState& st = ws.state;
    const Scene& sc = ws.scene;
    const Controls& c = ws.controls;
    if (st.stage < 0 || st.stage > 13)
        return "stage out of 0..13";
    if (st.lineSlot < 0 || st.lineSlot > 5)
        return "lineSlot out of 0..5";
    if (st.lineToolOn == 1 && (st.lineSlot < 1 || st.lineSlot > 5)) {
        return "line tool on without a free slot";
    }
    if (st.memoOn == 1 && st.lineToolOn == 1)
        return "both tools on";
    if (st.memoOn != 0 && st.memoOn != 1)
        return "memoOn not a flag";
    if (st.lineToolOn != 0 && st.lineToolOn != 1)
        return "lineToolOn not a flag";
    // A tool's button is bold, and its option buttons usable, exactly while the tool is on.
    if (c.Command3.bold != (st.memoOn == 1))
        return "Command3 bold while the pen is off, or regular while it is on";
    if (c.Command5.bold != (st.lineToolOn == 1))
        return "Command5 bold while the line tool is off, or regular while it is on";
    for (const OptionButton& b : c.Option1) {
        if (b.enabled != (st.memoOn == 1))
            return "a pen button enabled while the pen is off, or disabled while it is on";
    }
    for (const OptionButton& b : c.Option2) {
        if (b.enabled != (st.lineToolOn == 1))
            return "a line colour enabled while the tool is off, or disabled while it is on";
    }
    // A slot whose box is unticked shows no line, unless its line is being stretched.
    for (int i = 0; i < static_cast<int>(sc.Line4.size()); ++i) {
        const bool stretched = st.lineDragging == 1 && st.lineToolOn == 1 && i == st.lineSlot - 1;
        const LineObject& l = sc.Line4[i];
        if (!c.Check1[i].ticked && !stretched && (l.X1 != kParkedX || l.X2 != kParkedX))
            return "an unticked slot's line not parked";
    }
    const int optionLimit = c.selectedOption.array == OptionId::Array::Option1 ? 8 : 4;
    if (c.selectedOption.index < 0 || c.selectedOption.index >= optionLimit)
        return "selected option out of its array";

    const double numbers[] = {st.ptAX,  st.ptAY,  st.labelAX, st.labelAY, st.ptBX,  st.ptBY,
                              st.ptCX,  st.ptCY,  st.labelCX, st.labelCY, st.ptDX,  st.ptDY,
                              st.ptPX,  st.ptPY,  st.angleA,  st.angleC,  st.dirPA, st.dirPC,
                              st.lastX, st.lastY, st.radius};
    for (double n : numbers) {
        if (!std::isfinite(n))
            return "a number of the state is not finite";
    }
    for (const LineObject& l : sc.Line1) {
        if (!std::isfinite(l.X1) || !std::isfinite(l.Y1) || !std::isfinite(l.X2) ||
            !std::isfinite(l.Y2)) {
            return "a figure line end is not finite";
        }
    }

    // A marker stands where its point's angle puts it. The stored x of A or C may lie one pixel
    // right of that (the vertical-line guard), never further however often P comes onto it;
    // random streams rarely put P exactly there, so the drag tests hold those rows.
    const auto near = [](const ShapeObject& m, double x, double y) {
        return std::abs(m.left + 5 - x) <= 1.0001 && std::abs(m.top + 5 - y) <= 1.0001;
    };
    if (sc.Shape4.visible && !near(sc.Shape4, st.ptPX, st.ptPY))
        return "marker P off P";
    const Circle circle = Circle::of(st);
    const Point a = pointOnCircle(circle, st.angleA, st.radius);
    const Point cc = pointOnCircle(circle, st.angleC, st.radius);
    if (sc.Shape6[0].visible && !near(sc.Shape6[0], a.x, a.y))
        return "marker A off A";
    if (sc.Shape6[1].visible && !near(sc.Shape6[1], cc.x, cc.y))
        return "marker C off C";

    // A drag lays the second point of every line it turns anew on the circle.
    const auto onCircle = [&](double x, double y) {
        return std::abs(std::hypot(x - st.centerX, y - st.centerY) - st.radius) < 1e-3;
    };
    const bool turnedAB = dragStage == 6 || dragStage == 11 || dragStage == 12;
    const bool turnedCD = dragStage == 9 || dragStage == 11 || dragStage == 13;
    if (turnedAB && !onCircle(st.ptBX, st.ptBY))
        return "B off the circle after a drag";
    if (turnedCD && !onCircle(st.ptDX, st.ptDY))
        return "D off the circle after a drag";
    return std::nullopt;
}

// A rule checked after every event; dragStage is the stage of a move that dragged a point.
using Invariant = std::optional<std::string> (*)(const Worksheet& ws, int dragStage);

// Delivers one event and checks the rule after it. Undo and redo while a pointer button is held
// must leave everything as it was, so that a gesture is never cut in two.
inline std::optional<std::string> deliverAndCheck(Session& session, RecordingPlatform& platform,
                                                  const Event& e,
                                                  Invariant invariant = brokenInvariant) {
    const Worksheet& ws = session.worksheet();
    const int before = ws.state.stage;
    const bool heldUndo =
        (e.kind == Event::Kind::undo || e.kind == Event::Kind::redo) && session.pointerHeld();
    const std::optional<WorksheetData> dataBefore =
        heldUndo ? std::optional(dataOf(ws)) : std::nullopt;
    const Ink::Mark inkBefore = ws.ink.mark();  // sees a stroke grown in place, too
    deliver(session, platform, e);
    if (heldUndo && (dataOf(ws) != *dataBefore || !inkBefore.sameAs(ws.ink))) {
        return "undo or redo while a button is held changed something";
    }
    const bool dragged =
        e.kind == Event::Kind::move && (before == 3 || before == 6 || before == 9 || before >= 11);
    return invariant(ws, dragged ? before : 0);
}

// Runs events on a fresh worksheet; returns the index of the first event after which the
// rule breaks, with the rule's words, or nothing.
struct Breach {
    std::size_t index;
    std::string rule;
};

inline std::optional<Breach> replay(const std::vector<Event>& events,
                                    Invariant invariant = brokenInvariant) {
    RecordingPlatform platform;
    Session session(platform);
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (auto rule = deliverAndCheck(session, platform, events[i], invariant)) {
            return Breach{i, *rule};
        }
    }
    return std::nullopt;
}

// Cuts a failing sequence down to a short one that still breaks the same rule: drops chunks
// of events while the failure stays, halving the chunk size down to single events.
inline std::vector<Event> shrink(std::vector<Event> events, const std::string& rule,
                                 Invariant invariant = brokenInvariant) {
    for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= events.size();) {
            std::vector<Event> shorter(events.begin(), events.begin() + start);
            shorter.insert(shorter.end(), events.begin() + start + chunk, events.end());
            const std::optional<Breach> b = replay(shorter, invariant);
            if (b && b->rule == rule) {
                shorter.resize(b->index + 1);
                events = std::move(shorter);
            } else {
                start += chunk;
            }
        }
    }
    return events;
}

// Undoing every action kept and then redoing them all must give the same data and the same ink
// as before the undos. Checked when no button is held (undo waits for the release).
inline std::optional<std::string> brokenUndoRoundTrip(Session& session) {
    if (session.pointerHeld()) {
        return std::nullopt;
    }
    const Worksheet& ws = session.worksheet();
    const WorksheetData data = dataOf(ws);
    const FlatInk ink = flat(ws.ink);
    std::size_t undone = 0;
    while (session.undo()) {
        ++undone;
    }
    // As many as were undone: what could be redone before the undos stays redoable after them.
    for (std::size_t i = 0; i < undone; ++i) {
        if (!session.redo())
            return "not every undone action could be redone";
    }
    if (dataOf(ws) != data)
        return "undoing and redoing every action changed the data";
    if (flat(ws.ink) != ink)
        return "undoing and redoing every action changed the ink";
    return std::nullopt;
}

}  // namespace worksheet::testing
