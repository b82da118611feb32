#pragma once

#include <optional>

#include "../worksheet/worksheet.h"
#include "figure_texts.h"

namespace worksheet {

// The construction's share of a left press on the surface. x and y are the press in surface
// pixels, as the pointer delivers them.

// Stage 1: P goes where the press is; stage 2.
void placeP(Worksheet& ws, float x, float y);

// Stage 4: A on the circle in the press's direction from the centre, B where the line from P
// towards the press meets the circle again, line AB between them (a secant from P when P lies
// outside the circle); stage 5. Stage 7 does the same for C, D and line CD; stage 8.
void placeA(Worksheet& ws, float x, float y);
void placeC(Worksheet& ws, float x, float y);

// The point that a left press at (x, y) picks in the stage of `st`: P, A or C within reach in
// stages 2, 5 and 8; in stage 10 the first within reach of P, then A, then C. None in any
// other stage. The picks below and the keyboard's presses on a marker both go by it.
std::optional<FigurePoint> pickedAt(const WorksheetState& st, double x, double y);

// Stages 2, 5 and 8: a press within reach of P, A or C starts its drag (stage 3, 6 or 9) and
// keeps the press position, from which the drag of P measures its first move. A miss changes
// nothing.
void pickP(Worksheet& ws, float x, float y);
void pickA(Worksheet& ws, float x, float y);
void pickC(Worksheet& ws, float x, float y);

// Stage 10: P, else A, else C within reach starts a drag of the whole figure (stage 11, 12 or
// 13). The press then goes on to the tools as any other.
void pickInFigure(Worksheet& ws, float x, float y);

}  // namespace worksheet
