// The page's way into the core: plain C functions that the shell (main.js) calls. The window's
// layout comes from the same table as the desktop window's (layout/form1_layout.h); the current
// data of the controls and the scene go out as JSON after each handler, the ink as numbers.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "exact_dump.h"
#include "ink_output.h"
#include "json_writer.h"
#include "layout/form1_layout.h"
#include "scene_table.h"
#include "session/kept_work.h"
#include "session/session.h"
#include "web_platform.h"
#include "worksheet/scene.h"

namespace {

namespace ws = worksheet;

// The page's one worksheet, as the desktop program has one per window, opened from the work
// that the page kept, or from nothing.
struct Page {
    Page() : session(platform) { platform.attachScene(session.worksheet().scene); }
    explicit Page(std::span<const std::uint8_t> kept) : session(platform, kept) {
        platform.attachScene(session.worksheet().scene);
    }
    web::WebPlatform platform;
    ws::Session session;
    web::InkOutput ink;
    web::SceneTable sceneTable;
};

std::unique_ptr<Page>& page() {
    static std::unique_ptr<Page> thePage;
    return thePage;
}

// The text of the last answer handed to the page, valid until the next call.
web::JsonWriter& answer() {
    static web::JsonWriter writer;
    return writer;
}

void rect(web::JsonWriter& j, layout::Rect r) {
    j.key("x").value(r.x).key("y").value(r.y).key("width").value(r.width).key("height").value(
        r.height);
}

// A row's place in a viewport taller than wide, beside the design's.
void upright(web::JsonWriter& j, layout::Rect r) {
    j.key("upright").beginObject();
    rect(j, r);
    j.endObject();
}

void font(web::JsonWriter& j, layout::FontDesign f) {
    j.key("font").beginObject();
    j.key("face").value(f.face == layout::Face::gothic ? "gothic" : "mincho");
    j.key("points").value(f.points).key("bold").value(f.bold);
    j.endObject();
}

void colour(web::JsonWriter& j, std::string_view name, ws::Rgb c) {
    j.key(name).beginArray().value(int{c.r}).value(int{c.g}).value(int{c.b}).endArray();
}

const ws::OptionButton& optionData(const ws::Controls& c, ws::OptionId id) {
    return id.array == ws::OptionId::Array::Option1 ? c.Option1[id.index] : c.Option2[id.index];
}

// An object of the scene, one key for each of its fields.
template <class Object>
void sceneObject(web::JsonWriter& j, const Object& object) {
    struct Field {
        web::JsonWriter& j;
        void operator()(const char* name, float v, ws::FieldPart) { j.key(name).value(double{v}); }
        void operator()(const char* name, bool v, ws::FieldPart) { j.key(name).value(v); }
        void operator()(const char* name, ws::Rgb v, ws::FieldPart) { colour(j, name, v); }
        void operator()(const char* name, const ws::Text& v, ws::FieldPart) {
            j.key(name).value(v);
        }
    };
    j.beginObject();
    ws::visitFields(object, Field{j});
    j.endObject();
}

}  // namespace

extern "C" {

// Opens the worksheet, as a window opening: from the `size` bytes of kept work at `kept` (which
// the page allocated with wsAllocate and this frees), or through the load event when `kept` is
// null (nothing kept) or the record is refused. Gives how it opened: 0 fresh, 1 restored, 2 the
// record refused, 3 fresh beside a record of a newer version, which the page leaves where it
// lies for that version.
EMSCRIPTEN_KEEPALIVE int wsStart(std::uint8_t* kept, int size) {
    const std::vector<std::uint8_t> record(kept, kept + (kept != nullptr && size > 0 ? size : 0));
    std::free(kept);
    page().reset();
    if (kept != nullptr && ws::keptVersionOf(record) == ws::KeptVersion::newerVersion) {
        page() = std::make_unique<Page>();
        return 3;
    }
    page() = kept != nullptr ? std::make_unique<Page>(record) : std::make_unique<Page>();
    switch (page()->session.opened()) {
        case ws::Session::Opened::fresh:
            return 0;
        case ws::Session::Opened::restored:
            return 1;
        case ws::Session::Opened::recordRefused:
            return 2;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* wsAllocate(int size) {
    return static_cast<std::uint8_t*>(std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1));
}

// The window's design (needs no worksheet): client area, surface, colours, fonts, every control's
// row, tab order.
EMSCRIPTEN_KEEPALIVE const char* wsLayout() {
    web::JsonWriter& j = answer();
    j.clear();
    j.beginObject();
    j.key("client").beginObject();
    j.key("width").value(layout::kClientWidth).key("height").value(layout::kClientHeight);
    j.endObject();
    j.key("gamen").beginObject();
    rect(j, layout::kGamen);
    upright(j, layout::kUprightGamen);
    j.endObject();
    j.key("uprightClient").beginObject();
    j.key("width").value(layout::kUprightClientWidth);
    j.key("height").value(layout::kUprightClientHeight);
    j.endObject();
    colour(j, "windowColour", layout::kWindowColour);
    colour(j, "titleBackground", layout::kTitleBackground);
    colour(j, "titleText", layout::kTitleText);
    colour(j, "highlight", ws::kHighlightYellow);
    font(j, layout::kDefaultFont);
    j.key("commandFont").beginObject();
    font(j, layout::kCommandFont);
    j.endObject();
    const ws::Controls c;  // the captions of the design
    j.key("commands").beginArray();
    for (const layout::CommandButtonRow& row : layout::kCommandButtons) {
        j.beginObject().key("name").value(row.name);
        rect(j, row.place);
        upright(j, row.upright);
        j.key("flat").value(row.flat).key("caption").value((c.*row.data).caption);
        j.key("focusesSurface").value(ws::focusesSurface(row.data));
        // "メモ" and "直線" stay on once pressed, their captions bold while on.
        j.key("toggles").value(row.data == &ws::Controls::Command3 ||
                               row.data == &ws::Controls::Command5);
        j.endObject();
    }
    j.endArray();
    j.key("options").beginArray();
    for (const layout::OptionButtonRow& row : layout::kOptionButtons) {
        j.beginObject().key("name").value(row.name);
        rect(j, row.place);
        upright(j, row.upright);
        j.key("group").value(row.group).key("caption").value(optionData(c, row.id).caption);
        j.endObject();
    }
    j.endArray();
    j.key("checks").beginArray();
    for (const layout::CheckBoxRow& row : layout::kCheckBoxes) {
        j.beginObject().key("name").value(row.name);
        rect(j, row.place);
        upright(j, row.upright);
        j.key("accessibleName").value(row.accessibleName);
        j.key("caption").value(c.Check1[row.index].caption);
        j.endObject();
    }
    j.endArray();
    j.key("labels").beginArray();
    for (const layout::LabelRow& row : layout::kLabels) {
        j.beginObject().key("name").value(row.name);
        rect(j, row.place);
        upright(j, row.upright);
        j.key("sizesItself").value(row.sizesItself);
        font(j, row.font);
        j.endObject();
    }
    j.endArray();
    j.key("tabOrder").beginArray();
    for (const char* name : layout::kTabOrder) {
        j.value(name);
    }
    j.endArray();
    j.key("surface").beginObject();
    j.key("width").value(ws::kSurfaceWidth).key("height").value(ws::kSurfaceHeight);
    colour(j, "circleColour", ws::kCircleColour);
    j.key("circleWidth").value(ws::kCircleWidth);
    colour(j, "markerP", ws::kMarkerPColour);
    colour(j, "markerAC", ws::kMarkerAcColour);
    j.key("figureLineWidth").value(ws::kFigureLineWidth);
    j.key("straightLineWidth").value(ws::kStraightLineWidth);
    j.endObject();
    j.endObject();
    return j.text().c_str();
}

// What the controls show now, in the rows' order of the layout.
EMSCRIPTEN_KEEPALIVE const char* wsControls() {
    web::JsonWriter& j = answer();
    const ws::Controls& c = page()->session.worksheet().controls;
    j.clear();
    j.beginObject();
    j.key("caption").value(c.caption);
    j.key("commands").beginArray();
    for (const layout::CommandButtonRow& row : layout::kCommandButtons) {
        const ws::CommandButton& b = c.*row.data;
        j.beginObject();
        j.key("caption").value(b.caption);
        j.key("highlight").value(b.background == ws::ButtonFace::highlight);
        j.key("enabled").value(b.enabled).key("visible").value(b.visible).key("bold").value(b.bold);
        j.endObject();
    }
    j.endArray();
    j.key("options").beginArray();
    for (const layout::OptionButtonRow& row : layout::kOptionButtons) {
        const ws::OptionButton& o = optionData(c, row.id);
        j.beginObject().key("caption").value(o.caption).key("enabled").value(o.enabled);
        j.key("selected").value(c.selectedOption == row.id).endObject();
    }
    j.endArray();
    j.key("checks").beginArray();
    for (const layout::CheckBoxRow& row : layout::kCheckBoxes) {
        const ws::CheckBox& box = c.Check1[row.index];
        j.beginObject().key("caption").value(box.caption).key("ticked").value(box.ticked);
        j.endObject();
    }
    j.endArray();
    j.key("labels").beginArray();
    for (const layout::LabelRow& row : layout::kLabels) {
        const ws::Label& l = row.data(c);
        j.beginObject().key("text").value(l.text).key("visible").value(l.visible).endObject();
    }
    j.endArray();
    j.endObject();
    return j.text().c_str();
}

// The objects on the surface, in the order they are drawn.
EMSCRIPTEN_KEEPALIVE const char* wsScene() {
    web::JsonWriter& j = answer();
    const ws::Scene& s = page()->session.worksheet().scene;
    j.clear();
    j.beginObject();
    ws::visitMembers(s, [&j](const char* name, ws::SceneRole, const auto& member) {
        j.key(name);
        if constexpr (requires { member.size(); }) {
            j.beginArray();
            for (const auto& object : member) {
                sceneObject(j, object);
            }
            j.endArray();
        } else {
            sceneObject(j, member);
        }
    });
    j.endObject();
    return j.text().c_str();
}

// The objects on the surface as numbers, read in place by the page (scene_table.h).
EMSCRIPTEN_KEEPALIVE const void* wsSceneTable() {
    Page& p = *page();
    return p.sceneTable.update(p.session.worksheet().scene);
}

// The captions of the surface's labels, when wsSceneTable's count of them moved.
EMSCRIPTEN_KEEPALIVE const char* wsSceneTexts() {
    return page()->sceneTable.texts().c_str();
}

// The click of the command button in this row of the layout. A click may wait for a box.
EMSCRIPTEN_KEEPALIVE void wsCommandClick(int row) {
    if (row < 0) {
        return;
    }
    ws::Session& session = page()->session;
    session.clickCommand(static_cast<std::size_t>(row));
    // The browser's print dialog has closed: the page is out of the worksheet's hands.
    if (page()->platform.takeHandedOverPage()) {
        session.pageSendFinished(ws::PrintOutcome::printed);
    }
}

EMSCRIPTEN_KEEPALIVE void wsOptionClick(int row) {
    if (row >= 0) {
        page()->session.clickOption(static_cast<std::size_t>(row));
    }
}

EMSCRIPTEN_KEEPALIVE void wsCheckClick(int row) {
    if (row >= 0) {
        page()->session.clickCheck(static_cast<std::size_t>(row));
    }
}

// kind: 0 down, 1 move, 2 up; buttons and shift as the core takes them; surface pixels.
EMSCRIPTEN_KEEPALIVE void wsPointer(int kind, int buttons, int shift, float x, float y) {
    ws::Session& session = page()->session;
    switch (kind) {
        case 0:
            // The ink drawn from this press on is a stroke that undo takes back as a whole.
            page()->ink.remember();
            session.pointerDown(buttons, shift, x, y);
            break;
        case 1:
            session.pointerMove(buttons, shift, x, y);
            break;
        case 2:
            session.pointerUp(buttons, shift, x, y);
            break;
        default:
            break;
    }
}

// Ctrl+Z and Ctrl+Y: whether anything was undone or redone.
EMSCRIPTEN_KEEPALIVE int wsUndo() {
    return page()->session.undo() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int wsRedo() {
    return page()->session.redo() ? 1 : 0;
}

// The browser's store refused the work: the pupil is told once. It may wait for the box.
EMSCRIPTEN_KEEPALIVE void wsKeepingFailed() {
    page()->session.keepingFailed();
}

// The record of a newer version was left and the work is kept in another slot: the core says
// so in a box (the caller waits for it, as for wsKeepingFailed).
EMSCRIPTEN_KEEPALIVE void wsKeptWorkOfNewerVersionLeft() {
    page()->session.keptWorkOfNewerVersionLeft();
}

// What of the ink the page must draw since it last asked (ink_output.h). `canvases` says what
// the page's canvases hold first: 0 what the page drew before, 1 nothing (white, made anew at
// another resolution), 2 the ink as it is now, taken from a picture of it that the page kept.
EMSCRIPTEN_KEEPALIVE const std::int32_t* wsInk(int canvases) {
    static constexpr std::int32_t kNothing[4] = {};
    if (!page()) {
        return kNothing;
    }
    Page& p = *page();
    if (canvases == 1) {
        p.ink.forgetShown();
    } else if (canvases == 2) {
        p.ink.shownFromPicture(p.session.worksheet().ink);
    }
    return p.ink.update(p.session.worksheet().ink);
}

// --- The surface's keys (session/surface_keyboard.h) ---------------------------------------

// key: 0 ←, 1 →, 2 ↑, 3 ↓, 4 Return (Enter, Space), 5 Escape, 6 P, 7 A, 8 C; shift: Shift held.
// 1 when the key did anything, with 2 when it changed any control (most keys change only what
// stands on the surface, which the page then shows without the controls).
EMSCRIPTEN_KEEPALIVE int wsSurfaceKey(int key, int shift) {
    constexpr ws::SurfaceKey kKeys[] = {
        ws::SurfaceKey::left,    ws::SurfaceKey::right,   ws::SurfaceKey::up,
        ws::SurfaceKey::down,    ws::SurfaceKey::press,   ws::SurfaceKey::escape,
        ws::SurfaceKey::chooseP, ws::SurfaceKey::chooseA, ws::SurfaceKey::chooseC,
    };
    if (key < 0 || key >= static_cast<int>(std::size(kKeys))) {
        return 0;
    }
    ws::Session& session = page()->session;
    const ws::Controls before = session.worksheet().controls;
    const bool handled = session.surfaceKey(kKeys[key], shift != 0);
    return (handled ? 1 : 0) | (session.worksheet().controls == before ? 0 : 2);
}

EMSCRIPTEN_KEEPALIVE void wsSurfaceFocusLost() {
    page()->session.surfaceFocusLost();
}

EMSCRIPTEN_KEEPALIVE void wsSurfaceFocused() {
    page()->session.surfaceFocused();
}

// The keyboard's cursor and the ring of the chosen point, in surface pixels, each [x, y] or null.
EMSCRIPTEN_KEEPALIVE const char* wsKeyboardMarks() {
    web::JsonWriter& j = answer();
    const ws::SurfaceKeyboard::Marks marks = page()->session.keyboardMarks();
    j.clear();
    j.beginObject();
    for (const auto& [name, at] :
         {std::pair{"cursor", marks.cursor}, std::pair{"ring", marks.ring}}) {
        j.key(name).beginArray();
        if (at) {
            j.value(at->x).value(at->y);
        }
        j.endArray();
    }
    j.endObject();
    return j.text().c_str();
}

// The whole figure in words, the surface's description.
EMSCRIPTEN_KEEPALIVE const char* wsDescription() {
    static std::string words;
    words = page()->session.describeSurface();
    return words.c_str();
}

// The words for what the last call changed, for the page's live region, and their revision,
// which grows with each new words (the same words again too).
EMSCRIPTEN_KEEPALIVE const char* wsAnnouncement() {
    return page()->session.announcement().words.c_str();
}

EMSCRIPTEN_KEEPALIVE double wsAnnouncementRevision() {
    return static_cast<double>(page()->session.announcement().revision);
}

// Every value of the worksheet, exactly, for comparing with the desktop program's core.
EMSCRIPTEN_KEEPALIVE const char* wsExactDump() {
    static std::string dump;
    dump = web::exactDump(page()->session.worksheet());
    return dump.c_str();
}

}  // extern "C"
