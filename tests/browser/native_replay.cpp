// Runs a script of the pupil's events through the desktop program's core and prints the exact
// values of the worksheet after the load event and after every event, each after a line
// "== EVENT"; the page's core, given the same script, must print the same text. One event per line:
// "click Command4", "option Option1_3", "check Check1_0", "down|move|up BUTTON SHIFT X Y"; "#"
// starts a comment. The boxes are answered with nothing.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bridge/exact_dump.h"
#include "layout/form1_layout.h"
#include "session/command_clicks.h"
#include "session/kept_work.h"
#include "session/pointer_routing.h"
#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "worksheet/history.h"
#include "worksheet/startup.h"

namespace {

namespace ws = worksheet;

template <typename Row, std::size_t N>
const Row* rowNamed(const Row (&rows)[N], const std::string& name) {
    for (const Row& row : rows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// The page turns the text of a coordinate into a double and then into single precision, as
// a browser hands over pointer positions; so does this.
float coordinate(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

bool deliver(ws::History& history, const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "undo") {
        history.undo();
        return true;
    }
    if (what == "redo") {
        history.redo();
        return true;
    }
    if (what == "click" || what == "option" || what == "check") {
        std::string name;
        in >> name;
        if (what == "click") {
            const auto* row = rowNamed(layout::kCommandButtons, name);
            if (row != nullptr) {
                history.click(ws::clickOf(row->data));
            }
            return row != nullptr;
        }
        if (what == "option") {
            const auto* row = rowNamed(layout::kOptionButtons, name);
            if (row != nullptr) {
                history.pupilClicksOption(row->id);
            }
            return row != nullptr;
        }
        const auto* row = rowNamed(layout::kCheckBoxes, name);
        if (row != nullptr) {
            history.pupilClicksCheck1(row->index);
        }
        return row != nullptr;
    }
    int button = 0, shift = 0;
    std::string x, y;
    if (!(in >> button >> shift >> x >> y)) {
        return false;
    }
    if (what == "down") {
        history.gamenMouseDown(button, shift, coordinate(x), coordinate(y));
    } else if (what == "move") {
        history.gamenMouseMove(button, shift, coordinate(x), coordinate(y));
    } else if (what == "up") {
        history.gamenMouseUp(button, shift, coordinate(x), coordinate(y));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // With --record, the record of kept work after the last event, in hexadecimal, comes last.
    const bool record = argc == 3 && std::strcmp(argv[1], "--record") == 0;
    if (argc != 2 && !record) {
        std::cerr << "usage: native_replay [--record] SCRIPT\n";
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream script(path);
    if (!script) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    ws::testing::RecordingPlatform platform;
    ws::Worksheet w(platform, ws::kToolClickHandlers);
    ws::form1Load(w);
    ws::History history(w, ws::kPointerRouting);
    std::cout << "== load\n" << web::exactDump(w);
    std::string line;
    while (std::getline(script, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        line = line.substr(start);
        if (!deliver(history, line)) {
            std::cerr << "unknown event: " << line << "\n";
            return 2;
        }
        std::cout << "== " << line.substr(0, line.find_last_not_of(" \t\r") + 1) << "\n"
                  << web::exactDump(w);
    }
    if (record) {
        std::cout << "== record\n";
        for (const std::uint8_t b : ws::keptWork(ws::dataOf(w))) {
            static constexpr char kDigits[] = "0123456789abcdef";
            std::cout << kDigits[b >> 4] << kDigits[b & 15];
        }
        std::cout << "\n";
    }
}
