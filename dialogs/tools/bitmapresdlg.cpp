/*
 * Works out a reduced pixel size from a percentage or from a typed width and height. The current
 * size is read once on opening and every result is computed from it, so repeated changes do not
 * pile up rounding errors. The handlers for the spin button and the fields keep the shown numbers
 * in step with each other. OnOK settles the result afresh, from the spin position or from the two
 * size fields, depending on the radio choice.
 */
#include "dialogs/tools/bitmapresdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/controls.h"
#include "platform/ui/uitypes.h"
#include "shapes/bitmaps/osbitmap.h"

IMPLEMENT_DYNAMIC(CBitmapResDlg, CKVDialog)

namespace {

constexpr int kPromptNewResolution = 698;   // "Set the new resolution of the bitmap"
constexpr int kStartPercent = 50;
constexpr int kFullPercent = 100;

// A whole number, or FALSE.
BOOL ReadWhole(const CString& raw, int* value)
{
    CString text = raw;
    text.Trim();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Parsing stops at the first character that is no digit, so "50%" leaves a character at end
    // and is refused. The limits guard the cast to int where long is wider.
    if (text.IsEmpty() || end == text.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return FALSE;
    *value = static_cast<int>(v);
    return TRUE;
}

// Adds half the denominator before dividing, in whole numbers: 5050 / 100 becomes (10100 + 100) /
// 200 = 51. It needs a numerator of at least zero and a denominator above zero, because integer
// division cuts towards zero.
int RoundHalfUpDiv(long long numerator, long long denominator)
{
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

CBitmapResDlg::CBitmapResDlg(CWnd* parent) : CKVDialog(kTemplateBitmapRes, parent)
{
    HelpPromptId = kPromptNewResolution;
    OnCommandId(kCtlResReduceTo, [this] { OnChoice(); });
    OnCommandId(kCtlResCustom, [this] { OnChoice(); });
    OnNotify(kCtlResSpin, NM_SPIN_CHANGED, [this] { OnSpin(); });
    OnNotify(kCtlResPercent, EN_KILLFOCUS, [this] { OnPercentLeft(); });
    OnNotify(kCtlResNewWidth, EN_KILLFOCUS, [this] { OnNewWidthLeft(); });
    OnNotify(kCtlResNewHeight, EN_KILLFOCUS, [this] { OnNewHeightLeft(); });
}

int CBitmapResDlg::Scaled(int percent, int size)
{
    return RoundHalfUpDiv(static_cast<long long>(percent) * size, kFullPercent);
}

BOOL CBitmapResDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    // Without a picture there is no size to work from, so the controls are left unfilled.
    if (!m_bitmap)
        return result;
    const SIZE size = m_bitmap->GetImageSize();
    m_curWidth = static_cast<int>(size.cx);
    m_curHeight = static_cast<int>(size.cy);
    // At least 1, as it is the divisor in the next step.
    const int smaller = std::max(1, std::min(m_curWidth, m_curHeight));
    // The whole percentage nearest to eight pixels on the smaller side. A side of 200 gives 800 /
    // 200 = 4, and a side of 5 gives 160, which is held to 100.
    m_minPercent = std::clamp(RoundHalfUpDiv(kMinReducedPixels * kFullPercent, smaller), 1, kFullPercent);
    SetDlgItemInt(kCtlResCurWidth, static_cast<UINT>(m_curWidth));
    SetDlgItemInt(kCtlResCurHeight, static_cast<UINT>(m_curHeight));
    EnableControl(kCtlResCurWidth, FALSE);
    EnableControl(kCtlResCurHeight, FALSE);
    // The current size stands in the fields until ShowNewSize replaces it, and remains if that
    // call finds a side that rounds to zero.
    m_newWidth = m_curWidth;
    m_newHeight = m_curHeight;
    // Half size, unless the smaller side needs more: a side of 10 has a minimum of 80 and starts
    // there.
    const int start = std::max(m_minPercent, kStartPercent);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlResSpin))) {
        spin->SetBuddy(GetDlgItem(kCtlResPercent));
        spin->SetRange(m_minPercent, kMaxReducePercent);
        spin->SetPos(start);
    }
    SetDlgItemInt(kCtlResPercent, static_cast<UINT>(start));
    SetDlgItemInt(kCtlResNewWidth, static_cast<UINT>(m_newWidth));
    SetDlgItemInt(kCtlResNewHeight, static_cast<UINT>(m_newHeight));
    ShowNewSize(start);
    CheckRadioButton(kCtlResReduceTo, kCtlResCustom, m_custom ? kCtlResCustom : kCtlResReduceTo);
    CheckDlgButton(kCtlResKeepAspect, m_keepAspect ? 1 : 0);
    // Reads the radio buttons, so it has to follow the call that checks one of them.
    UpdateEnabling();
    return result;
}

void CBitmapResDlg::EnableControl(UINT id, BOOL enable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable);
}

// Stores and shows the size for a percentage. If either side would round to zero, as 1 percent of
// 40 does, the previous size stays.
void CBitmapResDlg::ShowNewSize(int percent)
{
    const int w = Scaled(percent, m_curWidth), h = Scaled(percent, m_curHeight);
    if (w < 1 || h < 1)
        return;
    m_newWidth = w;
    m_newHeight = h;
    SetDlgItemInt(kCtlResNewWidth, static_cast<UINT>(w));
    SetDlgItemInt(kCtlResNewHeight, static_cast<UINT>(h));
}

void CBitmapResDlg::UpdateEnabling()
{
    m_custom = IsDlgButtonChecked(kCtlResCustom) ? 1 : 0;
    for (UINT id : {kCtlResNewWidth, kCtlResNewHeight, kCtlResKeepAspect})
        EnableControl(id, m_custom);
}

// Picking either radio button switches the proportions lock back on, even if the user had cleared
// it.
void CBitmapResDlg::OnChoice()
{
    m_keepAspect = 1;
    CheckDlgButton(kCtlResKeepAspect, 1);
    UpdateEnabling();
}

int CBitmapResDlg::SpinPos() const
{
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlResSpin));
    return spin ? spin->GetPos() : kStartPercent;
}

void CBitmapResDlg::OnSpin()
{
    const int pos = SpinPos();
    if (pos >= m_minPercent && pos <= kMaxReducePercent)
        ShowNewSize(pos);
}

// A percentage that is unreadable or out of range is ignored. The spin button then keeps its last
// position, and that position is what OnOK uses.
void CBitmapResDlg::OnPercentLeft()
{
    int value = 0;
    if (!ReadWhole(GetDlgItemText(kCtlResPercent), &value) || value < m_minPercent || value > kFullPercent)
        return;
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlResSpin)))
        spin->SetPos(value);
    ShowNewSize(value);
}

// With the proportions locked, the height follows the width: for an 800 by 600 picture, typing 400
// gives 600 * 400 / 800 = 300. Only the field's text changes here, and OnOK reads it back. The
// test on m_curWidth keeps the division from a zero divisor.
void CBitmapResDlg::OnNewWidthLeft()
{
    int w = 0;
    if (!IsDlgButtonChecked(kCtlResKeepAspect) || !ReadWhole(GetDlgItemText(kCtlResNewWidth), &w) || w < 1
        || m_curWidth < 1)
        return;
    SetDlgItemInt(kCtlResNewHeight, static_cast<UINT>(RoundHalfUpDiv(static_cast<long long>(m_curHeight) * w, m_curWidth)));
}

void CBitmapResDlg::OnNewHeightLeft()
{
    int h = 0;
    if (!IsDlgButtonChecked(kCtlResKeepAspect) || !ReadWhole(GetDlgItemText(kCtlResNewHeight), &h) || h < 1
        || m_curHeight < 1)
        return;
    SetDlgItemInt(kCtlResNewWidth, static_cast<UINT>(RoundHalfUpDiv(static_cast<long long>(m_curWidth) * h, m_curHeight)));
}

void CBitmapResDlg::OnOK()
{
    m_custom = IsDlgButtonChecked(kCtlResCustom) ? 1 : 0;
    m_keepAspect = IsDlgButtonChecked(kCtlResKeepAspect) ? 1 : 0;
    if (m_custom) {
        int w = 0, h = 0;
        // Each side must lie between eight pixels and its current size. Both are checked before
        // either is stored, so a refusal leaves the earlier result in place.
        if (!ReadWhole(GetDlgItemText(kCtlResNewWidth), &w) || w < kMinReducedPixels || w > m_curWidth) {
            ReportInvalidNumber(kMinReducedPixels, m_curWidth, kMinReducedPixels, m_curWidth, kInvalidPlain,
                                GetDlgItem(kCtlResNewWidth), 0);
            return;
        }
        if (!ReadWhole(GetDlgItemText(kCtlResNewHeight), &h) || h < kMinReducedPixels || h > m_curHeight) {
            ReportInvalidNumber(kMinReducedPixels, m_curHeight, kMinReducedPixels, m_curHeight, kInvalidPlain,
                                GetDlgItem(kCtlResNewHeight), 0);
            return;
        }
        m_newWidth = w;
        m_newHeight = h;
    } else {
        const int p = SpinPos();
        // A very long, thin picture can round to zero on one side, so at least one pixel is kept.
        m_newWidth = std::max(1, Scaled(p, m_curWidth));
        m_newHeight = std::max(1, Scaled(p, m_curHeight));
    }
    CKVDialog::OnOK();
}
