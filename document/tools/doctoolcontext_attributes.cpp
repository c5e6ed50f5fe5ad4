// The document's side of the attribute commands: the attribute set of the running tool, the
// frame's layer lists and the Layers dialog.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"
#include "platform/ui/commondialogs.h"

void CDocToolContext::RememberAttributeSet() { m_doc.RememberModeLayer(); }
void CDocToolContext::TakeUpAttributeSet() { m_doc.SetAttribMode(m_doc.ToolState().attribMode); }

void CDocToolContext::RefreshLayerBoxes()
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->RefreshLayerBoxes();
}

void CDocToolContext::MarkModifiedAndUpdateViews()
{
    m_doc.MarkModified(TRUE);
    m_doc.UpdateAllViews(nullptr);
}

const CShapeList& CDocToolContext::PadDefinitions() { return m_doc.m_drawing.m_padDefinitions; }
int CDocToolContext::RunLayersDialog(CString& layerName) { return m_doc.OnLayers(layerName); }

void CDocToolContext::StoreCustomColours()
{
    const COLORREF* saved = CColorDialog::GetSavedCustomColors();
    auto& colours = m_doc.m_drawSet.m_customColours;
    std::copy(saved, saved + colours.size(), colours.begin());
}
