// Prints every text that the worksheet itself shows, one per line: the font subsets of the page
// are made from the characters of these lines. The texts come from the core's data and from
// running its handlers, so a changed caption or message is never missing from the subsets.

#include <iostream>
#include <string>
#include <vector>

#include <cstddef>
#include <string_view>

#include "layout/form1_layout.h"
#include "printing/print_with_name.h"
#include "session/kept_work.h"
#include "session/session.h"

namespace {

namespace ws = worksheet;

// Keeps the texts of the boxes that the handlers open; a box is answered with nothing.
class TextPlatform : public ws::Platform {
  public:
    std::vector<std::string> texts;

    void showErrorMessage(std::string_view text, std::string_view title) override {
        texts.emplace_back(text);
        texts.emplace_back(title);
    }
    std::string inputBox(std::string_view prompt, std::string_view title) override {
        texts.emplace_back(prompt);
        texts.emplace_back(title);
        return {};
    }
    void startPrintJob() override {}
    void dropPrintJob() override {}
    void makePage(const ws::PageRequest&) override {}
    void sendPage(const ws::PageRequest&) override {}
    bool askSaveOrClose(std::string_view text, std::string_view title, std::string_view,
                        std::string_view) override {
        texts.emplace_back(text);
        texts.emplace_back(title);
        return false;
    }
    std::string choosePdfPath(std::string_view, std::string_view) override { return {}; }
    ws::PdfWrite writePdf(const std::string&) override { return ws::PdfWrite::failed; }
    void endProgram() override {}
    void keepWork(std::vector<std::uint8_t>) override {}
    void forgetWork() override {}
};

void controls(std::vector<std::string>& out, const ws::Controls& c) {
    out.push_back(c.caption);
    for (const layout::CommandButtonRow& row : layout::kCommandButtons)
        out.push_back((c.*row.data).caption);
    for (const ws::OptionButton& o : c.Option1)
        out.push_back(o.caption);
    for (const ws::OptionButton& o : c.Option2)
        out.push_back(o.caption);
    for (const ws::CheckBox& b : c.Check1)
        out.push_back(b.caption);
    for (const layout::LabelRow& row : layout::kLabels)
        out.push_back(row.data(c).text);
}

std::size_t commandRow(std::string_view name) {
    for (std::size_t i = 0; i < std::size(layout::kCommandButtons); ++i) {
        if (name == layout::kCommandButtons[i].name) {
            return i;
        }
    }
    return std::size(layout::kCommandButtons);
}

}  // namespace

int main() {
    TextPlatform platform;
    std::vector<std::string> out;
    controls(out, ws::Controls{});  // the window's design, before the load event
    ws::Session session(platform);
    const ws::Worksheet& w = session.worksheet();
    controls(out, w.controls);
    for (const ws::TextObject& t : w.scene.Label2)
        out.push_back(t.caption);
    out.emplace_back(ws::kNamePrefix);
    out.emplace_back(ws::kStillSendingMessage);
    for (const layout::OptionButtonRow& row : layout::kOptionButtons)
        out.emplace_back(row.group);
    for (const layout::CheckBoxRow& row : layout::kCheckBoxes)
        out.emplace_back(row.accessibleName);
    // The boxes: ② without P refuses with its message; "印刷" asks for the name; the store
    // that refuses the work.
    session.clickCommand(commandRow("Command7"));
    session.clickCommand(commandRow("Command6"));
    session.keepingFailed();
    out.insert(out.end(), platform.texts.begin(), platform.texts.end());
    for (const std::string& line : out)
        std::cout << line << '\n';
}
