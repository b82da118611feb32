#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// "印刷": asks for the pupil's name and prints the window on one landscape page.
void command6Click(Worksheet& ws);

}  // namespace worksheet
