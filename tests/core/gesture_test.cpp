#include <gtest/gtest.h>

#include "support/recorded_input.h"

namespace worksheet {
namespace {

using Plain = testing::RecordedInput<>;

TEST(Gesture, WhileAButtonIsHeldUndoAndRedoDoNothing) {
    Plain s;
    s.penAndInk();
    const Plain::Everything beforeStroke = s.everything();
    s.press(200, 200);
    s.move(220, 210);
    const Plain::Everything midStroke = s.everything();
    EXPECT_TRUE(s.gesture->held());
    EXPECT_FALSE(s.history->undo());
    EXPECT_FALSE(s.history->redo());
    EXPECT_EQ(s.everything(), midStroke);

    // A second button pressed and released inside the gesture does not end it.
    s.press(220, 210, kRightButton);
    s.release(220, 210, kRightButton);
    EXPECT_FALSE(s.history->undo());
    s.move(240, 220);
    s.release(240, 220);

    // The whole gesture, clear included, is one action.
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.everything(), beforeStroke);
}

TEST(Gesture, AMoveWithoutTheHeldButtonEndsAGestureWhoseReleaseWasLost) {
    Plain s;
    s.penAndInk();
    const Plain::Everything before = s.everything();
    s.press(200, 200);
    s.move(220, 210);
    s.move(230, 215, 0);  // the release went elsewhere
    EXPECT_FALSE(s.gesture->held());
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.everything(), before);
}

// A press of the button held: its release went elsewhere with no move between. The gesture
// ends before the press, which begins a gesture of its own.
TEST(Gesture, APressOfTheHeldButtonEndsAGestureWhoseReleaseWasLost) {
    Plain stroke;  // the first gesture as if its release had come where the pointer was
    stroke.penAndInk();
    stroke.press(200, 200);
    stroke.move(220, 210);
    stroke.release(220, 210);
    const Plain::Everything afterStroke = stroke.everything();

    Plain s;
    s.penAndInk();
    const Plain::Everything before = s.everything();
    s.press(200, 200);
    s.move(220, 210);
    s.press(300, 300);  // the release went elsewhere
    s.move(320, 310);
    s.release(320, 310);
    EXPECT_FALSE(s.gesture->held());
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.everything().data.state, afterStroke.data.state);
    EXPECT_EQ(s.everything().ink, afterStroke.ink);
    ASSERT_TRUE(s.history->undo());
    EXPECT_EQ(s.everything(), before);
}

}  // namespace
}  // namespace worksheet
