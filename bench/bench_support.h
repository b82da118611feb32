#pragma once

// What several benchmark programs share: the pupil's clicks on the window, the finished figure
// with A held, and the resident memory of the process.

#include <QAbstractButton>
#include <QApplication>
#include <QPointF>
#include <fstream>
#include <string>

#include "support/surface_pointer.h"
#include "ui/form1.h"

namespace bench {

inline void click(ui::Form1& form, const char* name) {
    form.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// The finished figure built with the pupil's clicks, then A picked: stage 12. The design's
// points are shown at `scale` times their place.
inline bool holdA(ui::Form1& form, worksheet::testing::SurfacePointer& pointer, double scale = 1) {
    const auto clickAt = [&](QPointF at) {
        pointer.press(at * scale);
        pointer.release(at * scale);
    };
    click(form, "Command4");
    clickAt({600, 300});
    click(form, "Command7");
    clickAt({775, 325});
    click(form, "Command9");
    clickAt({400, 100});
    click(form, "Command10");
    pointer.press(QPointF(775, 325) * scale);
    QApplication::processEvents();
    return form.worksheet().state.stage == worksheet::Stage::moveA;
}

// The process's resident memory in KiB, or -1 when it cannot be read.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace bench
