#include "dialogs/properties/editattribdlg.h"

#include "dialogs/properties/propertyids.h"

IMPLEMENT_DYNAMIC(CDrawingAttributesDlg, CEditShapeDlg)

CDrawingAttributesDlg::CDrawingAttributesDlg(CWnd* parent)
    : CEditShapeDlg(kTemplateDrawingAttributes, kPromptDrawingAttributes, parent)
{
    m_layerShown = m_layerEnabled = 0;
}

BOOL CDrawingAttributesDlg::OnInitDialog()
{
    // The line and fill offered are those of the drawing layer.
    m_layerId = kBoardDrawingLayer;
    m_layerShown = m_layerEnabled = 0;
    return CEditShapeDlg::OnInitDialog();
}
