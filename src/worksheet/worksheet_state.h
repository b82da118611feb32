#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace worksheet {

// The construction stages held in WorksheetState::stage. Nothing else is ever stored there.
struct Stage {
    static constexpr int idle = 0;
    static constexpr int placeP = 1;
    static constexpr int pPlaced = 2;
    static constexpr int dragP = 3;
    static constexpr int placeA = 4;
    static constexpr int aPlaced = 5;
    static constexpr int dragA = 6;
    static constexpr int placeC = 7;
    static constexpr int cPlaced = 8;
    static constexpr int dragC = 9;
    static constexpr int figureDone = 10;
    static constexpr int moveP = 11;
    static constexpr int moveA = 12;
    static constexpr int moveC = 13;
};

// Every variable of one worksheet window. Fields that nothing has set yet read as 0.
// Positions are pixels of the drawing surface; angles are degrees (see construction/geometry.h).
struct WorksheetState {
    double ptAX = 0, ptAY = 0;
    double labelAX = 0, labelAY = 0;
    double ptBX = 0, ptBY = 0;
    double ptCX = 0, ptCY = 0;
    double labelCX = 0, labelCY = 0;
    double ptDX = 0, ptDY = 0;
    float ptPX = 0, ptPY = 0;  // P keeps the single-precision pointer values it was placed with
    int centerX = 0, centerY = 0;
    float radius = 0;
    double angleA = 0;
    double angleC = 0;
    double dirPA = 0;
    double dirPC = 0;
    float lastX = 0;
    float lastY = 0;
    int stage = 0;     // 0..13, named by Stage above
    int lineSlot = 0;  // 1-based free straight-line slot, 0 for none
    int memoOn = 0;
    int penDown = 0;
    int lineToolOn = 0;
    std::int16_t lineDragging = 0;
    int penColor = 0;   // palette index
    int lineColor = 0;  // palette index

    friend bool operator==(const WorksheetState&, const WorksheetState&) = default;
};

// Whether a field belongs to the pupil's document (the figure, the lines, the ink, the name, the
// tools' choices: what the pupil made and would miss) or to the moment's state (a button held on
// the surface, the pointer's last place), which only matters until the gesture ends.
enum class FieldPart { document, moment };

// Every field of the state once, in the order of its declaration, with its name and its part:
// visit(name, field, part). The kept record, the exact dump of the page's tests and whatever
// else goes through all the fields take them from here, so that none of them can miss one.
template <class State, class Visit>
requires std::same_as<std::remove_const_t<State>, WorksheetState>
void visitFields(State& s, Visit&& visit) {
    constexpr FieldPart doc = FieldPart::document;
    constexpr FieldPart moment = FieldPart::moment;
    visit("ptAX", s.ptAX, doc), visit("ptAY", s.ptAY, doc);
    visit("labelAX", s.labelAX, doc), visit("labelAY", s.labelAY, doc);
    visit("ptBX", s.ptBX, doc), visit("ptBY", s.ptBY, doc);
    visit("ptCX", s.ptCX, doc), visit("ptCY", s.ptCY, doc);
    visit("labelCX", s.labelCX, doc), visit("labelCY", s.labelCY, doc);
    visit("ptDX", s.ptDX, doc), visit("ptDY", s.ptDY, doc);
    visit("ptPX", s.ptPX, doc), visit("ptPY", s.ptPY, doc);
    visit("centerX", s.centerX, doc), visit("centerY", s.centerY, doc);
    visit("radius", s.radius, doc);
    visit("angleA", s.angleA, doc), visit("angleC", s.angleC, doc);
    visit("dirPA", s.dirPA, doc), visit("dirPC", s.dirPC, doc);
    visit("lastX", s.lastX, moment), visit("lastY", s.lastY, moment);
    // The step reached; its drag stages (3, 6, 9, 11 to 13) also tell that a press is held.
    visit("stage", s.stage, doc);
    visit("lineSlot", s.lineSlot, doc);
    visit("memoOn", s.memoOn, doc);
    visit("penDown", s.penDown, moment);
    visit("lineToolOn", s.lineToolOn, doc);
    visit("lineDragging", s.lineDragging, moment);
    visit("penColor", s.penColor, doc), visit("lineColor", s.lineColor, doc);
}

}  // namespace worksheet
