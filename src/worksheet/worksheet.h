#pragma once

#include "controls.h"
#include "platform.h"
#include "scene.h"
#include "worksheet_state.h"

namespace worksheet {

// One window's worksheet: its variables, the objects on its surface, its controls, and the
// platform through which it draws ink, asks and prints. Every handler takes this.
struct Worksheet {
    explicit Worksheet(Platform& p) : platform(p) {}

    WorksheetState state;
    Scene scene;
    Controls controls;
    Platform& platform;
};

}  // namespace worksheet
