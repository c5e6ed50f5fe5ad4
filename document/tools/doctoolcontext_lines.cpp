// The document's side of the services the line and corner tools ask for.
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"

// Gives the line and corner tools the document's reference point, rubber band and ghost choice. A
// shape added in place goes into the drawing and the undo record alike, and its reference point,
// if it has one, becomes both last point and reference point.
const CDPoint& CDocToolContext::ReferencePoint() const { return m_doc.m_refPoint; }
int CDocToolContext::RubberKind() const { return m_doc.m_editState.rubberKind; }

void CDocToolContext::EndRubberBand()
{
    m_doc.m_editState.rubberKind = kRubberNone;
    m_doc.ResetViewsRubberBand();
}

bool CDocToolContext::ShowCurrentLayer() { return m_doc.EnsureLayerVisible() != FALSE; }

void CDocToolContext::AddInPlace(CShape* shape)
{
    if (!shape)
        return;
    m_doc.m_drawing.AddShape(shape);
    m_doc.UndoRecord().added.AddShape(shape);
    if (CDPoint reference; shape->GetReferencePoint(&reference)) {
        m_doc.m_lastPoint = reference;
        m_doc.m_refPoint = reference;
    }
}

// An index out of range keeps the earlier choice: with ghostCount 3, index 2 is taken and 3
// ignored.
void CDocToolContext::ChooseGhost(int index)
{
    CEditState& e = m_doc.m_editState;
    if (index >= 0 && index < e.ghostCount)
        e.chosenGhost = index;
}

int CDocToolContext::ChosenGhost() const { return m_doc.m_editState.chosenGhost; }
