#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "colour.h"

namespace worksheet {

// A point of the pen's path, in surface pixels, as the pointer delivered it.
struct InkPoint {
    float x = 0, y = 0;
    friend constexpr bool operator==(InkPoint, InkPoint) = default;
};

// The box that a stroke's points span, without the pen's width.
struct InkBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(InkBounds, InkBounds) = default;
};

// Segments drawn one after another with one pen: each from a point to the next, in order. A
// segment of length zero is drawn too, as a dot of the pen's width.
struct InkStroke {
    Rgb colour;
    int width = 0;
    std::vector<InkPoint> points;  // two or more
    InkBounds bounds;
};

// What memory the strokes of one worksheet hold, wherever they are kept: its ink, the copies
// that undo keeps, a record on its way to the disk.
struct InkMemory {
    std::size_t bytes = 0;
};

// The ink of the drawing surface, as the worksheet's own data: the strokes of the memo pen and
// the eraser since the last clear, above the background picture that a clear brings back and a
// print keeps. The shells only draw it.
//
// Copies are cheap and share their strokes: a stroke never changes once another copy can see
// it, so that undo keeps every state of the ink as a copy and two copies compare by pointers.
// Only the stroke being drawn grows in place, while no copy shares it.
class Ink {
  public:
    Ink() : memory_(std::make_shared<InkMemory>()) {}

    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels; }

    // A segment of the pen at the drawing width. It continues the newest stroke when it starts
    // where that one ends with the same colour and width; otherwise it begins a stroke.
    void drawSegment(InkPoint from, InkPoint to, Rgb colour);
    // Back to the background picture.
    void clear() { newest_.reset(); }
    // The picture as it stands becomes the background picture.
    void keepAsBackground();

    bool blank() const { return !newest_ && !background_; }
    std::size_t segments() const;
    // What all copies of this worksheet's ink hold, the history's included.
    std::size_t bytesHeld() const { return memory_->bytes; }
    // Gives back what the newest stroke reserved for points that never came. Once a copy is
    // kept, that stroke cannot grow in place any more.
    void settle();

    // The strokes of the background picture, then those drawn since the last clear, each
    // oldest first: the order in which they are drawn.
    template <typename F>
    void forEachBackgroundStroke(F&& visit) const;
    template <typename F>
    void forEachStrokeSinceClear(F&& visit) const;
    template <typename F>
    void forEachStroke(F&& visit) const {
        forEachBackgroundStroke(visit);
        forEachStrokeSinceClear(visit);
    }

    // One state of the ink as a shell saw it, to tell later what changed since. It keeps no
    // stroke alive and no stroke from growing.
    class Mark {
      public:
        Mark() = default;
        bool sameBackgroundAs(const Ink& ink) const;
        bool sameAs(const Ink& ink) const;

      private:
        friend class Ink;
        // Weak, so that a stroke of a mark that nobody else holds is gone: an address in use
        // again is never taken for it.
        std::weak_ptr<const void> background_;
        std::weak_ptr<const void> newest_;
        bool hadBackground_ = false;
        std::size_t newestPoints_ = 0;  // 0 when the marked ink had no strokes since a clear
    };
    Mark mark() const;

    // When the ink is the marked one with segments added (a stroke drawn on), visits each new
    // segment in the order drawn, as visit(from, to, colour, width), and returns true. Returns
    // false, visiting nothing, when it changed otherwise: the shell then draws it anew.
    template <typename F>
    bool forEachSegmentSince(const Mark& mark, F&& visit) const;

    friend bool operator==(const Ink& a, const Ink& b) {
        return a.newest_ == b.newest_ && a.background_ == b.background_ &&
               a.drawWidth_ == b.drawWidth_;
    }

    // For the record of kept work: a new ink with the given background and strokes.
    static Ink made(int drawWidth, const std::vector<InkStroke>& background,
                    const std::vector<InkStroke>& sinceClear);

  private:
    struct Node;
    struct Layer;
    using NodePtr = std::shared_ptr<Node>;

    static std::size_t bytesOf(const InkStroke& s);

    static NodePtr chainOf(const std::vector<InkStroke>& strokes,
                           const std::shared_ptr<InkMemory>& memory);
    std::vector<const InkStroke*> oldestFirst(const Node* newest) const;
    static void recount(Node& n);

    NodePtr newest_;                           // the newest stroke since the last clear, or none
    std::shared_ptr<const Layer> background_;  // the newest kept layer, or none
    std::shared_ptr<InkMemory> memory_;        // shared by every copy and every stroke
    int drawWidth_ = 0;
};

// A stroke in the chain of strokes, newest first. The chain is freed one node after another,
// so that a long one cannot exhaust the stack.
struct Ink::Node {
    InkStroke stroke;
    std::shared_ptr<Node> older;
    std::shared_ptr<InkMemory> memory;
    std::size_t accounted = 0;  // bytes counted in memory for this node

    ~Node();
};

// A background kept by a print: the strokes since the clear before it, above the layers kept
// before it.
struct Ink::Layer {
    std::shared_ptr<Node> newest;
    std::shared_ptr<const Layer> below;
    ~Layer();
};

template <typename F>
void Ink::forEachBackgroundStroke(F&& visit) const {
    std::vector<const Layer*> layers;
    for (const Layer* l = background_.get(); l != nullptr; l = l->below.get()) {
        layers.push_back(l);
    }
    for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
        for (const InkStroke* s : oldestFirst((*l)->newest.get())) {
            visit(*s);
        }
    }
}

template <typename F>
void Ink::forEachStrokeSinceClear(F&& visit) const {
    for (const InkStroke* s : oldestFirst(newest_.get())) {
        visit(*s);
    }
}

template <typename F>
bool Ink::forEachSegmentSince(const Mark& mark, F&& visit) const {
    if (!mark.sameBackgroundAs(*this)) {
        return false;
    }
    // The marked newest stroke, or the clear it stood on, must lie in the chain: the strokes
    // after it (and its own points after the marked ones) are what was drawn since. Only a
    // short way back is looked at; a longer way is drawn anew.
    constexpr int kMostNewStrokes = 64;
    std::vector<const Node*> newer;
    const Node* n = newest_.get();
    const void* markedNewest = mark.newest_.lock().get();
    if (mark.newestPoints_ != 0 && markedNewest == nullptr) {
        return false;  // the marked stroke is gone: undone or cleared
    }
    while (n != nullptr && n != markedNewest) {
        if (newer.size() == kMostNewStrokes) {
            return false;
        }
        newer.push_back(n);
        n = n->older.get();
    }
    if (n != markedNewest) {
        return false;
    }
    auto segmentsFrom = [&visit](const InkStroke& s, std::size_t first) {
        for (std::size_t i = first; i + 1 < s.points.size(); ++i) {
            visit(s.points[i], s.points[i + 1], s.colour, s.width);
        }
    };
    if (n != nullptr) {
        segmentsFrom(n->stroke, mark.newestPoints_ - 1);
    }
    for (auto s = newer.rbegin(); s != newer.rend(); ++s) {
        segmentsFrom((*s)->stroke, 0);
    }
    return true;
}

}  // namespace worksheet
