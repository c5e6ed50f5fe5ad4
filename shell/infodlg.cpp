/*
 * Edits the information area settings in public members that the caller fills beforehand. Switches
 * and the help place go straight between members and controls, while the three heights travel as
 * text and become numbers only in OnOK. Set Defaults therefore changes the public switches at
 * once, even if the dialog is cancelled afterwards, so the caller should take the values over only
 * after OK.
 */
#include "shell/infodlg.h"

#include "foundation/units.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CInfoDlg, CKVDialog)

namespace {
CString IntText(int value)
{
    CString text;
    CUnits().FormatInt(value, text);
    return text;
}
}

CInfoDlg::CInfoDlg(CWnd* parent) : CKVDialog(kInfoTemplate, parent)
{
    m_nIDHelp = kInfoCommand;
    HelpPromptId = kInfoCommand;
    OnCommandId(kInfoSetDefaults, [this] { OnSetDefaults(); });
}

BOOL CInfoDlg::OnInitDialog()
{
    // The texts must be ready before the base class call at the end, which moves them into the
    // controls.
    m_textHeight = IntText(TextHeight);
    m_coordinateHeight = IntText(CoordinateTextHeight);
    m_helpHeight = IntText(HelpTextHeight);
    // The lists go in before the values are shown: the first item added to an empty
    // editable list would otherwise replace the text.
    for (UINT id : {kInfoTextHeight, kInfoCoordinateHeight, kInfoHelpHeight}) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            combo->ResetContent();
            for (int h = kInfoHeightFirst; h <= kInfoHeightLast; h += kInfoHeightStep)
                combo->AddString(IntText(h).c_str());
        }
    }
    // A hidden box still takes part in the data exchange, so an item the edition lacks keeps its
    // value through OK.
    for (int i = 0; i < kInfoItemCount; ++i)
        if (CWnd* box = GetDlgItem(kInfoItemControls[i])) box->ShowWindow(Offered[i] ? SW_SHOW : SW_HIDE);
    return CKVDialog::OnInitDialog();
}

void CInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInfoTextHeight, m_textHeight);
    DDX_Text(pDX, kInfoCoordinateHeight, m_coordinateHeight);
    DDX_Text(pDX, kInfoHelpHeight, m_helpHeight);
    // The radio group maps to 0, 1 or 2 in button order; -1 leaves all three unselected.
    DDX_Radio(pDX, kInfoHelpOff, HelpPlace);
    DDX_Check(pDX, kInfoToolBar, ToolBarOn);
    for (int i = 0; i < kInfoItemCount; ++i)
        DDX_Check(pDX, kInfoItemControls[i], Items[i]);
    DDX_Check(pDX, kInfoEntryAbsolute, Entry[0]);
    DDX_Check(pDX, kInfoEntryRelative, Entry[1]);
    DDX_Check(pDX, kInfoEntryPolar, Entry[2]);
    DDX_Check(pDX, kInfoShowAbsolute, Display[0]);
    DDX_Check(pDX, kInfoShowRelative, Display[1]);
    DDX_Check(pDX, kInfoShowDistance, Display[2]);
    DDX_Check(pDX, kInfoShowAngle, Display[3]);
}

void CInfoDlg::OnSetDefaults()
{
    UpdateData(TRUE);
    ToolBarOn = 0;
    // Each switch in Offered doubles as the default, so items that are not offered are turned off.
    Items = Offered;
    Entry.fill(1);
    Display.fill(1);
    HelpPlace = kHelpPlaceTitle;
    m_textHeight = m_coordinateHeight = m_helpHeight = IntText(DefaultTextHeight);
    UpdateData(FALSE);
}

// Writes height only on success. Without the control, the value passed in is checked instead, so
// it too must be at least 1.
BOOL CInfoDlg::ReadHeight(UINT id, int& height)
{
    CWnd* combo = GetDlgItem(id);
    int error = 0;
    const int value = combo ? CUnits().ParseInt(combo->GetWindowText(), &error) : height;
    // A font of no height or less cannot be made, so such a number is refused like a word.
    if (error != 0 || value < 1) {
        KVMessageBoxId(static_cast<int>(IDS_INVALID_VALUE), 0, MB_OK | MB_ICONEXCLAMATION);
        if (combo) GotoDlgCtrl(combo);
        return FALSE;
    }
    height = value;
    return TRUE;
}

void CInfoDlg::OnOK()
{
    // All three heights are parsed into locals first, so a bad third entry keeps the dialog open
    // with none of the height members changed.
    int text = TextHeight, coordinate = CoordinateTextHeight, help = HelpTextHeight;
    if (!ReadHeight(kInfoTextHeight, text) || !ReadHeight(kInfoCoordinateHeight, coordinate) ||
        !ReadHeight(kInfoHelpHeight, help))
        return;
    CKVDialog::OnOK();
    TextHeight = text;
    CoordinateTextHeight = coordinate;
    HelpTextHeight = help;
}
