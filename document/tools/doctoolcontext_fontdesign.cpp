// The document's side of the font design tools: the design font it keeps, the drawing the
// characters are drawn in, and the undo step of a change to the font.
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"

CFontDesignState& CDocToolContext::FontDesign() { return m_doc.FontDesign(); }
CDrawing& CDocToolContext::Drawing() { return m_doc.m_drawing; }
CDrawParams* CDocToolContext::EventView() const { return m_doc.ToolState().eventDrawParams; }

void CDocToolContext::CommitFontShapes()
{
    // The shapes leave their slots empty, so that undo puts each back at its stacking place.
    m_doc.UndoRecord().removed.ReorderByList(&m_doc.m_drawing.m_shapes);
    for (POSITION pos = m_doc.UndoRecord().removed.GetHeadPosition(); pos;)
        if (CShape* s = m_doc.UndoRecord().removed.GetNextShape(pos))
            m_doc.m_drawing.NullOutEntry(s);
    m_doc.m_drawing.AddShapes(m_doc.UndoRecord().added);
    m_doc.m_drawing.RecalcExtent();
    m_doc.SetUndoAvailable(FALSE);
    m_doc.MarkModified(TRUE);
}

void CDocToolContext::ZoomViewsToLayout() { m_doc.ZoomViewsToLayout(); }

void CDocToolContext::MarkFontUndoable(bool modified)
{
    m_doc.SetUndoKind(kUndoFont);
    if (modified)
        m_doc.MarkModified(TRUE);
}

void CDocToolContext::KeepPointsForUndo(const CDPointList& points)
{
    m_doc.UndoRecord().editPointsBefore.DeleteAll();
    for (POSITION pos = points.GetHeadPosition(); pos;)
        m_doc.UndoRecord().editPointsBefore.AddUnique(*points.GetNextPoint(pos));
}

bool CDocToolContext::WidthControlsShown() const { return m_doc.m_editState.designFramesShown != 0; }
void CDocToolContext::EndOperationKeepingWidthControls() { m_doc.EndOperation(TRUE, TRUE, TRUE, FALSE, FALSE); }
void CDocToolContext::ShowWidthControls(bool shown) { m_doc.m_editState.designFramesShown = shown ? 1 : 0; }
void CDocToolContext::SetCurrentTool(int toolId) { m_doc.ToolState().curTool = toolId; }
