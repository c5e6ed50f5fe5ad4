/*
 * Prepares the turn-over prompt by tying m_picture to its control and loading the bitmap whose
 * number is that control's own id.
 */
#include "dialogs/board/pcboverdlg.h"

IMPLEMENT_DYNAMIC(CPCBOverDlg, CKVDialog)

CPCBOverDlg::CPCBOverDlg(CWnd* parent) : CKVDialog(kTemplateTurnOver, parent) { HelpPromptId = kPromptTurnOver; }

BOOL CPCBOverDlg::OnInitDialog()
{
    // The warning picture at its own size (120 by 40 pixels).
    constexpr int kPictureWidth = 120, kPictureHeight = 40;
    if (m_picture.SubclassDlgItem(kCtlTurnOverPicture, this))
        m_picture.LoadBitmap(static_cast<int>(kCtlTurnOverPicture), kPictureWidth, kPictureHeight);
    return CKVDialog::OnInitDialog();
}
