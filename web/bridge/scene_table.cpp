/*
 * Writes the scene's objects into a local row of floats and copies that over the kept table only
 * when it differs, so an event that moves nothing leaves the count alone. Captions take a second
 * path, compared with their kept copies. The first call passes through both paths whatever the
 * scene holds.
 */
#include "scene_table.h"

#include <cstring>

#include "json_writer.h"

namespace web {

namespace ws = worksheet;

namespace {

float rgbOf(ws::Rgb c) {
    // With components up to 255 the result stays below 2^24, so a float holds it exactly: 255,
    // 128, 0 gives 16744448.
    return static_cast<float>((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) |
                              std::uint32_t{c.b});
}

// The pointer only moves forward and knows no end, so the calls in update() must add up to
// kNumbers: 20 + 15 + 54 + 3 = 92 floats.
class RowWriter {
  public:
    explicit RowWriter(float* at) : at_(at) {}
    void shape(const ws::ShapeObject& s) {
        put({s.left, s.top, s.width, s.height, s.visible ? 1.0f : 0.0f});
    }
    void label(const ws::TextObject& t) { put({t.left, t.top, t.visible ? 1.0f : 0.0f}); }
    void line(const ws::LineObject& l) {
        put({l.X1, l.Y1, l.X2, l.Y2, rgbOf(l.colour), l.visible ? 1.0f : 0.0f});
    }

  private:
    void put(std::initializer_list<float> values) {
        for (const float v : values) {
            *at_++ = v;
        }
    }
    float* at_;
};

}  // namespace

const void* SceneTable::update(const ws::Scene& scene) {
    std::array<float, kNumbers> numbers{};
    RowWriter w(numbers.data());
    // The order of these calls is the table's layout; changing it means changing the page's reader
    // too.
    w.shape(scene.Shape2);
    w.shape(scene.Shape4);
    for (const ws::ShapeObject& s : scene.Shape6) {
        w.shape(s);
    }
    for (const ws::TextObject& t : scene.Label2) {
        w.label(t);
    }
    for (const ws::LineObject& l : scene.Line1) {
        w.line(l);
    }
    for (const ws::LineObject& l : scene.Line4) {
        w.line(l);
    }
    w.label(scene.Label7);
    // Compared by their bits: a position that is not a number is a change when it comes.
    if (!filled_ || std::memcmp(numbers.data(), table_.numbers.data(), sizeof numbers) != 0) {
        table_.numbers = numbers;
        ++table_.numbersRevision;
    }

    // The captions are compared as they are; their JSON is made only when one changed.
    const auto captionsChanged = [&] {
        for (std::size_t i = 0; i < scene.Label2.size(); ++i) {
            if (scene.Label2[i].caption.str() != captions_[i]) {
                return true;
            }
        }
        return scene.Label7.caption.str() != captions_.back();
    };
    if (!filled_ || captionsChanged()) {
        JsonWriter j;
        j.beginArray();
        for (std::size_t i = 0; i < scene.Label2.size(); ++i) {
            captions_[i] = scene.Label2[i].caption.str();
            j.value(captions_[i]);
        }
        // The last slot belongs to Label7, after the five of Label2.
        captions_.back() = scene.Label7.caption.str();
        j.value(captions_.back());
        j.endArray();
        textsJson_ = j.text();
        ++table_.textsRevision;
    }
    // Set only after both checks: captions that are all empty would otherwise equal the fresh
    // copies, and no JSON would be made.
    filled_ = true;
    return &table_;
}

}  // namespace web
