#pragma once

#include <string>

#include "click_handlers.h"
#include "controls.h"
#include "ink.h"
#include "platform.h"
#include "scene.h"
#include "worksheet_state.h"

namespace worksheet {

// One window's worksheet: its variables, the objects on its surface, its ink, its controls, the
// platform through which it asks and prints, and the handlers that its controls' changes
// raise. Every handler takes this.
struct Worksheet {
    Worksheet(Platform& p, const ClickHandlers& h) : platform(p), clickHandlers(h) {}

    WorksheetState state;
    Scene scene;
    Ink ink;
    Controls controls;
    Platform& platform;
    const ClickHandlers clickHandlers;

    // A page has gone to the print job and its outcome has not come back yet. Not part of the
    // data that undo brings back: a page on its way stays on its way.
    bool pageOnItsWay = false;
    // The name on the page made last, which a PDF of that page is named after. Kept apart from
    // the name label, which undo can take away while the page is still on its way.
    std::string nameOnPage;
};

}  // namespace worksheet
