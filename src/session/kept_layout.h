#pragma once

#include "../worksheet/history.h"
#include "kept_bytes.h"

namespace worksheet {

// The layout of the kept record's fields, version 1, between the record's mark and version at
// its start and its checksum at its end (kept_work.h). Each part, the pupil's document or the
// moment's state, as visitFields of WorksheetState and Scene name them:
//
// | bytes                                  | fields                                   | part     |
// |----------------------------------------|------------------------------------------|----------|
// | f64 ×12                                | ptAX … ptDY: A, its label, B, C, its     | document |
// |                                        | label, D                                 |          |
// | f32 ×2, i32 ×2, f32                    | ptPX, ptPY, centerX, centerY, radius     | document |
// | f64 ×4                                 | angleA, angleC, dirPA, dirPC             | document |
// | f32 ×2                                 | lastX, lastY: the pointer's last place   | moment   |
// | i32 ×2                                 | stage, lineSlot                          | document |
// | i32                                    | memoOn                                   | document |
// | i32                                    | penDown: the pen held on the surface     | moment   |
// | i32                                    | lineToolOn                               | document |
// | i32 (-1 … 1)                           | lineDragging: a straight line drawn now  | moment   |
// | i32 ×2                                 | penColor, lineColor: the tools' choices  | document |
// | f32 per number, u8 ×3 per colour, u8   | the scene's objects in visitMembers'     | document |
// | per flag                               | order, Shape2 … Label7: the figure, the  |          |
// |                                        | straight lines; no captions              |          |
// | u32 length, UTF-8                      | the name on the surface (Label7)         | document |
// | u8 ×4 per button, Command1 … 10        | highlight, enabled, visible, bold        | document |
// | u8 per option, per box, per label      | Option1, Option2 enabled; Check1 ticked; | document |
// |                                        | Label1, Label3, Label4, Label5 visible   |          |
// | u8, u8                                 | the selected option: its array (1 or 2), | document |
// |                                        | its index                                |          |
// | i32                                    | the pen's drawing width                  | document |
// | u32 count, then per stroke: u8 ×3, u8, | the ink behind the last print, then the  | document |
// | u32 count, f32 x, y per point; twice   | ink since the last clear (colour, width, |          |
// |                                        | points)                                  |          |
//
// The stage is the document's step, but its drag stages also tell that a press is held. A
// record is kept at every action and so may be kept in the middle of a gesture: the moment's
// fields let a crash in a drag reopen as it was.
//
// A new layout is a new version beside this one: this one keeps reading the records that are
// out there, and a migration (kept_format.h) takes what it reads on to the newer version.

// Which of the state's fields a layout holds.
enum class StateParts { documentAndMoment, documentOnly };

// The state's fields of `parts`, in visitFields' order, then all that follows them: the scene,
// the name, the controls, the selected option, the ink. Reading is over `work` as it stands
// (the worksheet after the load event); false for values that no reader takes.
void writeKeptFields(ByteWriter& w, const WorksheetData& work, StateParts parts);
bool readKeptFields(ByteReader& r, WorksheetData& work, StateParts parts);

// Version 1: the state's fields with the moment's, then all that follows.
void writeKeptLayout1(ByteWriter& w, const WorksheetData& work);
bool readKeptLayout1(ByteReader& r, WorksheetData& work);

}  // namespace worksheet
