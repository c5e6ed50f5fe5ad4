#pragma once
// Node editing in the Select Objects tool: the selection shows the handles of its nodes instead
// of the transform frame; a press picks a node, a box the nodes inside it, a click a segment;
// a dragged node reshapes every selected shape on it; and the Edit Mode commands (Smooth Node,
// Add Node, To Line ... Adjust, Join Nodes) replace the shapes they reach by what they make of
// themselves, keeping the new shapes in edit, each as one undoable step.
#include "document/core/tool.h"
#include "shapes/core/controlsparams.h"

class CDPoint;
class CDRect;
class CDrawParams;
class CShapeList;
class CToolContext;

class CNodeEditTools final : public CTool {
public:
    void OnStartEdit(CToolContext& ctx);
    void OnEndEdit(CToolContext& ctx);
    // The node commands on the node selection.
    void RunNodeCommand(CToolContext& ctx, int operation);
    void OnAdjust(CToolContext& ctx);
    void OnJoinNodes(CToolContext& ctx);
    // The cell-width frames of the character design are put away.
    void OnEndCellWidthAdjustment(CToolContext& ctx);

    // The picks of the select tool in node-edit mode: the node alone becomes the node selection,
    // or (extend) joins or leaves it; the nodes inside the box; the segment of a shape in edit
    // nearest the point within reach (false when none lies there).
    void PickNode(CToolContext& ctx, const CDPoint& node, bool extend);
    bool SelectNodesInBox(CToolContext& ctx, const CDRect& box, bool add);
    bool PickSegment(CToolContext& ctx, const CDPoint& point, double reach, bool extend);
    // The node picked at the press goes to the event's point.
    void NodeDragRelease(CToolContext& ctx);
    // While the picked node is dragged: whether the shapes can take it to the point.
    bool FollowRubberBand(CToolContext& ctx, int rubberKind, CDPoint& point, bool& valid) override;
    // While the picked node follows the pointer: the selection drawn as the release at the
    // point would leave it, and the area that drawing covers (FALSE when it covers none).
    static void DrawDragGhost(CToolContext& ctx, CDrawParams* draw, const CDPoint& to);
    static BOOL DragGhostExtent(CToolContext& ctx, const CDPoint& to, CDRect* extent);

private:
    // The record of a drag of the picked node from one point to another. A handle drag has the selection in edit:
    // a circle whose radius point is dragged opens into an arc.
    static void PrepareDrag(CToolContext& ctx, const CDPoint& from, const CDPoint& to, CControlsParams& record,
                            bool handleDrag = true);
    // Whether every selected shape can take the node from one point to the other (an arc cannot
    // take an end into line with its middle and its other end).
    static bool CanDrag(CToolContext& ctx, const CDPoint& from, const CDPoint& to);
    void EditNodes(CToolContext& ctx, int operation);
    // The selected shapes the operation reaches, appended to out; how many.
    static int CollectNodeTargets(CToolContext& ctx, int operation, CControlsParams& rec, CShapeList& out);
    // Which node commands the node selection offers now.
    static void RefreshNodeAvailability(CToolContext& ctx);

    // The request of the running node command: Adjust hands its new segment through it.
    CControlsParams m_nodeRecord;
};
