/*
 * Lets the user change the four board colours held in m_colours and shows them on swatch buttons.
 * OnCommand turns a button's id into an index for ChooseColour, or calls SetDefaults; both change
 * the array at once and then have ShowSwatches repaint.
 */
#include "dialogs/board/pcbopdlg.h"

#include "shell/kvcolordialog.h"
#include "shell/kvmdiframe.h"

IMPLEMENT_DYNAMIC(CPcbOpDlg, CKVDialog)

namespace {

// The colour dialog opens on the colour it is given, with the custom colours shown.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

}  // namespace

CPcbOpDlg::CPcbOpDlg(CWnd* parent) : CKVDialog(kTemplateBoardColours, parent) { HelpPromptId = kPromptBoardColours; }

int CPcbOpDlg::RunThroughFrame()
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(*this) : DoModal();
}

BOOL CPcbOpDlg::OnInitDialog()
{
    // The swatch ids must run without gaps from kCtlColourSwatchFirst, in the order of m_colours.
    for (int i = 0; i < kBoardColourCount; ++i)
        m_swatches[i].SubclassDlgItem(kCtlColourSwatchFirst + static_cast<UINT>(i), this);
    ShowSwatches();
    return CKVDialog::OnInitDialog();
}

BOOL CPcbOpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the control's id; the notification code in the high word is not looked
    // at.
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    if (id >= kCtlColourButtonFirst && id < kCtlColourButtonFirst + kBoardColourCount) {
        ChooseColour(static_cast<int>(id - kCtlColourButtonFirst));
        return TRUE;
    }
    if (id == kCtlSetDefaults) {
        SetDefaults();
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CPcbOpDlg::ChooseColour(int index)
{
    if (index < 0 || index >= kBoardColourCount)
        return;
    CKVColorDialog dlg(m_colours[index], kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_colours[index] = dlg.GetColor();
    ShowSwatches();
}

void CPcbOpDlg::SetDefaults()
{
    for (int i = 0; i < kBoardColourCount; ++i)
        m_colours[i] = kDefaultBoardColours[i];
    ShowSwatches();
}

void CPcbOpDlg::ShowSwatches()
{
    for (int i = 0; i < kBoardColourCount; ++i) {
        m_swatches[i].SetColour(m_colours[i]);
        // SetDefaults can be called before the dialog is open, when a swatch has no window to
        // repaint.
        if (m_swatches[i].IsWindow())
            m_swatches[i].Invalidate();
    }
}
