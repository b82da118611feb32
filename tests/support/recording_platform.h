#pragma once

#include <deque>
#include <functional>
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
        picture = background;
        calls.push_back("clearSurface");
    }
    void keepPictureAsBackground() override {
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
};

}  // namespace worksheet::testing
