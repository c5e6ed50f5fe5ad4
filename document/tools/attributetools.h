#pragma once
// The attribute commands: line style and colour, fill style and colour, the layer, and the
// Change Drawing, Change Pads and Change Tracks dialogs. While the selection is shown with its
// frame they change the selected shapes, each change one undoable step that replaces them by
// changed copies; otherwise they set the attributes of new shapes.
//
// The family keeps the sticky request: what the commands have changed of the selection so far,
// and the values they changed it to, so that the next command starts from them.
#include "document/core/tool.h"
#include "document/settings/attribvar.h"
#include "platform/base/wintypes.h"

class CShapeBrush;
class CShapePen;
class CString;
class CToolContext;

class CAttributeTools final : public CTool {
public:
    // Each returns what it changed (the pen, the brush), null when the dialog was cancelled.
    const CShapePen* OnLineStyle(CToolContext& ctx);
    const CShapePen* OnLineColour(CToolContext& ctx);
    const CShapeBrush* OnFillStyle(CToolContext& ctx);
    // The colour chosen; false when cancelled, or when the current layer has a colour of its own.
    bool OnFillColour(CToolContext& ctx, COLORREF& colour);
    // The layer commands: the layer of the selection shown with its attributes, else the
    // Layers dialog. layerName: the layer chosen, or the current one after the dialog.
    int OnLayers(CToolContext& ctx, CString& layerName);
    void OnCurrentLayer(CToolContext& ctx);
    // A layer picked in the top area's layer list.
    void OnTopAreaLayerChoice(CToolContext& ctx, int controlId, int layerId, CString& layerName);
    // The change commands: the line and fill of the selected drawing shapes, the selected pads
    // (to a pad template, by kind), the width of the selected tracks.
    void OnChangeDrawing(CToolContext& ctx);
    void OnChangePads(CToolContext& ctx);
    void OnChangeTracks(CToolContext& ctx);
    // Lock Fill: whether fills move with the shapes they fill.
    void OnLockFill(CToolContext& ctx);
    // Apply: every change made to the shown selection so far, once more.
    void OnApply(CToolContext& ctx);

    // Replaces the selected shapes by copies that took the request, as one undoable step.
    static void ApplyToSelection(CToolContext& ctx, const CAttribVar& request);
    // The arc tools draw the filled kind while the current fill is not empty.
    static void FollowArcKind(CToolContext& ctx);

    // What the commands have changed of the selection so far.
    const CAttribVar& Request() const { return m_request; }
    // Apply is available while the shown selection has changes to take again.
    bool CommandState(CToolContext& ctx, int id, int& state) override;
    // Changes made to an earlier selection are not the new one's to take again; the values the
    // dialogs start from stay.
    void SelectionShown() override;

private:
    // The selection is shown with its attributes: the commands change the selected shapes.
    static bool SelectionHasAttributes(CToolContext& ctx);
    void ReadFromSelection(CToolContext& ctx);
    // A command has changed something of the selection since it was first shown.
    bool HasChanges() const;
    // Marks one change in the sticky request and applies that change alone to the selection.
    void ApplyStickyChange(CToolContext& ctx, int CAttribVar::*flag);
    int ChooseLayerForSelection(CToolContext& ctx, bool preselectOnlyWhenChanged, CString& layerName);
    // New shapes take the changed attributes: the running tool's set keeps them and the tool
    // takes them up.
    static void NewShapesFollow(CToolContext& ctx);

    CAttribVar m_request;
};
