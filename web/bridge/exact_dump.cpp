/*
 * Writes a worksheet as plain text, one value a line, so that two worksheets can be compared by
 * comparing strings. One Dump collects the lines while the state, the scene, the controls and the
 * ink are walked in a fixed order. The walkers share its current prefix, which stays in force
 * until it is replaced, so each sets its own before writing. Fields of the state and of scene
 * objects reach the Dump through the Field visitor, while controls and ink strokes are written by
 * hand.
 */
#include "exact_dump.h"

#include <cstdio>

namespace web {

namespace {

namespace ws = worksheet;

// A line is the prefix, the name, a space and the value: prefix "state." with name "ptPX" starts
// the line "state.ptPX ".
class Dump {
  public:
    // Hexadecimal floating point loses no bits, where a rounded decimal could print two different
    // values alike. The longest finite double takes 24 characters, well within the buffer.
    void number(const char* name, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%a", value);
        line(name, buffer);
    }
    void integer(const char* name, long long value) { line(name, std::to_string(value)); }
    // The quotes keep an empty text, or one with spaces at its ends, visible in the line.
    void text(const char* name, const std::string& value) { line(name, "\"" + value + "\""); }
    void flag(const char* name, bool value) { line(name, value ? "true" : "false"); }
    void rgb(const char* name, ws::Rgb c) {
        line(name, std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    void prefix(std::string p) { prefix_ = std::move(p); }
    // Moves the text out, so it can be called only on a Dump that is given up, as the last step.
    std::string result() && { return std::move(out_); }

    void line(const char* name, const std::string& value) {
        out_ += prefix_;
        out_ += name;
        out_ += ' ';
        out_ += value;
        out_ += '\n';
    }

  private:
    std::string prefix_;
    std::string out_;
};

// Each field by its kind: numbers exact, whole numbers, flags, colours, texts.
struct Field {
    // The overload is picked by the field's type. Without the one for bool, a flag would be
    // promoted to int and print as 1 instead of true. A float widens to double without changing
    // its value.
    Dump& d;
    void operator()(const char* name, double v, ws::FieldPart) { d.number(name, v); }
    void operator()(const char* name, float v, ws::FieldPart) { d.number(name, v); }
    void operator()(const char* name, int v, ws::FieldPart) { d.integer(name, v); }
    void operator()(const char* name, std::int16_t v, ws::FieldPart) { d.integer(name, v); }
    void operator()(const char* name, bool v, ws::FieldPart) { d.flag(name, v); }
    void operator()(const char* name, ws::Rgb v, ws::FieldPart) { d.rgb(name, v); }
    void operator()(const char* name, const ws::Text& v, ws::FieldPart) { d.text(name, v); }
};

void state(Dump& d, const ws::WorksheetState& s) {
    d.prefix("state.");
    ws::visitFields(s, Field{d});
}

void scene(Dump& d, const ws::Scene& s) {
    // A negative index marks an object that is not an element of an array, and its name then gets
    // no brackets; index 2 gives "scene.", the member's name and "(2).".
    ws::forEachSceneObject(s, [&d](ws::SceneObjectName at, ws::SceneRole, const auto& object) {
        std::string prefix = std::string("scene.") + at.member;
        if (at.index >= 0) {
            prefix += '(';
            prefix += std::to_string(at.index);
            prefix += ')';
        }
        d.prefix(prefix + ".");
        ws::visitFields(object, Field{d});
    });
}

void controls(Dump& d, const ws::Controls& c) {
    d.prefix("controls.");
    d.text("caption", c.caption);
    // The printed number comes from the place in this array, not from the member's name, so the
    // order must stay: the entry at i = 2 prints as Command3.
    const ws::CommandButton* buttons[] = {&c.Command1, &c.Command2, &c.Command3, &c.Command4,
                                          &c.Command5, &c.Command6, &c.Command7, &c.Command8,
                                          &c.Command9, &c.Command10};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const ws::CommandButton& b = *buttons[i];
        d.prefix("controls.Command" + std::to_string(i + 1) + ".");
        d.text("caption", b.caption);
        // Only whether the face is the highlight one is kept; other faces all print as false.
        d.flag("highlight", b.background == ws::ButtonFace::highlight);
        d.flag("enabled", b.enabled);
        d.flag("visible", b.visible);
        d.flag("bold", b.bold);
    }
    for (std::size_t i = 0; i < c.Option1.size(); ++i) {
        d.prefix("controls.Option1(" + std::to_string(i) + ").");
        d.flag("enabled", c.Option1[i].enabled);
    }
    for (std::size_t i = 0; i < c.Option2.size(); ++i) {
        d.prefix("controls.Option2(" + std::to_string(i) + ").");
        d.flag("enabled", c.Option2[i].enabled);
    }
    // The loops above left the prefix at the last option button, so it is set back before a value
    // of the controls as a whole.
    d.prefix("controls.");
    d.text("selectedOption",
           std::string(c.selectedOption.array == ws::OptionId::Array::Option1 ? "Option1("
                                                                              : "Option2(") +
               std::to_string(c.selectedOption.index) + ")");
    for (std::size_t i = 0; i < c.Check1.size(); ++i) {
        d.prefix("controls.Check1(" + std::to_string(i) + ").");
        d.flag("ticked", c.Check1[i].ticked);
    }
    // Generic, so that the label arrays may differ in type and length.
    const auto labels = [&](const char* name, const auto& array) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            d.prefix(std::string("controls.") + name + "(" + std::to_string(i) + ").");
            d.text("text", array[i].text);
            d.flag("visible", array[i].visible);
        }
    };
    labels("Label3", c.Label3);
    labels("Label4", c.Label4);
    labels("Label5", c.Label5);
}

// Every stroke of the ink, one a line: its colour, its width and its points, exact.
void ink(Dump& d, const ws::Ink& ink) {
    d.prefix("ink.");
    d.integer("drawWidth", ink.drawWidth());
    // Each call makes a new visitor with its own counter, so both lists below are numbered from 0.
    const auto strokes = [&d](const char* name) {
        return [&d, name, i = 0](const ws::InkStroke& s) mutable {
            std::string points = std::to_string(s.colour.r) + "," + std::to_string(s.colour.g) +
                                 "," + std::to_string(s.colour.b) + " " + std::to_string(s.width);
            // Two of the longest finite doubles with the space and the comma take 50 characters,
            // so a point fits.
            char buffer[64];
            for (const ws::InkPoint p : s.points) {
                std::snprintf(buffer, sizeof buffer, " %a,%a", static_cast<double>(p.x),
                              static_cast<double>(p.y));
                points += buffer;
            }
            d.prefix("ink.");
            d.line((std::string(name) + "(" + std::to_string(i++) + ")").c_str(), points);
        };
    };
    ink.forEachBackgroundStroke(strokes("background"));
    ink.forEachStrokeSinceClear(strokes("sinceClear"));
}

}  // namespace

std::string exactDump(const worksheet::Worksheet& w) {
    Dump d;
    state(d, w.state);
    scene(d, w.scene);
    controls(d, w.controls);
    ink(d, w.ink);
    return std::move(d).result();
}

}  // namespace web
