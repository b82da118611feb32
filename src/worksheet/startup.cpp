/*
 * Puts a worksheet into its starting state. Loading sets values that the reset does not assign
 * itself, such as the pen colour and the selected options, and then runs the same reset as the
 * button, so both end on one initial screen. The reset writes state, controls and scene directly,
 * except for the check boxes, which go through setCheck1.
 */
#include "startup.h"

#include "control_changes.h"

namespace worksheet {

void form1Load(Worksheet& ws) {
    ws.controls.caption = "円周角の定理　　 by t.Orvane";
    ws.ink.setDrawWidth(3);
    ws.state.penColor = 12;
    // Must come before the second selection below, or 15 would replace the 12 which that selection
    // brings.
    ws.state.lineColor = 15;
    selectOption(ws, option1(0));
    selectOption(ws, option2(0));  // moves the group's selection and so sets lineColor to 12
    command1Click(ws);
}

void command1Click(Worksheet& ws) {
    WorksheetState& st = ws.state;
    Controls& c = ws.controls;
    Scene& scene = ws.scene;

    ws.ink.setDrawWidth(3);
    for (OptionButton& b : c.Option1) {
        b.enabled = false;
    }
    for (OptionButton& b : c.Option2) {
        b.enabled = false;
    }
    for (int i = 0; i < static_cast<int>(c.Check1.size()); ++i) {
        setCheck1(ws, i, false);
    }
    c.Command3.bold = false;
    c.Command5.bold = false;
    st.stage = Stage::idle;
    c.Command4.background = ButtonFace::highlight;
    c.Command4.enabled = true;
    st.ptPX = 0;
    st.ptPY = 0;
    c.Command9.background = ButtonFace::system;
    c.Command10.background = ButtonFace::system;
    c.Command8.visible = false;
    c.Command9.visible = false;
    c.Command7.background = ButtonFace::system;
    c.Command8.background = ButtonFace::system;
    c.Command7.enabled = false;
    c.Command10.enabled = false;
    c.Label5[0].visible = false;
    c.Label5[1].visible = false;
    c.Label5[2].visible = true;
    for (Label& l : c.Label3) {
        l.visible = false;
    }
    st.memoOn = 0;
    st.lineToolOn = 0;
    st.lineSlot = 0;
    st.centerX = 525;
    st.centerY = 325;
    st.radius = 250;
    // Takes away only the strokes since the last clear; a background kept earlier stays.
    ws.ink.clear();
    scene.Shape4.visible = false;
    for (ShapeObject& s : scene.Shape6) {
        s.visible = false;
    }
    for (TextObject& l : scene.Label2) {
        l.visible = false;
    }
    // The circle's box follows from the centre and radius set above: top 325 - 250 = 75, left 525
    // - 250 = 275, sides 2 * 250 = 500.
    scene.Shape2.top = static_cast<float>(st.centerY - st.radius);
    scene.Shape2.left = static_cast<float>(st.centerX - st.radius);
    scene.Shape2.width = 2 * st.radius;
    scene.Shape2.height = 2 * st.radius;
    for (LineObject& l : scene.Line1) {
        l.visible = false;
    }
    for (LineObject& l : scene.Line4) {
        l.X1 = kParkedX;
        l.X2 = kParkedX;
    }
}

void command2Click(Worksheet& ws) {
    ws.platform.endProgram();
}

}  // namespace worksheet
