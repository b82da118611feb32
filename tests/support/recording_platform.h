#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/platform.h"

namespace worksheet::testing {

struct Segment {
    float x1, y1, x2, y2;
    Rgb colour;
    int width;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// A platform that records every call in order and keeps a model of the ink: the segments
// drawn since the last clear over those kept as the background picture.
class RecordingPlatform : public Platform {
  public:
    std::vector<std::string> calls;
    int drawWidth = 0;
    std::vector<Segment> picture;     // what the surface shows: background plus ink
    std::vector<Segment> background;  // what a clear brings back

    std::deque<std::string> inputAnswers;  // answered in turn; "" once they run out
    bool printerPresent = true;
    bool printSucceeds = true;
    bool endJobSucceeds = true;
    std::function<void()> onPrintWindow;  // lets a test look at the worksheet while it prints

    void setDrawWidth(int pixels) override {
        drawWidth = pixels;
        calls.push_back("setDrawWidth " + std::to_string(pixels));
    }
    void drawSegment(float x1, float y1, float x2, float y2, Rgb colour) override {
        picture.push_back({x1, y1, x2, y2, colour, drawWidth});
        calls.push_back("drawSegment");
    }
    void clearSurface() override {
        beforeRewrite();
        picture = background;
        calls.push_back("clearSurface");
    }
    void keepPictureAsBackground() override {
        if (!backgroundAtMark_) {
            backgroundAtMark_ = background;
        }
        background = picture;
        calls.push_back("keepPictureAsBackground");
    }
    void showErrorMessage(std::string_view text, std::string_view title) override {
        calls.push_back("showErrorMessage " + std::string(title) + " " + std::string(text));
    }
    std::string inputBox(std::string_view prompt, std::string_view title) override {
        calls.push_back("inputBox " + std::string(title));
        lastPrompt = std::string(prompt);
        if (inputAnswers.empty()) {
            return "";
        }
        std::string answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    bool hasDefaultPrinter() override {
        calls.push_back("hasDefaultPrinter");
        return printerPresent;
    }
    void setPrinterOrientation(int orientation) override {
        calls.push_back("setPrinterOrientation " + std::to_string(orientation));
    }
    bool printWindow() override {
        calls.push_back("printWindow");
        if (onPrintWindow) {
            onPrintWindow();
        }
        return printSucceeds;
    }
    bool endPrintJob() override {
        calls.push_back("endPrintJob");
        return endJobSucceeds;
    }
    void endProgram() override { calls.push_back("endProgram"); }

    // The ink's undo records on the model. Strokes only add segments, so a record keeps the
    // segments after the part of the picture that stayed, the background when a print changed
    // it, and the drawing width. Counted in full, with every record, by inkRecords().
    InkRecord markInk() override {
        InkChange change;
        std::size_t same = lengthAtMark_;  // without a rewrite, strokes only added segments
        bool pictureChanged = picture.size() != lengthAtMark_;
        if (pictureAtMark_) {
            const std::vector<Segment>& before = *pictureAtMark_;
            same = 0;
            while (same < before.size() && same < picture.size() && before[same] == picture[same]) {
                ++same;
            }
            pictureChanged = same != before.size() || same != picture.size();
            change.otherTail.assign(before.begin() + static_cast<std::ptrdiff_t>(same),
                                    before.end());
        }
        change.keptLength = same;
        if (backgroundAtMark_ && *backgroundAtMark_ != background) {
            change.otherBackground = *backgroundAtMark_;
        }
        if (widthAtMark_ != drawWidth) {
            change.otherWidth = widthAtMark_;
        }
        openRecord();
        if (!pictureChanged && !change.otherBackground && !change.otherWidth) {
            return {};
        }
        const std::size_t bytes =
            sizeof(InkChange) + (change.otherTail.size() +
                                 (change.otherBackground ? change.otherBackground->size() : 0)) *
                                    sizeof(Segment);
        inkRecords_[++lastInkId_] = std::move(change);
        return {lastInkId_, bytes};
    }
    void exchangeInk(std::uint64_t id) override {
        InkChange& change = inkRecords_.at(id);
        const std::size_t kept = std::min(change.keptLength, picture.size());
        std::vector<Segment> tail(picture.begin() + static_cast<std::ptrdiff_t>(kept),
                                  picture.end());
        picture.resize(kept);
        picture.insert(picture.end(), change.otherTail.begin(), change.otherTail.end());
        change.otherTail = std::move(tail);
        if (change.otherBackground) {
            std::swap(*change.otherBackground, background);
        }
        if (change.otherWidth) {
            std::swap(*change.otherWidth, drawWidth);
        }
        openRecord();
    }
    void forgetInk(std::uint64_t id) override { inkRecords_.erase(id); }
    std::size_t inkRecords() const { return inkRecords_.size(); }

    // Drops the oldest segments of a long run, as a change of the ink that a record sees.
    void trimPicture(std::size_t keep) {
        if (picture.size() > keep) {
            beforeRewrite();
            picture.erase(picture.begin(), picture.end() - static_cast<std::ptrdiff_t>(keep));
        }
    }

    // The whole ink, to compare.
    struct Ink {
        std::vector<Segment> picture, background;
        int drawWidth;
        friend bool operator==(const Ink&, const Ink&) = default;
    };
    Ink ink() const { return {picture, background, drawWidth}; }

    std::string lastPrompt;

    int count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

  private:
    struct InkChange {
        std::size_t keptLength = 0;
        std::vector<Segment> otherTail;
        std::optional<std::vector<Segment>> otherBackground;
        std::optional<int> otherWidth;
    };

    // Strokes add to the picture; a clear or a trim rewrites it, so the picture as it stood at
    // the mark is kept first.
    void beforeRewrite() {
        if (!pictureAtMark_) {
            pictureAtMark_.emplace(picture.begin(),
                                   picture.begin() + static_cast<std::ptrdiff_t>(lengthAtMark_));
        }
    }
    void openRecord() {
        lengthAtMark_ = picture.size();
        pictureAtMark_.reset();
        backgroundAtMark_.reset();
        widthAtMark_ = drawWidth;
    }

    std::size_t lengthAtMark_ = 0;
    std::optional<std::vector<Segment>> pictureAtMark_;
    std::optional<std::vector<Segment>> backgroundAtMark_;
    int widthAtMark_ = 0;
    std::map<std::uint64_t, InkChange> inkRecords_;
    std::uint64_t lastInkId_ = 0;
};

}  // namespace worksheet::testing
