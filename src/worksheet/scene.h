#pragma once

#include <array>
#include <concepts>
#include <type_traits>

#include "colour.h"
#include "text.h"
#include "worksheet_state.h"

namespace worksheet {

// The objects that stand on the drawing surface, above its ink. Positions are surface pixels,
// handed over in single precision. Kinds, sizes and colours that never change are constants.

struct LineObject {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Rgb colour = kBlack;
    bool visible = false;
    friend bool operator==(const LineObject&, const LineObject&) = default;
};

struct ShapeObject {
    float left = 0, top = 0, width = 9, height = 9;
    bool visible = false;
    friend bool operator==(const ShapeObject&, const ShapeObject&) = default;
};

struct TextObject {
    Text caption;
    float left = 0, top = 0;
    bool visible = false;
    friend bool operator==(const TextObject&, const TextObject&) = default;
};

// Straight lines are parked out of sight at this x, beyond the right edge of the surface.
inline constexpr float kParkedX = 1500;

inline constexpr int kSurfaceWidth = 1094;
inline constexpr int kSurfaceHeight = 638;

// How far from the surface's corner, along either axis, a position taken from the pointer lies:
// a drag keeps reporting the pointer off the surface, as far as the screens reach, which is a
// few tens of thousands of pixels. What lies farther is taken at this distance, and P, the one
// point that a drag carries along, stays within it too.
inline constexpr float kPointerReach = 1'000'000;

inline constexpr Rgb kCircleColour = kBlack;
inline constexpr int kCircleWidth = 4;
inline constexpr int kMarkerSize = 9;
inline constexpr Rgb kMarkerPColour = kRed;
inline constexpr Rgb kMarkerAcColour = kBlack;
inline constexpr int kFigureLineWidth = 3;
inline constexpr int kStraightLineWidth = 4;

struct Scene {
    ShapeObject Shape2{0, 0, 0, 0, true};  // the circle: black outline, not filled
    ShapeObject Shape4;                    // marker of P: red disc
    std::array<ShapeObject, 2> Shape6;     // markers of A and C: black discs
    std::array<TextObject, 5> Label2{{
        {"Ｐ"},
        {"Ａ"},
        {"Ｂ"},
        {"Ｃ"},
        {"D"},
    }};
    std::array<LineObject, 4> Line1;  // AB, CD, auxiliary AC, auxiliary BD: black
    std::array<LineObject, 5> Line4{{
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
    }};
    TextObject Label7{"", 8, 8, true};  // the pupil's name, white on white on the screen
    friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace worksheet

namespace worksheet {

// The fields of each kind of object, in the order of their declaration: visit(name, field,
// part), as visitFields of the state gives them. Every object is part of the pupil's document.
template <class Object, class Visit>
requires std::same_as<std::remove_const_t<Object>, LineObject>
void visitFields(Object& l, Visit&& visit) {
    constexpr FieldPart doc = FieldPart::document;
    visit("X1", l.X1, doc), visit("Y1", l.Y1, doc), visit("X2", l.X2, doc), visit("Y2", l.Y2, doc);
    visit("colour", l.colour, doc), visit("visible", l.visible, doc);
}

template <class Object, class Visit>
requires std::same_as<std::remove_const_t<Object>, ShapeObject>
void visitFields(Object& s, Visit&& visit) {
    constexpr FieldPart doc = FieldPart::document;
    visit("left", s.left, doc), visit("top", s.top, doc);
    visit("width", s.width, doc), visit("height", s.height, doc);
    visit("visible", s.visible, doc);
}

template <class Object, class Visit>
requires std::same_as<std::remove_const_t<Object>, TextObject>
void visitFields(Object& t, Visit&& visit) {
    constexpr FieldPart doc = FieldPart::document;
    visit("caption", t.caption, doc);
    visit("left", t.left, doc), visit("top", t.top, doc), visit("visible", t.visible, doc);
}

// What an object of the scene is to those who draw it.
enum class SceneRole { circle, markerP, markerAC, pointLabel, figureLine, straightLine, name };

// The scene's members, each once, in the one order in which the kept record, the page's table
// and the desktop's list of what it shows take them: visit(name, role, member), the member
// being one object or an array of objects of that role.
template <class S, class Visit>
requires std::same_as<std::remove_const_t<S>, Scene>
void visitMembers(S& scene, Visit&& visit) {
    visit("Shape2", SceneRole::circle, scene.Shape2);
    visit("Shape4", SceneRole::markerP, scene.Shape4);
    visit("Shape6", SceneRole::markerAC, scene.Shape6);
    visit("Label2", SceneRole::pointLabel, scene.Label2);
    visit("Line1", SceneRole::figureLine, scene.Line1);
    visit("Line4", SceneRole::straightLine, scene.Line4);
    visit("Label7", SceneRole::name, scene.Label7);
}

// Where an object stands in the scene: its member, and its index in an array member (-1 for a
// member that is one object).
struct SceneObjectName {
    const char* member;
    int index;
};

// The scene's objects one by one, in visitMembers' order: visit(name, role, object).
template <class S, class Visit>
requires std::same_as<std::remove_const_t<S>, Scene>
void forEachSceneObject(S& scene, Visit&& visit) {
    visitMembers(scene, [&visit](const char* member, SceneRole role, auto& m) {
        using Member = std::remove_const_t<std::remove_reference_t<decltype(m)>>;
        if constexpr (std::same_as<Member, LineObject> || std::same_as<Member, ShapeObject> ||
                      std::same_as<Member, TextObject>) {
            visit(SceneObjectName{member, -1}, role, m);
        } else {
            int index = 0;
            for (auto& object : m) {
                visit(SceneObjectName{member, index++}, role, object);
            }
        }
    });
}

}  // namespace worksheet
