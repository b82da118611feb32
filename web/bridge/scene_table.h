#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "worksheet/scene.h"

namespace web {

// The objects on the surface as a plain table of numbers in the module's memory, which the page
// reads in place on every frame: no text is made on the way of a pointer move. update() brings
// it up to the scene after an event and counts the changes, so that the page draws only when
// the count moved; the captions, which change far more seldom, have a count of their own and
// go out as JSON (sceneTexts).
//
// The table: two counts (int32: the numbers', the captions'), then float32 rows in the order of
// the scene's one list (worksheet::visitMembers), each row an object's fields in visitFields'
// order but the caption: Shape2, Shape4, Shape6(0..1) as left, top, width, height, visible;
// Label2(0..4) as left, top, visible; Line1(0..3), Line4(0..4) as X1, Y1, X2, Y2, colour
// 0xRRGGBB, visible; Label7 as left, top, visible.
class SceneTable {
  public:
    static constexpr int kShapeRow = 5;
    static constexpr int kLabelRow = 3;
    static constexpr int kLineRow = 6;
    static constexpr int kNumbers = 4 * kShapeRow + 5 * kLabelRow + 9 * kLineRow + kLabelRow;

    // The table's address, after bringing it up to the scene.
    const void* update(const worksheet::Scene& scene);
    // The captions of Label2(0..4) and Label7, as a JSON array.
    const std::string& texts() const { return textsJson_; }

  private:
    struct Table {
        std::int32_t numbersRevision = 0;
        std::int32_t textsRevision = 0;
        std::array<float, kNumbers> numbers{};
    };
    Table table_;
    std::array<std::string, 6> captions_;  // Label2(0..4), Label7
    std::string textsJson_;
    bool filled_ = false;
};

}  // namespace web
