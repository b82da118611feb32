#include <gtest/gtest.h>

#include <map>

#include "support/event_stream.h"

namespace worksheet::testing {
namespace {

// The recording platform's ink records keep only what a change touched, which the other suites
// trust when they compare the ink after an undo. Here they are held against a plain model that
// keeps the whole ink of both sides of every record, through random streams with prints, clears
// and trims, and undo and redo after any of them.
class CheckedAgainstWholeCopies : public RecordingPlatform {
  public:
    void clearSurface() override {
        RecordingPlatform::clearSurface();
        plain_.picture = plain_.background;
    }
    void drawSegment(float x1, float y1, float x2, float y2, Rgb colour) override {
        RecordingPlatform::drawSegment(x1, y1, x2, y2, colour);
        plain_.picture.push_back({x1, y1, x2, y2, colour, plain_.drawWidth});
    }
    void setDrawWidth(int pixels) override {
        RecordingPlatform::setDrawWidth(pixels);
        plain_.drawWidth = pixels;
    }
    void keepPictureAsBackground() override {
        RecordingPlatform::keepPictureAsBackground();
        plain_.background = plain_.picture;
    }
    InkRecord markInk() override {
        const InkRecord record = RecordingPlatform::markInk();
        const bool changed = plain_ != plainAtMark_;
        if (changed != (record.id != 0)) {
            ++wrongMarks;
        }
        if (record.id != 0) {
            plainRecords_[record.id] = plainAtMark_;
        }
        plainAtMark_ = plain_;
        return record;
    }
    void exchangeInk(std::uint64_t id) override {
        RecordingPlatform::exchangeInk(id);
        std::swap(plainRecords_.at(id), plain_);
        plainAtMark_ = plain_;
    }
    void forgetInk(std::uint64_t id) override {
        RecordingPlatform::forgetInk(id);
        plainRecords_.erase(id);
    }
    void trim(std::size_t over, std::size_t keep) {
        if (picture.size() > over) {
            trimPicture(keep);
            plain_.picture.erase(plain_.picture.begin(),
                                 plain_.picture.end() - static_cast<std::ptrdiff_t>(keep));
        }
    }

    bool sameAsPlain() const { return ink() == plain_; }
    int wrongMarks = 0;

  private:
    Ink plain_{{}, {}, 0};
    Ink plainAtMark_{{}, {}, 0};
    std::map<std::uint64_t, Ink> plainRecords_;
};

TEST(RecordingPlatform, InkRecordsMatchWholeCopiesOfTheInk) {
    for (std::uint64_t seed : {20261221u, 5u, 77u}) {
        SCOPED_TRACE(seed);
        CheckedAgainstWholeCopies platform;
        Worksheet ws{platform, kToolClickHandlers};
        form1Load(ws);
        History history(ws, kPointerRouting);
        EventGenerator generator(seed);
        for (int i = 0; i < 30'000; ++i) {
            deliverAndCheck(ws, history, platform, generator.next(ws));
            // Trimmed far more often than a long run is, to meet clears and undos in between.
            platform.trim(24, 8);
            ASSERT_TRUE(platform.sameAsPlain()) << "after event " << i;
        }
        EXPECT_EQ(platform.wrongMarks, 0) << "a record for no change, or none for a change";
    }
}

// A trim that cuts into a printed background, a clear, and undo and redo across both: the
// picture no longer begins with the background until a clear brings it back.
TEST(RecordingPlatform, ATrimIntoThePrintedInkAndClearsAroundIt) {
    CheckedAgainstWholeCopies platform;
    Worksheet ws{platform, kToolClickHandlers};
    form1Load(ws);
    History history(ws, kPointerRouting);
    const auto stroke = [&](float x, float y, int segments) {
        history.gamenMouseDown(kLeftButton, 0, x, y);
        for (int i = 1; i <= segments; ++i) {
            history.gamenMouseMove(kLeftButton, 0, x + 5.0f * i, y + 2.0f * i);
        }
        history.gamenMouseUp(kLeftButton, 0, x + 5.0f * segments, y + 2.0f * segments);
    };
    const auto rightClick = [&] {
        history.gamenMouseDown(kRightButton, 0, 10, 10);
        history.gamenMouseUp(kRightButton, 0, 10, 10);
    };
    history.click(command3Click);
    stroke(100, 100, 5);
    platform.inputAnswers = {"山田　花子"};
    history.click(command6Click);
    ASSERT_EQ(platform.background.size(), 5u);
    stroke(200, 100, 20);
    platform.trim(0, 20);  // the printed strokes go, the later ones stay
    rightClick();
    ASSERT_EQ(platform.picture, platform.background);
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(platform.sameAsPlain());
    rightClick();
    EXPECT_EQ(platform.picture, platform.background);
    while (history.undo()) {
        EXPECT_TRUE(platform.sameAsPlain());
    }
    while (history.redo()) {
        EXPECT_TRUE(platform.sameAsPlain());
    }
    EXPECT_EQ(platform.wrongMarks, 0);
}

}  // namespace
}  // namespace worksheet::testing
