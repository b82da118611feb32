#pragma once

#include <gtest/gtest.h>

#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "worksheet/startup.h"

namespace worksheet::testing {

// A worksheet as a window has just opened it, on the recording platform.
class OpenedWorksheet : public ::testing::Test {
  protected:
    void SetUp() override { startAfresh(); }

    // Every case of a table starts from the worksheet of a window just opened.
    void startAfresh() {
        platform = RecordingPlatform{};
        ws.state = {};
        ws.scene = {};
        ws.controls = {};
        form1Load(ws);
    }

    RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
};

}  // namespace worksheet::testing
