/*
 * Puts the state of the worksheet into Japanese sentences, either whole or as the difference
 * between two moments. describeFigure appends everything to one string in reading order. For
 * changes, surfaceFacts takes a snapshot with one text or flag per fact, and describeChange
 * compares two snapshots taken before and after an action. describeKeysAt picks a single fact from
 * a snapshot and needs the KeyboardSight that snapshot was made with. Both ways share the same
 * append helpers, so a point or line is worded alike in each.
 */
#include "figure_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "trigonometry.h"

namespace worksheet {

namespace {

constexpr const FigureTexts& T = kFigureTexts;

// A point within half the width of the circle's outline of the centre or of the circumference
// is seen there: the pupil who put it there meant it so.
constexpr double kSeenOnTolerance = kCircleWidth / 2.0;

constexpr std::string_view kIdeographicSpace = "\u3000";

std::string_view letterOf(FigurePoint point) {
    for (const FigurePointRow& row : kFigurePointLetters) {
        if (row.point == point) {
            return row.letter;
        }
    }
    // A point without a row yields an empty view, so the sentence around it is still built, only
    // without a letter.
    return {};
}

// The point's direction seen from the centre, in degrees counter-clockwise from the right,
// -90 up to 270.
double directionOf(const Circle& c, Point p) {
    const double dx = p.x - c.centerX;
    // Screen y grows downward, so the difference is taken from the centre to make up positive.
    const double up = c.centerY - p.y;
    if (!std::isfinite(dx) || !std::isfinite(up)) {
        return 0;  // no direction to tell
    }
    // Handled apart to avoid dividing by zero. The centre itself also ends here and gets -90.
    if (dx == 0) {
        return up > 0 ? 90 : -90;
    }
    // The true direction on the screen: the figure's own 3.14 has no place in what is seen.
    const double degrees = arcTangent(up / dx) * 180 / std::numbers::pi;
    // The arc tangent covers only the right half, -90 to 90, so points on the left are turned by
    // 180. With dx = -10 and up = 10 the quotient is -1, the angle -45 and the result 135.
    return dx < 0 ? degrees + 180 : degrees;
}

void appendNumber(std::string& out, long value) {
    // Room for the sign and all digits of a 64-bit long. to_chars writes no terminator, hence the
    // append by range, which is empty on an error.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc() ? end : digits);
}

// Whole pixels, bounded: a point dragged far off, or a value of a damaged record, is told at
// most this far (and one that is no number at all as none).
long wholePixels(double v) {
    constexpr double kFarthestTold = 1e6;
    // NaN has to be caught first: clamp would pass it through, and lround has no defined result
    // for it. Infinities are clamped to the limit.
    return std::isnan(v) ? 0 : std::lround(std::clamp(v, -kFarthestTold, kFarthestTold));
}

// The offset from the centre in whole pixels, told by what is not zero: 中心から右へ25、上へ3.
void appendOffset(std::string& out, const Circle& c, Point p) {
    const long right = wholePixels(p.x - c.centerX);
    const long up = wholePixels(c.centerY - p.y);
    // Tested after rounding, so an offset below half a pixel both ways leaves out the brackets
    // altogether.
    if (right == 0 && up == 0) {
        return;
    }
    out += T.exactOpen;
    out += T.fromCentre;
    if (right != 0) {
        out += right > 0 ? T.right : T.left;
        appendNumber(out, std::abs(right));
    }
    if (up != 0) {
        if (right != 0) {
            out += T.listSeparator;
        }
        out += up > 0 ? T.up : T.down;
        appendNumber(out, std::abs(up));
    }
    out += T.exactClose;
}

// The degrees after the clock hour of a point on the circle, in whole degrees:
// 円周上、２時の方向（48度）.
void appendPlace(std::string& out, const Circle& c, Point p) {
    const double dx = p.x - c.centerX;
    const double dy = p.y - c.centerY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The centre is tested before anything else, because a direction means nothing so close to it.
    if (distance <= kSeenOnTolerance) {
        out += T.atCentre;
        appendOffset(out, c, p);
        return;
    }
    // The band reaches to both sides of the radius, so a point may be told as on the circle
    // although the strict test in liesOutside counts it as outside.
    const bool onCircle =
        distance >= c.radius - kSeenOnTolerance && distance <= c.radius + kSeenOnTolerance;
    out += distance < c.radius ? (onCircle ? T.onCircle : T.inside)
                               : (onCircle ? T.onCircle : T.outside);
    // clockHour returns 1 to 12, which makes the index 0 to 11.
    out += kClockDirections[static_cast<std::size_t>(clockHour(c, p) - 1)];
    if (onCircle) {
        out += T.exactOpen;
        appendNumber(out, screenDegrees(c, p));
        out += T.degrees;
        out += T.exactClose;
    } else {
        appendOffset(out, c, p);
    }
}

void appendPoint(std::string& out, const Circle& c, FigurePoint point, Point at) {
    out += T.pointPrefix;
    out += letterOf(point);
    out += T.pointTopic;
    appendPlace(out, c, at);
    out += T.pointEnd;
}

// The instruction labels in the order the window reads them, from the top.
void appendInstruction(std::string& out, const Controls& controls) {
    const Label* const labels[] = {
        &controls.Label5[2], &controls.Label5[0], &controls.Label5[1], &controls.Label3[0],
        &controls.Label3[1], &controls.Label3[2], &controls.Label3[3], &controls.Label3[4],
    };
    bool any = false;
    for (const Label* label : labels) {
        // Hidden and empty labels are passed over, and the heading is written only when the first
        // remaining label turns up, so it never stands without a label.
        if (!label->visible || label->text.empty()) {
            continue;
        }
        if (!any) {
            out += T.instruction;
            any = true;
        }
        std::string_view text = label->text.str();
        // Leading full-width spaces are indentation for the eye; the view is shortened and the
        // label keeps its text. Each step removes the character's whole UTF-8 length, not one
        // byte.
        while (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        }
        out += text;
    }
}

// The views refer to string literals, so SurfaceFacts can keep one without owning a copy.
// Hint::none gives an empty view, which adds nothing when appended.
std::string_view hintText(KeyboardSight::Hint hint) {
    switch (hint) {
        case KeyboardSight::Hint::placeP:
            return T.hintPlaceP;
        case KeyboardSight::Hint::placeA:
            return T.hintPlaceA;
        case KeyboardSight::Hint::placeC:
            return T.hintPlaceC;
        case KeyboardSight::Hint::line:
            return T.hintLine;
        case KeyboardSight::Hint::stretch:
            return T.stretching;
        case KeyboardSight::Hint::choose:
            return T.hintChoose;
        case KeyboardSight::Hint::memo:
            return T.hintMemo;
        case KeyboardSight::Hint::none:
            break;
    }
    return {};
}

void appendCursor(std::string& out, const Circle& c, const KeyboardSight& keys) {
    if (keys.cursor) {
        out += T.cursorTopic;
        appendPlace(out, c, *keys.cursor);
        out += T.pointEnd;
    }
}

void appendChosen(std::string& out, const KeyboardSight& keys) {
    if (!keys.chosen) {
        return;
    }
    // A covered point cannot be picked up, so the sentence names the point in the way instead of
    // offering the arrow keys.
    if (keys.coveredBy) {
        out += T.chosenCoveredBefore;
        out += letterOf(*keys.chosen);
        out += T.chosenCoveredMiddle;
        out += letterOf(*keys.coveredBy);
        out += T.chosenCoveredAfter;
    } else {
        out += T.chosenBefore;
        out += letterOf(*keys.chosen);
        out += T.chosenAfter;
    }
}

struct ShownPoint {
    FigurePoint point;
    bool shown;
    Point at;
};

// The rows must keep the order of kFigurePointLetters: describeChange and describeKeysAt look up
// the letter and the fact with the same index. B and D are taken as shown when their labels are
// visible.
std::array<ShownPoint, 5> shownPoints(const Worksheet& ws) {
    const WorksheetState& st = ws.state;
    const Scene& sc = ws.scene;
    return {{
        {FigurePoint::P, sc.Shape4.visible, {st.ptPX, st.ptPY}},
        {FigurePoint::A, sc.Shape6[0].visible, {st.ptAX, st.ptAY}},
        {FigurePoint::B, sc.Label2[2].visible, {st.ptBX, st.ptBY}},
        {FigurePoint::C, sc.Shape6[1].visible, {st.ptCX, st.ptCY}},
        {FigurePoint::D, sc.Label2[4].visible, {st.ptDX, st.ptDY}},
    }};
}

void appendLines(std::string& out, const Scene& sc) {
    bool anyLine = false;
    for (std::size_t i = 0; i < sc.Line1.size(); ++i) {
        if (!sc.Line1[i].visible) {
            continue;
        }
        // The first visible line brings the heading and later ones a separator, so hidden lines in
        // between leave no stray mark. The index i must stay within kFigureLineNames.
        out += anyLine ? T.listSeparator : T.linesDrawn;
        out += kFigureLineNames[i];
        anyLine = true;
    }
    if (anyLine) {
        out += T.sentenceEnd;
    }
}

bool straightLineDrawn(const LineObject& line) {
    // A line counts as undrawn only while both X ends are parked; one end elsewhere is enough to
    // count it.
    return !(line.X1 == kParkedX && line.X2 == kParkedX);
}

void appendStraightLine(std::string& out, std::size_t index, std::string_view what) {
    out += T.straightLineDrawnBefore;
    // index counts from 0 while the words count from 1: index 0 reads as １.
    out += kCounts[index];
    out += what;
}

}  // namespace

int screenDegrees(const Circle& c, Point p) {
    // Rounding comes before the wrap, so -0.4 becomes 0 rather than 360, while -45 becomes 315.
    const int whole = static_cast<int>(std::lround(directionOf(c, p))) % 360;
    return whole < 0 ? whole + 360 : whole;
}

int clockHour(const Circle& c, Point p) {
    // Hours run clockwise from 12 and degrees counter-clockwise from 3, 30 degrees to the hour. At
    // 90 degrees the floor of 0.5 is 0, which becomes 12; at 180 the floor of -2.5 is -3, which
    // becomes 9. Truncating instead of flooring would give 10 there.
    int hour = static_cast<int>(std::floor(3 - directionOf(c, p) / 30 + 0.5)) % 12;
    if (hour <= 0) {
        hour += 12;
    }
    return hour;
}

std::string describeFigure(const Worksheet& ws, const KeyboardSight& keys) {
    const WorksheetState& st = ws.state;
    const Scene& sc = ws.scene;
    const Circle c = Circle::of(st);
    std::string out;
    out.reserve(768);

    bool anyPoint = false;
    for (const ShownPoint& p : shownPoints(ws)) {
        if (p.shown) {
            appendPoint(out, c, p.point, p.at);
            anyPoint = true;
        }
    }
    if (!anyPoint) {
        out += T.noPoint;
    }
    appendLines(out, sc);

    const auto straightLines = static_cast<std::size_t>(
        std::count_if(sc.Line4.begin(), sc.Line4.end(), straightLineDrawn));
    // The test also protects the index below: with a count of 0 the unsigned subtraction would
    // wrap around. Counts beyond the table are told as its last entry.
    if (straightLines > 0) {
        out += T.straightLinesBefore;
        out += kCounts[std::min(straightLines, kCounts.size()) - 1];
        out += T.straightLinesAfter;
    }
    if (!ws.ink.blank()) {
        out += T.inkShown;
    }

    appendInstruction(out, ws.controls);
    appendCursor(out, c, keys);
    appendChosen(out, keys);
    out += hintText(keys.hint);
    return out;
}

SurfaceFacts surfaceFacts(const Worksheet& ws, const KeyboardSight& keys) {
    const Circle c = Circle::of(ws.state);
    SurfaceFacts facts;
    appendCursor(facts.cursor, c, keys);
    const std::array<ShownPoint, 5> points = shownPoints(ws);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].shown) {
            appendPoint(facts.points[i], c, points[i].point, points[i].at);
        }
    }
    appendLines(facts.lines, ws.scene);
    // A line is told once it is drawn, when its box ticks, not while it is being stretched.
    for (std::size_t i = 0; i < facts.straightLines.size(); ++i) {
        // Unlike describeFigure, which counts lines by where their ends lie, this goes by the tick
        // alone.
        facts.straightLines[i] = ws.controls.Check1[i].ticked;
    }
    facts.ink = !ws.ink.blank();
    facts.memo = ws.state.memoOn == 1;
    facts.lineTool = ws.state.lineToolOn == 1;
    appendChosen(facts.chosen, keys);
    facts.hint = hintText(keys.hint);
    return facts;
}

// Facts are compared as worded, so a move too small to alter the rounded numbers counts as no
// change.
std::string describeChange(const SurfaceFacts& before, const SurfaceFacts& after) {
    std::string out;
    // A text that changed is told as it now stands; one that went is told by `gone` if it has
    // words for it.
    const auto told = [&](const std::string& was, const std::string& now, auto gone) {
        if (now != was) {
            if (!now.empty()) {
                out += now;
            } else {
                gone();
            }
        }
    };
    // A tool turned on or off comes first: the cursor or the point it changes is its doing.
    if (after.memo != before.memo) {
        out += after.memo ? T.memoOn : T.memoOff;
    }
    if (after.lineTool != before.lineTool) {
        out += after.lineTool ? T.lineToolOn : T.lineToolOff;
    }
    // A cursor that vanishes is passed over in silence, as is a chosen point further down.
    told(before.cursor, after.cursor, [] {});
    for (std::size_t i = 0; i < after.points.size(); ++i) {
        told(before.points[i], after.points[i], [&] {
            out += T.pointPrefix;
            out += kFigurePointLetters[i].letter;
            out += T.pointGoneAfter;
        });
    }
    told(before.lines, after.lines, [&] { out += T.linesGone; });
    for (std::size_t i = 0; i < after.straightLines.size(); ++i) {
        if (after.straightLines[i] != before.straightLines[i]) {
            appendStraightLine(
                out, i,
                after.straightLines[i] ? T.straightLineDrawnAfter : T.straightLineGoneAfter);
        }
    }
    if (after.ink != before.ink) {
        // Only the switch between blank and not blank is told; further strokes on existing ink
        // leave the flag as it was.
        out += after.ink ? T.inkShown : T.inkGone;
    }
    told(before.chosen, after.chosen, [] {});
    if (after.hint != before.hint) {
        out += after.hint;
    }
    return out;
}

std::string describeKeysAt(const SurfaceFacts& now, const KeyboardSight& keys) {
    if (!now.cursor.empty()) {
        return now.cursor;
    }
    // A covered point is skipped here so that the next step can return the sentence naming what
    // covers it.
    if (keys.chosen && !keys.coveredBy) {
        for (std::size_t i = 0; i < kFigurePointLetters.size(); ++i) {
            if (kFigurePointLetters[i].point == *keys.chosen) {
                return now.points[i];
            }
        }
    }
    if (!now.chosen.empty()) {
        return now.chosen;
    }
    return std::string(now.hint);
}

}  // namespace worksheet
