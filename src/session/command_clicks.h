#pragma once

#include "../construction/step_workflow.h"
#include "../printing/print_with_name.h"
#include "../tools/memo_pen.h"
#include "../tools/straight_line_tool.h"
#include "../worksheet/startup.h"

namespace worksheet {

// Which handler the click of each command button raises, by the button's data in Controls.
struct CommandClick {
    CommandButton Controls::*button;
    void (*click)(Worksheet&);
};

inline constexpr CommandClick kCommandClicks[] = {
    {&Controls::Command1, command1Click}, {&Controls::Command2, command2Click},
    {&Controls::Command3, command3Click}, {&Controls::Command4, command4Click},
    {&Controls::Command5, command5Click}, {&Controls::Command6, command6Click},
    {&Controls::Command7, command7Click}, {&Controls::Command8, command8Click},
    {&Controls::Command9, command9Click}, {&Controls::Command10, command10Click},
};

// The handler of the button whose data is `button`; every command button has one.
constexpr void (*clickOf(CommandButton Controls::*button))(Worksheet&) {
    for (const CommandClick& c : kCommandClicks) {
        if (c.button == button) {
            return c.click;
        }
    }
    return nullptr;
}

}  // namespace worksheet
