#include "pen_lettering.h"

#include <cmath>
#include <numbers>

namespace screenshots {

namespace {

using Stroke = std::vector<QPointF>;

// An arc of the ellipse about `centre`, from one angle to the other in degrees (0 to the right,
// growing clockwise on the screen), in units of the letter's height.
Stroke arc(QPointF centre, double rx, double ry, double fromDeg, double toDeg) {
    Stroke s;
    constexpr int kPieces = 16;
    for (int i = 0; i <= kPieces; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / kPieces) * std::numbers::pi / 180;
        s.emplace_back(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
    }
    return s;
}

// A stem's top joined to a bowl that bulges right and comes back to the stem.
Stroke bowl(double top, double bottom, double reach) {
    const double r = (bottom - top) / 2;
    Stroke s{{0, top}};
    for (const QPointF& p : arc({reach - r, top + r}, r, r, -90, 90)) {
        s.push_back(p);
    }
    s.emplace_back(0, bottom);
    return s;
}

struct Letter {
    char32_t character;
    double width;  // in units of the height
    std::vector<Stroke> strokes;
};

const std::vector<Letter>& letters() {
    static const std::vector<Letter> table = {
        {U'P', 0.55, {{{0, 1}, {0, 0}}, bowl(0, 0.52, 0.55)}},
        {U'A', 0.7, {{{0, 1}, {0.35, 0}, {0.7, 1}}, {{0.14, 0.62}, {0.56, 0.62}}}},
        {U'B', 0.55, {{{0, 0}, {0, 1}}, bowl(0, 0.48, 0.5), bowl(0.48, 1, 0.58)}},
        {U'C', 0.6, {arc({0.42, 0.5}, 0.42, 0.5, -45, -315)}},
        {U'D', 0.62, {{{0, 0}, {0, 1}}, bowl(0, 1, 0.62)}},
        {U'×', 0.5, {{{0.05, 0.4}, {0.45, 0.85}}, {{0.45, 0.4}, {0.05, 0.85}}}},
        {U'＝', 0.6, {{{0.05, 0.45}, {0.6, 0.45}}, {{0.05, 0.75}, {0.6, 0.75}}}},
    };
    return table;
}

constexpr double kSpacing = 0.3;
constexpr double kBlankWidth = 0.5;

}  // namespace

std::vector<Stroke> penStrokes(std::u32string_view text, QPointF origin, double height) {
    std::vector<Stroke> strokes;
    double x = origin.x();
    for (const char32_t c : text) {
        double width = kBlankWidth;
        for (const Letter& letter : letters()) {
            if (letter.character != c) {
                continue;
            }
            width = letter.width;
            for (const Stroke& s : letter.strokes) {
                Stroke placed;
                for (const QPointF& p : s) {
                    placed.emplace_back(x + p.x() * height, origin.y() + p.y() * height);
                }
                strokes.push_back(std::move(placed));
            }
        }
        x += (width + kSpacing) * height;
    }
    return strokes;
}

}  // namespace screenshots
