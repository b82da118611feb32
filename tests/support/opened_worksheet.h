#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "session/session.h"
#include "support/recording_platform.h"

namespace worksheet::testing {

// A worksheet as a window has just opened it through its session, on the recording platform.
// Unit tests of a handler call it on `ws` directly; tests of the pupil's input go through
// `session`.
class OpenedWorksheet : public ::testing::Test {
  protected:
    void SetUp() override { startAfresh(); }

    // Every case of a table starts from the worksheet of a window just opened. The session is
    // made anew in the same place, so `ws` stays the worksheet of the session.
    void startAfresh() {
        session.reset();
        platform = RecordingPlatform{};
        session.emplace(platform);
    }

    RecordingPlatform platform;
    std::optional<Session> session{std::in_place, platform};
    Worksheet& ws{session->worksheetForTests()};
};

}  // namespace worksheet::testing
