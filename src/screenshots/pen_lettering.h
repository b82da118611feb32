#pragma once

#include <QPointF>
#include <string_view>
#include <vector>

namespace screenshots {

// The strokes a hand makes to write the text with the memo pen, letters `height` pixels tall
// with their top-left corner at `origin`. Knows only the letters P, A, B, C, D, "×" and "＝";
// any other character leaves a space.
std::vector<std::vector<QPointF>> penStrokes(std::u32string_view text, QPointF origin,
                                             double height);

}  // namespace screenshots
