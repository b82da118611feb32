#pragma once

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

}  // namespace worksheet
