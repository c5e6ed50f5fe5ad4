// The visible-layer switches of the View menu and the PCB Layers Toolbox, and the Layers dialog
// as the document runs it.
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/core/replacelisted.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"
#include "shell/layerdlg.h"
#include "shell/topinfoarea.h"

namespace {

// The layer schemes whose Layers dialog is the board and print-and-cut template.
constexpr int kBoardScheme = 2;
constexpr int kPrintCutScheme = 3;

bool IsCopperSide(int id) { return id == kLayerSolderSide || id == kLayerComponentSide; }

} // namespace

void COrlaDoc::InstallLayerCommands()
{
    for (const auto& [commandId, layer] : cmdstate::kLayerVisibilityCommands) {
        const int id = layer;
        const int command = commandId;
        OnCommandId(static_cast<UINT>(command), [this, id] { ToggleLayerVisible(id); });
        OnUpdateId(static_cast<UINT>(command), [this, command](CCmdUI* ui) {
            ui->SetCheck(GetCommandState(command) == kCommandChecked ? 1 : 0);
            UpdateEnable(command, ui);
        });
    }
}

void COrlaDoc::ToggleLayerVisible(int id)
{
    CLayerList& layers = m_drawing.m_layers;
    if (!layers.ToggleVisibleById(id))
        return;
    FollowCopperSides(id);
    if (id != kLayerGraphics && id != kLayerCutLines)
        RefreshToolPalette();
    if (CDocFrameLink* f = Frame())
        f->RefreshLayerBoxes();
    ReapplyTool(TRUE, TRUE);
}

void COrlaDoc::FollowCopperSides(int changedId)
{
    // Both Sides is seen exactly when both copper sides are.
    if (!IsCopperSide(changedId))
        return;
    CLayerList& layers = m_drawing.m_layers;
    const int both = layers.IsVisible(kLayerSolderSide) && layers.IsVisible(kLayerComponentSide) ? 1 : 0;
    if (CLayer* shared = layers.FindById(kLayerBothSides))
        shared->m_visible = shared->m_editable = both;
}

int COrlaDoc::OnLayers(CString& layerName)
{
    const int scheme = LayerProfile().layerScheme;
    const bool boardTemplate = scheme == kBoardScheme || scheme == kPrintCutScheme;
    CLayerDlg dlg(boardTemplate ? kLayersTemplateBoard : kLayersTemplatePlain);
    // The board's dialog has no "Current" column: the layer box of the top area makes a layer
    // current there.
    dlg.Mode = !boardTemplate && LayerProfile().protectCurrentLayer ? kLayerModeFull : kLayerModeNoCurrent;
    CLayerListD working;
    working.CopyFrom(m_drawing.m_layers);
    dlg.Layers = &working;
    dlg.KindRequest = 6;
    CKVMDIFrame* frame = KVMainFrame();
    const int result = frame ? frame->RunModal(dlg) : dlg.DoModal();
    if (result == IDOK) {
        if (dlg.Removed || dlg.Deleted)
            TakeLayersWithVanished(working, dlg.Removed != 0);
        else
            m_drawing.m_layers.CopyFrom(working);
        RememberModeLayer();
        SetAttribMode(m_toolState.attribMode);
        RefreshToolPalette();
        if (CDocFrameLink* f = Frame())
            f->RefreshLayerBoxes();
        if (dlg.Changed || dlg.Removed || dlg.Deleted) {
            MarkModified(TRUE);
            UpdateAllViews(nullptr);
        }
        ReapplyTool(FALSE, TRUE);
    }
    if (const CString* current = m_drawing.m_layers.GetLayerName(CurrentLayer()))
        layerName = *current;
    else
        layerName.Empty();
    return result == IDOK ? 1 : 0;
}

void COrlaDoc::TakeLayersWithVanished(CLayerList& layers, bool joinCurrent)
{
    // The old layers go into the undo record here, before the drawing takes the new ones.
    ClearUndo();
    ClearSelection();
    // The edited layers themselves become the drawing's: the dialog's list lets go of them.
    m_drawing.m_layers.DeleteAll();
    m_drawing.m_layers.AppendFrom(&layers);
    layers.RemoveAll();
    m_undoRecord.redoLayers.CopyFrom(m_drawing.m_layers);
    // A removed layer's shapes join the current layer as copies in their places; a deleted layer's
    // go with it. The originals stay in the undo record, so one Undo brings layers and shapes back.
    CShapeList orphans;
    for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = m_drawing.m_shapes.GetNextShape(pos); s && !m_drawing.m_layers.Contains(s->GetLayer()))
            orphans.AddShape(s);
    CShapeList moved;
    ReplaceListedShapes(m_drawing, orphans, [&](CShape* s) -> const CShapeList* {
        m_undoRecord.removed.AddShape(s);
        if (!joinCurrent)
            return nullptr;
        auto* copy = static_cast<CShape*>(s->Duplicate());
        copy->SetLayer(CurrentLayer(), &m_drawing.m_layers);
        m_undoRecord.added.AddShape(copy);
        moved.RemoveAll();
        moved.AddShape(copy);
        return &moved;
    });
    moved.RemoveAll();
    orphans.RemoveAll();
    AfterDrawingListEdit();
    SetUndoAvailable(FALSE);
}
