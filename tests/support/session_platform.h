#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/form1_layout.h"
#include "session/pointer_routing.h"
#include "session/session.h"

namespace worksheet::testing {

// The outside world of a session, answering every box at once: it counts the work it is handed
// to keep and the boxes it shows.
class SessionPlatform : public Platform {
  public:
    std::vector<std::vector<std::uint8_t>> kept;
    std::vector<std::string> boxes;

    void showErrorMessage(std::string_view text, std::string_view) override {
        boxes.emplace_back(text);
    }
    std::string inputBox(std::string_view, std::string_view) override { return ""; }
    void startPrintJob() override {}
    void dropPrintJob() override {}
    void makePage(const PageRequest&) override {}
    void sendPage(const PageRequest&) override {}
    bool askSaveOrClose(std::string_view, std::string_view, std::string_view,
                        std::string_view) override {
        return false;
    }
    std::string choosePdfPath(std::string_view, std::string_view) override { return ""; }
    PdfWrite writePdf(const std::string&) override { return PdfWrite::failed; }
    void endProgram() override {}
    void keepWork(std::vector<std::uint8_t> record) override { kept.push_back(std::move(record)); }
    void forgetWork() override {}
};

// The row of a command button in the layout's table.
inline std::size_t commandRow(CommandButton Controls::*button) {
    for (std::size_t row = 0; row < std::size(layout::kCommandButtons); ++row) {
        if (layout::kCommandButtons[row].data == button) {
            return row;
        }
    }
    return std::size(layout::kCommandButtons);
}

inline void click(Session& session, CommandButton Controls::*button) {
    session.clickCommand(commandRow(button));
}

// A left click on the surface: press and release at one place.
inline void leftClick(Session& session, float x, float y) {
    session.pointerDown(kLeftButton, 0, x, y);
    session.pointerUp(kLeftButton, 0, x, y);
}

// A left press on (x, y), one move to (toX, toY) and the release there.
inline void leftDrag(Session& session, float x, float y, float toX, float toY) {
    session.pointerDown(kLeftButton, 0, x, y);
    session.pointerMove(kLeftButton, 0, toX, toY);
    session.pointerUp(kLeftButton, 0, toX, toY);
}

}  // namespace worksheet::testing
