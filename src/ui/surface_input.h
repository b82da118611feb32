#pragma once

#include <QPointF>
#include <optional>

class QEvent;

namespace ui {

enum class PointerEvent { down, move, up };

// One pointer event as the worksheet takes it: the button value (1 left, 2 right, 4 middle),
// the shift state (1 Shift, 2 Ctrl, 4 Alt) and the position in design pixels of the surface.
struct SurfacePointerEvent {
    PointerEvent kind;
    int buttons;
    int shift;
    QPointF at;
};

// Turns the surface's mouse, touch and tablet events into the worksheet's pointer events. A
// finger and a pen act as the left button; a second finger is not followed; mouse buttons
// other than left, right and middle do not press or release anything; a mouse event that Qt
// made up from a touch or a pen is dropped, because the touch or the pen came in itself.
class SurfaceInput {
  public:
    // Whether the event is pointer input of the surface at all (then the surface accepts it).
    static bool isPointerInput(const QEvent& event);

    // `scale` is shown pixels per design pixel. Nothing for input the worksheet ignores.
    std::optional<SurfacePointerEvent> translate(const QEvent& event, double scale);

    // The surface will see no more of the pointer held now (a box took the input): the finger
    // followed is forgotten, and the next touch or mouse press starts afresh.
    void forget() { touchId_.reset(); }

  private:
    std::optional<SurfacePointerEvent> touch(const QEvent& event, double scale);

    std::optional<int> touchId_;  // the finger being followed
    QPointF touchAt_;             // where it was last, in design pixels
};

}  // namespace ui
