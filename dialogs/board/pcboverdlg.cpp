#include "dialogs/board/pcboverdlg.h"

IMPLEMENT_DYNAMIC(CPCBOverDlg, CKVDialog)

CPCBOverDlg::CPCBOverDlg(CWnd* parent) : CKVDialog(kTemplateTurnOver, parent) { HelpPromptId = kPromptTurnOver; }

BOOL CPCBOverDlg::OnInitDialog()
{
    if (m_picture.SubclassDlgItem(kCtlTurnOverPicture, this))
        m_picture.LoadBitmap(static_cast<int>(kCtlTurnOverPicture), 0, 0);
    return CKVDialog::OnInitDialog();
}
