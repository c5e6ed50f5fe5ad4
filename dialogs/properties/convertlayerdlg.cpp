/*
 * Picks the label, warning text and layer kind from m_toBoard and m_warningId just before the
 * dialog opens, and leaves the choice of layer to CEditShapeDlg.
 */
#include "dialogs/properties/convertlayerdlg.h"

#include "dialogs/properties/propertyids.h"
#include "platform/base/stringtable.h"
#include "platform/ui/dialog.h"

IMPLEMENT_DYNAMIC(CConvertLayerDlg, CEditShapeDlg)

CConvertLayerDlg::CConvertLayerDlg(CWnd* parent)
    : CEditShapeDlg(kTemplateConvertLayer, kPromptConvertToTrackArea, parent)
{
}

BOOL CConvertLayerDlg::OnInitDialog()
{
    // Set ahead of the base call, whose data exchange puts the two texts on screen.
    m_layerLabel = LoadStringOrMissing(m_toBoard ? kStrPcbLayer : kStrDrawingLayer) + ":";
    m_warningText = LoadStringOrMissing(static_cast<UINT>(m_warningId));
    m_layerKind = m_toBoard ? kLayerRequestTrack : kLayerRequestDrawing;
    return CEditShapeDlg::OnInitDialog();
}

void CConvertLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlConvertWarning, m_warningText);
    DDX_Text(pDX, kCtlLayerLabel, m_layerLabel);
}
