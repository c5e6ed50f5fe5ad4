/*
 * Lets the user type a zoom factor within fixed limits: OnInitDialog writes Factor into the edit
 * box, and OnOK replaces it only with a number that passes every check.
 */
#include "dialogs/setup/zoommagdlg.h"

#include <cmath>

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CZoomMagDlg, CKVDialog)

namespace {
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
// The limits are shown with two decimals, so that 0.01 does not read as 0.
constexpr int kLimitPrecision = 2;
}  // namespace

CZoomMagDlg::CZoomMagDlg(double factor, CUnits* units, CWnd* parent) : CKVDialog(kZoomMagTemplate, parent), Factor(factor)
{
    HelpPromptId = kZoomMagPrompt;
    Units = units;
}

BOOL CZoomMagDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    CString text;
    UnitsOr(Units).FormatNumber(Factor, text);
    SetDlgItemText(kCtlZoomMagFactor, text.c_str());
    return result;
}

void CZoomMagDlg::OnOK()
{
    int error = 0;
    const double value = UnitsOr(Units).ParseNumber(GetDlgItemText(kCtlZoomMagFactor), &error);
    // The finite test is needed because a NaN compares false with both limits and would otherwise
    // pass. The limits themselves are accepted: 0.01 and 100 pass, 0.005 is refused and Factor
    // keeps its old value.
    if (error != 0 || !std::isfinite(value) || value < kZoomMagMinimum || value > kZoomMagMaximum) {
        ReportInvalidNumber(kZoomMagMinimum, kZoomMagMaximum, 0, 0, kInvalidPlain, GetDlgItem(kCtlZoomMagFactor),
                            kLimitPrecision);
        return;
    }
    Factor = value;
    CKVDialog::OnOK();
}
