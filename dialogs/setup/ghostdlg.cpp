/*
 * Shows the silhouette mode and its two colours, and stores them in Values after OK. The shared
 * colour dialog it derives from is given the tables of buttons and swatches.
 */
#include "dialogs/setup/ghostdlg.h"

IMPLEMENT_DYNAMIC(CGhostDlg, CColourOptionsDlg)

namespace {
// Foreground comes first in both tables, matching GhostColour and the order of
// CGhostValues::colours.
constexpr UINT kColourButtons[] = {kCtlGhostForeground, kCtlGhostBackground};
constexpr UINT kSwatches[] = {kCtlGhostForegroundSwatch, kCtlGhostBackgroundSwatch};
}  // namespace

CGhostDlg::CGhostDlg(CWnd* parent)
    : CColourOptionsDlg(kGhostTemplate, parent, kColourButtons, kSwatches, kCtlGhostDefaults)
{
    HelpPromptId = kGhostPrompt;
}

void CGhostDlg::ShowValues(bool defaults)
{
    // The defaults are a silhouette in white on black, replacing the objects.
    const CGhostValues v = defaults ? CGhostValues{} : Values;
    CheckRadioButton(kCtlGhostReplace, kCtlGhostRepeat, v.mode ? kCtlGhostRepeat : kCtlGhostReplace);
    ShowColours(v.colours);
}

void CGhostDlg::OnOK()
{
    // The controls are read before the base OnOK, and Values changes only if the dialog ended.
    CGhostValues v;
    v.mode = Checked(kCtlGhostRepeat);
    TakeColours(v.colours);
    CKVDialog::OnOK();
    if (IsEnded())
        Values = v;
}
