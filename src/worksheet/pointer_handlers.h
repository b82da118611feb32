#pragma once

namespace worksheet {

struct Worksheet;

// The drawing surface's three pointer handlers. The front door above the worksheet owns
// them; whoever makes a history hands their table in (session/pointer_routing.h), so that
// the worksheet's own code calls nothing above it.
struct PointerHandlers {
    void (*mouseDown)(Worksheet& ws, int button, int shift, float x, float y);
    void (*mouseMove)(Worksheet& ws, int buttons, int shift, float x, float y);
    void (*mouseUp)(Worksheet& ws, int button, int shift, float x, float y);
};

}  // namespace worksheet
