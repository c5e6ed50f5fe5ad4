/*
 * Moves the values straight between members and controls, without a DoDataExchange of its own.
 * Show fills the controls, both at the start and for the defaults button, and OnOK reads them back
 * after parsing both offsets.
 */
#include "dialogs/tools/selsetdlg.h"

#include "foundation/promptids.h"

IMPLEMENT_DYNAMIC(CSelSetDlg, CToolDlg)

namespace {
// The index of a box here is its index in SizeOptions, so the two orders must stay the same.
constexpr UINT kSizeBoxes[kSelectionSizeOptions] = {kCtlSelSizeLineThickness, kCtlSelSizeDoubleLines, kCtlSelSizeDimensions};
}  // namespace

CSelSetDlg::CSelSetDlg(CWnd* parent) : CToolDlg(kTemplateSelectionSettings, kPromptSelectionSettings, parent) {}

BOOL CSelSetDlg::OnInitDialog()
{
    const BOOL result = CToolDlg::OnInitDialog();
    // Show writes to the controls by id, so it has to follow the base call that sets the dialog
    // up.
    Show(OffsetX, OffsetY, SizeOptions);
    return result;
}

void CSelSetDlg::Show(double x, double y, const int* options)
{
    CString text;
    FormatLength(x, text);
    SetDlgItemText(kCtlDuplicateOffsetX, text.c_str());
    FormatLength(y, text);
    SetDlgItemText(kCtlDuplicateOffsetY, text.c_str());
    for (int i = 0; i < kSelectionSizeOptions; ++i)
        CheckDlgButton(kSizeBoxes[i], options[i] ? 1 : 0);
}

BOOL CSelSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<UINT>(wParam & 0xFFFF) == kCtlSelectionDefaults) {
        const int none[kSelectionSizeOptions] = {};
        // Just the controls change here; the members keep their values until OK, so the defaults
        // can still be cancelled.
        Show(DefaultOffsetX, DefaultOffsetY, none);
        return TRUE;
    }
    return CToolDlg::OnCommand(wParam, lParam);
}

void CSelSetDlg::OnOK()
{
    // Both offsets are parsed into locals, so a bad Y does not leave a new X behind.
    double x = OffsetX, y = OffsetY;
    // Negative offsets put the duplicate left of or below the original.
    if (!ParseLength(GetDlgItemText(kCtlDuplicateOffsetX), OffsetX, x)) {
        Refuse(IDS_INVALID_VALUE, kCtlDuplicateOffsetX);
        return;
    }
    if (!ParseLength(GetDlgItemText(kCtlDuplicateOffsetY), OffsetY, y)) {
        Refuse(IDS_INVALID_VALUE, kCtlDuplicateOffsetY);
        return;
    }
    // The members are set before the base OK, which hands them to the tool.
    OffsetX = x;
    OffsetY = y;
    for (int i = 0; i < kSelectionSizeOptions; ++i)
        SizeOptions[i] = IsDlgButtonChecked(kSizeBoxes[i]) ? 1 : 0;
    CToolDlg::OnOK();
}
