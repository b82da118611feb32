#pragma once

#include "worksheet.h"

namespace worksheet {

// Changes to the option group and the check boxes, by the program or by the pupil. As with
// a click, a change runs the control's click handler at once, inside the call, and only when
// the selection or the value really changes.

void selectOption(Worksheet& ws, OptionId id);
void setCheck1(Worksheet& ws, int index, bool ticked);

// The pupil's clicks. A disabled option button ignores them; a check box toggles.
void pupilClicksOption(Worksheet& ws, OptionId id);
void pupilClicksCheck1(Worksheet& ws, int index);

}  // namespace worksheet
