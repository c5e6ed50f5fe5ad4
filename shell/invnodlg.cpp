#include "shell/invnodlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CInvNoDlg, CKVDialog)

CInvNoDlg::CInvNoDlg(CWnd* parent) : CKVDialog(kInvNoTemplate, parent) { HelpPromptId = kInvNoPrompt; }

CString CInvNoDlg::FormatLimit(double value) const
{
    CString text;
    if (Units == nullptr)
        return text;
    switch (ValueKind) {
    case kInvalidPlain: Units->FormatNumber(value, text); break;
    case kInvalidLength: Units->FormatLength(value, text); break;
    case kInvalidMmOrInch: Units->FormatMmOrInch(value, Precision != 0, text); break;
    case kInvalidDirection: Units->FormatDirection(value, text); break;
    case kInvalidFeed: Units->FormatFeed(value, text); break;
    case kInvalidAngle: Units->FormatAngle(value, text); break;
    case kInvalidMmOrInchFixed: Units->FormatMmOrInchFixed(value, Precision != 0, text); break;
    default: break;   // a kind with no format still shows the report
    }
    return text;
}

BOOL CInvNoDlg::OnInitDialog()
{
    LowerText = FormatLimit(Lower);
    UpperText = FormatLimit(Upper);
    CKVDialog::OnInitDialog();
    auto hide = [this](UINT label, UINT text) {
        if (CWnd* w = GetDlgItem(label))
            w->ShowWindow(SW_HIDE);
        if (CWnd* w = GetDlgItem(text))
            w->ShowWindow(SW_HIDE);
    };
    if (HideUpper)
        hide(kInvNoUpperLabel, kInvNoUpperText);
    else if (HideLower)
        hide(kInvNoLowerLabel, kInvNoLowerText);
    return TRUE;
}

void CInvNoDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInvNoLowerText, LowerText);
    DDX_Text(pDX, kInvNoUpperText, UpperText);
}
