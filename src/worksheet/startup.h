#pragma once

#include "worksheet.h"

namespace worksheet {

// The window's load event: caption, drawing width, the tools' colours, the first option
// buttons, then the reset to the initial screen.
void form1Load(Worksheet& ws);

// "初期画面": back to the initial screen, from any stage.
void command1Click(Worksheet& ws);

// "終了": the program ends at once.
void command2Click(Worksheet& ws);

}  // namespace worksheet
