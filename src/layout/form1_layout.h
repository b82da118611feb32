#pragma once

// The window's design: every control's place in pixels of the client area (designed for 96
// dots per inch), its font, its look and the handler its click raises, one table per kind of
// control. Plain C++ without Qt, so that every shell of the worksheet lays the window out from
// these same rows. Captions and texts are the worksheet's data (worksheet::Controls); a row
// names where its control's data lives.
//
// Each row also has a second place, `upright`, for a page whose viewport is taller than wide (a
// tablet held upright): the same controls, the same sizes, arranged around the surface so that
// the height is used. The surface spans the width; the title and the window's commands stand
// above it, the step column and the two tools below it, each group as in the design. Only the
// page uses these places, and only on the screen: the desktop window and the printed sheet
// always have the design's.

#include "worksheet/colour.h"
#include "worksheet/worksheet.h"

namespace layout {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class Face { gothic, mincho };  // "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"

struct FontDesign {
    Face face = Face::gothic;
    double points = 9;
    bool bold = false;
};

inline constexpr int kClientWidth = 1351;
inline constexpr int kClientHeight = 700;
inline constexpr Rect kGamen{248, 56, 1094, 638};
inline constexpr worksheet::Rgb kWindowColour = worksheet::kWindowGreen;

// The client area and the surface held upright: the surface's design pixels are the same.
inline constexpr int kUprightClientWidth = 1110;
inline constexpr int kUprightClientHeight = 1170;
inline constexpr Rect kUprightGamen{8, 56, 1094, 638};

// The window's default font: option buttons, check boxes and instruction labels.
inline constexpr FontDesign kDefaultFont{Face::gothic, 9, false};

struct CommandButtonRow {
    const char* name;
    worksheet::CommandButton worksheet::Controls::*data;
    Rect place;
    Rect upright;
    bool flat;  // the step buttons are drawn flat in their own background colour
};

inline constexpr FontDesign kCommandFont{Face::gothic, 12, false};

// In the order of their numbers.
inline constexpr CommandButtonRow kCommandButtons[] = {
    {"Command1", &worksheet::Controls::Command1, {448, 8, 81, 33}, {424, 8, 81, 33}, false},
    {"Command2", &worksheet::Controls::Command2, {1256, 8, 81, 33}, {1021, 8, 81, 33}, false},
    {"Command3", &worksheet::Controls::Command3, {832, 8, 57, 33}, {640, 736, 57, 33}, false},
    {"Command4", &worksheet::Controls::Command4, {16, 112, 209, 33}, {8, 736, 209, 33}, true},
    {"Command5", &worksheet::Controls::Command5, {576, 8, 57, 33}, {320, 736, 57, 33}, false},
    {"Command6", &worksheet::Controls::Command6, {1176, 16, 57, 25}, {936, 16, 57, 25}, false},
    {"Command7", &worksheet::Controls::Command7, {16, 216, 209, 33}, {8, 840, 209, 33}, true},
    {"Command8", &worksheet::Controls::Command8, {48, 256, 129, 33}, {40, 880, 129, 33}, true},
    {"Command9", &worksheet::Controls::Command9, {48, 360, 137, 33}, {40, 984, 137, 33}, true},
    {"Command10", &worksheet::Controls::Command10, {16, 472, 209, 33}, {8, 1096, 209, 33}, true},
};

// All twelve sit directly on the window and form one exclusive group; a click goes to
// worksheet::pupilClicksOption with the row's id.
struct OptionButtonRow {
    const char* name;
    worksheet::OptionId id;
    Rect place;
    Rect upright;
    const char* group;  // spoken before the caption: which pen or line colour this is
};

inline constexpr OptionButtonRow kOptionButtons[] = {
    {"Option1_0", worksheet::option1(0), {928, 24, 57, 17}, {736, 752, 57, 17}, "細字"},
    {"Option1_1", worksheet::option1(1), {968, 24, 57, 17}, {776, 752, 57, 17}, "細字"},
    {"Option1_2", worksheet::option1(2), {1008, 24, 57, 17}, {816, 752, 57, 17}, "細字"},
    {"Option1_3", worksheet::option1(3), {1048, 24, 81, 17}, {856, 752, 81, 17}, "細字"},
    {"Option1_4", worksheet::option1(4), {928, 8, 57, 17}, {736, 736, 57, 17}, "太字"},
    {"Option1_5", worksheet::option1(5), {968, 8, 57, 17}, {776, 736, 57, 17}, "太字"},
    {"Option1_6", worksheet::option1(6), {1008, 8, 57, 17}, {816, 736, 57, 17}, "太字"},
    {"Option1_7", worksheet::option1(7), {1048, 8, 81, 17}, {856, 736, 81, 17}, "太字"},
    {"Option2_0", worksheet::option2(0), {640, 8, 33, 17}, {384, 736, 33, 17}, "直線の色"},
    {"Option2_1", worksheet::option2(1), {680, 8, 33, 17}, {424, 736, 33, 17}, "直線の色"},
    {"Option2_2", worksheet::option2(2), {720, 8, 33, 17}, {464, 736, 33, 17}, "直線の色"},
    {"Option2_3", worksheet::option2(3), {760, 8, 33, 17}, {504, 736, 33, 17}, "直線の色"},
};

// A click goes to worksheet::pupilClicksCheck1 with the row's index.
struct CheckBoxRow {
    const char* name;
    int index;
    Rect place;
    Rect upright;
    const char* accessibleName;
};

inline constexpr CheckBoxRow kCheckBoxes[] = {
    {"Check1_0", 0, {640, 24, 25, 17}, {384, 752, 25, 17}, "直線 1"},
    {"Check1_1", 1, {672, 24, 25, 17}, {416, 752, 25, 17}, "直線 2"},
    {"Check1_2", 2, {704, 24, 25, 17}, {448, 752, 25, 17}, "直線 3"},
    {"Check1_3", 3, {736, 24, 25, 17}, {480, 752, 25, 17}, "直線 4"},
    {"Check1_4", 4, {768, 24, 25, 17}, {512, 752, 25, 17}, "直線 5"},
};

struct LabelRow {
    const char* name;
    const worksheet::Label& (*data)(const worksheet::Controls&);
    // A label that sizes itself to its text uses only the corner; the others are fixed boxes
    // whose text wraps at the width and is cut at the height.
    Rect place;
    Rect upright;
    bool sizesItself;
    FontDesign font;
};

inline constexpr FontDesign kTitleFont{Face::gothic, 24, true};
inline constexpr worksheet::Rgb kTitleBackground{0, 128, 0};
inline constexpr worksheet::Rgb kTitleText{0, 255, 0};

inline constexpr LabelRow kLabels[] = {
    {"Label1",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label1; },
     {16, 8, 0, 0},
     {8, 8, 0, 0},
     true,
     kTitleFont},
    {"Label4_0",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label4[0]; },
     {896, 10, 0, 0},
     {704, 738, 0, 0},
     true,
     kDefaultFont},
    {"Label4_1",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label4[1]; },
     {896, 27, 0, 0},
     {704, 755, 0, 0},
     true,
     kDefaultFont},
    {"Label5_0",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label5[0]; },
     {40, 152, 185, 17},
     {32, 776, 185, 17},
     false,
     kDefaultFont},
    {"Label5_1",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label5[1]; },
     {40, 168, 193, 17},
     {32, 792, 193, 17},
     false,
     kDefaultFont},
    {"Label5_2",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label5[2]; },
     {48, 88, 185, 17},
     {40, 712, 185, 17},
     false,
     kDefaultFont},
    {"Label3_0",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label3[0]; },
     {60, 296, 153, 17},
     {52, 920, 153, 17},
     false,
     kDefaultFont},
    {"Label3_1",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label3[1]; },
     {48, 312, 177, 25},
     {40, 936, 177, 25},
     false,
     kDefaultFont},
    {"Label3_2",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label3[2]; },
     {60, 400, 153, 17},
     {52, 1024, 153, 17},
     false,
     kDefaultFont},
    {"Label3_3",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label3[3]; },
     {48, 416, 177, 25},
     {40, 1040, 177, 25},
     false,
     kDefaultFont},
    {"Label3_4",
     [](const worksheet::Controls& c) -> const worksheet::Label& { return c.Label3[4]; },
     {40, 512, 177, 25},
     {32, 1136, 177, 25},
     false,
     kDefaultFont},
};

// The order in which Tab walks the controls, the surface first.
inline constexpr const char* kTabOrder[] = {
    "gamen",     "Command1",  "Command2",  "Command3",  "Option1_0", "Option1_1", "Option1_2",
    "Option1_3", "Option1_4", "Option1_5", "Option1_6", "Option1_7", "Command5",  "Check1_0",
    "Check1_1",  "Check1_2",  "Check1_3",  "Check1_4",  "Option2_0", "Option2_1", "Option2_2",
    "Option2_3", "Command6",  "Command4",  "Command7",  "Command8",  "Command9",  "Command10",
};

}  // namespace layout
