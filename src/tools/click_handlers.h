#pragma once

#include "../worksheet/click_handlers.h"
#include "memo_pen.h"
#include "straight_line_tool.h"

namespace worksheet {

// The program's handlers of the pen buttons, the line-colour buttons and the slots' boxes, for
// every worksheet that a window, a test or a benchmark makes.
inline constexpr ClickHandlers kToolClickHandlers{option1Click, option2Click, check1Click};

}  // namespace worksheet
