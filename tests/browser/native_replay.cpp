// Runs a script of the pupil's events through the desktop program's core and prints the exact
// values of the worksheet after the load event and after every event, each after a line
// "== EVENT"; the page's core, given the same script, must print the same text. One event per
// line: "click Command4", "option Option1_3", "check Check1_0", "down|move|up BUTTON SHIFT X Y",
// "undo", "redo"; "#" starts a comment. The boxes are answered with nothing.
//
// With --kept-record it prints instead, after the script, the record of the work that the
// session last handed over to be kept, in hexadecimal on one line (empty when nothing was
// kept): the page's build must keep the same bytes.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "bridge/exact_dump.h"
#include "layout/form1_layout.h"
#include "session/session.h"
#include "support/recording_platform.h"

namespace {

namespace ws = worksheet;

template <typename Row, std::size_t N>
bool clickRowNamed(const Row (&rows)[N], const std::string& name,
                   void (ws::Session::*click)(std::size_t), ws::Session& session) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == rows[i].name) {
            (session.*click)(i);
            return true;
        }
    }
    return false;
}

// The page turns the text of a coordinate into a double and then into single precision, as
// a browser hands over pointer positions; so does this.
float coordinate(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

bool deliver(ws::Session& session, const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "undo") {
        session.undo();
        return true;
    }
    if (what == "redo") {
        session.redo();
        return true;
    }
    if (what == "click" || what == "option" || what == "check") {
        std::string name;
        in >> name;
        if (what == "click") {
            return clickRowNamed(layout::kCommandButtons, name, &ws::Session::clickCommand,
                                 session);
        }
        if (what == "option") {
            return clickRowNamed(layout::kOptionButtons, name, &ws::Session::clickOption, session);
        }
        return clickRowNamed(layout::kCheckBoxes, name, &ws::Session::clickCheck, session);
    }
    int button = 0, shift = 0;
    std::string x, y;
    if (!(in >> button >> shift >> x >> y)) {
        return false;
    }
    if (what == "down") {
        session.pointerDown(button, shift, coordinate(x), coordinate(y));
    } else if (what == "move") {
        session.pointerMove(button, shift, coordinate(x), coordinate(y));
    } else if (what == "up") {
        session.pointerUp(button, shift, coordinate(x), coordinate(y));
    } else {
        return false;
    }
    return true;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    char digits[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool keptRecord = argc == 3 && std::string_view(argv[1]) == "--kept-record";
    if (argc != 2 && !keptRecord) {
        std::cerr << "usage: native_replay [--kept-record] SCRIPT\n";
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream script(path);
    if (!script) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    ws::testing::RecordingPlatform platform;
    ws::Session session(platform);
    if (!keptRecord) {
        std::cout << "== load\n" << web::exactDump(session.worksheet());
    }
    std::string line;
    while (std::getline(script, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        line = line.substr(start);
        if (!deliver(session, line)) {
            std::cerr << "unknown event: " << line << "\n";
            return 2;
        }
        if (!keptRecord) {
            std::cout << "== " << line.substr(0, line.find_last_not_of(" \t\r") + 1) << "\n"
                      << web::exactDump(session.worksheet());
        }
    }
    if (keptRecord) {
        std::cout << hex(platform.kept) << "\n";
    }
}
