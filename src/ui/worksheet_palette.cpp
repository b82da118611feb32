#include "worksheet_palette.h"

#include "form1_layout.h"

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
    const QColor greyedInk(96, 96, 96);
    const QColor face(240, 240, 240);
    const QColor paper(Qt::white);
    const RoleColours table[] = {
        {QPalette::WindowText, ink, greyedInk},
        {QPalette::Button, face, face},
        {QPalette::Light, paper, paper},
        {QPalette::Midlight, QColor(227, 227, 227), QColor(227, 227, 227)},
        {QPalette::Dark, QColor(160, 160, 160), QColor(160, 160, 160)},
        {QPalette::Mid, QColor(200, 200, 200), QColor(200, 200, 200)},
        {QPalette::Text, ink, greyedInk},
        {QPalette::BrightText, paper, paper},
        {QPalette::ButtonText, ink, greyedInk},
        {QPalette::Base, paper, face},
        {QPalette::Window, window, window},
        {QPalette::Shadow, QColor(105, 105, 105), QColor(105, 105, 105)},
        {QPalette::Highlight, QColor(0, 84, 166), QColor(145, 145, 145)},
        {QPalette::HighlightedText, paper, paper},
        {QPalette::Link, QColor(0, 0, 192), greyedInk},
        {QPalette::LinkVisited, QColor(96, 0, 128), greyedInk},
        {QPalette::AlternateBase, QColor(245, 245, 245), QColor(245, 245, 245)},
        {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
        {QPalette::ToolTipText, ink, ink},
        {QPalette::PlaceholderText, QColor(96, 96, 96), QColor(96, 96, 96)},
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
