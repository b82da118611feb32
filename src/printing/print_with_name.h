#pragma once

#include <string_view>

#include "../worksheet/worksheet.h"

namespace worksheet {

inline constexpr std::string_view kPrintTitle = "印刷";
inline constexpr std::string_view kNamePrompt =
    "名前を入力してください。\r\r名前を入力しないと印刷できません。";
inline constexpr std::string_view kNamePrefix = "名前：";
inline constexpr std::string_view kStillSendingMessage =
    "前のページをまだプリンターに送っています。少し待ってから、もう一度押してください。";

// Why a page did not come out, and what the pupil can do.
inline constexpr std::string_view kNoPrinterMessage =
    "印刷できませんでした。使えるプリンターがありません。";
inline constexpr std::string_view kNoAnswerMessage =
    "印刷できませんでした。プリンターが応答しません。";
inline constexpr std::string_view kRefusedMessage =
    "印刷できませんでした。プリンターがページを受け付けませんでした。";
inline constexpr std::string_view kPdfOfferMessage =
    "\n\nページをPDFファイルに保存して提出できます。もう一度「印刷」を押すと、印刷をやり直します。";
inline constexpr std::string_view kSavePdfButton = "PDFで保存…";
inline constexpr std::string_view kCloseButton = "閉じる";

inline constexpr std::string_view kSavePdfTitle = "PDFで保存";
inline constexpr std::string_view kFolderNotWritableMessage =
    "このフォルダーには保存できません。別の場所を選んでください。";
inline constexpr std::string_view kDiskFullMessage =
    "ディスクに空きがないため保存できませんでした。別の場所を選んでください。";
inline constexpr std::string_view kCannotCreateMessage =
    "この名前のファイルは作れません。別の名前か場所を選んでください。";
inline constexpr std::string_view kSaveFailedMessage =
    "保存できませんでした。別の場所を選んでください。";

// "印刷": asks for the pupil's name, writes it into the name label, keeps the ink as the
// background and sends the window on one landscape page to the default printer. The printer
// is looked for while the pupil types; the outcome comes back through pageSendFinished().
void command6Click(Worksheet& ws);

// The print job's outcome, on the window's thread. A page that did not come out is told, with
// the reason, and offered as a PDF file; the name label and the kept ink stay either way.
void pageSendFinished(Worksheet& ws, PrintOutcome outcome);

// Asks for the name as "印刷" does and saves the page as a PDF file instead of printing it.
void savePdfWithName(Worksheet& ws);

}  // namespace worksheet
