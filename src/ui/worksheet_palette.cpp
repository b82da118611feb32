#include "worksheet_palette.h"

#include "layout/form1_layout.h"

namespace ui {

namespace {

struct RoleColours {
    QPalette::ColorRole role;
    QColor active;    // also the inactive group: a window in the background reads the same
    QColor disabled;  // greyed, yet dark enough to read on the light faces
};

}  // namespace

QPalette worksheetPalette() {
    const QColor window(layout::kWindowColour.r, layout::kWindowColour.g, layout::kWindowColour.b);
    const QColor ink(Qt::black);
    // Darker than the usual disabled grey, which on the pale green reads barely at all.
    const QColor greyedInk(96, 96, 96);
    const QColor face(239, 239, 239);
    const QColor paper(Qt::white);
    // The light scheme of Qt's own style, so that on a light desktop nothing changes but the
    // window's green and the greyed texts.
    const RoleColours table[] = {
        {QPalette::WindowText, ink, greyedInk},
        {QPalette::Button, face, face},
        {QPalette::Light, paper, paper},
        {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
        {QPalette::Dark, QColor(159, 159, 159), QColor(190, 190, 190)},
        {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
        {QPalette::Text, ink, greyedInk},
        {QPalette::BrightText, paper, paper},
        {QPalette::ButtonText, ink, greyedInk},
        {QPalette::Base, paper, face},
        {QPalette::Window, window, window},
        {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
        {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
        {QPalette::HighlightedText, paper, paper},
        {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
        {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
        {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
        {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
        {QPalette::ToolTipText, ink, ink},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
    };
    QPalette palette;
    for (const RoleColours& row : table) {
        palette.setColor(QPalette::Active, row.role, row.active);
        palette.setColor(QPalette::Inactive, row.role, row.active);
        palette.setColor(QPalette::Disabled, row.role, row.disabled);
    }
    return palette;
}

}  // namespace ui
