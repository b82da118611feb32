#include "step_workflow.h"

#include "dragging.h"

namespace worksheet {

// The step buttons never look at the stage or at which points exist: any of them may be
// pressed again at any time while it is usable, and each starts its step afresh.

void command4Click(Worksheet& ws) {
    Controls& c = ws.controls;
    c.Label5[0].visible = true;
    c.Label5[1].visible = true;
    c.Label5[2].visible = false;
    ws.state.stage = Stage::placeP;
    c.Command7.enabled = true;
}

void command7Click(Worksheet& ws) {
    // P at the surface's very corner cannot be told from no P at all.
    if (ws.state.ptPX == 0 && ws.state.ptPY == 0) {
        ws.platform.showErrorMessage("点Pをとってください｡", "エラー");
        return;
    }
    Controls& c = ws.controls;
    c.Command4.background = ButtonFace::system;
    c.Label5[0].visible = false;
    c.Label5[1].visible = false;
    c.Command4.enabled = false;
    c.Command10.enabled = true;
    c.Command7.background = ButtonFace::highlight;
    c.Command8.visible = true;
    c.Command9.visible = true;
    command8Click(ws);
}

void command8Click(Worksheet& ws) {
    Controls& c = ws.controls;
    ws.state.stage = Stage::placeA;
    c.Command9.background = ButtonFace::system;
    c.Label3[2].visible = false;
    c.Label3[3].visible = false;
    c.Command8.background = ButtonFace::highlight;
    c.Label3[0].visible = true;
    c.Label3[1].visible = true;
}

void command9Click(Worksheet& ws) {
    Controls& c = ws.controls;
    ws.state.stage = Stage::placeC;
    c.Command8.background = ButtonFace::system;
    c.Label3[0].visible = false;
    c.Label3[1].visible = false;
    c.Command9.background = ButtonFace::highlight;
    c.Label3[2].visible = true;
    c.Label3[3].visible = true;
}

void command10Click(Worksheet& ws) {
    Controls& c = ws.controls;
    ws.state.stage = Stage::figureDone;
    c.Command7.background = ButtonFace::system;
    c.Command7.enabled = false;
    c.Command8.background = ButtonFace::system;
    c.Label3[0].visible = false;
    c.Label3[1].visible = false;
    c.Command9.background = ButtonFace::system;
    c.Label3[2].visible = false;
    c.Label3[3].visible = false;
    c.Command10.background = ButtonFace::highlight;
    c.Label3[4].visible = true;
    // Drawn between whatever the record holds, even before both lines exist.
    refreshAuxiliaryLines(ws);
    ws.scene.Line1[2].visible = true;
    ws.scene.Line1[3].visible = true;
}

}  // namespace worksheet
