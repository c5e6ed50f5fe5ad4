#pragma once
// What the running tool of a document keeps between the events it is re-entered with: which tool
// and dialog run, the step it has reached, the event being handled as the view gave it, the
// located points the views' rubber bands start from, the previews it shows as it builds a shape,
// and the shapes it picked that are waiting to be drawn highlighted. The document holds one and
// resets it when a tool starts or ends; the views and the tool context read it through
// COrlaDoc::ToolState().
#include <array>

#include "document/core/docids.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/promptids.h"
#include "shell/commandids.h"

class CDrawParams;
class CShape;

struct CToolState {
    // ---- the tool and its progress -----------------------------------------------------------
    int curTool = kCmdSelectATool;
    // The settings command of the running tool; kCmdDoesNothing for a tool without one.
    int dialogTool = kCmdDoesNothing;
    // The attribute mode the tool set (which attribute set the top area shows and the attribute
    // commands change), and the top information area's mode that goes with it.
    int attribMode = 0;
    int topAreaMode = 0;
    // 0 at the tool's start, kFinishedStep once it is done.
    int step = 0;
    // The step an applied settings dialog brings the tool back to, while restoreStep is set.
    int savedStep = 0;
    int restoreStep = 0;
    int toolFlag = 0;
    // The prompt shown in the status line.
    int curPrompt = IDS_SELECT_A_TOOL;
    // The path engine: what the path under construction is and what its next segment will be;
    // buildPath while a clip, delete or select region is being drawn.
    int segKind = 0;
    int pathState = 0;
    int buildPath = 0;

    // ---- the event being handled ---------------------------------------------------------------
    // Its point after the locks and attach moved it, and as the mouse gave it.
    CDPoint eventPoint;
    CDPoint rawEventPoint;
    // The view of the event, and the part of the drawing it shows (null outside an event).
    CDrawParams* eventDrawParams = nullptr;
    CDRect eventViewRect;
    // The keys held at the last button press, as the view read them from the mouse message.
    int keyShift = 0;
    int keyCtrl = 0;
    // Where the right button was pressed, on the screen, for the selection's popup menu.
    int menuX = 0;
    int menuY = 0;
    // Where the right button was last released, in the drawing (where a paste may go).
    CDPoint auxPoint;
    // Whether the right button is held down.
    int rightDown = 0;

    // ---- what the tool shows -------------------------------------------------------------------
    // The located points the views' rubber bands start from.
    std::array<CDPoint, kMaxToolPoints> points;
    // The shapes the tool builds, drawn as it goes; the document owns them once handed over.
    // previewMode says how the views draw them; previewDrawn is cleared while a commit redraws
    // the selection it replaces, whose node handles are then not drawn.
    std::array<CShape*, kMaxPreviews> previews{};
    int previewCount = 0;
    int previewMode = 0;
    int previewDrawn = 1;
    // The redraw list: the shapes the tool picked (the first two first), drawn highlighted at the
    // end of the next paint while redrawPending is set.
    int redrawPending = 0;
    int redrawCount = 0;
    std::array<CShape*, kMaxRedrawShapes> redrawShapes{};
    // The shape of the drawing that holds each pick: the pick itself, or the path, poly-curve
    // or group it was found in.
    std::array<CShape*, kMaxRedrawShapes> redrawHolders{};
};
