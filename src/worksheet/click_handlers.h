#pragma once

namespace worksheet {

struct Worksheet;

// The click handlers that a change of the option group or of a check box raises. The tools
// above the worksheet own them; whoever makes a worksheet hands their table in
// (tools/click_handlers.h), so that the worksheet's own code calls nothing above it.
struct ClickHandlers {
    void (*option1Click)(Worksheet& ws, int index);
    void (*option2Click)(Worksheet& ws, int index);
    void (*check1Click)(Worksheet& ws, int index);
};

}  // namespace worksheet
