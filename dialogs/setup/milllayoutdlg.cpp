/*
 * Shows a width and height held in mm in the user's length unit, and on OK takes them back only
 * when both are within the allowed range. The unit is settled in OnInitDialog and kept in
 * m_metric, so OnOK reads the texts in the unit they were written in.
 */
#include "dialogs/setup/milllayoutdlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CMillLayoutDlg, CKVDialog)

CMillLayoutDlg::CMillLayoutDlg(CWnd* parent) : CKVDialog(kWorkpieceTemplate, parent)
{
    HelpPromptId = kWorkpiecePrompt;
}

BOOL CMillLayoutDlg::OnInitDialog()
{
    CUnits plain;
    const CUnits& u = Units ? *Units : plain;
    m_metric = u.IsMetricLength();
    CString text;
    u.FormatMmOrInch(Width, m_metric, text);
    SetDlgItemText(kCtlWorkpieceWidth, text.c_str());
    u.FormatMmOrInch(Height, m_metric, text);
    SetDlgItemText(kCtlWorkpieceHeight, text.c_str());
    return CKVDialog::OnInitDialog();
}

void CMillLayoutDlg::OnOK()
{
    CUnits plain;
    const CUnits& u = Units ? *Units : plain;
    const UINT ids[2] = {kCtlWorkpieceWidth, kCtlWorkpieceHeight};
    // Both sizes are gathered here first, so a refused height leaves Width unchanged too.
    double values[2] = {Width, Height};
    for (int i = 0; i < 2; ++i) {
        int error = 0;
        // A text left as it was shown keeps its value exactly.
        const double mm = u.ParseMmOrInchIfChanged(GetDlgItemText(ids[i]), values[i], m_metric, &error);
        // The range test is negated so that a NaN, which fails both comparisons, is refused as
        // well.
        if (error != 0 || !(mm >= kMinWorkpieceSize && mm <= kMaxWorkpieceSize)) {
            ReportInvalidNumber(kMinWorkpieceSize, kMaxWorkpieceSize, static_cast<int>(kMinWorkpieceSize),
                                static_cast<int>(kMaxWorkpieceSize), kInvalidMmOrInch, GetDlgItem(ids[i]),
                                m_metric ? 1 : 0);
            return;
        }
        values[i] = mm;
    }
    Width = values[0];
    Height = values[1];
    CKVDialog::OnOK();
}
