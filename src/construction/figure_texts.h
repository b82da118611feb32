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

    // Where a point stands exactly: in pixels from the circle's centre, or in degrees on the
    // circle, counted counter-clockwise from the right (3 o'clock), as in mathematics.
    std::string_view exactOpen = "（";
    std::string_view exactClose = "）";
    std::string_view fromCentre = "中心から";
    std::string_view right = "右へ";
    std::string_view left = "左へ";
    std::string_view up = "上へ";
    std::string_view down = "下へ";
    std::string_view degrees = "度";

    // What the keys do now, told with each change and at the end of the description.
    std::string_view hintPlaceP = "矢印キーでカーソルを動かし、Enterキーで点Ｐを置きます。";
    std::string_view hintPlaceA =
        "矢印キーでカーソルを円周にそって動かし、Enterキーで点Ａを置きます。";
    std::string_view hintPlaceC =
        "矢印キーでカーソルを円周にそって動かし、Enterキーで点Ｃを置きます。";
    std::string_view hintLine = "矢印キーでカーソルを動かし、Enterキーで直線をひきはじめます。";
    std::string_view hintChoose = "Ｐ、Ａ、Ｃのキーで、矢印キーで動かす点を選べます。";
    std::string_view hintMemo = "メモはマウスか指で書きます。";

    // What the surface is, told once, when it first takes the keyboard focus.
    std::string_view surfaceIntro = "ここは、円に点と線をかいて証明の図をつくる白い画面です。";

    // The changes a pupil makes with the controls.
    std::string_view memoOn = "メモ：オン。";
    std::string_view memoOff = "メモ：オフ。";
    std::string_view lineToolOn = "直線：オン。";
    std::string_view lineToolOff = "直線：オフ。";
    std::string_view straightLineDrawnBefore = "直線";  // 直線１をひきました。
    std::string_view straightLineDrawnAfter = "をひきました。";
    std::string_view straightLineGoneAfter = "を消しました。";
    std::string_view inkGone = "メモの書きこみはありません。";
    std::string_view pointGoneAfter = "はありません。";  // 点Ａはありません。
    std::string_view linesGone = "図の線はありません。";
    std::string_view chosenOption = "を選びました。";  // 太字の赤を選びました。
    std::string_view optionGroupJoin = "の";
    std::string_view resetDone = "初期画面にもどりました。図、メモ、直線を消しました。";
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
