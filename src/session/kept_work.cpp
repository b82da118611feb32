#include "kept_work.h"

#include "kept_work_reach.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace worksheet {

namespace {

// The bits of a number as another type of its size. (std::bit_cast is missing from the C++
// library of the page's compiler.)
template <typename To, typename From>
To bitsAs(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &v, sizeof to);
    return to;
}

constexpr std::array<std::uint8_t, 4> kMagic{'I', 'A', 'W', 'K'};
constexpr int kMostPenWidth = 255;

// The checksum of zlib and PNG (CRC-32, reflected polynomial 0xEDB88320), eight bytes a step
// through eight tables: the record of a worksheet full of ink is made on the window's thread.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][i] = c;
    }
    for (std::size_t t = 1; t < 8; ++t) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t c = tables[t - 1][i];
            tables[t][i] = tables[0][c & 0xFF] ^ (c >> 8);
        }
    }
    return tables;
}();

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    const auto& t = kCrcTables;
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint8_t* b = bytes.data() + i;
        const std::uint32_t lo = c ^ (std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                      std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][b[4]] ^ t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]];
    }
    for (; i < bytes.size(); ++i) {
        c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

class Writer {
  public:
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(bitsAs<std::uint32_t>(v)); }
    void f64(double v) { little(bitsAs<std::uint64_t>(v), 8); }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The points of a stroke, x then y of each, as f32() writes them one by one.
    void points(const std::vector<InkPoint>& points) {
        if constexpr (std::endian::native == std::endian::little && sizeof(InkPoint) == 8 &&
                      std::is_trivially_copyable_v<InkPoint>) {
            const std::size_t at = bytes.size();
            bytes.resize(at + points.size() * sizeof(InkPoint));
            std::memcpy(bytes.data() + at, points.data(), points.size() * sizeof(InkPoint));
        } else {
            for (const InkPoint p : points) {
                f32(p.x);
                f32(p.y);
            }
        }
    }

  private:
    void little(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
};

// Reads in the writer's order; once anything is wrong it stays wrong and reads zeros.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }
    void fail() { ok_ = false; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    bool flag() {
        const std::uint8_t v = u8();
        if (v > 1) {
            fail();
        }
        return v == 1;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return finite(bitsAs<float>(u32())); }
    double f64() { return finite(bitsAs<double>(little(8))); }
    std::string text() {
        const std::uint32_t size = u32();
        if (!ok_ || size > left()) {
            fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return s;
    }
    // A whole number within [low, high].
    int within(std::int32_t v, int low, int high) {
        if (v < low || v > high) {
            fail();
            return low;
        }
        return v;
    }

  private:
    std::uint64_t little(int count) {
        if (!ok_ || left() < static_cast<std::size_t>(count)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        }
        at_ += static_cast<std::size_t>(count);
        return v;
    }
    template <typename T>
    T finite(T v) {
        if (!std::isfinite(v)) {
            fail();
            return 0;
        }
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The length of the UTF-8 sequence that begins at s[i], or 0 when none does there (a stray
// byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8SequenceAt(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        more = 1, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + more >= s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k <= more; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (d & 0x3F);
    }
    const std::uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return more + 1;
}

// Whether the bytes are UTF-8: the name goes back onto the surface as text.
bool isUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

// The name as UTF-8, each byte that begins no sequence replaced by U+FFFD: a page may hand
// over a lone surrogate as three bytes, and a record must never hold what its reader refuses.
std::string asUtf8(const std::string& s) {
    if (isUtf8(s)) {
        return s;
    }
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// One function per part, each both ways: `io` is a Writer or a Reader, and every field goes
// through `field`, so that reading and writing cannot drift apart.
struct Write {
    Writer& w;
    void operator()(const double& v) { w.f64(v); }
    void operator()(const float& v) { w.f32(v); }
    void operator()(const int& v) { w.i32(v); }
    void operator()(const std::int16_t& v) { w.i32(v); }
    void operator()(const bool& v) { w.flag(v); }
    void operator()(const Rgb& v) {
        w.u8(v.r);
        w.u8(v.g);
        w.u8(v.b);
    }
};

struct Read {
    Reader& r;
    void operator()(double& v) { v = r.f64(); }
    void operator()(float& v) { v = r.f32(); }
    void operator()(int& v) { v = r.i32(); }
    void operator()(std::int16_t& v) { v = static_cast<std::int16_t>(r.within(r.i32(), -1, 1)); }
    void operator()(bool& v) { v = r.flag(); }
    void operator()(Rgb& v) {
        v.r = r.u8();
        v.g = r.u8();
        v.b = r.u8();
    }
};

template <typename S, typename Field>
void stateFields(S& st, Field&& field) {
    field(st.ptAX), field(st.ptAY), field(st.labelAX), field(st.labelAY);
    field(st.ptBX), field(st.ptBY), field(st.ptCX), field(st.ptCY);
    field(st.labelCX), field(st.labelCY), field(st.ptDX), field(st.ptDY);
    field(st.ptPX), field(st.ptPY), field(st.centerX), field(st.centerY), field(st.radius);
    field(st.angleA), field(st.angleC), field(st.dirPA), field(st.dirPC);
    field(st.lastX), field(st.lastY), field(st.stage), field(st.lineSlot);
    field(st.memoOn), field(st.penDown), field(st.lineToolOn), field(st.lineDragging);
    field(st.penColor), field(st.lineColor);
}

template <typename Sc, typename Field>
void sceneFields(Sc& scene, Field&& field) {
    auto shape = [&](auto& s) {
        field(s.left), field(s.top), field(s.width), field(s.height), field(s.visible);
    };
    auto line = [&](auto& l) {
        field(l.X1), field(l.Y1), field(l.X2), field(l.Y2), field(l.colour), field(l.visible);
    };
    shape(scene.Shape2);
    shape(scene.Shape4);
    for (auto& s : scene.Shape6) {
        shape(s);
    }
    for (auto& l : scene.Label2) {
        field(l.left), field(l.top), field(l.visible);
    }
    for (auto& l : scene.Line1) {
        line(l);
    }
    for (auto& l : scene.Line4) {
        line(l);
    }
    field(scene.Label7.left), field(scene.Label7.top), field(scene.Label7.visible);
}

template <typename C, typename Field>
void controlFields(C& c, Field&& field) {
    auto command = [&](auto& b) {
        bool highlight = b.background == ButtonFace::highlight;
        field(highlight);
        if constexpr (!std::is_const_v<std::remove_reference_t<decltype(b)>>) {
            b.background = highlight ? ButtonFace::highlight : ButtonFace::system;
        }
        field(b.enabled), field(b.visible), field(b.bold);
    };
    command(c.Command1), command(c.Command2), command(c.Command3), command(c.Command4);
    command(c.Command5), command(c.Command6), command(c.Command7), command(c.Command8);
    command(c.Command9), command(c.Command10);
    for (auto& o : c.Option1) {
        field(o.enabled);
    }
    for (auto& o : c.Option2) {
        field(o.enabled);
    }
    for (auto& box : c.Check1) {
        field(box.ticked);
    }
    field(c.Label1.visible);
    for (auto& l : c.Label3) {
        field(l.visible);
    }
    for (auto& l : c.Label4) {
        field(l.visible);
    }
    for (auto& l : c.Label5) {
        field(l.visible);
    }
}

void writeStrokes(Writer& w, const std::vector<const InkStroke*>& strokes) {
    w.u32(static_cast<std::uint32_t>(strokes.size()));
    for (const InkStroke* s : strokes) {
        w.u8(s->colour.r), w.u8(s->colour.g), w.u8(s->colour.b);
        w.u8(static_cast<std::uint8_t>(s->width));
        w.u32(static_cast<std::uint32_t>(s->points.size()));
        w.points(s->points);
    }
}

std::vector<InkStroke> readStrokes(Reader& r) {
    constexpr std::size_t kLeastStrokeBytes = 3 + 1 + 4 + 2 * 8;
    const std::uint32_t count = r.u32();
    std::vector<InkStroke> strokes;
    if (!r.ok() || count > r.left() / kLeastStrokeBytes) {
        r.fail();
        return strokes;
    }
    strokes.resize(count);
    for (InkStroke& s : strokes) {
        s.colour.r = r.u8(), s.colour.g = r.u8(), s.colour.b = r.u8();
        s.width = r.u8();
        const std::uint32_t points = r.u32();
        if (!r.ok() || points < 2 || points > r.left() / 8) {
            r.fail();
            return {};
        }
        s.points.resize(points);
        for (InkPoint& p : s.points) {
            p.x = r.f32();
            p.y = r.f32();
        }
        if (!r.ok()) {
            return {};
        }
        s.bounds = {s.points[0].x, s.points[0].y, s.points[0].x, s.points[0].y};
        for (const InkPoint p : s.points) {
            s.bounds = {std::fmin(s.bounds.left, p.x), std::fmin(s.bounds.top, p.y),
                        std::fmax(s.bounds.right, p.x), std::fmax(s.bounds.bottom, p.y)};
        }
    }
    return strokes;
}

std::vector<const InkStroke*> strokesOf(const Ink& ink, bool background) {
    std::vector<const InkStroke*> strokes;
    auto take = [&strokes](const InkStroke& s) { strokes.push_back(&s); };
    if (background) {
        ink.forEachBackgroundStroke(take);
    } else {
        ink.forEachStrokeSinceClear(take);
    }
    return strokes;
}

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

}  // namespace

KeptVersion keptVersionOf(std::span<const std::uint8_t> record) {
    Reader r(record);
    for (const std::uint8_t m : kMagic) {
        if (r.u8() != m) {
            return KeptVersion::none;
        }
    }
    // A newer version may lay out and check all that follows in its own way.
    const std::uint16_t version = r.u16();
    return !r.ok() || version < kKeptWorkVersion ? KeptVersion::none
           : version == kKeptWorkVersion         ? KeptVersion::thisVersion
                                                 : KeptVersion::newerVersion;
}

std::vector<std::uint8_t> keptWork(const WorksheetData& work) {
    Writer w;
    const std::vector<const InkStroke*> background = strokesOf(work.ink, true);
    const std::vector<const InkStroke*> sinceClear = strokesOf(work.ink, false);
    // All but the strokes takes some 700 bytes; each stroke 8 and its points 8 each.
    std::size_t size = 1024 + work.scene.Label7.caption.size();
    for (const auto* strokes : {&background, &sinceClear}) {
        for (const InkStroke* s : *strokes) {
            size += 8 + s->points.size() * sizeof(InkPoint);
        }
    }
    w.bytes.reserve(size);
    for (const std::uint8_t m : kMagic) {
        w.u8(m);
    }
    w.u16(kKeptWorkVersion);
    stateFields(work.state, Write{w});
    sceneFields(work.scene, Write{w});
    w.text(asUtf8(work.scene.Label7.caption));
    controlFields(work.controls, Write{w});
    w.u8(static_cast<std::uint8_t>(
        work.controls.selectedOption.array == OptionId::Array::Option1 ? 1 : 2));
    w.u8(static_cast<std::uint8_t>(work.controls.selectedOption.index));
    w.i32(work.ink.drawWidth());
    writeStrokes(w, background);
    writeStrokes(w, sinceClear);
    w.u32(crc32(w.bytes));
    return std::move(w.bytes);
}

std::optional<WorksheetData> readKeptWork(std::span<const std::uint8_t> record,
                                          const WorksheetData& loaded) {
    if (record.size() < kMagic.size() + 2 + 4 ||
        keptVersionOf(record) != KeptVersion::thisVersion) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> body = record.first(record.size() - 4);
    Reader check(record.last(4));
    if (check.u32() != crc32(body)) {
        return std::nullopt;
    }
    Reader r(body.subspan(kMagic.size() + 2));  // past the mark and the version
    WorksheetData work = loaded;
    stateFields(work.state, Read{r});
    sceneFields(work.scene, Read{r});
    const std::string name = r.text();
    if (!isUtf8(name)) {
        return std::nullopt;
    }
    work.scene.Label7.caption = name;
    controlFields(work.controls, Read{r});
    const std::uint8_t array = r.u8();
    const std::uint8_t index = r.u8();
    if (array == 1 && index < work.controls.Option1.size()) {
        work.controls.selectedOption = option1(index);
    } else if (array == 2 && index < work.controls.Option2.size()) {
        work.controls.selectedOption = option2(index);
    } else {
        return std::nullopt;
    }
    const std::int32_t width = r.i32();
    std::vector<InkStroke> background = readStrokes(r);
    std::vector<InkStroke> sinceClear = readStrokes(r);
    if (!r.ok() || !r.atEnd()) {
        return std::nullopt;
    }
    work.ink = Ink::made(width, background, sinceClear);
    if (!plausible(work, loaded.state) || !withinWorksheetReach(work, loaded)) {
        return std::nullopt;
    }
    return work;
}

}  // namespace worksheet
