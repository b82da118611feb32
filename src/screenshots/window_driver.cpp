/*
 * Turns a pupil's actions into calls on the window's session and pointer entry point. A button or
 * option is looked up in the layout tables, and its row number there is what the session takes;
 * the widgets are refreshed after the click. A pen stroke or drag becomes one press, a run of
 * small moves and one release.
 */
#include "window_driver.h"

#include <QLineF>
#include <algorithm>
#include <iterator>

#include "layout/form1_layout.h"

namespace screenshots {

namespace {

constexpr int kLeftButton = 1;
constexpr int kNoShift = 0;
// About the distance between two moves of a hand-held mouse.
constexpr qreal kMoveStep = 4;

}  // namespace

// Goes by the button's row in the layout table, so the button asked for must have a row there.
void WindowDriver::click(worksheet::CommandButton worksheet::Controls::*button) {
    const auto row =
        std::find_if(std::begin(layout::kCommandButtons), std::end(layout::kCommandButtons),
                     [button](const auto& r) { return r.data == button; });
    window_.session().clickCommand(
        static_cast<std::size_t>(row - std::begin(layout::kCommandButtons)));
    window_.refresh();
}

void WindowDriver::clickOption(worksheet::OptionId option) {
    const auto row =
        std::find_if(std::begin(layout::kOptionButtons), std::end(layout::kOptionButtons),
                     [option](const auto& r) { return r.id == option; });
    window_.session().clickOption(
        static_cast<std::size_t>(row - std::begin(layout::kOptionButtons)));
    window_.refresh();
}

// A path of one point, as clickAt() passes, gives a press and a release with no move between.
void WindowDriver::stroke(const std::vector<QPointF>& path) {
    if (path.empty()) {
        return;
    }
    const auto x = [](QPointF p) { return static_cast<float>(p.x()); };
    const auto y = [](QPointF p) { return static_cast<float>(p.y()); };
    using ui::PointerEvent;

    window_.pointerEvent(PointerEvent::down, kLeftButton, kNoShift, x(path.front()),
                         y(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPointF from = path[i - 1];
        const QPointF to = path[i];
        // The quotient is cut down to a whole number: 10 pixels give 2 moves of 5. A segment
        // shorter than a step still gets one move, so that its end point is reached.
        const int steps = std::max(1, static_cast<int>(QLineF(from, to).length() / kMoveStep));
        for (int s = 1; s <= steps; ++s) {
            const QPointF at = from + (to - from) * s / steps;
            window_.pointerEvent(PointerEvent::move, kLeftButton, kNoShift, x(at), y(at));
        }
    }
    window_.pointerEvent(PointerEvent::up, kLeftButton, kNoShift, x(path.back()), y(path.back()));
}

}  // namespace screenshots
