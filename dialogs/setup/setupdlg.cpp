/*
 * Exchanges one check box with IncludeMenuItem, under a prompt that depends on the template the
 * dialog is built from.
 */
#include "dialogs/setup/setupdlg.h"

IMPLEMENT_DYNAMIC(CSetupDlg, CKVDialog)

CSetupDlg::CSetupDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = templateId == kSetAsDefaultTemplate ? kPromptSetAsDefault : kPromptSaveSetup;
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kSetupIncludeMenuItem, IncludeMenuItem);
}
