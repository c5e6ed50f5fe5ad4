// The document's side of the point tools: the shapes under a click and the crossings near it.
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"
#include "shapes/core/locate.h"

CShape* CDocToolContext::LocateCandidate(int index, int& found)
{
    return m_doc.LocateShape(m_doc.ToolState().eventPoint, index, &found);
}

CDRect CDocToolContext::ViewRect() const { return m_doc.ToolState().eventViewRect; }

bool CDocToolContext::FindIntersection(CAttach& attach)
{
    return m_doc.m_drawing.FindAttachIntersection(&attach, &m_doc.UndoRecord().added) != FALSE;
}
