/*
 * Exchanges the DXF import options with their controls and keeps the unit controls in step with
 * the position mode. The scale travels as text: it is formatted before the base OnInitDialog fills
 * the controls, and OnOK closes only if it is accepted.
 */
#include "dialogs/formats/dxfimpdlg.h"

#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/scalefield.h"
#include "foundation/promptids.h"

IMPLEMENT_DYNAMIC(CDXFImpDlg, CKVDialog)

CDXFImpDlg::CDXFImpDlg(CWnd* parent) : CKVDialog(kTemplateDxfImport, parent) { HelpPromptId = kPromptDxfImport; }

void CDXFImpDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlDxfCentre, m_centre);
    DDX_Check(pDX, kCtlDxfGroup, m_group);
    DDX_Text(pDX, kCtlDxfScale, m_scaleText);
    // DDX_Radio takes the first button of a group and exchanges a zero-based index, here 0 for
    // inch and 1 for mm.
    DDX_Radio(pDX, kCtlDxfInch, m_units);
    DDX_Radio(pDX, kCtlDxfExploded, m_dimensionMode);
    DDX_Radio(pDX, kCtlDxfInterpret, m_positionMode);
}

BOOL CDXFImpDlg::OnInitDialog()
{
    m_scaleText = scalefield::Format(*this, m_scale);
    const BOOL result = CKVDialog::OnInitDialog();
    EnableUnitControls();
    return result;
}

void CDXFImpDlg::EnableUnitControls()
{
    for (UINT id : {kCtlDxfInch, kCtlDxfMm, kCtlDxfCentre, kCtlDxfScale})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_positionMode == 0);
}

void CDXFImpDlg::OnPositionMode()
{
    // EnableUnitControls tests m_positionMode, so the new choice has to be fetched from the
    // buttons first.
    UpdateData(TRUE);
    EnableUnitControls();
}

BOOL CDXFImpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    if (id == kCtlDxfInterpret || id == kCtlDxfFit) {
        const BOOL handled = CKVDialog::OnCommand(wParam, lParam);
        OnPositionMode();
        return handled;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CDXFImpDlg::OnOK()
{
    UpdateData(TRUE);
    if (!scalefield::Take(*this, kCtlDxfScale, m_scaleText, &m_scale))
        return;
    CKVDialog::OnOK();
}
