#pragma once

#include <cstdint>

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

}  // namespace worksheet
