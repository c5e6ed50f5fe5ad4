// The document's side of the edits of its list in place: the undo record of the arrange, group
// and delete commands, the transform frame, and the selection they change.
#include <unordered_map>
#include <utility>

#include "document/core/orladoc.h"
#include "document/core/replacecommit.h"
#include "document/core/replacelisted.h"
#include "document/tools/doctoolcontext.h"
#include "shapes/core/shape.h"

// Passes the arrange, group and delete commands through to the document and keeps the undo record
// in step with what they do. Shapes taken out of the drawing are listed as removed, those put in
// their place as added, and the earlier selection goes into selBefore. So RememberSelection has to
// run before the selection is changed, and MarkUndoable belongs after the edit. The rest forwards
// to the transform frame, the selection and the current tool.
bool CDocToolContext::OffersCommand(int commandId) const
{
    const CDocFrameLink* f = m_doc.Frame();
    // With no frame there is nobody to refuse a command, so it counts as offered.
    return !f || f->OffersCommand(commandId);
}

CShapeList& CDocToolContext::DrawingShapes() { return m_doc.m_drawing.m_shapes; }
CLineTypeList& CDocToolContext::LineTypes() { return m_doc.m_drawing.m_lineTypes; }
CShapeList& CDocToolContext::RemovedShapes() { return m_doc.UndoRecord().removed; }

// Adds to selBefore without emptying it first, so it expects a record that has just been cleared.
void CDocToolContext::RememberSelection()
{
    for (POSITION pos = m_doc.Selection().GetHeadPosition(); pos;)
        m_doc.UndoRecord().selBefore.AddShape(m_doc.Selection().GetNextShape(pos));
}

void CDocToolContext::ListEdited() { m_doc.AfterDrawingListEdit(); }
void CDocToolContext::MarkUndoable() { m_doc.SetUndoAvailable(TRUE); }

void CDocToolContext::RemoveKeepingHiddenParts(const CShapeList& shapes)
{
    CDrawing& drawing = m_doc.m_drawing;
    // The side of a two-sided shape on a hidden layer stays behind: one entry for each shape of
    // the list, in its order, empty where a shape leaves nothing.
    CShapeList parts;
    parts.DuplicateHiddenParts(&shapes, &drawing.m_layers, TRUE);
    // Keyed by shape because the replacement below asks by shape, not by position in the list.
    std::unordered_map<const CShape*, CShape*> partOf;
    POSITION part = parts.GetHeadPosition();
    for (POSITION pos = shapes.GetHeadPosition(); pos && part;)
        if (const CShape* shape = shapes.GetNextShape(pos))
            partOf.emplace(shape, parts.GetNextShape(part));
    // The map holds the parts from here on; the list only lets go of its pointers.
    parts.RemoveAll();
    CShapeList remains;
    ReplaceListedShapes(drawing, shapes, [&](CShape* shape) -> const CShapeList* {
        remains.RemoveAll();
        m_doc.UndoRecord().removed.AddShape(shape);
        const auto found = partOf.find(shape);
        // Taking the part out of the map leaves null there, so the final delete loop cannot free a
        // shape the drawing now holds. For A with no hidden side and B with hidden part b, both
        // are recorded as removed, A gives null, and B gives a list of just b, which is also
        // recorded as added.
        CShape* hidden = found != partOf.end() ? std::exchange(found->second, nullptr) : nullptr;
        if (!hidden)
            return nullptr;
        remains.AddShape(hidden);
        m_doc.UndoRecord().added.AddShape(hidden);
        return &remains;
    });
    // The last part handed over may still be listed here; it now belongs with the drawing, so it
    // is dropped from the list, not deleted.
    remains.RemoveAll();
    // The parts of listed shapes the drawing did not hold are not wanted.
    for (auto& entry : partOf)
        delete entry.second;
}

void CDocToolContext::RedrawArea(const CDRect& area)
{
    m_doc.RedrawRect(area, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
}

bool CDocToolContext::FrameShown() const { return m_doc.m_editState.frameShown != 0; }
const CDRect& CDocToolContext::FrameRect() const { return m_doc.SelectionState().TransformFrame().FrameRect(); }
void CDocToolContext::HideFrame() { m_doc.ShowTransformFrame(FALSE, 1, FALSE); }
void CDocToolContext::RedrawFrame() { m_doc.RedrawTransformFrame(1); }

void CDocToolContext::CommitReplacementAtFrame()
{
    // A local copy, so the centre passed on stays as it was even if the frame changes during the
    // commit. Null tells Commit that no frame is shown.
    const CDPoint centre = m_doc.SelectionState().TransformFrame().m_centre;
    m_doc.ReplaceCommit().Commit(m_doc.m_editState.frameShown ? &centre : nullptr);
}

void CDocToolContext::CollectEditable(CShapeList& out) { m_doc.m_drawing.CollectEditable(&out); }
bool CDocToolContext::NothingVisible() const { return m_doc.NothingVisible() != FALSE; }
void CDocToolContext::ClearSelection() { m_doc.ClearSelection(); }
void CDocToolContext::SelectionChanged() { m_doc.UpdateSelectionSummary(); }
void CDocToolContext::EndOperationKeepingFrame() { m_doc.EndOperation(0, 0, 1, 1, 1); }

// When the selection tool is already current the document resets it itself; any other tool is
// ended through the frame, and without a frame it stays as it is.
void CDocToolContext::BackToSelecting()
{
    CDocFrameLink* f = m_doc.Frame();
    if (m_doc.ToolState().curTool == kCmdSelectObjects)
        m_doc.ReturnToSelecting(f, 0);
    else if (f)
        f->EndCurrentTool(0);
}

void CDocToolContext::EndNodeEdit() { m_doc.EndNodeEdit(); }

void CDocToolContext::ClearEntryFields()
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->ClearEntryFields();
}

void CDocToolContext::ShowAttributes() { m_doc.ShowAttributes(); }
void CDocToolContext::RefreshToolPalette() { m_doc.RefreshToolPalette(); }
void CDocToolContext::ForgetCursor() { m_doc.m_lastPoint = CDPoint(0.0, 0.0); }
