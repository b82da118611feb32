#pragma once

#include <array>
#include <string_view>

namespace worksheet {

// The words in which the surface is told to a pupil who cannot see it (a screen reader speaks
// them). The figure's letters are the full-width ones of the worksheet's buttons.
struct FigureTexts {
    std::string_view noPoint = "図にはまだ点がありません。";
    std::string_view pointPrefix = "点";         // 点Ｐ
    std::string_view pointTopic = "は";          // 点Ｐは
    std::string_view pointEnd = "にあります。";  // 点Ｐは円の中心にあります。
    std::string_view atCentre = "円の中心";
    std::string_view inside = "円の内側、";
    std::string_view onCircle = "円周上、";
    std::string_view outside = "円の外側、";
    std::string_view linesDrawn = "ひいてある線：";
    std::string_view listSeparator = "、";
    std::string_view sentenceEnd = "。";
    std::string_view straightLinesBefore = "ほかに直線が";
    std::string_view straightLinesAfter = "本あります。";
    std::string_view inkShown = "メモの書きこみがあります。";
    std::string_view instruction = "指示：";
    std::string_view cursorTopic = "カーソルは";
    std::string_view chosenBefore = "矢印キーで点";
    std::string_view chosenAfter = "を動かせます。";
    std::string_view chosenCoveredBefore = "点";  // 点Ａは、近くの点Ｐに隠れて動かせません。
    std::string_view chosenCoveredMiddle = "は、近くの点";
    std::string_view chosenCoveredAfter = "に隠れて動かせません。";
    std::string_view stretching =
        "直線をのばしています。矢印キーで先を動かし、Enterキーで決め、Escキーでやめます。";
};
inline constexpr FigureTexts kFigureTexts{};

// The figure's points, each with its letter.
enum class FigurePoint { P, A, B, C, D };
struct FigurePointRow {
    FigurePoint point;
    std::string_view letter;
};
inline constexpr std::array<FigurePointRow, 5> kFigurePointLetters{{
    {FigurePoint::P, "Ｐ"},
    {FigurePoint::A, "Ａ"},
    {FigurePoint::B, "Ｂ"},
    {FigurePoint::C, "Ｃ"},
    {FigurePoint::D, "Ｄ"},
}};

// The figure's four lines, in the order of Line1(0) to Line1(3).
inline constexpr std::array<std::string_view, 4> kFigureLineNames{
    "直線ＡＢ",
    "直線ＣＤ",
    "補助線ＡＣ",
    "補助線ＢＤ",
};

// Where a point lies seen from the circle's centre, as the hour hand of a clock on the circle
// would point at it: row h - 1 is h o'clock.
inline constexpr std::array<std::string_view, 12> kClockDirections{
    "１時の方向", "２時の方向", "３時の方向", "４時の方向",   "５時の方向",   "６時の方向",
    "７時の方向", "８時の方向", "９時の方向", "１０時の方向", "１１時の方向", "１２時の方向",
};

// Counts of the straight lines, 1 to 5.
inline constexpr std::array<std::string_view, 5> kCounts{"１", "２", "３", "４", "５"};

}  // namespace worksheet
