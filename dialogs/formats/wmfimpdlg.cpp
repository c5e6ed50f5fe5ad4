/*
 * Exchanges the import scale, centring and grouping with the controls; the scale goes through text
 * so that it is checked before the dialog closes.
 */
#include "dialogs/formats/wmfimpdlg.h"

#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/scalefield.h"
#include "foundation/promptids.h"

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
    // Must precede the base OnInitDialog, so that the text is ready when the edit is first filled.
    m_scaleText = scalefield::Format(*this, m_scale);
    return CKVDialog::OnInitDialog();
}

void CWMFImpDlg::OnOK()
{
    UpdateData(TRUE);
    if (!scalefield::Take(*this, kCtlImportScale, m_scaleText, &m_scale))
        return;
    CKVDialog::OnOK();
}
