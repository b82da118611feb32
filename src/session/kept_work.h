#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "../worksheet/history.h"

namespace worksheet {

inline constexpr std::string_view kKeepingTitle = "作業の保存";
inline constexpr std::string_view kKeepingFailedMessage =
    "作業を保存できませんでした。このまま続けられますが、ワークシートが急に終わったときは、"
    "それまでの作業は残りません。";
inline constexpr std::string_view kKeptByNewerVersionMessage =
    "前の作業は、新しい版のワークシートで保存されていたので、ここでは開けません。"
    "消さずに残してあるので、新しい版のワークシートで開くと続きができます。";

// The record of the pupil's work that outlives a crash: the construction and its stage, every
// control's state, the straight lines, the ink with its kept background, the name on the
// surface. One format for every build: little-endian, numbers by their bits, so that the same
// work gives the same bytes on the desktop and in the page, and either opens what the other
// kept. It begins with a mark and a version and ends with a checksum of all before it; what
// lies between is the version's layout (kept_layout.h, with the table of which fields are the
// pupil's document and which the moment's state), read by that version's reader and taken on
// to the newest version by the migrations that follow it (kept_format.h).
//
// Texts that no handler changes (captions, instructions) are not in it: they come from the
// worksheet as the load event made it.
inline constexpr std::uint16_t kKeptWorkVersion = 1;

std::vector<std::uint8_t> keptWork(const WorksheetData& work);

// What the mark and the version at the start of a record tell, before anything else is read:
// a record of this version, one of an older version (which this one reads and takes forward),
// one of a newer version of this program (which this one cannot read, but which is no damage:
// it is to be left where that version finds it), or neither (another program's file, a record
// cut or damaged where those stand).
enum class KeptVersion { thisVersion, olderVersion, newerVersion, none };
KeptVersion keptVersionOf(std::span<const std::uint8_t> record);

// The work in a record, over `loaded` (the worksheet after the load event), or nothing when
// the record is damaged, cut short, of another program, of a newer version (keptVersionOf
// tells that one apart) or holds values that no worksheet can have.
std::optional<WorksheetData> readKeptWork(std::span<const std::uint8_t> record,
                                          const WorksheetData& loaded);

}  // namespace worksheet
