/*
 * Keeps the pen's strokes as linked nodes, newest first, that copies of an ink share through
 * reference counts. Drawing extends the newest node in place while one ink alone holds it, and
 * otherwise puts a fresh node in front. Keeping a background moves the current chain into a new
 * layer above the earlier layers, so a later clear drops only what was drawn after it. Nodes add
 * their size to a shared byte counter and take it off when they are freed.
 */
#include "ink.h"

#include <algorithm>
#include <utility>

namespace worksheet {

namespace {

void widen(InkBounds& b, InkPoint p) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
}

}  // namespace

// A node and its count of owners come in one allocation (make_shared); its points in another.
std::size_t Ink::bytesOf(const InkStroke& s) {
    constexpr std::size_t kOwnersCount = 2 * sizeof(long);
    return kOwnersCount + sizeof(Node) + s.points.capacity() * sizeof(InkPoint);
}

// Counted in the memory that the node's own ink shares, which the node gives back when it goes,
// whichever copy of the ink it is in now.
void Ink::recount(Node& n) {
    const std::size_t now = bytesOf(n.stroke);
    // Only the difference reaches the total: when a stroke's capacity goes from 2 to 4 points of 8
    // bytes, bytes rises by 16.
    n.memory->bytes = n.memory->bytes - n.accounted + now;
    n.accounted = now;
}

Ink::Node::~Node() {
    if (memory) {
        memory->bytes -= accounted;
    }
    // Unlinks the older nodes that only this one holds before they go, one at a time.
    std::shared_ptr<Node> next = std::move(older);
    // A count of 1 means that next alone holds the node. Its older link is moved out before the
    // assignment frees it, so its own destructor finds nothing to walk. A node that another ink
    // still holds ends the loop and keeps the rest of the chain.
    while (next && next.use_count() == 1) {
        next = std::move(next->older);
    }
}

Ink::Layer::~Layer() {
    std::shared_ptr<const Layer> next = std::move(below);
    while (next && next.use_count() == 1) {
        // The cast is allowed because layers are created as non-const objects, and with a count of
        // 1 nobody else reads this one.
        next = std::move(const_cast<Layer&>(*next).below);
    }
}

void Ink::drawSegment(InkPoint from, InkPoint to, Rgb colour) {
    Node* n = newest_.get();
    const bool continues = n != nullptr && n->stroke.points.back() == from &&
                           n->stroke.colour == colour && n->stroke.width == drawWidth_;
    if (continues && newest_.use_count() == 1) {
        n->stroke.points.push_back(to);
        widen(n->stroke.bounds, to);
    } else {
        if (n != nullptr && newest_.use_count() == 1) {
            // The stroke that stops growing gives back what it reserved for points to come.
            n->stroke.points.shrink_to_fit();
            recount(*n);
        }
        auto fresh = std::make_shared<Node>();
        fresh->stroke.colour = colour;
        fresh->stroke.width = drawWidth_;
        fresh->stroke.points = {from, to};
        fresh->stroke.bounds = {from.x, from.y, from.x, from.y};
        widen(fresh->stroke.bounds, to);
        fresh->older = std::move(newest_);
        fresh->memory = memory_;
        newest_ = std::move(fresh);
        n = newest_.get();
    }
    recount(*n);
}

void Ink::keepAsBackground() {
    // Without strokes since the clear no layer is added, so the background pointer stays the same
    // and the ink still equals its earlier copies.
    if (newest_) {
        auto layer = std::make_shared<Layer>();
        layer->newest = std::move(newest_);
        layer->below = std::move(background_);
        background_ = std::move(layer);
    }
}

void Ink::settle() {
    if (newest_ && newest_.use_count() == 1) {
        Node& n = *newest_;
        n.stroke.points.shrink_to_fit();
        recount(n);
    }
}

std::size_t Ink::segments() const {
    std::size_t count = 0;
    // A line continued in a new node repeats the joint point there: 3 points and then 2 give 2 + 1
    // = 3 segments.
    forEachStroke([&count](const InkStroke& s) { count += s.points.size() - 1; });
    return count;
}

std::vector<const InkStroke*> Ink::oldestFirst(const Node* newest) const {
    std::vector<const InkStroke*> strokes;
    for (const Node* n = newest; n != nullptr; n = n->older.get()) {
        strokes.push_back(&n->stroke);
    }
    std::reverse(strokes.begin(), strokes.end());
    return strokes;
}

Ink::Mark Ink::mark() const {
    Mark m;
    m.background_ = background_;
    m.hadBackground_ = background_ != nullptr;
    m.newest_ = newest_;
    m.newestPoints_ = newest_ ? newest_->stroke.points.size() : 0;
    return m;
}

bool Ink::Mark::sameBackgroundAs(const Ink& ink) const {
    // An expired pointer and an absent one both lock to null, so the flag tells a background that
    // is gone from none at all.
    return hadBackground_ == (ink.background_ != nullptr) &&
           background_.lock().get() == static_cast<const void*>(ink.background_.get());
}

bool Ink::Mark::sameAs(const Ink& ink) const {
    if (!sameBackgroundAs(ink)) {
        return false;
    }
    if (newestPoints_ == 0) {
        return !ink.newest_;
    }
    // The same node may have grown in place since the mark, so its point count is compared too.
    return ink.newest_ && newest_.lock().get() == static_cast<const void*>(ink.newest_.get()) &&
           ink.newest_->stroke.points.size() == newestPoints_;
}

Ink::NodePtr Ink::chainOf(const std::vector<InkStroke>& strokes,
                          const std::shared_ptr<InkMemory>& memory) {
    NodePtr newest;
    // Strokes come oldest first: each node links to the one before it, and the last becomes the
    // head.
    for (const InkStroke& s : strokes) {
        auto n = std::make_shared<Node>();
        n->stroke = s;
        n->stroke.points.shrink_to_fit();
        n->older = std::move(newest);
        n->memory = memory;
        n->accounted = bytesOf(n->stroke);
        memory->bytes += n->accounted;
        newest = std::move(n);
    }
    return newest;
}

Ink Ink::made(int drawWidth, const std::vector<InkStroke>& background,
              const std::vector<InkStroke>& sinceClear) {
    Ink ink;
    ink.drawWidth_ = drawWidth;
    if (!background.empty()) {
        auto layer = std::make_shared<Layer>();
        layer->newest = chainOf(background, ink.memory_);
        ink.background_ = std::move(layer);
    }
    ink.newest_ = chainOf(sinceClear, ink.memory_);
    return ink;
}

}  // namespace worksheet
