/*
 * Asks for the password of a locked setting and turns the outcome into 1 or 0. A wrong entry keeps
 * the dialog open for another try, so a locked setting gives 0 only when the dialog ends without
 * IDOK.
 */
#include "dialogs/setup/passworddlg.h"

#include <algorithm>

#include "dialogs/setup/setupdlgids.h"
#include "shell/settingslock.h"
#include "shell/shellstringids.h"
#include "platform/ui/controls.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CPassWordDlg, CKVDialog)

CPassWordDlg::CPassWordDlg(CWnd* parent) : CKVDialog(kPassWordTemplate, parent) { HelpPromptId = kPromptPassWord; }

BOOL CPassWordDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kPassWordEdit)))
        edit->LimitText(kPasswordEditLimit);
    return TRUE;
}

void CPassWordDlg::OnOK()
{
    CWnd* edit = GetDlgItem(kPassWordEdit);
    CString typed = edit ? edit->GetWindowText() : CString();
    const BOOL opens = VerifySettingsPassword(Expected, typed);
    // The check must come before this, since the typed characters are overwritten in place.
    std::fill(typed.str().begin(), typed.str().end(), '\0');
    if (edit)
        edit->SetWindowText("");
    if (!opens) {
        KVMessageBoxId(IDS_INVALID_PASSWORD, 0, MB_OK | MB_ICONEXCLAMATION);
        if (edit)
            edit->SetFocus();
        return;
    }
    CKVDialog::OnOK();
}

int CheckSettingsPassword(const char* key, const char* defaultValue)
{
    CPassWordDlg dlg;
    dlg.Expected = ReadSettingsLock(EditionProfile().IniFile(), key, defaultValue);
    // An empty lock value means there is nothing to ask for, so no dialog appears.
    if (dlg.Expected.IsEmpty())
        return 1;
    const int answer = dlg.DoModal();
    std::fill(dlg.Expected.str().begin(), dlg.Expected.str().end(), '\0');
    return answer == IDOK ? 1 : 0;
}
