/*
 * Collects the resolution, background colour and extent for rendering the drawing to a picture.
 * OnInitDialog puts the members into the controls, and OnOK checks the resolution before it writes
 * m_dpi and m_extents. The background is stored as soon as the colour dialog is accepted, not at
 * OK.
 */
#include "dialogs/formats/bitmapexportdlg.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CBitmapExportDlg, CKVDialog)

namespace {
constexpr int kPromptBitmapExport = 18506;   // "Set size and colour of bitmap to export"
constexpr int kPromptCopyAsBitmap = 18510;   // "Set size and colour of bitmap for Clipboard"
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
constexpr std::array<const char*, 3> kDpiChoices{"72", "96", "300"};
// Indexed by BitmapExportExtent, so the order must match that enum.
constexpr std::array<UINT, 3> kExtentButtons{kCtlBmpExpWhole, kCtlBmpExpSelected, kCtlBmpExpMedia};
}  // namespace

CBitmapExportDlg::CBitmapExportDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = templateId == kTemplateCopyAsBitmap ? kPromptCopyAsBitmap : kPromptBitmapExport;
    OnCommandId(kCtlBmpExpBackground, [this] { OnBackground(); });
}

BOOL CBitmapExportDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    m_swatch.SubclassDlgItem(kCtlBmpExpSwatch, this);
    m_swatch.SetColour(m_background);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlBmpExpDpi)))
        for (const char* choice : kDpiChoices)
            combo->AddString(choice);
    // The list only suggests values; m_dpi may be one that is not in it.
    SetDlgItemInt(kCtlBmpExpDpi, static_cast<UINT>(m_dpi));
    // With nothing selected, a remembered Selected extent falls back to the whole drawing. This
    // comes before the buttons are set, or the checked one would be disabled.
    if (!m_hasSelection && m_extents == kBitmapExtentSelected)
        m_extents = kBitmapExtentWhole;
    for (std::size_t i = 0; i < kExtentButtons.size(); ++i)
        CheckDlgButton(kExtentButtons[i], static_cast<int>(i) == m_extents ? 1 : 0);
    if (CWnd* selected = GetDlgItem(kCtlBmpExpSelected))
        selected->EnableWindow(m_hasSelection ? TRUE : FALSE);
    return result;
}

void CBitmapExportDlg::OnBackground()
{
    CKVColorDialog dlg(m_background, kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_background = dlg.GetColor();
    m_swatch.SetColour(m_background);
}

void CBitmapExportDlg::OnOK()
{
    CString text = GetDlgItemText(kCtlBmpExpDpi);
    text.Trim();
    char* end = nullptr;
    const double dpi = std::strtod(text.c_str(), &end);
    // Decimals are allowed; the resolution kept is the whole number nearest.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(dpi) || dpi < kBitmapExportMinDpi ||
        dpi > kBitmapExportMaxDpi) {
        // Returning without the base OnOK keeps the dialog open, with m_dpi and m_extents as they
        // were.
        ReportInvalidNumber(kBitmapExportMinDpi, kBitmapExportMaxDpi, kBitmapExportMinDpi, kBitmapExportMaxDpi,
                            kInvalidPlain, GetDlgItem(kCtlBmpExpDpi), 0);
        return;
    }
    // Rounds halves up: 95.5 becomes 96 and 72.4 becomes 72. The range test used the unrounded
    // value, so 0.6 is refused although it would round to 1.
    m_dpi = static_cast<int>(std::floor(dpi + 0.5));
    for (std::size_t i = 0; i < kExtentButtons.size(); ++i)
        if (IsDlgButtonChecked(kExtentButtons[i]))
            m_extents = static_cast<int>(i);
    CKVDialog::OnOK();
}
