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
    bool savePdfChosen = true;             // the answer to askSaveOrClose
    std::deque<std::string> pdfPaths;      // chosen in turn; "" (cancelled) once they run out
    std::deque<PdfWrite> pdfWrites;        // the results of writePdf in turn; saved after them
    std::function<void()> onMakePage;      // lets a test look at the worksheet as the page is made
    std::string lastProposedFileName;

    void setDrawWidth(int pixels) override {
        drawWidth = pixels;
        calls.push_back("setDrawWidth " + std::to_string(pixels));
    }
    void drawSegment(float x1, float y1, float x2, float y2, Rgb colour) override {
        picture.push_back({x1, y1, x2, y2, colour, drawWidth});
        calls.push_back("drawSegment");
    }
    void clearSurface() override {
        if (pictureStartsWithBackground()) {
            // The background is there already: only the ink after it goes.
            pictureAtMark_.putAsideFrom(picture, background.size());
            picture.resize(background.size());
        } else {
            pictureAtMark_.putAsideFrom(picture, 0);
            picture = background;
        }
        startsWithBackground_ = true;
        calls.push_back("clearSurface");
    }
    void keepPictureAsBackground() override {
        if (pictureStartsWithBackground()) {
            // What is kept begins with what was: the background only grows.
            background.insert(background.end(),
                              picture.begin() + static_cast<std::ptrdiff_t>(background.size()),
                              picture.end());
        } else {
            backgroundAtMark_.putAsideFrom(background, 0);
            background = picture;
        }
        startsWithBackground_ = true;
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
    void startPrintJob() override { calls.push_back("startPrintJob"); }
    void dropPrintJob() override { calls.push_back("dropPrintJob"); }
    void makePage(int orientation) override {
        calls.push_back("makePage " + std::to_string(orientation));
        if (onMakePage) {
            onMakePage();
        }
    }
    void sendPage() override { calls.push_back("sendPage"); }
    bool askSaveOrClose(std::string_view text, std::string_view title, std::string_view saveButton,
                        std::string_view closeButton) override {
        calls.push_back("askSaveOrClose " + std::string(title) + " " + std::string(text) + " [" +
                        std::string(saveButton) + "|" + std::string(closeButton) + "]");
        return savePdfChosen;
    }
    std::string choosePdfPath(std::string_view proposedFileName, std::string_view title) override {
        calls.push_back("choosePdfPath " + std::string(title) + " " +
                        std::string(proposedFileName));
        lastProposedFileName = std::string(proposedFileName);
        return next(pdfPaths, std::string());
    }
    PdfWrite writePdf(const std::string& path) override {
        calls.push_back("writePdf " + path);
        return next(pdfWrites, PdfWrite::saved);
    }
    void endProgram() override { calls.push_back("endProgram"); }

    // The ink's undo records on the model. Strokes only add segments, and a print's background
    // mostly only grows, so a record keeps, of the picture and of the background, the segments
    // after the part that stayed, and the drawing width. Counted in full, with every record,
    // by inkRecords().
    InkRecord markInk() override {
        InkChange change;
        const bool pictureChanged = pictureAtMark_.close(picture, change.picture);
        if (Side side; backgroundAtMark_.close(background, side)) {
            change.background = std::move(side);
        }
        change.otherStartsWithBackground = startsWithBackgroundAtMark_;
        if (widthAtMark_ != drawWidth) {
            change.otherWidth = widthAtMark_;
        }
        openRecord();
        if (!pictureChanged && !change.background && !change.otherWidth) {
            return {};
        }
        const std::size_t bytes =
            sizeof(InkChange) + (change.picture.otherTail.size() +
                                 (change.background ? change.background->otherTail.size() : 0)) *
                                    sizeof(Segment);
        inkRecords_[++lastInkId_] = std::move(change);
        return {lastInkId_, bytes};
    }
    void exchangeInk(std::uint64_t id) override {
        InkChange& change = inkRecords_.at(id);
        change.picture.exchangeWith(picture);
        if (change.background) {
            change.background->exchangeWith(background);
        }
        if (change.otherWidth) {
            std::swap(*change.otherWidth, drawWidth);
        }
        std::swap(change.otherStartsWithBackground, startsWithBackground_);
        openRecord();
    }
    void forgetInk(std::uint64_t id) override { inkRecords_.erase(id); }
    std::size_t inkRecords() const { return inkRecords_.size(); }

    // Drops the oldest segments of a long run, as a change of the ink that a record sees.
    void trimPicture(std::size_t keep) {
        if (picture.size() > keep) {
            pictureAtMark_.putAsideFrom(picture, 0);
            picture.erase(picture.begin(), picture.end() - static_cast<std::ptrdiff_t>(keep));
            startsWithBackground_ = background.empty();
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

    template <typename T>
    static T next(std::deque<T>& answers, T whenNoneLeft) {
        if (answers.empty()) {
            return whenNoneLeft;
        }
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

  private:
    // One list of segments, the picture or the background, on the other side of a record: the
    // length of the list that both sides share and what followed it there.
    struct Side {
        std::size_t keptLength = 0;
        std::vector<Segment> otherTail;

        void exchangeWith(std::vector<Segment>& list) {
            const std::size_t kept = std::min(keptLength, list.size());
            std::vector<Segment> tail(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
            list.resize(kept);
            list.insert(list.end(), otherTail.begin(), otherTail.end());
            otherTail = std::move(tail);
        }
    };
    struct InkChange {
        Side picture;
        std::optional<Side> background;
        std::optional<int> otherWidth;
        bool otherStartsWithBackground = true;
    };

    // A list as it stood at the mark. Until a clear, a trim or a print rewrites the list it
    // only grows; once rewritten, its first `shared` segments are still the list's own and
    // the rest of the list at the mark were put aside in `tail`.
    struct AtMark {
        std::size_t length = 0;
        bool rewritten = false;
        std::size_t shared = 0;
        std::vector<Segment> tail;

        void open(const std::vector<Segment>& list) {
            length = list.size();
            rewritten = false;
            tail.clear();
        }
        // Before the list is rewritten from `from` on.
        void putAsideFrom(const std::vector<Segment>& list, std::size_t from) {
            if (!rewritten) {
                rewritten = true;
                shared = std::min(length, list.size());
            }
            if (shared > from) {
                tail.insert(tail.begin(), list.begin() + static_cast<std::ptrdiff_t>(from),
                            list.begin() + static_cast<std::ptrdiff_t>(shared));
                shared = from;
            }
        }
        // The list at the mark as the other side of a record; whether it differs from now.
        bool close(const std::vector<Segment>& list, Side& other) {
            if (!rewritten) {
                other.keptLength = length;
                return list.size() != length;
            }
            // What was put aside may still match what is there now.
            std::size_t matched = 0, same = shared;
            while (matched < tail.size() && same < list.size() && tail[matched] == list[same]) {
                ++matched, ++same;
            }
            const bool changed = matched != tail.size() || same != list.size();
            tail.erase(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(matched));
            other = {same, std::move(tail)};
            return changed;
        }
    };

    bool pictureStartsWithBackground() const {
        return startsWithBackground_ && picture.size() >= background.size();
    }
    void openRecord() {
        pictureAtMark_.open(picture);
        backgroundAtMark_.open(background);
        widthAtMark_ = drawWidth;
        startsWithBackgroundAtMark_ = startsWithBackground_;
    }

    // Whether the picture begins with the whole background, as a clear or a print leaves it
    // and strokes keep it; a trim cuts into it.
    bool startsWithBackground_ = true;
    bool startsWithBackgroundAtMark_ = true;
    AtMark pictureAtMark_;
    AtMark backgroundAtMark_;
    int widthAtMark_ = 0;
    std::map<std::uint64_t, InkChange> inkRecords_;
    std::uint64_t lastInkId_ = 0;
};

}  // namespace worksheet::testing
