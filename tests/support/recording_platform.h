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

    std::string lastPrompt;

    int count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

}  // namespace worksheet::testing
