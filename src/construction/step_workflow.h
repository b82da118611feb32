#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// The step buttons: ① "①　点Ｐをとる", ② "②　点Ｐを通る２本の直線",
// "直線ＡＢをひく", "直線ＣＤをひく" and ③ "③　補助線をひく".
void command4Click(Worksheet& ws);
void command7Click(Worksheet& ws);
void command8Click(Worksheet& ws);
void command9Click(Worksheet& ws);
void command10Click(Worksheet& ws);

}  // namespace worksheet
