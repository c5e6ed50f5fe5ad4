/*
 * Turns a choice of width, height, best fit or resolution into a SetPixelSize call on the picture
 * the dialog holds. The aspect check box and the radio buttons decide which edits are in use;
 * ApplyControlRules sets their visibility and enabling, RewriteTexts their contents, and both read
 * the live controls rather than the members. OnOK parses into local copies and stores the choices
 * only when the fields in use are valid.
 */
#include "dialogs/formats/bitmapimpdlg.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/units.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CBitmapImpDlg, CKVDialog)

namespace {
constexpr int kPromptBitmapImport = 703;     // "Set size and colour of bitmap to import"
constexpr UINT kStrPixels = 31572;           // "Pixels"
constexpr int kMsgInvalidLength = 20169;     // "Invalid length value entered.  ..."
constexpr long kBitmapImportMaxDpi = 1000000;   // beyond any scanner; keeps the text an int

// The radio buttons in fit-mode order.
constexpr std::array<UINT, 4> kFitButtons{kCtlBmpImpSpecifyWidth, kCtlBmpImpSpecifyHeight, kCtlBmpImpBestFit,
                                          kCtlBmpImpSpecifyDpi};
}  // namespace

CBitmapImpDlg::CBitmapImpDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kPromptBitmapImport;
}

// Lengths in the drawing's unit; plain millimetres when the dialog is given no units.
void CBitmapImpDlg::FormatSize(double mm, CString& text) const
{
    if (Units)
        Units->FormatLength(mm, text);
    else
        text.Format("%g", mm);
}

// Accepts only a positive, finite length and leaves *mm untouched otherwise. With Units, the
// parser reports failure through its error code. Without them strtod must consume the whole text,
// so "25" passes but "25mm" does not.
bool CBitmapImpDlg::ParseSize(const CString& text, double* mm) const
{
    double v = 0.0;
    if (Units) {
        int error = 0;
        v = Units->ParseLength(text, &error);
        if (error != 0)
            return false;
    } else {
        char* end = nullptr;
        v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0')
            return false;
    }
    // Written as !(v > 0.0) so that NaN, which fails every ordered comparison, is refused too.
    if (!(v > 0.0) || !std::isfinite(v))
        return false;
    *mm = v;
    return true;
}

// RewriteTexts shows these strings, so they must be rebuilt when m_target or m_dpi changes while
// the dialog is open.
void CBitmapImpDlg::FillTexts()
{
    FormatSize(m_target.cx, m_widthText);
    FormatSize(m_target.cy, m_heightText);
    m_dpiText.Format("%d", m_dpi);
}

BOOL CBitmapImpDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    CString pixels;
    const SIZE size = m_bitmap.GetImageSize();
    pixels.Format("%d x %d ", static_cast<int>(size.cx), static_cast<int>(size.cy));
    SetDlgItemText(kCtlBmpImpPixelSize, pixels + LoadStringOrMissing(kStrPixels));
    // The reduced template sizes by width or height only, so a remembered best fit or resolution
    // mode becomes width before the buttons are checked.
    if (Reduced() && (m_fitMode == kBitmapFitBest || m_fitMode == kBitmapFitDpi))
        m_fitMode = kBitmapFitWidth;
    FillTexts();
    CheckDlgButton(kCtlBmpImpFixAspect, m_fixAspect ? 1 : 0);
    for (std::size_t i = 0; i < kFitButtons.size(); ++i)
        CheckDlgButton(kFitButtons[i], static_cast<int>(i) == m_fitMode ? 1 : 0);
    SetDlgItemText(kCtlBmpImpWidth, m_widthText);
    SetDlgItemText(kCtlBmpImpHeight, m_heightText);
    SetDlgItemText(kCtlBmpImpDpi, m_dpiText);
    // Both calls read the buttons back, so the check box and the fit mode must already be set.
    ApplyControlRules();
    RewriteTexts();
    return result;
}

// The index of the first checked button is the fit mode itself; width is the answer when none is
// checked.
int CBitmapImpDlg::CheckedFitMode() const
{
    for (std::size_t i = 0; i < kFitButtons.size(); ++i)
        if (IsDlgButtonChecked(kFitButtons[i]))
            return static_cast<int>(i);
    return kBitmapFitWidth;
}

void CBitmapImpDlg::Show(UINT id, bool show, bool enable)
{
    if (CWnd* control = GetDlgItem(id)) {
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
        control->EnableWindow(enable ? TRUE : FALSE);
    }
}

// With a free aspect ratio both lengths are enabled and the mode buttons are hidden. With a fixed
// one, width mode enables the width, height mode the height, best fit both, and resolution mode
// neither, leaving the resolution edit. The reduced template hides best fit and resolution in
// either case.
void CBitmapImpDlg::ApplyControlRules()
{
    const bool fix = IsDlgButtonChecked(kCtlBmpImpFixAspect) != 0;
    const bool full = !Reduced();
    const int mode = CheckedFitMode();
    const bool width = !fix || mode == kBitmapFitWidth || mode == kBitmapFitBest;
    const bool height = !fix || mode == kBitmapFitHeight || mode == kBitmapFitBest;
    Show(kCtlBmpImpSpecifyWidth, fix, true);
    Show(kCtlBmpImpSpecifyHeight, fix, true);
    Show(kCtlBmpImpBestFit, fix && full, true);
    Show(kCtlBmpImpSpecifyDpi, fix && full, true);
    Show(kCtlBmpImpDpi, fix && full, fix && mode == kBitmapFitDpi);
    Show(kCtlBmpImpWidth, true, width);
    Show(kCtlBmpImpWidthLabel, true, width);
    Show(kCtlBmpImpHeight, true, height);
    Show(kCtlBmpImpHeightLabel, true, height);
}

// An edit the choice does not use says so; the others show the opening values.
void CBitmapImpDlg::RewriteTexts()
{
    // The strings come from FillTexts, not from the edits, so typed text is replaced when the
    // choice changes.
    const CString na = LoadStringOrMissing(kStringNotApplicable);
    const bool fix = IsDlgButtonChecked(kCtlBmpImpFixAspect) != 0;
    const int mode = CheckedFitMode();
    const bool width = !fix || mode == kBitmapFitWidth || mode == kBitmapFitBest;
    const bool height = !fix || mode == kBitmapFitHeight || mode == kBitmapFitBest;
    const bool dpi = fix && mode == kBitmapFitDpi;
    SetDlgItemText(kCtlBmpImpWidth, width ? m_widthText : na);
    SetDlgItemText(kCtlBmpImpHeight, height ? m_heightText : na);
    SetDlgItemText(kCtlBmpImpDpi, dpi ? m_dpiText : na);
}

BOOL CBitmapImpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    switch (id) {
    case kCtlBmpImpFixAspect:
    case kCtlBmpImpSpecifyWidth:
    case kCtlBmpImpSpecifyHeight:
    case kCtlBmpImpBestFit:
    case kCtlBmpImpSpecifyDpi: {
        const BOOL handled = CKVDialog::OnCommand(wParam, lParam);
        ApplyControlRules();
        RewriteTexts();
        return handled;
    }
    case kCtlBmpImpSetDefaults:
        CheckDlgButton(kCtlBmpImpFixAspect, 1);
        for (std::size_t i = 0; i < kFitButtons.size(); ++i)
            CheckDlgButton(kFitButtons[i], i == kBitmapFitWidth ? 1 : 0);
        // The members change before FillTexts and the buttons before ApplyControlRules, because
        // each call reads what was set earlier. The picture itself keeps its size until OK.
        m_target = m_defaultSize;
        m_dpi = kBitmapImportDefaultDpi;
        FillTexts();
        ApplyControlRules();
        RewriteTexts();
        return TRUE;
    case kCtlBmpImpColourProperties:
        OnColourProperties();
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CBitmapImpDlg::OnColourProperties()
{
    // The callback is optional; it receives the dialog's own picture by reference and can change
    // it in place.
    if (ColourProperties)
        ColourProperties(m_bitmap, this);
}

// Reports the bad entry and returns the user to its edit; the same message serves lengths and the
// resolution.
void CBitmapImpDlg::Refuse(UINT control)
{
    KVMessageBoxId(kMsgInvalidLength, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* edit = GetDlgItem(control))
        GotoDlgCtrl(edit);
}

void CBitmapImpDlg::OnOK()
{
    const bool fix = IsDlgButtonChecked(kCtlBmpImpFixAspect) != 0;
    const int mode = CheckedFitMode();
    const bool useWidth = !fix || mode == kBitmapFitWidth || mode == kBitmapFitBest;
    const bool useHeight = !fix || mode == kBitmapFitHeight || mode == kBitmapFitBest;
    // Starting from the current values keeps what the mode does not use: in width mode target.cy
    // stays equal to m_target.cy.
    CDSize target = m_target;
    int dpi = m_dpi;
    const auto length = [&](UINT id, double* value) { return ParseSize(GetDlgItemText(id), value); };
    // An edit not in use holds the not applicable text, so it must not be parsed.
    if (useWidth && !length(kCtlBmpImpWidth, &target.cx))
        return Refuse(kCtlBmpImpWidth);
    if (useHeight && !length(kCtlBmpImpHeight, &target.cy))
        return Refuse(kCtlBmpImpHeight);
    if (fix && mode == kBitmapFitDpi) {
        CString text = GetDlgItemText(kCtlBmpImpDpi);
        text.Trim();
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        // Allows whole numbers from 13 to 1000000: 12 fails because the lower limit is exclusive,
        // and "72.5" fails because strtol stops at the point. An overflowing number comes back as
        // the largest long and fails the upper limit.
        if (end == text.c_str() || *end != '\0' || v <= kBitmapImportMinDpiExclusive || v > kBitmapImportMaxDpi)
            return Refuse(kCtlBmpImpDpi);
        dpi = static_cast<int>(v);
    }
    // The refusals are all behind, so the members change together and the picture is then sized
    // from them.
    m_fixAspect = fix ? 1 : 0;
    m_fitMode = mode;
    m_target = target;
    m_dpi = dpi;
    m_bitmap.SetPixelSize(m_fixAspect, m_fitMode, m_target, m_dpi);
    CKVDialog::OnOK();
}
