/*
 * Writes a worksheet as text, one value a line, each line a dotted name, a space and the value.
 * The state, the scene, the controls and the ink follow in a fixed order, so two dumps can be
 * compared line by line. All four parts share one Dump, whose prefix stays until it is set again;
 * each group of values therefore sets its own prefix before its first line.
 */
#include "exact_dump.h"

#include <cstdio>

namespace web {

namespace {

namespace ws = worksheet;

// Gathers the lines. The typed methods only turn a value into text, and line() puts the current
// prefix before the name.
class Dump {
  public:
    void number(const char* name, double value) {
        char buffer[64];
        // With no precision given, %a writes the double without rounding, and zero and minus zero
        // come out different. The longest result, such as -0x1.fffffffffffffp+1023, has 24
        // characters and fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%a", value);
        line(name, buffer);
    }
    void integer(const char* name, long long value) { line(name, std::to_string(value)); }
    // The value is copied as it is, with nothing escaped; the quotes make an empty text or a space
    // at its end visible.
    void text(const char* name, const std::string& value) { line(name, "\"" + value + "\""); }
    void flag(const char* name, bool value) { line(name, value ? "true" : "false"); }
    void rgb(const char* name, ws::Rgb c) {
        line(name, std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    // The caller gives the closing dot too, as in "state.".
    void prefix(std::string p) { prefix_ = std::move(p); }
    // Moves the text out instead of copying it, so it can be called only on a Dump that is given
    // up.
    std::string result() && { return std::move(out_); }

    // With the prefix "state.", the name "stage" and the value "2" this adds "state.stage 2". It
    // is public because ink() writes values that it has formatted itself.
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

// The fields are listed by hand: one added to WorksheetState appears in the dump only once it has
// a line here.
void state(Dump& d, const ws::WorksheetState& s) {
    d.prefix("state.");
    d.number("ptAX", s.ptAX);
    d.number("ptAY", s.ptAY);
    d.number("labelAX", s.labelAX);
    d.number("labelAY", s.labelAY);
    d.number("ptBX", s.ptBX);
    d.number("ptBY", s.ptBY);
    d.number("ptCX", s.ptCX);
    d.number("ptCY", s.ptCY);
    d.number("labelCX", s.labelCX);
    d.number("labelCY", s.labelCY);
    d.number("ptDX", s.ptDX);
    d.number("ptDY", s.ptDY);
    d.number("ptPX", s.ptPX);
    d.number("ptPY", s.ptPY);
    d.integer("centerX", s.centerX);
    d.integer("centerY", s.centerY);
    d.number("radius", s.radius);
    d.number("angleA", s.angleA);
    d.number("angleC", s.angleC);
    d.number("dirPA", s.dirPA);
    d.number("dirPC", s.dirPC);
    d.number("lastX", s.lastX);
    d.number("lastY", s.lastY);
    d.integer("stage", s.stage);
    d.integer("lineSlot", s.lineSlot);
    d.integer("memoOn", s.memoOn);
    d.integer("penDown", s.penDown);
    d.integer("lineToolOn", s.lineToolOn);
    d.integer("lineDragging", s.lineDragging);
    d.integer("penColor", s.penColor);
    d.integer("lineColor", s.lineColor);
}

// The name may carry an index: "Shape6(2)" gives lines such as "scene.Shape6(2).left".
void shape(Dump& d, const std::string& name, const ws::ShapeObject& s) {
    d.prefix("scene." + name + ".");
    d.number("left", s.left);
    d.number("top", s.top);
    d.number("width", s.width);
    d.number("height", s.height);
    d.flag("visible", s.visible);
}

// Writes a line object of the scene; Dump::line, by contrast, writes a line of text.
void line(Dump& d, const std::string& name, const ws::LineObject& l) {
    d.prefix("scene." + name + ".");
    d.number("X1", l.X1);
    d.number("Y1", l.Y1);
    d.number("X2", l.X2);
    d.number("Y2", l.Y2);
    d.rgb("colour", l.colour);
    d.flag("visible", l.visible);
}

void label(Dump& d, const std::string& name, const ws::TextObject& t) {
    d.prefix("scene." + name + ".");
    d.text("caption", t.caption);
    d.number("left", t.left);
    d.number("top", t.top);
    d.flag("visible", t.visible);
}

// Sets no prefix itself, as each helper it calls does so. The array sizes set the number of lines,
// so a longer array shows up as a difference.
void scene(Dump& d, const ws::Scene& s) {
    shape(d, "Shape2", s.Shape2);
    shape(d, "Shape4", s.Shape4);
    for (std::size_t i = 0; i < s.Shape6.size(); ++i)
        shape(d, "Shape6(" + std::to_string(i) + ")", s.Shape6[i]);
    for (std::size_t i = 0; i < s.Label2.size(); ++i)
        label(d, "Label2(" + std::to_string(i) + ")", s.Label2[i]);
    for (std::size_t i = 0; i < s.Line1.size(); ++i)
        line(d, "Line1(" + std::to_string(i) + ")", s.Line1[i]);
    for (std::size_t i = 0; i < s.Line4.size(); ++i)
        line(d, "Line4(" + std::to_string(i) + ")", s.Line4[i]);
    label(d, "Label7", s.Label7);
}

void controls(Dump& d, const ws::Controls& c) {
    d.prefix("controls.");
    d.text("caption", c.caption);
    // The buttons are separate members, so pointers to them make a loop possible. Their order here
    // gives the number in the name: index 0 is Command1, index 9 is Command10.
    const ws::CommandButton* buttons[] = {&c.Command1, &c.Command2, &c.Command3, &c.Command4,
                                          &c.Command5, &c.Command6, &c.Command7, &c.Command8,
                                          &c.Command9, &c.Command10};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const ws::CommandButton& b = *buttons[i];
        d.prefix("controls.Command" + std::to_string(i + 1) + ".");
        d.text("caption", b.caption);
        // Only whether the face is the highlight is told; all other faces give false.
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
    // The loops above left the prefix at the last option button, so it is set back here; otherwise
    // selectedOption would be written under that button's name.
    d.prefix("controls.");
    // Gives the array and the index as one text, such as "Option1(4)".
    d.text("selectedOption",
           std::string(c.selectedOption.array == ws::OptionId::Array::Option1 ? "Option1("
                                                                              : "Option2(") +
               std::to_string(c.selectedOption.index) + ")");
    for (std::size_t i = 0; i < c.Check1.size(); ++i) {
        d.prefix("controls.Check1(" + std::to_string(i) + ").");
        d.flag("ticked", c.Check1[i].ticked);
    }
    // The array's type is left open so that one body serves all three label arrays.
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
    // Makes a visitor for one group of strokes. Each visitor has its own counter from 0, so the
    // background strokes and those since the clear are numbered apart; mutable lets the counter go
    // up between calls.
    const auto strokes = [&d](const char* name) {
        return [&d, name, i = 0](const ws::InkStroke& s) mutable {
            // The value starts with the colour and the width, then takes one pair for each point:
            // "255,0,0 3 0x1p+0,0x1p+1" is a red stroke of width 3 with a point at 1, 2.
            std::string points = std::to_string(s.colour.r) + "," + std::to_string(s.colour.g) +
                                 "," + std::to_string(s.colour.b) + " " + std::to_string(s.width);
            // Holds one point at a time. A float widened to double needs at most 16 characters in
            // this form, so a pair with its space and comma takes 34.
            char buffer[64];
            for (const ws::InkPoint p : s.points) {
                std::snprintf(buffer, sizeof buffer, " %a,%a", static_cast<double>(p.x),
                              static_cast<double>(p.y));
                points += buffer;
            }
            d.prefix("ink.");
            // Goes to line() directly, so the value has no quotes. The joined name is a temporary
            // that lives until the call returns, which keeps its c_str() valid.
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
