#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "session/kept_format.h"
#include "session/kept_layout.h"
#include "session/session.h"
#include "support/flat_ink.h"
#include "support/recording_platform.h"

namespace worksheet::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record of version 1 as this program kept it, pinned: the pen's first stroke (three
// segments, kept by a print under the name 花子), the figure done, the green pen chosen and a
// second stroke still held, as a crash in the middle of it would find the work. Every later
// version of the program must open it.
constexpr std::string_view kVersion1Record =
    "4941574b01000000000000388840000000000050744000000000002889400000"
    "000000507440c6a967e4c9d171402132b971c5d36f406545cefbff6f8040e8e0"
    "81c420c052409ac8dcbdf5708040e0a5416649804640f8ec115de40985409209"
    "c0027c72804000001644000096430d0200004501000000007a43000000000000"
    "0080579ff6183f745640e2e53447b94420c0fb4a1da5d10a5b4000409b430040"
    "4c430a00000000000000010000000100000000000000000000000a0000000c00"
    "000000808943000096420000fa430000fa430100c01444008093430000104100"
    "00104101008040440000a0430000104100001041010040024406018c42000010"
    "41000010410100c0144400809d43010000484400009b430141537b43082c6743"
    "01ae4702449604f0410198812b44f1dd05440100c041440080a2434f8e8e432c"
    "9e7e43000000010080034406019642234f2844e09303440000000100c0414400"
    "80a2430080034406019642000000014f8e8e432c9e7e43234f2844e093034400"
    "0000010080bb44000000000080bb4400000000ff0000010080bb440000000000"
    "80bb4400000000ff0000010080bb44000000000080bb4400000000ff00000100"
    "80bb44000000000080bb4400000000ff0000010080bb44000000000080bb4400"
    "000000ff0000010000004100000041010f000000e5908de5898defbc9ae88ab1"
    "e5ad900001010000010100000101010000010000010100000101000000010000"
    "0101000001010001010100010101010101010100000000000000000001000000"
    "0001010100000001050600000001000000ff000003040000000000c8420000c8"
    "420000d6420000ce420000e4420000d4420000f2420000da420100000000ff00"
    "0602000000000096430000484300409b4300404c4384708972";

Bytes bytesOf(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

WorksheetData loadedWork() {
    RecordingPlatform platform;
    return dataOf(Session(platform).worksheet());
}

// The work in the pinned record, read as this program reads every record.
WorksheetData version1Work() {
    std::optional<WorksheetData> work = readKeptWork(bytesOf(kVersion1Record), loadedWork());
    EXPECT_TRUE(work.has_value());
    return work.value_or(loadedWork());
}

TEST(KeptVersions, ThePinnedRecordOfVersion1OpensAsItWasKept) {
    const Bytes record = bytesOf(kVersion1Record);
    EXPECT_EQ(keptVersionOf(record), KeptVersion::thisVersion);
    RecordingPlatform platform;
    const Session s(platform, record);
    ASSERT_EQ(s.opened(), Session::Opened::restored);
    const Worksheet& w = s.worksheet();
    EXPECT_EQ(w.state.stage, Stage::figureDone);
    EXPECT_EQ(w.state.penDown, 1);
    EXPECT_EQ(w.state.lastX, 310.5f);
    EXPECT_EQ(w.state.lastY, 204.25f);
    EXPECT_EQ(w.scene.Label7.caption.str(), "名前：花子");
    EXPECT_EQ(w.controls.selectedOption, option1(5));
    // Three segments behind the print, one of the stroke held.
    const FlatInk ink = flat(w.ink);
    EXPECT_EQ(ink.background.size(), 3u);
    ASSERT_EQ(ink.sinceClear.size(), 1u);
    EXPECT_EQ(ink.sinceClear[0].x2, 310.5f);
    // Kept again, the work gives the same bytes: version 1 is still laid out as it was.
    EXPECT_EQ(keptWork(dataOf(w)), record);
}

// A version 2 for this suite: it keeps the pupil's document alone, without the moment's state,
// and a migration takes the work of version 1 on to it by dropping the moment's fields.
void withoutTheMoment(WorksheetData& work, const WorksheetData& loaded) {
    work.state.lastX = loaded.state.lastX, work.state.lastY = loaded.state.lastY;
    work.state.penDown = loaded.state.penDown;
    work.state.lineDragging = loaded.state.lineDragging;
}

constexpr std::array<KeptLayoutReader, 2> kReaders2{
    readKeptLayout1,
    [](ByteReader& r, WorksheetData& work) {
        return readKeptFields(r, work, StateParts::documentOnly);
    },
};
constexpr std::array<KeptMigration, 1> kMigrations2{withoutTheMoment};
constexpr KeptFormat kFormat2{kReaders2, kMigrations2,
                              [](ByteWriter& w, const WorksheetData& work) {
                                  writeKeptFields(w, work, StateParts::documentOnly);
                              }};

Bytes withVersion(Bytes record, std::uint16_t version) {
    record[4] = static_cast<std::uint8_t>(version),
    record[5] = static_cast<std::uint8_t>(version >> 8);
    // The checksum of all before it, made again.
    Bytes body(record.begin(), record.end() - 4);
    const std::uint32_t c = crc32(body);
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    }
    return body;
}

TEST(KeptVersions, AfterAVersion2TheRecordOfVersion1StillOpensThroughTheMigration) {
    const WorksheetData loaded = loadedWork();
    const Bytes record1 = bytesOf(kVersion1Record);
    EXPECT_EQ(keptVersionIn(kFormat2, record1), KeptVersion::olderVersion);
    const std::optional<WorksheetData> migrated = readKeptWorkAs(kFormat2, record1, loaded);
    ASSERT_TRUE(migrated.has_value());

    // The document as version 1 kept it, the moment's state dropped.
    WorksheetData expected = version1Work();
    withoutTheMoment(expected, loaded);
    EXPECT_EQ(migrated->state, expected.state);
    EXPECT_EQ(migrated->scene, expected.scene);
    EXPECT_EQ(migrated->controls, expected.controls);
    EXPECT_EQ(flat(migrated->ink), flat(expected.ink));
    EXPECT_EQ(migrated->state.penDown, 0);

    // Written again, it is a record of version 2 without the moment's four fields, which
    // opens as the same work.
    const Bytes record2 = keptWorkAs(kFormat2, *migrated);
    EXPECT_EQ(record2.size(), record1.size() - 4 * 4);
    EXPECT_EQ(keptVersionIn(kFormat2, record2), KeptVersion::thisVersion);
    const std::optional<WorksheetData> reopened = readKeptWorkAs(kFormat2, record2, loaded);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->state, migrated->state);
    EXPECT_EQ(flat(reopened->ink), flat(migrated->ink));
    EXPECT_EQ(keptWorkAs(kFormat2, *reopened), record2);

    // This program knows no version 2: to it that record is newer, not damaged.
    EXPECT_EQ(keptVersionOf(record2), KeptVersion::newerVersion);
    EXPECT_FALSE(readKeptWork(record2, loaded).has_value());

    // To version 2, a version 3 is newer; damage is damage in either version's layout.
    const struct {
        const char* what;
        Bytes record;
        KeptVersion version;
    } refused[] = {
        {"version 3", withVersion(record2, 3), KeptVersion::newerVersion},
        {"version 2 cut short", Bytes(record2.begin(), record2.end() - 1),
         KeptVersion::thisVersion},
        {"version 2 with a byte changed",
         [&] {
             Bytes b = record2;
             b[b.size() / 2] ^= 0x01;
             return b;
         }(),
         KeptVersion::thisVersion},
        {"version 1 cut short", Bytes(record1.begin(), record1.end() - 5),
         KeptVersion::olderVersion},
        {"version 1's layout called version 2", withVersion(record1, 2), KeptVersion::thisVersion},
        {"version 2's layout called version 1", withVersion(record2, 1), KeptVersion::olderVersion},
        {"version 0", withVersion(record1, 0), KeptVersion::none},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(keptVersionIn(kFormat2, r.record), r.version);
        EXPECT_FALSE(readKeptWorkAs(kFormat2, r.record, loaded).has_value());
    }
}

}  // namespace
}  // namespace worksheet::testing
