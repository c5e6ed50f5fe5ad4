// The drawing-order commands (to front, to back, one step either way, reverse order), Select All,
// Switch Direction and the edition filter of Properties. Each order change is one undoable step:
// the moved shapes leave empty slots and their copies take the new places.
#include <string_view>

#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/compound/pathconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/shape.h"

using namespace cmdstate;

namespace {

// The answers of the selection tests of the shape lists.
constexpr int kTestNothingSelected = 1;
// Any answer other than these two lets the order change go ahead, through the default case in
// Arrange.
constexpr int kTestNoDifference = 2;

// Climbs from the shape's own runtime class through its bases, comparing names, so a shape of a
// derived class also matches its base's name. A null shape matches nothing.
bool IsOfClass(const CShape* shape, std::string_view name)
{
    for (const CRuntimeClass* c = shape ? shape->GetRuntimeClass() : nullptr; c; c = c->m_pBaseClass)
        if (name == c->m_lpszClassName)
            return true;
    return false;
}

// Answers -1 for a shape that is not a path, so a test for >= 0 means "is a path" and no path kind
// can match by accident.
int PathKindOf(CShape* shape)
{
    const CPath* path = AsPath(shape);
    return path ? path->GetKind() : -1;
}

// Needs both a bitmap shape and a count above zero. The cast is there because GetBitmapShape is
// not callable on a const shape.
BOOL HoldsBitmap(const CShape* shape)
{
    int count = 0;
    return shape && const_cast<CShape*>(shape)->GetBitmapShape(&count) != nullptr && count > 0;
}

}  // namespace

void COrlaDoc::AfterDrawingListEdit()
{
    // Undo and redo fill and empty slots in drawing order, so the new shapes are listed in it.
    m_added.ReorderByList(&m_drawing.m_shapes);
    // The shape list was changed directly, so the index built on it and the extent must both be
    // renewed before the drawing is used again.
    m_drawing.InvalidateIndex();
    m_drawing.RecalcExtent();
}

// ---- arrange --------------------------------------------------------------------------------

namespace {
using ArrangeTest = int (CShapeList::*)(const CShapeList*) const;
using ArrangeEdit = int (CShapeList::*)(CShapeList*, CShapeList*, CShapeList*);

// Both member pointers are called on the drawing's own list with the selection as argument; the
// edit also fills the removed and added lists that undo works from.
struct ArrangeCommand {
    int id;
    ArrangeTest test;
    ArrangeEdit edit;
};

// The tests have differing names, but Arrange reads their answers by the same two codes. A new
// order command needs a row here as well as its handler and its entry in InstallArrangeCommands.
constexpr ArrangeCommand kArrangeCommands[] = {
    {kBringToFront, &CShapeList::IsAtFront, &CShapeList::BringToFront},
    {kPutToBack, &CShapeList::IsAtBack, &CShapeList::PutToBack},
    {kBringForwardOne, &CShapeList::CanBringForwardOne, &CShapeList::BringForwardOne},
    {kPutBackOne, &CShapeList::CanPutBackOne, &CShapeList::PutBackOne},
    {kReverseOrder, &CShapeList::SelectionCountState, &CShapeList::ReverseOrder},
};

const ArrangeCommand* FindArrange(int id)
{
    for (const ArrangeCommand& c : kArrangeCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}
}  // namespace

namespace {
// One order change: the selection walked in drawing order, so that undo finds every moved
// shape's slot in the order the shapes left them.
void Arrange(COrlaDoc& doc, int id)
{
    // An id without a table row, or one the frame does not offer, ends here with nothing changed.
    // With no frame the offer check is skipped.
    const ArrangeCommand* command = FindArrange(id);
    CDocFrameLink* f = doc.Frame();
    if (!command || (f && !f->OffersCommand(id)))
        return;
    CShapeList& shapes = doc.m_drawing.m_shapes;
    doc.m_selection.ReorderByList(&shapes);
    switch ((shapes.*command->test)(&doc.m_selection)) {
    case kTestNothingSelected:
        doc.ErrorBox(kStrNothingSelected);
        if (f)
            f->EndCurrentTool(0);
        return;
    case kTestNoDifference:
        doc.ErrorBox(kStrArrangeNoDifference);
        return;
    default:
        break;
    }
    // The earlier undo step is given up only now, after the refusals above, so a refused command
    // leaves it usable. It has to go before the lists below are filled for the new step.
    doc.ClearUndo();
    for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;)
        doc.m_selBefore.AddShape(doc.m_selection.GetNextShape(pos));
    (shapes.*command->edit)(&doc.m_selection, &doc.m_removed, &doc.m_added);
    // Has to follow the edit, which fills m_added; the redraw below then takes the new shapes in
    // drawing order.
    doc.AfterDrawingListEdit();
    doc.RedrawSelection(&doc.m_added, 1);
    doc.MarkModified(TRUE);
    doc.SetUndoAvailable(TRUE);
    doc.EndOperation(1, 1, 1, 1, 1);
    doc.LeaveTool();
}
}  // namespace

void COrlaDoc::OnBringToFront() { Arrange(*this, kBringToFront); }
void COrlaDoc::OnPutToBack() { Arrange(*this, kPutToBack); }
void COrlaDoc::OnBringForwardOne() { Arrange(*this, kBringForwardOne); }
void COrlaDoc::OnPutBackOne() { Arrange(*this, kPutBackOne); }
void COrlaDoc::OnReverseOrder() { Arrange(*this, kReverseOrder); }

// ---- select all, switch direction ---------------------------------------------------------------

void COrlaDoc::OnSelectAll()
{
    CDocFrameLink* f = Frame();
    if (f && !f->OffersCommand(kSelectAll))
        return;
    EndOperation(0, 0, 1, 1, 1);
    BeginWait(TRUE, kPromptSelectingAll, kSelectAll);
    m_selection.RemoveAll();
    m_drawing.CollectEditable(&m_selection);
    // The frame comes back about the new selection when Select Objects starts again.
    CDRect extent;
    // The corners are compared exactly. If GetExtent answers false the extent counts as different,
    // so a frame that is showing is taken down.
    const CDRect& frame = m_selectionState.TransformFrame().FrameRect();
    const bool sameExtent = m_selection.GetExtent(&extent) && extent.left == frame.left &&
                            extent.right == frame.right && extent.top == frame.top && extent.bottom == frame.bottom;
    if (m_editState.frameShown && !sameExtent)
        ShowTransformFrame(FALSE, 1, FALSE);
    RedrawSelection(&m_selection, 1);
    BeginWait(FALSE, 0, 0);
    UpdateSelectionSummary();
    // With Select Objects already running it is restarted about the new selection; a different
    // tool is ended through the frame, if there is one.
    if (m_curTool == kCmdSelectObjects)
        ReturnToSelecting(f, 0);
    else if (f)
        f->EndCurrentTool(0);
}

// Reverses copies rather than the shapes themselves, then hands them to CommitReplacement to take
// the originals' places. With nothing selected no copies arise and the replacement is skipped.
void COrlaDoc::OnSwitchDirection()
{
    ClearUndo();
    m_selection.ReorderByList(&m_drawing.m_shapes);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CShape* shape = m_selection.GetNextShape(pos);
        // A null entry in the selection gives a null copy too, and so stops the whole command just
        // as a failed duplicate does.
        auto* copy = shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr;
        if (!copy) {
            // One copy per selected shape or none: the replacement pairs them in order.
            m_added.DeleteAll();
            ErrorBox(IDS_NEW_OBJECT_FAILED);
            return;
        }
        copy->ReverseDirection(0);
        m_added.AddShape(copy);
    }
    if (m_added.HasShapes()) {
        // The frame's centre is passed on only while the frame is showing; otherwise
        // CommitReplacement gets null.
        const CDPoint centre = m_selectionState.TransformFrame().m_centre;
        CommitReplacement(m_editState.frameShown ? &centre : nullptr);
    }
    m_step = 0;
    if (CDocFrameLink* f = Frame())
        f->SendCommand(kCmdSelectObjects);
}

// ---- properties filter -------------------------------------------------------------------------

BOOL COrlaDoc::CanShowProperties(const CShape* shape) const
{
    if (!shape)
        return FALSE;
    auto* s = const_cast<CShape*>(shape);
    const int pathKind = PathKindOf(s);
    // Each slot turns away one family of shapes and several may be on together; the first match
    // refuses.
    const auto& refuse = m_propertiesRefusals;
    // Passing the text-only test is not enough by itself: a text shape still goes through the
    // refusals below.
    if (m_propertiesTextOnly && !IsOfClass(shape, "CText"))
        return FALSE;
    if (refuse[0] && (IsOfClass(shape, "COSBitmap") || (pathKind >= 0 && HoldsBitmap(shape))))
        return FALSE;
    // Overlaps slot 0: a kPathDrawing path holding a bitmap is refused by either slot, while a
    // kPathClip path without one is refused here but not by slot 0.
    if (refuse[1] && (pathKind == kPathClip || (pathKind == kPathDrawing && HoldsBitmap(shape)) || shape->CanUnmask()))
        return FALSE;
    if (refuse[2] && (IsOfClass(shape, "CPad") || pathKind == kPathTrack || pathKind == kPathTrackArea))
        return FALSE;
    if (refuse[3] && IsOfClass(shape, "CDim"))
        return FALSE;
    if (refuse[4] && IsOfClass(shape, "CPersp"))
        return FALSE;
    if (refuse[5] && IsOfClass(shape, "CDblLine"))
        return FALSE;
    return TRUE;
}

// The handlers capture this document by pointer, so they may be called only while it exists.
void COrlaDoc::InstallArrangeCommands()
{
    OnCommandId(kBringToFront, [this] { OnBringToFront(); });
    OnCommandId(kPutToBack, [this] { OnPutToBack(); });
    OnCommandId(kBringForwardOne, [this] { OnBringForwardOne(); });
    OnCommandId(kPutBackOne, [this] { OnPutBackOne(); });
    OnCommandId(kReverseOrder, [this] { OnReverseOrder(); });
    OnCommandId(kGroup, [this] { OnGroup(); });
    OnCommandId(kUngroup, [this] { OnUngroup(); });
    OnCommandId(kMakePath, [this] { OnMakePath(); });
    OnCommandId(kExplode, [this] { OnExplode(); });
    // A second id for the same handler, so both ids behave alike.
    OnCommandId(kExplodeKey, [this] { OnExplode(); });
    OnCommandId(kCmdDeleteAll, [this] { OnDeleteAll(); });
    OnCommandId(kCmdDeleteLast, [this] { OnDeleteLast(); });
    OnCommandId(kCmdDeleteSelection, [this] { OnDeleteSelection(); });
    OnCommandId(kSelectAll, [this] { OnSelectAll(); });
    OnCommandId(kSwitchDirection, [this] { OnSwitchDirection(); });
    OnCommandId(kUnmask, [this] { OnUnmask(); });
}
