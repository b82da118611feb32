#pragma once

#include <QRect>

// The window's fixed layout, in pixels of its client area (designed for 96 dots per inch).
namespace ui::layout {

inline constexpr QSize kClientSize{1351, 700};
inline constexpr QRect kGamen{248, 56, 1094, 638};

inline constexpr QRect kCommand[11] = {
    {},
    {448, 8, 81, 33},    // Command1 初期画面
    {1256, 8, 81, 33},   // Command2 終了
    {832, 8, 57, 33},    // Command3 メモ
    {16, 112, 209, 33},  // Command4 ①
    {576, 8, 57, 33},    // Command5 直線
    {1176, 16, 57, 25},  // Command6 印刷
    {16, 216, 209, 33},  // Command7 ②
    {48, 256, 129, 33},  // Command8 直線ＡＢをひく
    {48, 360, 137, 33},  // Command9 直線ＣＤをひく
    {16, 472, 209, 33},  // Command10 ③
};
// The step buttons are drawn in their own background colour.
inline constexpr bool kGraphical[11] = {false, false, false, false, true, false,
                                        false, true,  true,  true,  true};

inline constexpr QRect kOption1[8] = {
    {928, 24, 57, 17}, {968, 24, 57, 17}, {1008, 24, 57, 17}, {1048, 24, 81, 17},  // thin row
    {928, 8, 57, 17},  {968, 8, 57, 17},  {1008, 8, 57, 17},  {1048, 8, 81, 17},   // thick row
};
inline constexpr QRect kOption2[4] = {
    {640, 8, 33, 17}, {680, 8, 33, 17}, {720, 8, 33, 17}, {760, 8, 33, 17}};
inline constexpr QRect kCheck1[5] = {
    {640, 24, 25, 17}, {672, 24, 25, 17}, {704, 24, 25, 17}, {736, 24, 25, 17}, {768, 24, 25, 17}};

// Label1 and Label4 size themselves to their text from these corners.
inline constexpr QPoint kLabel1{16, 8};
inline constexpr QPoint kLabel4[2] = {{896, 10}, {896, 27}};
// Label5 and Label3 are fixed boxes: their text wraps at the width and is cut at the height.
inline constexpr QRect kLabel5[3] = {{40, 152, 185, 17}, {40, 168, 193, 17}, {48, 88, 185, 17}};
inline constexpr QRect kLabel3[5] = {{60, 296, 153, 17},
                                     {48, 312, 177, 25},
                                     {60, 400, 153, 17},
                                     {48, 416, 177, 25},
                                     {40, 512, 177, 25}};

}  // namespace ui::layout
