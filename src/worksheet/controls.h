#pragma once

#include <array>

#include "text.h"

namespace worksheet {

// What the window's controls show, as plain data. Places, sizes and fonts are fixed and
// are the shells' (layout/form1_layout.h); everything that a handler can change is here.

enum class ButtonFace { system, highlight };  // highlight: RGB 255,255,128

struct CommandButton {
    Text caption;
    ButtonFace background = ButtonFace::system;  // shown by the graphical step buttons only
    bool enabled = true;
    bool visible = true;
    bool bold = false;
    friend bool operator==(const CommandButton&, const CommandButton&) = default;
};

struct OptionButton {
    Text caption;
    bool enabled = true;
    friend bool operator==(const OptionButton&, const OptionButton&) = default;
};

struct CheckBox {
    Text caption;
    bool ticked = false;
    friend bool operator==(const CheckBox&, const CheckBox&) = default;
};

struct Label {
    Text text;
    bool visible = true;
    friend bool operator==(const Label&, const Label&) = default;
};

// One of the twelve option buttons, which form a single group.
struct OptionId {
    enum class Array { Option1, Option2 };
    Array array = Array::Option1;
    int index = 0;
    friend constexpr bool operator==(OptionId, OptionId) = default;
};

inline constexpr OptionId option1(int index) {
    return {OptionId::Array::Option1, index};
}
inline constexpr OptionId option2(int index) {
    return {OptionId::Array::Option2, index};
}

struct Controls {
    Text caption;  // the window's title bar

    CommandButton Command1{"初期画面"};
    CommandButton Command2{"終了"};
    CommandButton Command3{"メモ"};
    CommandButton Command4{"①　点Ｐをとる", ButtonFace::highlight};
    CommandButton Command5{"直線"};
    CommandButton Command6{"印刷"};
    CommandButton Command7{"②　点Ｐを通る２本の直線"};
    CommandButton Command8{"直線ＡＢをひく"};
    CommandButton Command9{"直線ＣＤをひく"};
    CommandButton Command10{"③　補助線をひく"};

    std::array<OptionButton, 8> Option1{{
        {"赤"},
        {"緑"},
        {"青"},
        {"消しゴム"},
        {"赤"},
        {"緑"},
        {"青"},
        {"消しゴム"},
    }};
    std::array<OptionButton, 4> Option2{{{"赤"}, {"緑"}, {"青"}, {"黒"}}};
    // The group's one selection: one of the twelve is always selected.
    OptionId selectedOption = option1(0);

    std::array<CheckBox, 5> Check1{{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}};

    Label Label1{"円周角の定理を使った証明"};
    std::array<Label, 5> Label3{{
        {"円周上でクリックしましょう。"},
        {"　点Ａをドラッグして直線ＡＢの向きを決めましょう。"},
        {"円周上でクリックしましょう。"},
        {"　点Ｃをドラッグして直線ＣＤの向きを決めましょう。"},
        {"　点Ａや、点Ｃ、点Ｐをドラッグして図形を動かしましょう。"},
    }};
    std::array<Label, 2> Label4{{{"太字"}, {"細字"}}};
    std::array<Label, 3> Label5{{
        {"白い画面をクリックしましょう。"},
        {"点Ｐをドラッグして位置を決めましょう。"},
        {"このボタンから始めましょう。"},
    }};

    OptionButton& option(OptionId id) {
        return id.array == OptionId::Array::Option1 ? Option1[id.index] : Option2[id.index];
    }
    friend bool operator==(const Controls&, const Controls&) = default;
};

}  // namespace worksheet
