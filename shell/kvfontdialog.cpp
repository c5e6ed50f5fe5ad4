/*
 * Runs a font chooser whose lists are filled here with the TrueType faces and four fixed styles,
 * starting from InitialFont. While the dialog is up the controls hold the choice: ChosenFont reads
 * them back, both for drawing the sample and for the result OnOK stores. OnInitDialog saves the
 * frame's top prompt before replacing it, and OnOK and OnCancel put it back.
 */
#include "shell/kvfontdialog.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/cdc.h"
#include "platform/ui/winapp.h"
#include "shell/invnodlg.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

IMPLEMENT_DYNAMIC(CKVFontDialog, CFontDialog)

namespace {
constexpr DWORD kFontDialogFlags = CF_SCREENFONTS | CF_EFFECTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_SHOWHELP;
constexpr int kBoldWeight = 700;
constexpr int kRegularWeight = 400;
constexpr int kBoldFrom = 600;
// In the order of KVFontStyle: the list index is used as the enum value both when selecting and
// when reading back, so the two have to change together.
constexpr const char* kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr const char* kSampleText = "AaBbYyZz";
constexpr COLORREF kSampleBackground = RGB(255, 255, 255);
constexpr COLORREF kSampleInk = RGB(0, 0, 0);

// Null when the control is absent or is not a list box, so callers test the result before using
// it.
CListBox* ListOf(const CWnd& dialog, UINT id) { return dynamic_cast<CListBox*>(dialog.GetDlgItem(id)); }
}

CKVFontDialog::CKVFontDialog(int templateId, CWnd* parent) : CFontDialog(nullptr, kFontDialogFlags, parent)
{
    m_nIDTemplate = static_cast<UINT>(templateId);
}

int CKVFontDialog::DoModal()
{
    // A cancelled run answers the font the dialog started from.
    SetResult(InitialFont);
    // CDialog's run is called directly, passing over CFontDialog's, so the dialog comes up from
    // the template id set in the constructor.
    return CDialog::DoModal();
}

BOOL CKVFontDialog::OnInitDialog()
{
    CFontDialog::OnInitDialog();
    if (CListBox* faces = ListOf(*this, kFontFaceList)) {
        faces->ResetContent();
        for (const CString& face : CFontDialog::TrueTypeFaces())
            faces->AddString(face.c_str());
        // When the starting face is not found the first one is selected, so a list with entries
        // always opens with a choice.
        if (faces->SelectString(-1, InitialFont.lfFaceName.c_str()) == LB_ERR && faces->GetCount() > 0)
            faces->SetCurSel(0);
    }
    if (CListBox* styles = ListOf(*this, kFontStyleList)) {
        styles->ResetContent();
        for (const char* name : kStyleNames)
            styles->AddString(name);
        // Weights come down to two: 500 shows as Regular and is read back as 400, while 600 shows
        // as Bold and is read back as 700.
        const bool bold = InitialFont.lfWeight >= kBoldFrom;
        const bool italic = InitialFont.lfItalic != 0;
        styles->SetCurSel(bold ? (italic ? kStyleBoldItalic : kStyleBold) : (italic ? kStyleItalic : kStyleRegular));
    }
    CheckDlgButton(kFontStrikeOut, InitialFont.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFontUnderline, InitialFont.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    for (UINT id : kFontHiddenControls) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
    }
    CentreOnParent();
    if (CKVMDIFrame* frame = KVMainFrame()) {
        frame->ShowHoverPrompt(HelpPromptId);
        SavedTopPrompt = frame->GetTopAreaPrompt();
        frame->SetTopAreaPrompt(HelpPromptId);
    }
    return TRUE;
}

UiLogFont CKVFontDialog::ChosenFont() const
{
    // Starting from InitialFont keeps the size and the other fields no control covers; a list
    // without a selection leaves its own fields as they were.
    UiLogFont font = InitialFont;
    if (const CListBox* faces = ListOf(*this, kFontFaceList); faces && faces->GetCurSel() != LB_ERR)
        faces->GetText(faces->GetCurSel(), font.lfFaceName);
    if (const CListBox* styles = ListOf(*this, kFontStyleList); styles && styles->GetCurSel() != LB_ERR) {
        const int style = styles->GetCurSel();
        font.lfWeight = (style == kStyleBold || style == kStyleBoldItalic) ? kBoldWeight : kRegularWeight;
        font.lfItalic = (style == kStyleItalic || style == kStyleBoldItalic) ? 1 : 0;
    }
    font.lfStrikeOut = IsDlgButtonChecked(kFontStrikeOut) ? 1 : 0;
    font.lfUnderline = IsDlgButtonChecked(kFontUnderline) ? 1 : 0;
    return font;
}

void CKVFontDialog::OnOK()
{
    // A refused field keeps the dialog open, with the result and the prompts untouched.
    if (!UpdateData(TRUE))
        return;
    SetResult(ChosenFont());
    EndDialog(IDOK);
    RestorePrompts();
}

void CKVFontDialog::OnCancel()
{
    CFontDialog::OnCancel();
    RestorePrompts();
}

BOOL CKVFontDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = CFontDialog::OnCommand(wParam, lParam);
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    // A notification from any of these four repaints the sample, after the base has dealt with it,
    // so the drawing reads the new state.
    if (id == kFontFaceList || id == kFontStyleList || id == kFontStrikeOut || id == kFontUnderline) {
        if (CWnd* sample = GetDlgItem(kFontSample))
            sample->Invalidate();
    }
    return handled;
}

void CKVFontDialog::OnMouseMove(UINT, CPoint)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->ShowHoverPrompt(HelpPromptId);
}

void CKVFontDialog::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item)
{
    if (controlId != static_cast<int>(kFontSample) || item == nullptr || item->dc == nullptr)
        return;
    CDC& dc = *item->dc;
    dc.FillSolidRect(&item->rcItem, kSampleBackground);
    const UiLogFont chosen = ChosenFont();
    // A negative height asks for the character height rather than the cell height. A pane 40 high
    // gives -20; the lower limit of 1 avoids zero, which would mean a default size.
    LOGFONT log;
    // The sample fills about half the pane's height whatever size the text will have.
    log.lfHeight = -std::max<LONG>(1, (item->rcItem.bottom - item->rcItem.top) / 2);
    log.lfWeight = chosen.lfWeight;
    log.lfItalic = chosen.lfItalic;
    log.lfUnderline = chosen.lfUnderline;
    log.lfStrikeOut = chosen.lfStrikeOut;
    std::strncpy(log.lfFaceName, chosen.lfFaceName.c_str(), LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&log);
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kSampleInk);
    RECT box = item->rcItem;
    dc.DrawText(kSampleText, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font is a local, so the earlier one goes back into the context before this one is
    // destroyed.
    dc.SelectObject(previous);
}

void CKVFontDialog::ReportInvalidNumber(double lower, double upper, int intLower, int intUpper, int kind,
                                        CWnd* control, int precision)
{
    CInvNoDlg report(this);
    report.Lower = lower;
    report.Upper = upper;
    report.IntLower = intLower;
    report.IntUpper = intUpper;
    report.ValueKind = kind;
    report.Precision = precision;
    report.Units = Units;
    report.DoModal();
    // The focus moves to the refused field only once the report is closed.
    if (control != nullptr)
        GotoDlgCtrl(control);
}

void CKVFontDialog::RestorePrompts()
{
    if (CKVMDIFrame* frame = KVMainFrame()) {
        frame->SetTopAreaPrompt(SavedTopPrompt);
        frame->ShowHoverPrompt(IDS_EMPTY_PROMPT);
    }
}

void CKVFontDialog::CentreOnParent()
{
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (parent == nullptr || !parent->IsWindow())
        return;
    RECT outer{};
    RECT own{};
    parent->GetWindowRect(&outer);
    GetWindowRect(&own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Half the spare width goes on each side: a parent from 100 to 900 and a dialog 300 wide give
    // 100 + (800 - 300) / 2 = 350. A dialog wider than its parent overhangs equally on both sides.
    const int left = outer.left + ((outer.right - outer.left) - width) / 2;
    const int top = outer.top + ((outer.bottom - outer.top) - height) / 2;
    MoveWindow(left, top, width, height);
}
