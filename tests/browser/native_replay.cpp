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
#include "construction/pointer_routing.h"
#include "tools/click_handlers.h"
#include "ui/form1_layout.h"
#include "worksheet/startup.h"

namespace {

namespace ws = worksheet;
namespace layout = ui::layout;

class SilentPlatform : public ws::Platform {
  public:
    void setDrawWidth(int) override {}
    void drawSegment(float, float, float, float, ws::Rgb) override {}
    void clearSurface() override {}
    void keepPictureAsBackground() override {}
    void showErrorMessage(std::string_view, std::string_view) override {}
    std::string inputBox(std::string_view, std::string_view) override { return {}; }
    bool hasDefaultPrinter() override { return true; }
    void setPrinterOrientation(int) override {}
    bool printWindow() override { return true; }
    bool endPrintJob() override { return true; }
    void endProgram() override {}
};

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

bool deliver(ws::Worksheet& w, const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "click" || what == "option" || what == "check") {
        std::string name;
        in >> name;
        if (what == "click") {
            const auto* row = rowNamed(layout::kCommandButtons, name);
            if (row != nullptr) {
                row->click(w);
            }
            return row != nullptr;
        }
        if (what == "option") {
            const auto* row = rowNamed(layout::kOptionButtons, name);
            if (row != nullptr) {
                ws::pupilClicksOption(w, row->id);
            }
            return row != nullptr;
        }
        const auto* row = rowNamed(layout::kCheckBoxes, name);
        if (row != nullptr) {
            ws::pupilClicksCheck1(w, row->index);
        }
        return row != nullptr;
    }
    int button = 0, shift = 0;
    std::string x, y;
    if (!(in >> button >> shift >> x >> y)) {
        return false;
    }
    if (what == "down") {
        ws::gamenMouseDown(w, button, shift, coordinate(x), coordinate(y));
    } else if (what == "move") {
        ws::gamenMouseMove(w, button, shift, coordinate(x), coordinate(y));
    } else if (what == "up") {
        ws::gamenMouseUp(w, button, shift, coordinate(x), coordinate(y));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: native_replay SCRIPT\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    SilentPlatform platform;
    ws::Worksheet w(platform, ws::kToolClickHandlers);
    ws::form1Load(w);
    std::cout << "== load\n" << web::exactDump(w);
    std::string line;
    while (std::getline(script, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            continue;
        }
        line = line.substr(start);
        if (!deliver(w, line)) {
            std::cerr << "unknown event: " << line << "\n";
            return 2;
        }
        std::cout << "== " << line.substr(0, line.find_last_not_of(" \t\r") + 1) << "\n"
                  << web::exactDump(w);
    }
}
