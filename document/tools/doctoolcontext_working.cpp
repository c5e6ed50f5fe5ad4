// The document's side of the working shapes that tools grow point by point: the curve tools and
// the path engine.
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"

// Gives the tools that build a shape in steps access to the previews, the rubber band and the path
// state. The previews belong to the tool state: ClearPreviews deletes them and resets count and
// mode, while PaintPreviews changes the mode alone.
bool CDocToolContext::GhostValid() const { return m_doc.m_editState.ghostValid != 0; }

void CDocToolContext::ClearPreviews()
{
    for (int i = 0; i < m_doc.ToolState().previewCount; ++i) {
        delete m_doc.ToolState().previews[static_cast<size_t>(i)];
        // The slot is emptied along with its shape, because TraceBoundaryIntoPreview tests the
        // pointer as well as the count before reusing it.
        m_doc.ToolState().previews[static_cast<size_t>(i)] = nullptr;
    }
    m_doc.ToolState().previewCount = 0;
    m_doc.ToolState().previewMode = 0;
}

void CDocToolContext::PaintPreviews() { m_doc.ToolState().previewMode = 2; }
void CDocToolContext::DrawWorkingShape(CShape* shape) { m_doc.DrawShapeInViews(shape, 1); }
void CDocToolContext::RedrawShape(CShape* shape) { m_doc.RedrawShape(shape, 0); }
void CDocToolContext::ResetRubberBand() { m_doc.ResetViewsRubberBand(); }
void CDocToolContext::OfferRadialLock(bool offered) { m_doc.m_editState.radialRequest = offered ? 1 : 0; }
int CDocToolContext::PathState() const { return m_doc.ToolState().pathState; }
int CDocToolContext::SegmentKind() const { return m_doc.ToolState().segKind; }

void CDocToolContext::SetPathState(int pathState, int segmentKind)
{
    m_doc.ToolState().pathState = pathState;
    m_doc.ToolState().segKind = segmentKind;
    // The state is stored first, so it holds even when there is no frame to show it.
    if (CDocFrameLink* f = m_doc.Frame())
        f->ShowPathState(pathState, segmentKind);
}

void CDocToolContext::Reapply() { m_doc.ReapplyTool(FALSE, FALSE); }
