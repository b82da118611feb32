/*
 * Turns the worksheet's data into the flat run of bytes that a kept record holds, and back.
 * Writing and reading pass the same visitors over state, scene and controls, with Write or Read
 * deciding the direction; the name, the selected option and the ink are handled by hand in
 * matching order. Nothing in the bytes names a field, so order and widths alone give them meaning.
 * Reading relies on ByteReader staying failed after its first error, which lets most steps run
 * unchecked until the test before the ink is replaced.
 */
#include "kept_layout.h"

#include <string>
#include <type_traits>

namespace worksheet {

namespace {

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
    // The last byte needed is at i + more, so that index must exist: a name ending in E2 82 stops
    // here, as a third byte is due.
    if (i + more >= s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k <= more; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        code = (code << 6) | (d & 0x3F);
    }
    // The smallest code that needs this many bytes; anything lower is an overlong form. E0 80 80
    // decodes to 0, below 0x800, and is refused.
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
        // Only one byte is skipped, so the search resumes at the very next one. The surrogate ED
        // A0 80 thus becomes three U+FFFD, since A0 and 80 begin no sequence either.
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

// Each field both ways: the same visitors drive the writing and the reading, so that the two
// cannot drift apart. Captions are not kept (all but the name are the load event's; the name
// follows the scene); `parts` leaves out the moment's fields where a layout has none.
struct Write {
    ByteWriter& w;
    StateParts parts = StateParts::documentAndMoment;

    template <class T>
    void operator()(const char*, const T& v, FieldPart part) {
        if (part == FieldPart::document || parts == StateParts::documentAndMoment) {
            put(v);
        }
    }
    void put(double v) { w.f64(v); }
    void put(float v) { w.f32(v); }
    void put(int v) { w.i32(v); }
    void put(std::int16_t v) { w.i32(v); }
    void put(bool v) { w.flag(v); }
    void put(Rgb v) { w.u8(v.r), w.u8(v.g), w.u8(v.b); }
    void put(const Text&) {}
};

// The reading twin of Write: each take() must consume exactly the bytes that the put() of the same
// type produces. A field left out by `parts` consumes nothing and keeps the value `work` already
// had.
struct Read {
    ByteReader& r;
    StateParts parts = StateParts::documentAndMoment;

    template <class T>
    void operator()(const char*, T& v, FieldPart part) {
        if (part == FieldPart::document || parts == StateParts::documentAndMoment) {
            take(v);
        }
    }
    void take(double& v) { v = r.f64(); }
    void take(float& v) { v = r.f32(); }
    void take(int& v) { v = r.i32(); }
    // Written as a full i32 but accepted only from -1 to 1; any other value fails the reader, so
    // the narrowing never loses bits.
    void take(std::int16_t& v) { v = static_cast<std::int16_t>(r.within(r.i32(), -1, 1)); }
    void take(bool& v) { v = r.flag(); }
    void take(Rgb& v) { v.r = r.u8(), v.g = r.u8(), v.b = r.u8(); }
    void take(Text&) {}
};

// Sc is const when writing and plain when reading, so one template serves both. Every object's
// fields go through the visitor in the scene's own order.
template <typename Sc, typename Field>
void sceneFields(Sc& scene, Field&& field) {
    forEachSceneObject(
        scene, [&field](SceneObjectName, SceneRole, auto& object) { visitFields(object, field); });
}

// The sequence of calls here is the byte order of the controls in the record; moving, adding or
// removing one changes the layout for both directions. All are passed as document fields, so
// `parts` never leaves any out.
template <typename C, typename Field>
void controlFields(C& c, Field&& field) {
    constexpr FieldPart doc = FieldPart::document;
    auto command = [&](auto& b) {
        // The face is kept as one flag, through a local that the visitor either writes out or
        // fills in. Any face other than highlight therefore reads back as system.
        bool highlight = b.background == ButtonFace::highlight;
        field("highlight", highlight, doc);
        // Writing sees const buttons, for which this assignment would not compile; only reading
        // stores the flag back.
        if constexpr (!std::is_const_v<std::remove_reference_t<decltype(b)>>) {
            b.background = highlight ? ButtonFace::highlight : ButtonFace::system;
        }
        field("enabled", b.enabled, doc), field("visible", b.visible, doc);
        field("bold", b.bold, doc);
    };
    command(c.Command1), command(c.Command2), command(c.Command3), command(c.Command4);
    command(c.Command5), command(c.Command6), command(c.Command7), command(c.Command8);
    command(c.Command9), command(c.Command10);
    const auto each = [&](auto& array, const char* name, auto member) {
        for (auto& control : array) {
            field(name, control.*member, doc);
        }
    };
    each(c.Option1, "enabled", &OptionButton::enabled);
    each(c.Option2, "enabled", &OptionButton::enabled);
    each(c.Check1, "ticked", &CheckBox::ticked);
    field("visible", c.Label1.visible, doc);
    each(c.Label3, "visible", &Label::visible);
    each(c.Label4, "visible", &Label::visible);
    each(c.Label5, "visible", &Label::visible);
}

void writeStrokes(ByteWriter& w, const std::vector<const InkStroke*>& strokes) {
    w.u32(static_cast<std::uint32_t>(strokes.size()));
    for (const InkStroke* s : strokes) {
        w.u8(s->colour.r), w.u8(s->colour.g), w.u8(s->colour.b);
        w.u8(static_cast<std::uint8_t>(s->width));
        w.u32(static_cast<std::uint32_t>(s->points.size()));
        w.points(s->points);
    }
}

std::vector<InkStroke> readStrokes(ByteReader& r) {
    // Colour, width, point count and the two points a stroke must have: 24 bytes.
    constexpr std::size_t kLeastStrokeBytes = 3 + 1 + 4 + 2 * 8;
    const std::uint32_t count = r.u32();
    std::vector<InkStroke> strokes;
    // Checked before the resize, so that a damaged count cannot ask for a huge allocation: with
    // 100 bytes left, at most 4 strokes are believed. Dividing what is left also avoids the
    // overflow that multiplying the count could cause.
    if (!r.ok() || count > r.left() / kLeastStrokeBytes) {
        r.fail();
        return strokes;
    }
    strokes.resize(count);
    for (InkStroke& s : strokes) {
        s.colour.r = r.u8(), s.colour.g = r.u8(), s.colour.b = r.u8();
        s.width = r.u8();
        const std::uint32_t points = r.u32();
        // The same guard for the points at 8 bytes each. A stroke of fewer than two points is
        // refused, which also makes points[0] below valid.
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
        // The bounds are not in the record; they are rebuilt by starting at the first point and
        // widening over the rest. The reader has already refused numbers that are not finite.
        s.bounds = {s.points[0].x, s.points[0].y, s.points[0].x, s.points[0].y};
        for (const InkPoint p : s.points) {
            s.bounds = {std::fmin(s.bounds.left, p.x), std::fmin(s.bounds.top, p.y),
                        std::fmax(s.bounds.right, p.x), std::fmax(s.bounds.bottom, p.y)};
        }
    }
    return strokes;
}

// Gathers pointers, not copies, so the ink must stay alive and unchanged while the result is in
// use. `background` picks the strokes behind the last print, otherwise those since the last clear.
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

}  // namespace

void writeKeptFields(ByteWriter& w, const WorksheetData& work, StateParts parts) {
    const std::vector<const InkStroke*> background = strokesOf(work.ink, true);
    const std::vector<const InkStroke*> sinceClear = strokesOf(work.ink, false);
    // All but the strokes takes some 700 bytes; each stroke 8 and its points 8 each.
    std::size_t size = w.bytes.size() + 1024 + work.scene.Label7.caption.size();
    // A stroke of 100 points adds 8 + 800 bytes. The sum only sets the capacity, so that the
    // buffer need not be moved while ink is appended; a wrong estimate would cost time, not
    // correctness.
    for (const auto* strokes : {&background, &sinceClear}) {
        for (const InkStroke* s : *strokes) {
            size += 8 + s->points.size() * sizeof(InkPoint);
        }
    }
    w.bytes.reserve(size);
    // readKeptFields must take these items in exactly this order. Only the state is given `parts`;
    // the scene and the controls are written whole for every layout.
    visitFields(work.state, Write{w, parts});
    sceneFields(work.scene, Write{w});
    w.text(asUtf8(work.scene.Label7.caption));
    controlFields(work.controls, Write{w});
    w.u8(static_cast<std::uint8_t>(
        work.controls.selectedOption.array == OptionId::Array::Option1 ? 1 : 2));
    w.u8(static_cast<std::uint8_t>(work.controls.selectedOption.index));
    w.i32(work.ink.drawWidth());
    writeStrokes(w, background);
    writeStrokes(w, sinceClear);
}

// Fills `work` as it goes, so after false it may hold a mixture of old and new values and must not
// be used. Bytes left over after the ink are not checked here.
bool readKeptFields(ByteReader& r, WorksheetData& work, StateParts parts) {
    visitFields(work.state, Read{r, parts});
    sceneFields(work.scene, Read{r});
    const std::string name = r.text();
    if (!isUtf8(name)) {
        return false;
    }
    work.scene.Label7.caption = name;
    controlFields(work.controls, Read{r});
    const std::uint8_t array = r.u8();
    const std::uint8_t index = r.u8();
    // The index is tested against the size of its own array before use. A reader that has already
    // failed returns 0 for the array, which matches neither case and ends the reading.
    if (array == 1 && index < work.controls.Option1.size()) {
        work.controls.selectedOption = option1(index);
    } else if (array == 2 && index < work.controls.Option2.size()) {
        work.controls.selectedOption = option2(index);
    } else {
        return false;
    }
    const std::int32_t width = r.i32();
    std::vector<InkStroke> background = readStrokes(r);
    std::vector<InkStroke> sinceClear = readStrokes(r);
    // Catches whatever failed along the way, such as a cut number or a flag of 2, before the ink
    // in `work` is replaced.
    if (!r.ok()) {
        return false;
    }
    work.ink = Ink::made(width, background, sinceClear);
    return true;
}

void writeKeptLayout1(ByteWriter& w, const WorksheetData& work) {
    writeKeptFields(w, work, StateParts::documentAndMoment);
}

bool readKeptLayout1(ByteReader& r, WorksheetData& work) {
    return readKeptFields(r, work, StateParts::documentAndMoment);
}

}  // namespace worksheet
