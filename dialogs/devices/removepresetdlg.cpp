/*
 * Puts the caller's name and question into the template's controls through DDX and sets the
 * caption itself, so all three strings must be filled before DoModal.
 */
#include "dialogs/devices/removepresetdlg.h"

#include "dialogs/devices/devicedlgids.h"

IMPLEMENT_DYNAMIC(CRemovePresetDlg, CDialog)

CRemovePresetDlg::CRemovePresetDlg(CWnd* parent) : CDialog(kTemplateRemoveDevice, parent) {}

void CRemovePresetDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlRemoveDeviceName, m_name);
    DDX_Text(pDX, kCtlRemoveQuestion, m_question);
}

BOOL CRemovePresetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption.c_str());
    return TRUE;
}
