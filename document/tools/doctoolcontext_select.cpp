// The document's side of the select tool: the mouse as it was, the transform frame round the
// selection, the node picks of node editing and the selection's popup menu.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/core/orladoc.h"
#include "document/core/replacecommit.h"
#include "document/core/selecthandles.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/nodeedittools.h"
#include "platform/ui/menu.h"
#include "platform/ui/winapp.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"

// Answers the select tool from the document's own state and passes its requests on, keeping no
// data in these methods. The mouse and keys are read from ToolState(), while the wish for a drag,
// the rubber band kind and the right press action are left as values in m_editState. Hit tests on
// the frames call PrepareFrames first and then measure with the draw parameters of the current
// event. Node picks go to CNodeEditTools, which is handed this context to work through.
const CDPoint& CDocToolContext::ToolPoint(int index) const
{
    // The index is clamped before the cast to size_t, so -1 gives point 0 and kMaxToolPoints gives
    // the last point. A caller gets a reference into the array for any index, but no sign that the
    // index was out of range.
    return m_doc.ToolState().points[static_cast<size_t>(std::clamp(index, 0, kMaxToolPoints - 1))];
}

const CDPoint& CDocToolContext::RawPoint() const { return m_doc.ToolState().rawEventPoint; }
double CDocToolContext::PixelSize() const { return m_doc.EventPixelSize(); }
bool CDocToolContext::ShiftHeld() const { return m_doc.ToolState().keyShift != 0; }

bool CDocToolContext::CtrlHeld() const
{
    CDocFrameLink* f = m_doc.Frame();
    // Ctrl also counts as held while the frame reports its alternate state. With no frame only the
    // key itself counts.
    return m_doc.ToolState().keyCtrl != 0 || (f && f->IsAlternate());
}

bool CDocToolContext::RightButtonDown() const { return m_doc.ToolState().rightDown != 0; }
bool CDocToolContext::DrawingHasShapes() const { return m_doc.m_drawing.m_shapes.HasShapes(); }

CShape* CDocToolContext::ShapeUnder(const CDPoint& point, int cycleIndex, int& found)
{
    return m_doc.LocateShape(point, cycleIndex, &found);
}

bool CDocToolContext::SelectInBox(const CDRect& box, CShapeList& list)
{
    return m_doc.m_drawing.SelectByBox(box, &list, FALSE) != 0;
}

void CDocToolContext::DrawHighlighted(CShapeList& shapes) { m_doc.DrawListInViews(&shapes, 1); }
void CDocToolContext::RedrawShapeNow(CShape* shape) { m_doc.RedrawShape(shape, 1); }
void CDocToolContext::UpdateSelectionSummary() { m_doc.UpdateSelectionSummary(); }
void CDocToolContext::EndOperationInPlace() { m_doc.EndOperation(FALSE, FALSE, TRUE, TRUE, TRUE); }

void CDocToolContext::AskForDrags()
{
    m_doc.m_editState.leftDragRequest = 1;
    m_doc.m_editState.rightDragRequest = 1;
}

void CDocToolContext::AskForLeftDrag()
{
    m_doc.m_editState.leftDragRequest = 1;
    // Cleared here because an earlier AskForDrags would otherwise leave its 1 standing, and the
    // right button would still be asked for.
    m_doc.m_editState.rightDragRequest = 0;
}

void CDocToolContext::SetRubberKind(int rubberKind) { m_doc.m_editState.rubberKind = rubberKind; }
void CDocToolContext::SetRightPressAction(int action) { m_doc.m_editState.rightAction = action; }

void CDocToolContext::HidePaletteForDrag()
{
    // The hold is set before the palette is updated, so the update runs with it in force. Nothing
    // here takes it off again.
    m_doc.m_editState.nodePaletteHeld = 1;
    m_doc.UpdateNodePalette();
}
CDPoint CDocToolContext::FrameCentre() const { return m_doc.SelectionState().TransformFrame().m_centre; }

void CDocToolContext::ShowFrameRoundSelection(bool now)
{
    // The rectangle is fitted before the frame is shown, so that the frame appears round the
    // selection as it is now and not where it last stood.
    m_doc.FitFrameRectToSelection();
    m_doc.ShowTransformFrame(TRUE, now ? 1 : 0, TRUE);
}

// Only the flag is cleared. No redraw is asked for, unlike the methods that show or move the
// frame.
void CDocToolContext::ForgetFrame() { m_doc.m_editState.frameShown = 0; }

void CDocToolContext::MoveFrameCentre(const CDPoint* centre)
{
    CTransformBox& frame = m_doc.SelectionState().TransformFrame();
    // The frame is redrawn once with its old centre and once with the new one; leaving out either
    // call would miss one of the two places. A null centre puts it back to the one worked out from
    // the rectangle.
    m_doc.RedrawTransformFrame(1);
    if (centre)
        frame.m_centre = *centre;
    else
        frame.SetCentreFromRect();
    m_doc.RedrawTransformFrame(1);
}

namespace {
// Without a view (a re-entered tool, a scripted event) one pixel is one drawing unit.
struct FrameHitContext {
    explicit FrameHitContext(CDrawParams* eventParams)
    {
        unit.m_map.worldToDeviceY = unit.m_map.deviceToWorldY = -1.0;
        // Without event parameters the pointer leads to this object's own member, so the context
        // has to live as long as the hit test, and a copy of it would still point into the first
        // object.
        params = eventParams ? eventParams : &unit;
    }
    CDrawParams unit;
    CDrawParams* params = nullptr;
};
} // namespace

int CDocToolContext::FrameHandleAt(const CDPoint& point)
{
    m_doc.PrepareFrames();
    FrameHitContext hit(m_doc.ToolState().eventDrawParams);
    CTransformBox& frame = m_doc.SelectionState().TransformFrame();
    const int handle = frame.HitHandle(point, hit.params);
    if (handle == kBoxCentre) {
        // The centre square is the inside of the frame to a plain press, which moves the
        // selection, and to Shift with Ctrl, which puts the centre back in the middle; Shift or
        // Ctrl alone takes the centre itself (a right press counts as Shift).
        const bool shift = ShiftHeld() || Event() == kEventRightDown;
        // A right press with Ctrl makes both sides true and gives the inside, just as Shift with
        // Ctrl does. A right press with Shift held is still one shift, so without Ctrl it gives
        // the centre.
        return shift != CtrlHeld() ? kHandleCentre : kHandleInside;
    }
    if (handle >= 0)
        return handle;
    // The handles are tried before the inside, so a handle lying over the frame's area wins. Only
    // a negative hit comes this far and is split into inside and nothing.
    return frame.FrameHolds(point, hit.params) ? kHandleInside : kNoHandle;
}

int CDocToolContext::DistortCornerAtPoint()
{
    m_doc.PrepareFrames();
    FrameHitContext hit(m_doc.ToolState().eventDrawParams);
    // The point is that of the current event, not one the caller chooses, and the hit result is
    // returned as it is: there is no inside case as in FrameHandleAt.
    return m_doc.SelectionState().DistortFrame().HitHandle(m_doc.ToolState().eventPoint, hit.params);
}

int CDocToolContext::FrameHandle() const { return m_doc.m_editState.handleIndex; }
void CDocToolContext::SetFrameHandle(int handle) { m_doc.m_editState.handleIndex = handle; }
void CDocToolContext::CommitCopiesAt(const CDPoint& centre) { m_doc.CommitNewShapes(TRUE, &centre); }
void CDocToolContext::CommitReplacementAt(const CDPoint& centre) { m_doc.ReplaceCommit().Commit(&centre); }

// The selection's popup menu, at the place of the right click. The edition's missing commands
// are left out, as in the main menu.
void CDocToolContext::ShowSelectionMenu()
{
    constexpr UINT kSelectionMenu = 4129;
    constexpr int kPromptChoosePopup = 18507;   // "Choose from the popup menu, or click off"
    m_doc.BeginWait(FALSE, 0, 0);
    const int previousPrompt = m_doc.ToolState().curPrompt;
    m_doc.SetPromptAndHelp(kPromptChoosePopup, kPromptChoosePopup);
    CMenu menu;
    // If the menu does not load or has no first submenu, the popup is skipped, but the prompt and
    // help below are still put back.
    if (menu.LoadMenu(kSelectionMenu)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            CDocFrameLink* f = m_doc.Frame();
            // Counted down because deleting by position moves the later items up. With items 0 to
            // 4, deleting 3 turns 4 into 3, which has been looked at already. An empty menu starts
            // at -1 and skips the loop.
            for (int i = static_cast<int>(popup->GetMenuItemCount()) - 1; i >= 0; --i) {
                const UINT id = popup->GetMenuItemID(i);
                // Windows gives 0 as the id of a separator and 0xFFFFFFFF for an item that opens a
                // submenu; neither is a command, so both stay. Without a frame to ask, no item is
                // removed.
                if (id != 0 && id != 0xFFFFFFFFu && f && !f->OffersCommand(static_cast<int>(id)))
                    popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
            }
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, m_doc.ToolState().menuX, m_doc.ToolState().menuY, AfxGetMainWnd());
        }
    }
    // The old prompt returns only if the menu's own is still showing; one set by something else in
    // the meantime is kept.
    if (m_doc.ToolState().curPrompt == kPromptChoosePopup)
        m_doc.SetPrompt(previousPrompt);
    m_doc.ShowHelpMessage(0);
}

bool CDocToolContext::NodeAt(const CDPoint& point, CDPoint& node)
{
    // A negative result means no handle was hit. The index itself is dropped, as callers need only
    // the position written to node.
    return m_doc.Selection().HitTestHandles(point, m_doc.ToolState().eventDrawParams, &node) >= 0;
}

void CDocToolContext::PickNode(const CDPoint& node, bool extend)
{
    m_doc.Tools().Get<CNodeEditTools>().PickNode(*this, node, extend);
}

void CDocToolContext::SelectNodesInBox(const CDRect& box, bool add)
{
    m_doc.Tools().Get<CNodeEditTools>().SelectNodesInBox(*this, box, add);
}

bool CDocToolContext::PickSegment(const CDPoint& point, double reach, bool extend)
{
    return m_doc.Tools().Get<CNodeEditTools>().PickSegment(*this, point, reach, extend);
}

void CDocToolContext::EndNodeDrag() { m_doc.Tools().Get<CNodeEditTools>().NodeDragRelease(*this); }
bool CDocToolContext::HoldsEditCopies() const { return m_doc.UndoRecord().editCopies.HasShapes(); }

void CDocToolContext::DropEditCopies()
{
    // The copies belong to the undo record, so they are deleted and not just let go. The points go
    // with them, and HoldsEditCopies answers false afterwards.
    m_doc.UndoRecord().editCopies.DeleteAll();
    m_doc.UndoRecord().editPoints.DeleteAll();
}
