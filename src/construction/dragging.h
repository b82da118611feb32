#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// The construction's share of a pointer move while a point is held. x and y are the pointer in
// surface pixels. P follows the pointer's displacement since the previous event (so picking P
// never makes it jump); A and C go to the circle in the pointer's direction from the centre.

// Stage 3: P alone.
void dragP(Worksheet& ws, float x, float y);

// Stages 6 and 9: A (or C) slides along the circle and its line turns about P; the other line
// is left alone.
void turnLineAB(Worksheet& ws, float x, float y);
void turnLineCD(Worksheet& ws, float x, float y);

// Stages 11 to 13: as the drags above, and the rest of the finished figure follows. Moving P
// turns both lines about their fixed circle points A and C so that they pass through the new P.
void moveP(Worksheet& ws, float x, float y);
void moveA(Worksheet& ws, float x, float y);
void moveC(Worksheet& ws, float x, float y);

// The auxiliary lines AC and BD laid anew between the stored points.
void refreshAuxiliaryLines(Worksheet& ws);

// Every pointer move ends here, whatever it served.
void storeLastPosition(Worksheet& ws, float x, float y);

}  // namespace worksheet
