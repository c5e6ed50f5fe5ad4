#pragma once
// The Select Objects tool: the tool every other tool returns to. A click picks the shape under
// the cursor (repeated clicks at one place step down through the shapes lying there), a box
// selects what lies inside it, and the transform frame around the selection sizes, moves,
// rotates, flips and duplicates it by its handles. Each finished drag is one undoable step.
// In node-edit mode a press takes a node, a box the nodes inside it, a click a segment.
#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CToolContext;

class CSelectTool final : public CTool {
public:
    // The resting tool: every press, release and drag of the select tool enters here.
    void OnSelectObjects(CToolContext& ctx);
    // The tool-box buttons: each acts on the selection, then the tool takes the next press.
    void OnDuplicate(CToolContext& ctx);
    void OnFlipHorizontal(CToolContext& ctx);
    void OnFlipVertical(CToolContext& ctx);
    // The release of a right click that the tool left waiting: the selection's popup menu.
    void OnSelectionMenuRequest(CToolContext& ctx);

    // The angle from the frame's centre to the press of a rotation drag, which the views'
    // rubber band turns the frame from.
    double StartAngle() const { return m_startAngle; }
    void SetStartAngle(double angle) { m_startAngle = angle; }

private:
    void Arm(CToolContext& ctx);
    void Press(CToolContext& ctx);
    void Release(CToolContext& ctx);
    void DragRelease(CToolContext& ctx);
    void DragCancel(CToolContext& ctx);
    void ClickSelect(CToolContext& ctx, const CDPoint& point, bool shift);
    void FitFrame(CToolContext& ctx);
    void Duplicate(CToolContext& ctx);
    void Flip(CToolContext& ctx, int axis, bool copy);
    bool m_uniform = false;     // the corner drag keeps the proportions
    bool m_notOnNode = false;   // a node-edit press hit no node
    bool m_shift = false;       // the keys at the press
    bool m_ctrl = false;
    bool m_pressed = false;     // a press outside every handle waits for its release
    bool m_menuPending = false; // a right press off the handles waits for the popup menu
    CDPoint m_pressRaw;
    double m_startAngle = 0.0;  // rotation drags
    // Pick cycling: the candidates under the last click and the one the next click there takes.
    int m_cycleCount = 0;
    int m_cycleIndex = 0;
    CDPoint m_lastClick;
};
