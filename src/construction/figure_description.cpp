/*
 * Builds the Japanese sentences that tell a pupil what the surface shows. Everything is appended
 * to one string in a fixed order: points, figure lines, straight lines, ink, the window's
 * instruction, then the keyboard's state. Points and the keyboard cursor share one wording of
 * place, which measures the distance from the centre and, away from it, adds a clock hour. The
 * worksheet is only read, and what is hidden is left out.
 */
#include "figure_description.h"

#include <cmath>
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
    return {};
}

// The centre is tested first and ends the phrase there, since no clock hour makes sense at
// distance 0. With radius 100 and tolerance t, a distance of 100 - t up to and including 100 + t
// counts as on the circle.
void appendPlace(std::string& out, const Circle& c, Point p) {
    const double dx = p.x - c.centerX;
    const double dy = p.y - c.centerY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= kSeenOnTolerance) {
        out += T.atCentre;
        return;
    }
    if (distance < c.radius - kSeenOnTolerance) {
        out += T.inside;
    } else if (distance <= c.radius + kSeenOnTolerance) {
        out += T.onCircle;
    } else {
        out += T.outside;
    }
    // clockHour gives 1 to 12 and the table starts at one o'clock, hence the - 1.
    out += kClockDirections[static_cast<std::size_t>(clockHour(c, p) - 1)];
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
        if (!label->visible || label->text.empty()) {
            continue;
        }
        // The heading waits for the first label with text, so no heading is left standing alone
        // when none is shown.
        if (!any) {
            out += T.instruction;
            any = true;
        }
        std::string_view text = label->text.str();
        // Leading full-width spaces only indent the label in the window. Each is removed by its
        // whole byte length, so no character is split.
        while (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        }
        out += text;
    }
}

void appendKeys(std::string& out, const Circle& c, const KeyboardSight& keys) {
    if (keys.stretching) {
        out += T.stretching;
    }
    if (keys.cursor) {
        out += T.cursorTopic;
        appendPlace(out, c, *keys.cursor);
        out += T.pointEnd;
    }
    if (keys.chosen) {
        // coveredBy counts only together with a chosen point; the sentence then says that the
        // point cannot be moved.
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
}

}  // namespace

int clockHour(const Circle& c, Point p) {
    const double dx = p.x - c.centerX;
    const double up = c.centerY - p.y;
    double degrees = 0;
    // Straight above or below has no quotient to take, so the angle is set directly.
    if (dx == 0) {
        degrees = up > 0 ? 90 : -90;
    } else {
        // The true direction on the screen: the figure's own 3.14 has no place in what is seen.
        degrees = arcTangent(up / dx) * 180 / std::numbers::pi;
        // The arc tangent covers only the right half, so a point on the left is turned by half a
        // circle: straight left gives 0 + 180.
        if (dx < 0) {
            degrees += 180;
        }
    }
    // Hours run clockwise from 3 while degrees run counter-clockwise from 0, 30 to the hour;
    // adding 0.5 before floor rounds to the nearest. Straight up: 3 - 3 + 0.5 gives 0, which
    // becomes 12 below. Straight left: 3 - 6 + 0.5 gives -3, which becomes 9.
    int hour = static_cast<int>(std::floor(3 - degrees / 30 + 0.5)) % 12;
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
    out.reserve(640);

    // B and D have no marker of their own, so their labels tell whether they are shown.
    const struct {
        FigurePoint point;
        bool shown;
        Point at;
    } points[] = {
        {FigurePoint::P, sc.Shape4.visible, {st.ptPX, st.ptPY}},
        {FigurePoint::A, sc.Shape6[0].visible, {st.ptAX, st.ptAY}},
        {FigurePoint::B, sc.Label2[2].visible, {st.ptBX, st.ptBY}},
        {FigurePoint::C, sc.Shape6[1].visible, {st.ptCX, st.ptCY}},
        {FigurePoint::D, sc.Label2[4].visible, {st.ptDX, st.ptDY}},
    };
    bool anyPoint = false;
    for (const auto& p : points) {
        if (p.shown) {
            appendPoint(out, c, p.point, p.at);
            anyPoint = true;
        }
    }
    if (!anyPoint) {
        out += T.noPoint;
    }

    bool anyLine = false;
    for (std::size_t i = 0; i < sc.Line1.size(); ++i) {
        if (!sc.Line1[i].visible) {
            continue;
        }
        // The first visible line brings the heading, later ones a separator; the index also picks
        // the name, so both arrays must keep the same order.
        out += anyLine ? T.listSeparator : T.linesDrawn;
        out += kFigureLineNames[i];
        anyLine = true;
    }
    if (anyLine) {
        out += T.sentenceEnd;
    }

    std::size_t straightLines = 0;
    for (const LineObject& line : sc.Line4) {
        // A line is left out only when both its ends are at the parked x.
        if (!(line.X1 == kParkedX && line.X2 == kParkedX)) {
            ++straightLines;
        }
    }
    if (straightLines > 0) {
        out += T.straightLinesBefore;
        // One line reads entry 0; the minimum keeps the index inside the table.
        out += kCounts[std::min(straightLines, kCounts.size()) - 1];
        out += T.straightLinesAfter;
    }
    if (!ws.ink.blank()) {
        out += T.inkShown;
    }

    appendInstruction(out, ws.controls);
    appendKeys(out, c, keys);
    return out;
}

}  // namespace worksheet
