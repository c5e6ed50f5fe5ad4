/*
 * Turns an import dialog's scale into edit text and back; Take is called from OnOK, so a refused
 * entry keeps the dialog open.
 */
#include "dialogs/formats/scalefield.h"

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "shell/kvdialog.h"

namespace scalefield {

CString Format(const CKVDialog& dialog, double scale)
{
    CUnits plain;
    CString text;
    (dialog.Units ? *dialog.Units : plain).FormatNumber(scale, text);
    return text;
}

BOOL Take(CKVDialog& dialog, UINT editId, const CString& text, double* scale)
{
    CUnits plain;
    int error = 0;
    // ParseNumber reports unreadable text through error, not through its result, so both tests are
    // needed; zero passes.
    const double value = (dialog.Units ? *dialog.Units : plain).ParseNumber(text, &error);
    if (error != 0 || value < 0.0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = dialog.GetDlgItem(editId))
            dialog.GotoDlgCtrl(edit);
        return FALSE;
    }
    *scale = value;
    return TRUE;
}

}  // namespace scalefield
