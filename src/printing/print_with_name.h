#pragma once

#include <string_view>

#include "../worksheet/worksheet.h"

namespace worksheet {

inline constexpr std::string_view kPrintTitle = "印刷";
inline constexpr std::string_view kNamePrompt =
    "名前を入力してください。\r\r名前を入力しないと印刷できません。";
inline constexpr std::string_view kNamePrefix = "名前：";
inline constexpr std::string_view kNoPrinterMessage =
    "使えるプリンターがありません。何も印刷されていません。";
inline constexpr std::string_view kPrintFailedMessage =
    "印刷できませんでした。プリンターを確かめて、もう一度「印刷」を押してください。";

// "印刷": asks for the pupil's name and prints the window on one landscape page.
void command6Click(Worksheet& ws);

}  // namespace worksheet
