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

// The numbers of each object's fields, in visitFields' order; captions go out as texts.
class RowWriter {
  public:
    explicit RowWriter(float* at) : at_(at) {}
    void operator()(const char*, float v, ws::FieldPart) { *at_++ = v; }
    void operator()(const char*, bool v, ws::FieldPart) { *at_++ = v ? 1.0f : 0.0f; }
    void operator()(const char*, ws::Rgb v, ws::FieldPart) { *at_++ = rgbOf(v); }
    void operator()(const char*, const ws::Text&, ws::FieldPart) {}

  private:
    float* at_;
};

}  // namespace

const void* SceneTable::update(const ws::Scene& scene) {
    std::array<float, kNumbers> numbers{};
    RowWriter w(numbers.data());
    ws::forEachSceneObject(scene, [&w](ws::SceneObjectName, ws::SceneRole, const auto& object) {
        ws::visitFields(object, w);
    });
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
        captions_.back() = scene.Label7.caption.str();
        j.value(captions_.back());
        j.endArray();
        textsJson_ = j.text();
        ++table_.textsRevision;
    }
    filled_ = true;
    return &table_;
}

}  // namespace web
