/*
 * Edits a cursor's settings through radio buttons, check boxes and two colour swatches. Show loads
 * a set of values into the controls and the two working colours, both at the start and for the
 * defaults button. OnCommand changes only those, and OnOK gathers them into a new set that
 * replaces Values once the dialog has ended.
 */
#include "dialogs/setup/cursoptdlg.h"

#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CCursOptDlg, CKVDialog)

namespace {
// The position in this array is the stored type, so the order must follow the numbering in
// CCursorValues: kCtlCursorSmallCross at index 2 is type 2.
constexpr UINT kTypeButtons[] = {kCtlCursorNone, kCtlCursorDot, kCtlCursorSmallCross, kCtlCursorLargeCross,
                                 kCtlCursorCrossHairs};
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

void ShowSwatch(CClrButton& swatch, COLORREF colour)
{
    swatch.SetColour(colour);
    if (swatch.IsWindow())
        swatch.Invalidate();
}
}  // namespace

CCursOptDlg::CCursOptDlg(CWnd* parent) : CKVDialog(kCursorTemplate, parent)
{
    HelpPromptId = kCursorPrompt;
}

BOOL CCursOptDlg::OnInitDialog()
{
    // The swatches are attached before Show gives them their colours.
    m_swatch.SubclassDlgItem(kCtlCursorSwatch, this);
    m_fillSwatch.SubclassDlgItem(kCtlCursorFillSwatch, this);
    const BOOL result = CKVDialog::OnInitDialog();
    Show(Values);
    return result;
}

void CCursOptDlg::Show(const CCursorValues& v)
{
    // A type outside 0 to 4 matches no index and leaves all five buttons clear.
    for (int i = 0; i < static_cast<int>(std::size(kTypeButtons)); ++i)
        CheckDlgButton(kTypeButtons[i], i == v.type ? 1 : 0);
    CheckDlgButton(kCtlCursorArrow, v.withArrow ? 1 : 0);
    CheckDlgButton(kCtlCursorJump, v.jumpToAttach ? 1 : 0);
    // The two colour buttons are set as opposites; a colourMode other than 0 counts as fixed and
    // is read back as 1.
    CheckDlgButton(kCtlCursorMatchColour, v.colourMode ? 0 : 1);
    CheckDlgButton(kCtlCursorFixedColour, v.colourMode ? 1 : 0);
    m_colour = v.colour;
    m_fillColour = v.fillColour;
    ShowSwatch(m_swatch, m_colour);
    ShowSwatch(m_fillSwatch, m_fillColour);
}

BOOL CCursOptDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    // The type buttons are not neighbours in the template, so they are kept exclusive here.
    for (UINT button : kTypeButtons) {
        if (button == id) {
            // The clicked button is set along with the rest, so clicking the one already chosen
            // leaves it on.
            for (UINT other : kTypeButtons)
                CheckDlgButton(other, other == id ? 1 : 0);
            return TRUE;
        }
    }
    switch (id) {
    case kCtlCursorMatchColour:
    case kCtlCursorFixedColour:
        CheckDlgButton(kCtlCursorMatchColour, id == kCtlCursorMatchColour ? 1 : 0);
        CheckDlgButton(kCtlCursorFixedColour, id == kCtlCursorFixedColour ? 1 : 0);
        return TRUE;
    case kCtlCursorColour:
        ChooseColour(m_colour, m_swatch);
        return TRUE;
    case kCtlCursorFillColour:
        ChooseColour(m_fillColour, m_fillSwatch);
        return TRUE;
    case kCtlCursorDefaults:
        // The defaults reach only the controls and working colours here; Values still holds the
        // old settings if the dialog is cancelled.
        Show(Defaults);
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CCursOptDlg::ChooseColour(COLORREF& colour, CClrButton& swatch)
{
    // The references tie a working colour to its swatch, and both stay untouched unless the colour
    // dialog returns IDOK.
    CKVColorDialog dlg(colour, kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    colour = dlg.GetColor();
    ShowSwatch(swatch, colour);
}

void CCursOptDlg::OnOK()
{
    // Starting from Values keeps what the controls cannot express: with type 7 no button is
    // checked, the loop finds none, and 7 is kept until a button is chosen.
    CCursorValues v = Values;
    for (int i = 0; i < static_cast<int>(std::size(kTypeButtons)); ++i)
        if (IsDlgButtonChecked(kTypeButtons[i]))
            v.type = i;
    v.withArrow = IsDlgButtonChecked(kCtlCursorArrow) ? 1 : 0;
    v.jumpToAttach = IsDlgButtonChecked(kCtlCursorJump) ? 1 : 0;
    v.colourMode = IsDlgButtonChecked(kCtlCursorFixedColour) ? 1 : 0;
    v.colour = m_colour;
    v.fillColour = m_fillColour;
    CKVDialog::OnOK();
    // If the base OnOK leaves the dialog open, v is dropped and Values is unchanged.
    if (IsEnded())
        Values = v;
}
