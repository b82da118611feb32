#include "window_driver.h"

#include <QLineF>
#include <algorithm>

#include "session/pointer_routing.h"
#include "worksheet/control_changes.h"

namespace screenshots {

namespace {

constexpr int kLeftButton = 1;
constexpr int kNoShift = 0;
// About the distance between two moves of a hand-held mouse.
constexpr qreal kMoveStep = 4;

}  // namespace

void WindowDriver::click(void (*handler)(worksheet::Worksheet&)) {
    handler(window_.worksheet());
    window_.refresh();
}

void WindowDriver::clickOption(worksheet::OptionId option) {
    worksheet::pupilClicksOption(window_.worksheet(), option);
    window_.refresh();
}

void WindowDriver::stroke(const std::vector<QPointF>& path) {
    if (path.empty()) {
        return;
    }
    worksheet::Worksheet& ws = window_.worksheet();
    const auto x = [](QPointF p) { return static_cast<float>(p.x()); };
    const auto y = [](QPointF p) { return static_cast<float>(p.y()); };

    worksheet::gamenMouseDown(ws, kLeftButton, kNoShift, x(path.front()), y(path.front()));
    window_.refresh();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPointF from = path[i - 1];
        const QPointF to = path[i];
        const int steps = std::max(1, static_cast<int>(QLineF(from, to).length() / kMoveStep));
        for (int s = 1; s <= steps; ++s) {
            const QPointF at = from + (to - from) * s / steps;
            worksheet::gamenMouseMove(ws, kLeftButton, kNoShift, x(at), y(at));
            window_.refresh();
        }
    }
    worksheet::gamenMouseUp(ws, kLeftButton, kNoShift, x(path.back()), y(path.back()));
    window_.refresh();
}

}  // namespace screenshots
