/*
 * Drives a worksheet session with simulated input, turns its work into a byte record and opens
 * that record in a second session, which must hold the same work and go on alike. Small steps
 * build on one another to reach a stage or tool state, and the record is then taken from the
 * session's data. The refusal tests alter either that data or the finished bytes, mostly making
 * the checksum again so that the altered value is what the reader has to catch. A refused record
 * must leave the session as a fresh one. Random cases use fixed seeds, so a failure repeats on the
 * next run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "session/kept_work.h"
#include "session/session.h"
#include "support/event_stream.h"
#include "support/flat_ink.h"
#include "support/pupil.h"
#include "support/recording_platform.h"

namespace worksheet::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The work of a session as a record, and whether two sessions hold the same work: the same
// data, the same ink stroke by stroke, the same record.
Bytes recordOf(const Session& s) {
    return keptWork(dataOf(s.worksheet()));
}

// Compares the parts before the whole record, so a failure names the part that differs and not
// just unequal bytes. The undo history is not compared: a session opened from a record starts with
// none.
void expectSameWork(const Session& a, const Session& b) {
    const Worksheet& x = a.worksheet();
    const Worksheet& y = b.worksheet();
    EXPECT_EQ(x.state, y.state);
    EXPECT_EQ(x.scene, y.scene);
    EXPECT_EQ(x.controls, y.controls);
    EXPECT_EQ(flat(x.ink), flat(y.ink));
    EXPECT_EQ(recordOf(a), recordOf(b));
}

// Every stage and every state of the tools, each reached with the pupil's own input; the drags
// and strokes are kept while the button is still held, as a crash would find them.
struct Reach {
    const char* where;
    // Runs on a fresh session. Some of these functions hold a reference to the platform given to
    // everyStageAndTool, so that platform must outlive them.
    std::function<void(Pupil&)> act;
};

// Each placing step calls the one before it, so a later stage is reached through all the earlier
// ones. Changing a command or a click here moves every case built on it, including the fixed
// record with its pinned hash.
void pPlaced(Pupil& p) {
    p.command(4);
    p.clickAt(600, 300);
}
// The drags further down press at these same coordinates to take hold of A, so they must change
// together with this click.
void aPlaced(Pupil& p) {
    pPlaced(p);
    p.command(7);
    p.clickAt(775, 325);
}
void cPlaced(Pupil& p) {
    aPlaced(p);
    p.command(9);
    p.clickAt(525, 75);
}
void figureDone(Pupil& p) {
    cPlaced(p);
    p.command(10);
}
void penInk(Pupil& p) {
    p.command(3);
    p.stroke(100, 100, 20);
}
// The answer must be waiting in the platform before command 6 asks for the name. The outcome is
// reported only when a page is on its way, so a print that sends none is left as it is.
void printedAs(Pupil& p, RecordingPlatform& platform, const std::string& name) {
    platform.inputAnswers = {name};
    p.command(6);
    if (p.session.worksheet().pageOnItsWay) {
        p.session.pageSendFinished(PrintOutcome::printed);
    }
}

// The platform passed in must be the one the tested session runs on, because the printing cases
// put their answers into it by reference.
std::vector<Reach> everyStageAndTool(RecordingPlatform& platform) {
    std::vector<Reach> r = {
        {"the initial screen", [](Pupil&) {}},
        {"stage 1", [](Pupil& p) { p.command(4); }},
        {"stage 2", pPlaced},
        {"stage 3, P held", [](Pupil& p) { pPlaced(p), p.press(602, 301), p.move(620, 310); }},
        {"stage 4", [](Pupil& p) { pPlaced(p), p.command(7); }},
        {"stage 5", aPlaced},
        {"stage 6, A held", [](Pupil& p) { aPlaced(p), p.press(775, 325), p.move(760, 250); }},
        {"stage 7", [](Pupil& p) { aPlaced(p), p.command(9); }},
        {"stage 8", cPlaced},
        {"stage 9, C held", [](Pupil& p) { cPlaced(p), p.press(526, 75), p.move(400, 100); }},
        {"stage 10", figureDone},
        {"stage 11", [](Pupil& p) { figureDone(p), p.press(600, 300), p.move(450, 280); }},
        {"stage 12", [](Pupil& p) { figureDone(p), p.press(775, 325), p.move(700, 500); }},
        {"stage 13", [](Pupil& p) { figureDone(p), p.press(526, 75), p.move(300, 200); }},
        {"a secant from P outside",
         [](Pupil& p) { p.command(4), p.clickAt(950, 320), p.command(7), p.clickAt(775, 325); }},
        {"the pen on", [](Pupil& p) { p.command(3); }},
        {"the pen down mid-stroke",
         [](Pupil& p) { p.command(3), p.press(50, 50), p.move(80, 90); }},
        {"a zero-length segment",
         [](Pupil& p) { p.command(3), p.press(50, 50), p.move(50, 50), p.release(50, 50); }},
        {"the line tool stretching",
         [](Pupil& p) { figureDone(p), p.command(5), p.press(100, 100), p.move(300, 120); }},
        {"five lines: the tool off again",
         [](Pupil& p) {
             // The options chosen are 8, 9, 10, 11 and 8 again, since 4 % 4 is 0. The start moves
             // right from x = 0 to 40 and the end moves up from y = 300 to 296, so no two lines
             // coincide and a swapped pair would show.
             p.command(5);
             for (int i = 0; i < 5; ++i) {
                 p.option(8 + i % 4);
                 p.press(10.0f * i, 10), p.move(200, 300.0f - i), p.release(200, 300.0f - i);
             }
         }},
        {"a ticked box without a line", [](Pupil& p) { p.check(3); }},
        {"ink under the reset", [](Pupil& p) { penInk(p), p.command(1); }},
        {"ink cleared by the right button",
         [](Pupil& p) { penInk(p), p.clickAt(10, 10, kRightButton), p.stroke(30, 30, 3); }},
    };
    // The pen number is captured by value because the function runs long after this loop has
    // ended. The starting x goes from 0 for pen 0 to 140 for pen 7.
    for (int pen = 0; pen < 8; ++pen) {
        r.push_back({"pen button", [pen](Pupil& p) {
                         p.command(3), p.option(pen), p.stroke(20.0f * pen, 40, 4);
                     }});
    }
    // The colour buttons follow the eight pens, so colours 0 to 3 are options 8 to 11. The release
    // at (5, 6) differs from the last move at (3, 4), which shows which of the two ends the line.
    for (int colour = 0; colour < 4; ++colour) {
        r.push_back({"line colour", [colour](Pupil& p) {
                         p.command(5), p.option(8 + colour), p.press(1, 2), p.move(3, 4),
                             p.release(5, 6);
                     }});
    }
    // Mixes ink from before a print, ink wiped by the right button and ink drawn after the last
    // print. The names bring in multi-byte characters, leading spaces, a tab and angle brackets,
    // which must come back unchanged from the record.
    r.push_back({"printed, drawn on, cleared, printed again", [&platform](Pupil& p) {
                     penInk(p);
                     printedAs(p, platform, "山田　花子");
                     p.stroke(400, 300, 10);
                     p.clickAt(10, 10, kRightButton);
                     p.stroke(500, 300, 10);
                     printedAs(p, platform, "  <b>x</b>\t名前");
                     p.stroke(600, 300, 3);
                 }});
    // 100,000 bytes is more than a 16-bit length can count, which ends at 65,535.
    r.push_back({"a long name",
                 [&platform](Pupil& p) { printedAs(p, platform, std::string(100'000, 'x')); }});
    return r;
}

TEST(KeptWork, OpensAsItWasFromEveryStageAndEveryToolState) {
    RecordingPlatform platform;
    for (const Reach& r : everyStageAndTool(platform)) {
        SCOPED_TRACE(r.where);
        // Assigning a new value clears what the last case recorded but keeps the same object, so
        // the references held by the cases stay good.
        platform = RecordingPlatform{};
        Session original(platform);
        Pupil pupil{original};
        r.act(pupil);
        // Taken straight after the act with no release first, so a drag or stroke under way is
        // part of the record.
        const Bytes record = recordOf(original);

        // The second session gets its own platform, so whatever it knows of the work can have come
        // only from the record.
        RecordingPlatform other;
        Session opened(other, record);
        ASSERT_EQ(opened.opened(), Session::Opened::restored);
        expectSameWork(original, opened);
        EXPECT_EQ(opened.history().undoCount(), 0u) << "the history before it starts empty";
        // The pupil goes on from there alike in both.
        Pupil again{opened};
        // The release comes first to end a drag or stroke that the record caught halfway. The
        // opened session was never sent a press, so it can end it like the original only if the
        // held state was restored.
        for (Pupil* p : {&pupil, &again}) {
            p->release(700, 400);
            p->stroke(300, 500, 3);
            p->command(3);
            p->stroke(320, 520, 3);
        }
        // Compared a second time because state that looks equal at opening may still act
        // differently on the next input.
        expectSameWork(original, opened);
    }
}

// The same work gives the same bytes in every build: this suite runs natively and as
// WebAssembly, and both must make this record of a sequence through every stage, with ink, a
// print and lines. A change of the format changes it, and the version with it.
TEST(KeptWork, TheRecordOfAFixedSequenceIsTheSameInEveryBuild) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    figureDone(p);
    // 430.25, 260.5 and 700.125 are exact in binary, while 123.456 below is not, so the record
    // covers rounded values as well as exact ones.
    p.press(600, 300), p.move(430.25f, 260.5f), p.release(430.25f, 260.5f);
    p.press(775, 325), p.move(700.125f, 500), p.release(700.125f, 500);
    penInk(p);
    p.option(6);
    p.stroke(123.456f, 321.654f, 7);
    printedAs(p, platform, "山田　花子");
    p.option(3);
    p.stroke(200, 400, 3);
    p.command(5);
    p.option(9);
    p.press(10, 20), p.move(300.5f, 200.25f), p.release(310.75f, 210.125f);
    const Bytes record = recordOf(s);
    // The session hands its work to the platform by itself as the pupil goes on. The last record
    // it handed over must already include the final release, with nothing left waiting to be kept.
    ASSERT_EQ(platform.kept, record);
    // FNV-1a of the bytes, and their number.
    std::uint64_t hash = 0xcbf29ce484222325u;
    // Each byte is mixed in before the multiplication, and the unsigned product wraps at 64 bits
    // by definition, so the result is the same on every platform.
    for (const std::uint8_t b : record) {
        hash = (hash ^ b) * 0x100000001b3u;
    }
    // Checked beside the hash so that a failure tells a record of another length from one with
    // other values in the same layout.
    EXPECT_EQ(record.size(), 898u);
    EXPECT_EQ(hash, 15500522290273757071u);
}

// The record's own checksum, to make records that are sound but for one thing.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    // The common reflected CRC-32, worked bit by bit: start from all ones, shift right, and invert
    // at the end. An empty input gives 0, since the two inversions cancel. It must agree with the
    // program's own checksum, or the altered records would be refused for the wrong reason.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return c ^ 0xFFFFFFFFu;
}

// Expects a body without its checksum and appends four bytes, lowest first: a checksum of
// 0x12345678 ends the record as 78 56 34 12.
Bytes withChecksum(Bytes body) {
    const std::uint32_t c = crc32(body.data(), body.size());
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    }
    return body;
}
// Undoes withChecksum by dropping the last four bytes, so the record must have at least four.
Bytes bodyOf(const Bytes& record) {
    return Bytes(record.begin(), record.end() - 4);
}

// A small record: a figure, a stroke, a print.
Bytes smallRecord() {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    pPlaced(p);
    p.command(3);
    p.stroke(100, 100, 2);
    printedAs(p, platform, "花子");
    return recordOf(s);
}

// The work changed in one way, kept as a record with a sound checksum.
Bytes recordWith(const std::function<void(WorksheetData&)>& change) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    penInk(p);
    // The change is made to the data and not through the session, so it can set values that no
    // input leads to. The checksum is made over the changed work, which leaves the value itself as
    // the only flaw.
    WorksheetData work = dataOf(s.worksheet());
    change(work);
    return keptWork(work);
}

TEST(KeptWork, ABadRecordOpensTheInitialScreen) {
    const Bytes good = smallRecord();
    struct Bad {
        std::string what;
        Bytes record;
    };
    std::vector<Bad> bad = {
        {"empty", {}},
        {"a wrong version",
         [&] {
             Bytes b = bodyOf(good);
             // Bytes 4 and 5 hold the version, low byte first, right after the four bytes of the
             // mark.
             b[4] = 0, b[5] = 0;
             return withChecksum(b);
         }()},
        {"a newer version",
         [&] {
             Bytes b = bodyOf(good);
             // Setting the low byte alone is enough as long as the next version fits in one byte.
             b[4] = static_cast<std::uint8_t>(kKeptWorkVersion + 1);
             return withChecksum(b);
         }()},
        {"another program's mark",
         [&] {
             Bytes b = bodyOf(good);
             b[0] = 'P';
             return withChecksum(b);
         }()},
        {"a bad checksum",
         [&] {
             Bytes b = good;
             // The checksum is deliberately not made again here, so one flipped bit must be enough
             // for a refusal.
             b[b.size() / 2] ^= 0x10;
             return b;
         }()},
        {"bytes after the work", withChecksum([&] {
             Bytes b = bodyOf(good);
             // The extra byte goes in before the checksum, which covers it. Only a reader that
             // insists on having used up the whole body can refuse this record.
             b.push_back(0);
             return b;
         }())},
        {"stage 99", recordWith([](WorksheetData& w) { w.state.stage = 99; })},
        {"stage -1", recordWith([](WorksheetData& w) { w.state.stage = -1; })},
        {"pen down 2", recordWith([](WorksheetData& w) { w.state.penDown = 2; })},
        {"line slot 6", recordWith([](WorksheetData& w) { w.state.lineSlot = 6; })},
        {"line dragging -1", recordWith([](WorksheetData& w) { w.state.lineDragging = -1; })},
        {"pen colour 16", recordWith([](WorksheetData& w) { w.state.penColor = 16; })},
        {"another circle", recordWith([](WorksheetData& w) { w.state.radius = 0; })},
        {"a point not a number", recordWith([](WorksheetData& w) { w.state.ptAX = std::nan(""); })},
        {"an infinite line end",
         recordWith([](WorksheetData& w) { w.scene.Line1[0].X2 = INFINITY; })},
        {"option 9 of eight",
         recordWith([](WorksheetData& w) { w.controls.selectedOption = option1(9); })},
        {"a drawing width of 0", recordWith([](WorksheetData& w) { w.ink.setDrawWidth(0); })},
        {"a stroke of width 0", recordWith([](WorksheetData& w) {
             // Two points and a valid colour, so the width is all that is wrong. The row below
             // keeps a good width and takes away the second point instead.
             w.ink = Ink::made(3, {}, {InkStroke{kRed, 0, {{1, 1}, {2, 2}}, {}}});
         })},
        {"a stroke of one point", recordWith([](WorksheetData& w) {
             w.ink = Ink::made(3, {}, {InkStroke{kRed, 3, {{1, 1}}, {}}});
         })},
    };
    // A name that is not UTF-8 and a stroke count beyond the record, each with a sound
    // checksum: found by where the record of a changed work differs.
    const auto patched = [](const Bytes& record, std::size_t at, std::uint8_t value) {
        // The byte is put into the finished record because keptWork replaces the bad bytes of a
        // name, so a broken name can't be made through the data.
        Bytes b = bodyOf(record);
        b.at(at) = value;
        return withChecksum(b);
    };
    const auto firstDifference = [](const Bytes& a, const Bytes& b) {
        std::size_t i = 0;
        // Stops at the end of the shorter record, so if one is the beginning of the other the
        // result is the shorter length.
        while (i < a.size() && i < b.size() && a[i] == b[i]) {
            ++i;
        }
        return i;
    };
    {
        // Two names of equal length leave the layout alone, so the first difference is the name's
        // second byte. 0xC3 opens a two-byte character that the name ends before completing, and
        // 0xFF never occurs in UTF-8.
        const Bytes a = recordWith([](WorksheetData& w) { w.scene.Label7.caption = "ab"; });
        const Bytes b = recordWith([](WorksheetData& w) { w.scene.Label7.caption = "aZ"; });
        bad.push_back({"a name cut inside a character", patched(a, firstDifference(a, b), 0xC3)});
        bad.push_back({"a name with a stray byte", patched(a, firstDifference(a, b), 0xFF)});
    }
    {
        const Bytes one = recordWith([](WorksheetData& w) {
            w.ink = Ink::made(3, {}, {InkStroke{kRed, 3, {{1, 1}, {2, 2}}, {}}});
        });
        const Bytes two = recordWith([](WorksheetData& w) {
            w.ink = Ink::made(3, {},
                              {InkStroke{kRed, 3, {{1, 1}, {2, 2}}, {}},
                               InkStroke{kRed, 3, {{1, 1}, {2, 2}}, {}}});
        });
        // The records differ first in the low byte of the stroke count, 1 against 2, because what
        // stands before it is the same in both.
        const std::size_t count = firstDifference(one, two);
        bad.push_back({"more strokes than the record holds", patched(one, count, 0xFF)});
        // Steps over the 4-byte stroke count and the next 4 bytes of the stroke to the highest
        // byte of its point count. Two points become 0x7F000002, over two thousand million, which
        // the reader must refuse without trying to make room for them.
        bad.push_back({"more points than the record holds", patched(one, count + 4 + 4 + 3, 0x7F)});
    }
    // Every shorter length from 0 up is tried. The full length is left out because that record
    // opens.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        bad.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut)});
    }
    std::mt19937_64 random(18);
    // Sizes 9 and 10 lie on either side of the mark, version and checksum together: 4 + 2 + 4
    // bytes.
    for (const std::size_t size : {1u, 9u, 10u, 64u, 700u, 5000u}) {
        Bytes noise(size);
        for (std::uint8_t& b : noise) {
            b = static_cast<std::uint8_t>(random());
        }
        bad.push_back({"random bytes " + std::to_string(size), noise});
    }

    RecordingPlatform freshPlatform;
    const Session fresh(freshPlatform);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        RecordingPlatform platform;
        Session s(platform, b.record);
        EXPECT_EQ(s.opened(), Session::Opened::recordRefused);
        expectSameWork(s, fresh);
        EXPECT_EQ(platform.keeps, 0) << "nothing is kept before the pupil does something";
    }
    // The good one opens: the table's records fail each for its own reason.
    RecordingPlatform platform;
    EXPECT_EQ(Session(platform, good).opened(), Session::Opened::restored);
}

// A record of a newer version is no damage: the reader tells it apart, whatever follows its
// version (a newer format may check itself otherwise), and opens only a sound one of its own.
TEST(KeptWork, ARecordOfANewerVersionIsToldApartFromADamagedOne) {
    const Bytes good = smallRecord();
    const auto withVersion = [&good](std::uint16_t version, bool checksum) {
        Bytes b = bodyOf(good);
        // Version 0x0100 is written as 0 and then 1, so a reader that looked at the low byte alone
        // would take it for version 0.
        b[4] = static_cast<std::uint8_t>(version), b[5] = static_cast<std::uint8_t>(version >> 8);
        return checksum ? withChecksum(b) : b;
    };
    const struct {
        const char* what;
        Bytes record;
        KeptVersion version;
    } cases[] = {
        {"this version", good, KeptVersion::thisVersion},
        {"this version, damaged", Bytes(good.begin(), good.end() - 1), KeptVersion::thisVersion},
        {"the next version", withVersion(kKeptWorkVersion + 1, true), KeptVersion::newerVersion},
        {"a far newer version, laid out otherwise", withVersion(0x0100, false),
         KeptVersion::newerVersion},
        {"version 0", withVersion(0, true), KeptVersion::none},
        {"another program's mark, a higher version",
         [&] {
             Bytes b = withVersion(kKeptWorkVersion + 1, true);
             // The mark is changed after the checksum was made. The answer must still be none, as
             // the version means nothing behind a foreign mark.
             b[0] = 'P';
             return b;
         }(),
         KeptVersion::none},
        {"the mark alone", Bytes(good.begin(), good.begin() + 4), KeptVersion::none},
        {"cut inside the version", Bytes(good.begin(), good.begin() + 5), KeptVersion::none},
        {"empty", {}, KeptVersion::none},
    };
    const WorksheetData loaded = [] {
        RecordingPlatform platform;
        return dataOf(Session(platform).worksheet());
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keptVersionOf(c.record), c.version);
        // Version and soundness are separate answers: the damaged record is of this version and
        // still gives no work. Only the row equal to the good record may be read.
        EXPECT_EQ(readKeptWork(c.record, loaded).has_value(), c.record == good);
    }
}

// A name that no reader would take is kept as one it takes: the rest of the work must not be
// lost over it.
TEST(KeptWork, ANameThatIsNotUtf8IsKeptWithItsBadBytesReplaced) {
    struct Row {
        const char* name;
        const char* kept;
    };
    // Each bad byte becomes one U+FFFD, the bytes EF BF BD, so a character cut after two bytes
    // gives two of them. The literal with \xFF is split because the b after it would be read as
    // another hex digit.
    const Row rows[] = {
        {"花子", "花子"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
        {"\xE8\x8A", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Bytes record =
            recordWith([&r](WorksheetData& w) { w.scene.Label7.caption = r.name; });
        RecordingPlatform platform;
        Session s(platform, record);
        ASSERT_EQ(s.opened(), Session::Opened::restored);
        EXPECT_EQ(s.worksheet().scene.Label7.caption, r.kept);
    }
}

// Records changed at random, each with a sound checksum: opened or refused, never a crash or
// undefined behaviour, and a worksheet opened from one takes the pupil's input.
TEST(KeptWork, RecordsChangedAtRandomOpenSafely) {
    RecordingPlatform platform;
    Session source(platform);
    Pupil p{source};
    figureDone(p);
    penInk(p);
    printedAs(p, platform, "花子");
    p.stroke(200, 200, 3);
    const Bytes body = bodyOf(recordOf(source));
    std::mt19937_64 random(2026);
    int opened = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes b = body;
        // One to three bytes are changed. A draw may hit the same place twice or write the value
        // already there, so some records change less.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes; ++k) {
            b[random() % b.size()] = static_cast<std::uint8_t>(random());
        }
        RecordingPlatform other;
        // The checksum is made after the changes, so they get past it and reach the checks on the
        // values.
        Session s(other, withChecksum(b));
        if (s.opened() == Session::Opened::restored) {
            ++opened;
            // Seeded with the record's number, so a failing record meets the same 40 events again.
            EventGenerator generator(static_cast<std::uint64_t>(i));
            for (int e = 0; e < 40; ++e) {
                deliver(s, other, generator.next(s.worksheet()));
            }
        }
    }
    // Without this the test would pass with nothing tried if every changed record were refused, as
    // would happen if the checksum made here were wrong.
    EXPECT_GT(opened, 0);
}

// The work of a whole construction up to C (stage 8), changed in one way, as a record.
Bytes cPlacedRecordWith(const std::function<void(WorksheetData&)>& change) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    penInk(p);
    cPlaced(p);
    WorksheetData work = dataOf(s.worksheet());
    change(work);
    return keptWork(work);
}

// One segment from (1, 1) to the far point. The flag picks which of the two stroke lists gets it,
// the kept background or the ink since, as the bounds must hold in both.
Ink inkThrough(InkPoint far, bool background) {
    const std::vector<InkStroke> strokes = {InkStroke{kRed, 3, {{1, 1}, far}, {}}};
    return background ? Ink::made(3, strokes, {}) : Ink::made(3, {}, strokes);
}

// Positions beyond any screen, angles beyond any turn, sizes and places that nothing changes:
// no worksheet holds them, so such a record is damage, set aside. Just within the bounds, the
// same record opens.
TEST(KeptWork, ARecordWithValuesNoWorksheetHoldsIsRefused) {
    constexpr float reach = kPointerReach;
    struct Row {
        const char* what;
        std::function<void(WorksheetData&)> change;
        bool opens;
    };
    // Each row changes one value, so a refusal can be put down to that bound. The rows that open
    // keep the bounds from being drawn too tight: D may lie 64 beyond the pointer's reach but not
    // 65.
    const Row rows[] = {
        {"A far beyond any screen", [](WorksheetData& w) { w.state.ptAX = 1.12e161; }, false},
        {"a label far the other way", [](WorksheetData& w) { w.state.labelCY = -1.12e161; }, false},
        {"D just beyond the figure's reach",
         [](WorksheetData& w) { w.state.ptDX = kPointerReach + 65.0; }, false},
        {"D just within it", [](WorksheetData& w) { w.state.ptDX = kPointerReach + 64.0; }, true},
        {"P beyond the pointer's reach", [](WorksheetData& w) { w.state.ptPX = 1.5e6f; }, false},
        {"P at the pointer's reach", [=](WorksheetData& w) { w.state.ptPY = -reach; }, true},
        {"the pointer's last place beyond it", [](WorksheetData& w) { w.state.lastY = 3e38f; },
         false},
        {"an angle beyond a turn", [](WorksheetData& w) { w.state.angleA = 720.5; }, false},
        {"an angle of 1.12e161", [](WorksheetData& w) { w.state.angleC = 1.12e161; }, false},
        {"a direction below a turn back", [](WorksheetData& w) { w.state.dirPC = -1e4; }, false},
        {"an angle just past 360", [](WorksheetData& w) { w.state.dirPA = 360.5; }, true},
        {"an infinite angle", [](WorksheetData& w) { w.state.dirPA = -INFINITY; }, false},
        {"a label beyond the figure", [](WorksheetData& w) { w.scene.Label2[0].left = 1e9f; },
         false},
        {"a figure line beyond it", [](WorksheetData& w) { w.scene.Line1[3].Y2 = -1e7f; }, false},
        {"a straight line beyond the pointer's reach",
         [](WorksheetData& w) { w.scene.Line4[2].X1 = 2e6f; }, false},
        {"a marker moved far", [](WorksheetData& w) { w.scene.Shape6[0].top = -4e6f; }, false},
        {"a marker of another size", [](WorksheetData& w) { w.scene.Shape4.width = 1e30f; }, false},
        {"a marker of no size", [](WorksheetData& w) { w.scene.Shape6[1].height = 0; }, false},
        {"another circle on the surface", [](WorksheetData& w) { w.scene.Shape2.width = 1e6f; },
         false},
        {"the name moved", [](WorksheetData& w) { w.scene.Label7.left = -2e6f; }, false},
        {"ink beyond the pointer's reach",
         [](WorksheetData& w) {
             w.ink = inkThrough({2e6f, 5}, false);
         },
         false},
        {"kept ink beyond it",
         [](WorksheetData& w) {
             w.ink = inkThrough({5, -1.12e30f}, true);
         },
         false},
        {"ink at the reach",
         [=](WorksheetData& w) {
             // Exactly at the reach on both axes and in both directions, so the bound itself
             // belongs to the allowed range.
             w.ink = inkThrough({-reach, reach}, true);
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RecordingPlatform platform;
        Session s(platform, cPlacedRecordWith(r.change));
        EXPECT_EQ(s.opened(), r.opens ? Session::Opened::restored : Session::Opened::recordRefused);
    }
}

// Records with values at and around every bound and far beyond it: whatever the reader takes,
// the worksheet works on, and the record written after a move, ③, a drag of P to anywhere the
// pointer may report and a stroke is one that opens.
TEST(KeptWork, WhatTheReaderTakesIsKeptAgainAsARecordThatOpens) {
    constexpr double reach = kPointerReach;
    // Holds places that the figure's bound allows but the pointer's does not, such as reach + 17
    // and reach + 64, next to values that break both and plain angles.
    const double values[] = {0,          -1,         547,         reach,      -reach,
                             reach + 17, reach + 64, -reach - 64, reach + 65, 1e7,
                             -1.12e161,  359.75,     -90,         720,        -360};
    const float pointer[] = {500, -2e6f, 2e6f, 1e30f, -INFINITY, INFINITY, NAN, -1e6f, 1e6f, 20};
    std::mt19937_64 random(8);
    const auto any = [&] { return values[random() % std::size(values)]; };
    const auto anyPointer = [&] { return pointer[random() % std::size(pointer)]; };
    // Opens the record on a platform of its own, so the check doesn't disturb the record kept by
    // the session under test.
    const auto opens = [](const Bytes& record) {
        RecordingPlatform platform;
        return Session(platform, record).opened() == Session::Opened::restored;
    };
    int taken = 0;
    for (int i = 0; i < 1000; ++i) {
        const Bytes record = cPlacedRecordWith([&](WorksheetData& w) {
            WorksheetState& st = w.state;
            // Each of these 16 values changes with a chance of one in six, under three per record
            // on average, so enough records remain within bounds to be opened.
            for (double* v : {&st.ptAX, &st.ptAY, &st.labelAX, &st.labelAY, &st.ptBX, &st.ptBY,
                              &st.ptCX, &st.ptCY, &st.labelCX, &st.labelCY, &st.ptDX, &st.ptDY,
                              &st.angleA, &st.angleC, &st.dirPA, &st.dirPC}) {
                if (random() % 6 == 0) {
                    *v = any();
                }
            }
            for (float* v : {&st.ptPX, &st.ptPY, &st.lastX, &st.lastY, &w.scene.Line1[0].X1,
                             &w.scene.Line1[1].Y2, &w.scene.Label2[0].top, &w.scene.Shape4.left,
                             &w.scene.Line4[0].X2}) {
                if (random() % 6 == 0) {
                    *v = static_cast<float>(any());
                }
            }
            if (random() % 3 == 0) {
                st.stage = static_cast<int>(random() % (Stage::moveC + 1));
            }
            // Must come after the random changes, because it overrides the stage and places they
            // may have set. Records 0, 20, 40 and so on get dragP, and 10, 30, 50 get moveP.
            if (i % 10 == 0) {
                // A drag was under way, P at one end of the reach and the pointer last seen at
                // the other: the next move carries P as far again.
                st.stage = i % 20 == 0 ? Stage::dragP : Stage::moveP;
                st.ptPX = kPointerReach;
                st.lastX = -kPointerReach;
            }
            if (random() % 3 == 0) {
                w.ink = inkThrough({static_cast<float>(any()), static_cast<float>(any())},
                                   random() % 2 == 0);
            }
        });
        RecordingPlatform platform;
        Session s(platform, record);
        // A refusal is a valid outcome here. Only what the reader accepts has to prove itself
        // below.
        if (s.opened() != Session::Opened::restored) {
            continue;
        }
        ++taken;
        Pupil p{s};
        const WorksheetState& st = s.worksheet().state;
        // An empty record means the session has kept nothing yet, which is no failure.
        const auto keptOpens = [&](const char* after) {
            EXPECT_TRUE(platform.kept.empty() || opens(platform.kept)) << "after " << after;
        };
        p.move(anyPointer(), anyPointer(), 0);
        keptOpens("a move with no button held");
        p.command(10);
        keptOpens("③");
        // Presses where P stands after the steps before, not where the record had it, so that the
        // moves that follow drag P.
        p.press(st.ptPX, st.ptPY);
        for (int m = 0; m < 4; ++m) {
            p.move(anyPointer(), anyPointer());
        }
        p.release(anyPointer(), anyPointer());
        keptOpens("a drag");
        p.command(3);
        p.press(anyPointer(), anyPointer());
        p.move(anyPointer(), anyPointer());
        p.release(anyPointer(), anyPointer());
        keptOpens("a stroke");
    }
    // A floor on how many of the 1000 records were opened, so that stricter bounds can't quietly
    // leave the steps above with little to test.
    EXPECT_GT(taken, 150);
}

}  // namespace
}  // namespace worksheet::testing
