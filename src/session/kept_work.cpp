/*
 * Turns a worksheet's data into a byte record and back. Writing puts down the mark, the newest
 * version number, the layout and then a checksum. Reading works on a copy of the freshly loaded
 * worksheet: version and checksum first, then the reader for that version, the migrations up to
 * the newest, and last the range checks. A record that fails one of these gives nothing, so a
 * caller gets a whole worksheet or none. The functions that take a KeptFormat do the work, and the
 * shorter ones call them with keptFormat().
 */
#include "kept_work.h"

#include <array>

#include "kept_format.h"
#include "kept_layout.h"
#include "kept_work_reach.h"

namespace worksheet {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'I', 'A', 'W', 'K'};
constexpr std::size_t kVersionBytes = 2;
constexpr std::size_t kChecksumBytes = 4;
constexpr int kMostPenWidth = 255;

// Every version's reader, the oldest first, and the migrations between them (none yet).
constexpr std::array<KeptLayoutReader, 1> kReaders{readKeptLayout1};
constexpr std::array<KeptMigration, kReaders.size() - 1> kMigrations{};
// Raising the version without adding its reader, or the reverse, stops the build here.
static_assert(kReaders.size() == kKeptWorkVersion);

// Values that the handlers never leave outside these bounds. The circle is the one the load
// event put in place, which nothing moves; the geometry divides by its radius.
bool plausible(const WorksheetData& work, const WorksheetState& loaded) {
    const WorksheetState& st = work.state;
    auto flag = [](int v) { return v == 0 || v == 1; };
    bool strokesSound = true;
    work.ink.forEachStroke([&strokesSound](const InkStroke& s) {
        strokesSound = strokesSound && s.width >= 1 && s.width <= kMostPenWidth;
    });
    return st.stage >= Stage::idle && st.stage <= Stage::moveC && st.lineSlot >= 0 &&
           st.lineSlot <= 5 && flag(st.memoOn) && flag(st.penDown) && flag(st.lineToolOn) &&
           (st.lineDragging == 0 || st.lineDragging == 1) && st.penColor >= 0 &&
           st.penColor <= 15 && st.lineColor >= 0 && st.lineColor <= 15 &&
           st.centerX == loaded.centerX && st.centerY == loaded.centerY &&
           st.radius == loaded.radius && work.ink.drawWidth() >= 1 &&
           work.ink.drawWidth() <= kMostPenWidth && strokesSound;
}

// The version after the mark, or 0 where there is no mark and version.
std::uint16_t versionOf(std::span<const std::uint8_t> record) {
    ByteReader r(record);
    for (const std::uint8_t m : kMagic) {
        if (r.u8() != m) {
            return 0;
        }
    }
    const std::uint16_t version = r.u16();
    // ok() is asked once, after the last read, so a record that ends inside the version comes out
    // as 0.
    return r.ok() ? version : 0;
}

}  // namespace

const KeptFormat& keptFormat() {
    static constexpr KeptFormat format{kReaders, kMigrations, writeKeptLayout1};
    return format;
}

KeptVersion keptVersionIn(const KeptFormat& format, std::span<const std::uint8_t> record) {
    // A newer version may lay out and check all that follows in its own way.
    const std::uint16_t version = versionOf(record);
    return version == 0                 ? KeptVersion::none
           : version > format.newest()  ? KeptVersion::newerVersion
           : version == format.newest() ? KeptVersion::thisVersion
                                        : KeptVersion::olderVersion;
}

std::vector<std::uint8_t> keptWorkAs(const KeptFormat& format, const WorksheetData& work) {
    ByteWriter w;
    for (const std::uint8_t m : kMagic) {
        w.u8(m);
    }
    w.u16(format.newest());
    format.write(w, work);
    // The checksum is taken before its own four bytes are appended, so it covers the mark and the
    // version too.
    w.u32(crc32(w.bytes));
    return std::move(w.bytes);
}

std::optional<WorksheetData> readKeptWorkAs(const KeptFormat& format,
                                            std::span<const std::uint8_t> record,
                                            const WorksheetData& loaded) {
    const std::uint16_t version = versionOf(record);
    // At least 4 + 2 + 4 = 10 bytes must be there, or the subtraction below could wrap round.
    // Version 0 must go as well, since the reader is picked at version - 1.
    if (record.size() < kMagic.size() + kVersionBytes + kChecksumBytes || version == 0 ||
        version > format.newest()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> body = record.first(record.size() - kChecksumBytes);
    ByteReader check(record.last(kChecksumBytes));
    if (check.u32() != crc32(body)) {
        return std::nullopt;
    }
    ByteReader r(body.subspan(kMagic.size() + kVersionBytes));
    WorksheetData work = loaded;
    // Bytes left over refuse the record just as missing ones do.
    if (!format.readers[version - 1u](r, work) || !r.ok() || !r.atEnd()) {
        return std::nullopt;
    }
    // In a format of three versions, a record of version 2 is read by readers[1] and migrations[1]
    // then takes it to 3. A record of the newest version runs no migration.
    for (std::size_t step = version - 1u; step < format.migrations.size(); ++step) {
        format.migrations[step](work, loaded);
    }
    // Checked after the migrations, so the bounds apply to the newest form alone.
    if (!plausible(work, loaded.state) || !withinWorksheetReach(work, loaded)) {
        return std::nullopt;
    }
    return work;
}

std::vector<std::uint8_t> keptWork(const WorksheetData& work) {
    return keptWorkAs(keptFormat(), work);
}

KeptVersion keptVersionOf(std::span<const std::uint8_t> record) {
    return keptVersionIn(keptFormat(), record);
}

std::optional<WorksheetData> readKeptWork(std::span<const std::uint8_t> record,
                                          const WorksheetData& loaded) {
    return readKeptWorkAs(keptFormat(), record, loaded);
}

}  // namespace worksheet
