/*
 * Shows a width and a height in millimetres or inches and takes them back as millimetres, both or
 * neither.
 */
#include "dialogs/setup/tiledlg.h"

#include <cmath>

#include "foundation/promptids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CTileDlg, CKVDialog)

namespace {
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CTileDlg::CTileDlg(CWnd* parent) : CKVDialog(kTileTemplate, parent)
{
    HelpPromptId = kTilePrompt;
}

BOOL CTileDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    const CUnits& u = UnitsOr(Units);
    // Kept for OnOK, so that the texts are parsed in the same unit they were shown in.
    m_metric = u.IsMetricLength();
    CString text;
    u.FormatMmOrInch(Width, m_metric, text);
    SetDlgItemText(kCtlTileWidth, text.c_str());
    u.FormatMmOrInch(Height, m_metric, text);
    SetDlgItemText(kCtlTileHeight, text.c_str());
    return result;
}

void CTileDlg::OnOK()
{
    const UINT ids[2] = {kCtlTileWidth, kCtlTileHeight};
    // Starts with the current sizes because the parser needs the old value to recognise an
    // unchanged text.
    double values[2] = {Width, Height};
    for (int i = 0; i < 2; ++i) {
        int error = 0;
        // A text left as it was shown keeps its value exactly.
        const double mm = UnitsOr(Units).ParseMmOrInchIfChanged(GetDlgItemText(ids[i]), values[i], m_metric, &error);
        if (error != 0 || !std::isfinite(mm) || mm <= 0.0) {
            KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(ids[i]))
                GotoDlgCtrl(edit);
            return;
        }
        values[i] = mm;
    }
    CKVDialog::OnOK();
    // The members change only once the base class has really ended the dialog; a refused field or
    // a dialog still open leaves the old size.
    if (!IsEnded())
        return;
    Width = values[0];
    Height = values[1];
}
