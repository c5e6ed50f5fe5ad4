#include "dialogs/formats/wmfimpdlg.h"

#include "dialogs/formats/formatdlgids.h"
#include "foundation/promptids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CWMFImpDlg, CKVDialog)

CWMFImpDlg::CWMFImpDlg(CWnd* parent) : CKVDialog(kTemplateWmfImport, parent) { HelpPromptId = kPromptWmfImport; }

void CWMFImpDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlImportCentre, m_centre);
    DDX_Check(pDX, kCtlImportGroup, m_group);
    DDX_Text(pDX, kCtlImportScale, m_scaleText);
}

BOOL CWMFImpDlg::OnInitDialog()
{
    CUnits plain;
    (Units ? *Units : plain).FormatNumber(m_scale, m_scaleText);
    return CKVDialog::OnInitDialog();
}

void CWMFImpDlg::OnOK()
{
    UpdateData(TRUE);
    CUnits plain;
    int error = 0;
    const double value = (Units ? *Units : plain).ParseNumber(m_scaleText, &error);
    if (error != 0 || value < 0.0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* scale = GetDlgItem(kCtlImportScale))
            GotoDlgCtrl(scale);
        return;
    }
    m_scale = value;
    CKVDialog::OnOK();
}
