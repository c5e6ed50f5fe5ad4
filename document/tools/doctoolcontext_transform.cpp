// The document's side of the transform and distort commands: the undo step, the result codes,
// the distort frame and the boundary Mould traces.
#include "document/core/orladoc.h"
#include "document/core/replacecommit.h"
#include "document/tools/doctoolcontext.h"

void CDocToolContext::DropUndoStep() { m_doc.ClearUndo(); }
bool CDocToolContext::CanUndo() const { return m_doc.CanUndo() != FALSE; }

bool CDocToolContext::AcceptNewShapeCodes(const std::vector<int>& codes, bool redrawSelection)
{
    return m_doc.ReplaceCommit().Accept(codes, redrawSelection);
}

void CDocToolContext::ShowDistortFrame(const CDPoint* corners)
{
    m_doc.ShowDistortFrame(FALSE);
    if (!corners)
        return;
    m_doc.SelectionState().DistortFrame().SetCorners(corners);
    m_doc.PrepareFrames();
    m_doc.ShowDistortFrame(TRUE);
}

void CDocToolContext::TakeRightPress(bool take) { m_doc.SetNoRightMapping(take ? 1 : 0); }
void CDocToolContext::SetDraggedHandle(int handle) { m_doc.SetHandleIndex(handle); }
