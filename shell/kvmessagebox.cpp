/*
 * Runs a two-button message dialog whose wording is chosen at run time, and fills a second dialog
 * that shows three lines of text. SetTexts looks up the strings and must come before the dialog
 * opens, because the window's setup reads them to set the caption and relabel or hide the buttons.
 * The message itself reaches its control through the data exchange.
 */
#include "shell/kvmessagebox.h"

#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CKVMessageBox, CKVDialog)
IMPLEMENT_DYNAMIC(CWrongPathDlg, CDialog)

namespace {

// A resource text as the user sees it; the button words fall back to their plain form when
// the table has no entry for them.
CString Text(UINT id, const char* fallback = "")
{
    // An entry that is found but empty also takes the fallback, so a button is not left without a
    // label.
    CString text;
    const CKVAppBase* app = CKVAppBase::Current();
    const BOOL found = app != nullptr ? app->LoadLocalisedString(id, text) : LoadResourceString(id, text);
    if (!found || text.IsEmpty())
        text = fallback;
    return text;
}

} // namespace

CKVMessageBox::CKVMessageBox(CWnd* parent) : CKVDialog(kMessageBoxTemplate, parent)
{
    HelpPromptId = kMessageBoxPrompt;
}

void CKVMessageBox::SetTexts(int captionId, int messageId, int mode)
{
    Caption = Text(static_cast<UINT>(captionId));
    Message = Text(static_cast<UINT>(messageId));
    Mode = mode;
}

BOOL CKVMessageBox::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    SetWindowText(Caption.c_str());
    CWnd* first = GetDlgItem(IDOK);
    CWnd* second = GetDlgItem(IDCANCEL);
    // Only the labels change. Continue, OK and Retry all sit on the IDOK button and Abort on
    // IDCANCEL, so code reading the result must know the mode. Any other mode keeps the template's
    // labels.
    switch (Mode) {
    case kMessageContinueAbort:
        if (first) first->SetWindowText(Text(kStrContinue, "Continue").c_str());
        if (second) second->SetWindowText(Text(kStrAbort, "Abort").c_str());
        break;
    case kMessageOkOnly:
        if (first) first->SetWindowText(Text(kStrOk, "OK").c_str());
        if (second) second->ShowWindow(SW_HIDE);
        break;
    case kMessageRetryAbort:
        if (first) first->SetWindowText(Text(kStrRetry, "Retry").c_str());
        if (second) second->SetWindowText(Text(kStrAbort, "Abort").c_str());
        break;
    default:
        break;
    }
    return TRUE;
}

void CKVMessageBox::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kMessageBoxText, Message);
}

void CWrongPathDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kWrongPathLine1, Line1);
    DDX_Text(pDX, kWrongPathLine2, Line2);
    DDX_Text(pDX, kWrongPathLine3, Line3);
}
