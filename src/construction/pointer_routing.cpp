/*
 * The three mouse handlers here ignore their arguments and leave the worksheet unchanged.
 */
#include "pointer_routing.h"

namespace worksheet {

void gamenMouseDown(Worksheet&, int, int, float, float) {}
void gamenMouseMove(Worksheet&, int, int, float, float) {}
void gamenMouseUp(Worksheet&, int, int, float, float) {}

}  // namespace worksheet
