#include "dialogs/formats/dxfimpdlg.h"

#include "dialogs/formats/formatdlgids.h"
#include "foundation/promptids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CDXFImpDlg, CKVDialog)

CDXFImpDlg::CDXFImpDlg(CWnd* parent) : CKVDialog(kTemplateDxfImport, parent) { HelpPromptId = kPromptDxfImport; }

void CDXFImpDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlDxfCentre, m_centre);
    DDX_Check(pDX, kCtlDxfGroup, m_group);
    DDX_Text(pDX, kCtlDxfScale, m_scaleText);
    DDX_Radio(pDX, kCtlDxfInch, m_units);
    DDX_Radio(pDX, kCtlDxfExploded, m_dimensionMode);
    DDX_Radio(pDX, kCtlDxfInterpret, m_positionMode);
}

BOOL CDXFImpDlg::OnInitDialog()
{
    CUnits plain;
    (Units ? *Units : plain).FormatNumber(m_scale, m_scaleText);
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
    CUnits plain;
    int error = 0;
    const double value = (Units ? *Units : plain).ParseNumber(m_scaleText, &error);
    if (error != 0 || value < 0.0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* scale = GetDlgItem(kCtlDxfScale))
            GotoDlgCtrl(scale);
        return;
    }
    m_scale = value;
    CKVDialog::OnOK();
}
