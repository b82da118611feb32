#pragma once

#include <QRect>
#include <QRectF>
#include <cmath>

namespace ui {

// The whole pixels that cover the part of `area` inside `frame`. Converting a coordinate to an
// integer is undefined where it has no number or none that an int holds: an area with such a
// coordinate covers nothing, and the frame keeps every other within an int's range.
inline QRect pixelsWithin(const QRectF& area, const QRectF& frame) {
    if (!std::isfinite(area.x()) || !std::isfinite(area.y()) || !std::isfinite(area.width()) ||
        !std::isfinite(area.height())) {
        return {};
    }
    return area.intersected(frame).toAlignedRect();
}

}  // namespace ui
