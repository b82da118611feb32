/*
 * Checks the numbers of a restored worksheet against fixed limits and against the freshly loaded
 * one. Things that move must lie within a reach of zero, things that stay put must equal their
 * loaded values exactly, and one failed test makes the whole answer false.
 */
#include "kept_work_reach.h"

#include <cmath>
#include <initializer_list>

namespace worksheet {

namespace {

// The figure's points, labels and lines lie at most this much farther out than the point they
// follow (the label of P stands 15 below it).
constexpr double kFigureReach = kPointerReach + 64;
// The construction gives angles from about -90.05 to 360 degrees.
constexpr double kLeastAngle = -360;
constexpr double kMostAngle = 720;

// The test is a negated <= so that NaN, which fails every ordered comparison, is refused. A value
// equal to the reach passes.
bool within(std::initializer_list<double> values, double reach) {
    for (const double v : values) {
        if (!(std::fabs(v) <= reach)) {
            return false;
        }
    }
    return true;
}

bool sameGeometry(const ShapeObject& a, const ShapeObject& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// A marker may move but keeps its loaded size.
bool markerWithin(const ShapeObject& m, const ShapeObject& loaded) {
    return m.width == loaded.width && m.height == loaded.height &&
           within({m.left, m.top}, kFigureReach);
}

bool lineWithin(const LineObject& l, double reach) {
    return within({l.X1, l.Y1, l.X2, l.Y2}, reach);
}

}  // namespace

bool withinWorksheetReach(const WorksheetData& work, const WorksheetData& loaded) {
    const WorksheetState& st = work.state;
    const Scene& sc = work.scene;
    const Scene& at = loaded.scene;
    bool sound = within({st.ptPX, st.ptPY, st.lastX, st.lastY}, kPointerReach) &&
                 within({st.ptAX, st.ptAY, st.labelAX, st.labelAY, st.ptBX, st.ptBY, st.ptCX,
                         st.ptCY, st.labelCX, st.labelCY, st.ptDX, st.ptDY},
                        kFigureReach);
    for (const double angle : {st.angleA, st.angleC, st.dirPA, st.dirPC}) {
        // NaN fails these comparisons too, so it cannot pass as an angle.
        sound = sound && angle >= kLeastAngle && angle <= kMostAngle;
    }
    sound = sound && sameGeometry(sc.Shape2, at.Shape2) && markerWithin(sc.Shape4, at.Shape4);
    for (std::size_t i = 0; i < sc.Shape6.size(); ++i) {
        sound = sound && markerWithin(sc.Shape6[i], at.Shape6[i]);
    }
    for (const TextObject& label : sc.Label2) {
        sound = sound && within({label.left, label.top}, kFigureReach);
    }
    for (const LineObject& line : sc.Line1) {
        sound = sound && lineWithin(line, kFigureReach);
    }
    // These get the tighter limit, without the extra 64 that Line1 is allowed.
    for (const LineObject& line : sc.Line4) {
        sound = sound && lineWithin(line, kPointerReach);
    }
    sound = sound && sc.Label7.left == at.Label7.left && sc.Label7.top == at.Label7.top;
    // Only a stroke's bounds are tested, not its points. The callback cannot stop the walk, so
    // `sound` has to stay false once it is false.
    work.ink.forEachStroke([&sound](const InkStroke& s) {
        sound = sound && within({s.bounds.left, s.bounds.top, s.bounds.right, s.bounds.bottom},
                                kPointerReach);
    });
    return sound;
}

}  // namespace worksheet
