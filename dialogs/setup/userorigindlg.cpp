/*
 * Edits an origin as two lengths, or closes at once with a request to locate it. Both ways out can
 * end in IDOK, so the caller has to look at LocateNow before using X and Y.
 */
#include "dialogs/setup/userorigindlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CUserOriginDlg, CKVDialog)

namespace {
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CUserOriginDlg::CUserOriginDlg(CWnd* parent) : CKVDialog(kOriginTemplate, parent)
{
    HelpPromptId = kOriginPrompt;
}

BOOL CUserOriginDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    CString text;
    UnitsOr(Units).FormatLength(X, text);
    SetDlgItemText(kCtlOriginX, text.c_str());
    UnitsOr(Units).FormatLength(Y, text);
    SetDlgItemText(kCtlOriginY, text.c_str());
    return result;
}

BOOL CUserOriginDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    // Only the edits are set to zero here; X and Y follow when OnOK parses them, so Cancel still
    // keeps the old origin.
    if (id == kCtlOriginDefault) {
        CString zero;
        UnitsOr(Units).FormatLength(0.0, zero);
        SetDlgItemText(kCtlOriginX, zero.c_str());
        SetDlgItemText(kCtlOriginY, zero.c_str());
        return TRUE;
    }
    if (id == kCtlOriginLocate) {
        // The origin is about to be located with the mouse: what the edits hold does not matter.
        LocateNow = 1;
        // Ending the dialog directly bypasses OnOK, so an unreadable text cannot block this way
        // out and X and Y keep their former values.
        EndDialog(IDOK);
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CUserOriginDlg::OnOK()
{
    double values[2] = {X, Y};
    const UINT ids[2] = {kCtlOriginX, kCtlOriginY};
    for (int i = 0; i < 2; ++i) {
        int error = 0;
        values[i] = UnitsOr(Units).ParseLength(GetDlgItemText(ids[i]), &error);
        if (error != 0) {
            KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(ids[i]))
                GotoDlgCtrl(edit);
            return;
        }
    }
    // Reached only when both texts parse, so an error in the second never leaves a new X beside an
    // old Y.
    X = values[0];
    Y = values[1];
    LocateNow = 0;
    CKVDialog::OnOK();
}
