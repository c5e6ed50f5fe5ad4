/*
 * Sets how a silhouette is made: whether it replaces the shapes, and its two colours. The colour
 * members change as soon as a colour is picked or the defaults are restored, and ShowValues
 * repeats them in the swatches; the mode is read from the radio buttons on OK. A caller should
 * therefore take the values only when the dialog ends with IDOK.
 */
#include "dialogs/tools/ghostdlg.h"

#include "platform/ui/uitypes.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CGhostDlg, CKVDialog)

namespace {
constexpr int kPromptChooseColours = 781;   // "Choose colours for silhouette"
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
}  // namespace

CGhostDlg::CGhostDlg(CWnd* parent) : CKVDialog(kTemplateGhost, parent)
{
    HelpPromptId = kPromptChooseColours;
    OnCommandId(kCtlGhostForeground, [this] { Choose(&m_foreground); });
    OnCommandId(kCtlGhostBackground, [this] { Choose(&m_background); });
    OnCommandId(kCtlGhostSetDefaults, [this] {
        m_mode = kGhostReplace;
        m_foreground = kGhostDefaultForeground;
        m_background = kGhostDefaultBackground;
        ShowValues();
    });
}

BOOL CGhostDlg::OnInitDialog()
{
    // The swatches must be attached to their controls before ShowValues sets their colours.
    m_foregroundSwatch.SubclassDlgItem(kCtlGhostForegroundSwatch, this);
    m_backgroundSwatch.SubclassDlgItem(kCtlGhostBackgroundSwatch, this);
    const BOOL result = CKVDialog::OnInitDialog();
    ShowValues();
    return result;
}

void CGhostDlg::ShowValues()
{
    CheckRadioButton(kCtlGhostReplace, kCtlGhostRepeat, m_mode == kGhostRepeat ? kCtlGhostRepeat : kCtlGhostReplace);
    m_foregroundSwatch.SetColour(m_foreground);
    m_backgroundSwatch.SetColour(m_background);
}

// Changes whichever member it is pointed at, and leaves it alone if the picker is cancelled. The
// mask keeps the three colour bytes and clears the top one.
void CGhostDlg::Choose(COLORREF* colour)
{
    CKVColorDialog dlg(*colour, kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    *colour = dlg.GetColor() & 0xFFFFFF;
    ShowValues();
}

void CGhostDlg::OnOK()
{
    m_mode = IsDlgButtonChecked(kCtlGhostRepeat) ? kGhostRepeat : kGhostReplace;
    CKVDialog::OnOK();
}
