#pragma once

#include "../worksheet/history.h"

namespace worksheet {

// Whether every position, angle and size that the work holds is one that a worksheet can have,
// over `loaded` (the worksheet after the load event). The pointer is taken within
// kPointerReach, and with it P, the pointer's last place, the straight lines and the ink; what
// is drawn around them lies a label's or a marker's offset farther; angles stay within a turn
// of the range that the construction gives; the circle, the markers' sizes and the name's place
// are the load event's.
bool withinWorksheetReach(const WorksheetData& work, const WorksheetData& loaded);

}  // namespace worksheet
