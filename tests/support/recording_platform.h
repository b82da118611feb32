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

#include "support/flat_ink.h"
#include "worksheet/platform.h"

namespace worksheet::testing {

// A platform that records every call in order and keeps the last record of the pupil's work.
class RecordingPlatform : public Platform {
  public:
    std::vector<std::string> calls;

    std::deque<std::string> inputAnswers;  // answered in turn; "" once they run out
    bool savePdfChosen = true;             // the answer to askSaveOrClose
    std::deque<std::string> pdfPaths;      // chosen in turn; "" (cancelled) once they run out
    std::deque<PdfWrite> pdfWrites;        // the results of writePdf in turn; saved after them
    std::function<void()> onMakePage;      // lets a test look at the worksheet as the page is made
    std::string lastProposedFileName;
    PageRequest madePage;  // the requests of the last page made and sent
    PageRequest sentPage;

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
    void makePage(const PageRequest& page) override {
        calls.push_back("makePage");
        madePage = page;
        if (onMakePage) {
            onMakePage();
        }
    }
    void sendPage(const PageRequest& page) override {
        calls.push_back("sendPage");
        sentPage = page;
    }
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

    void keepWork(std::vector<std::uint8_t> record) override {
        kept = std::move(record);
        ++keeps;
        calls.push_back("keepWork");
    }
    void forgetWork() override {
        kept.clear();
        ++forgets;
        calls.push_back("forgetWork");
    }
    std::vector<std::uint8_t> kept;  // the record handed over last, until the work is forgotten
    int keeps = 0;
    int forgets = 0;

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
