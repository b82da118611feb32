#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "../worksheet/history.h"
#include "kept_bytes.h"
#include "kept_work.h"

namespace worksheet {

// The way a kept record is read whatever version of this program kept it: one reader per
// version, each for its own layout, and a chain of migrations, each taking the work as one
// version holds it to what the next holds. A record of version v is read by its own reader and
// then goes through the migrations from v on; records are written in the newest version only.
// The envelope is the same for all: a mark, the version (u16), the layout's bytes, a checksum.

// Reads the layout's bytes over `work` (the worksheet after the load event); false for values
// that no reader takes. What is left unread or cut short is damage, as the envelope tells.
using KeptLayoutReader = bool (*)(ByteReader& r, WorksheetData& work);
using KeptLayoutWriter = void (*)(ByteWriter& w, const WorksheetData& work);
// Takes the work read from a record of one version to what the next version holds; `loaded`
// is the worksheet after the load event, for what the older version did not keep.
using KeptMigration = void (*)(WorksheetData& work, const WorksheetData& loaded);

struct KeptFormat {
    // readers[i] reads a record of version i + 1; the last one's version is the newest.
    std::span<const KeptLayoutReader> readers;
    // migrations[i] takes the work of version i + 1 to version i + 2: one fewer than readers.
    std::span<const KeptMigration> migrations;
    // Writes the newest version's layout.
    KeptLayoutWriter write;

    std::uint16_t newest() const { return static_cast<std::uint16_t>(readers.size()); }
};

// This program's format: the readers and the migrations of every version it knows.
const KeptFormat& keptFormat();

std::vector<std::uint8_t> keptWorkAs(const KeptFormat& format, const WorksheetData& work);
KeptVersion keptVersionIn(const KeptFormat& format, std::span<const std::uint8_t> record);
std::optional<WorksheetData> readKeptWorkAs(const KeptFormat& format,
                                            std::span<const std::uint8_t> record,
                                            const WorksheetData& loaded);

}  // namespace worksheet
