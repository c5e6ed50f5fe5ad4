#include "shell/invnodlg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/unitids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CInvNoDlg, CKVDialog)

CInvNoDlg::CInvNoDlg(CWnd* parent) : CKVDialog(kInvNoTemplate, parent) { HelpPromptId = kInvNoPrompt; }

namespace {

// The text of a length limit: the field's own digits when they give the limit exactly, else
// the fewest digits that do, else the field's or the fewest more that keep the limit on its
// side, so that the report never names a lower limit below the refused range's end or an upper
// one above it. format(0) writes the field's digits and format(id) those of the precision id; read gives
// the length a text stands for, with a non-zero error for none.
template <typename Format, typename Read>
CString LengthLimitText(double value, BOOL lower, Format format, Read read)
{
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(value));
    std::vector<CString> texts{format(0)};
    for (int id = IDP_DECIMALS_0; id <= IDP_DECIMALS_7; ++id)
        texts.push_back(format(id));
    for (const CString& text : texts) {
        int error = 0;
        const double shown = read(text, &error);
        if (error == 0 && std::fabs(shown - value) <= tolerance)
            return text;
    }
    // Fewer digits than the field's never stand for the limit.
    for (const CString& text : texts) {
        int error = 0;
        const double shown = read(text, &error);
        if (text.GetLength() >= texts.front().GetLength() && error == 0 &&
            (lower ? shown >= value - tolerance : shown <= value + tolerance))
            return text;
    }
    return texts.front();
}

// The fewest digits that read back as the number: a limit of 0.01 shows as 0.01, not as the 25
// digits of the binary value nearest to it. full is the number as the units write it, whose
// decimal character is kept.
CString ShortestPlainText(double value, const CString& full)
{
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return full;
    std::string text(digits, written.ptr);
    if (std::string(full.c_str()).find(',') != std::string::npos)
        std::replace(text.begin(), text.end(), '.', ',');
    return text.size() < static_cast<std::size_t>(full.GetLength()) ? CString(text) : full;
}

} // namespace

CString CInvNoDlg::FormatLimit(double value, BOOL lower) const
{
    CString text;
    if (Units == nullptr) {
        // A dialog that measures nothing still names its plain limits, in the fewest digits.
        if (ValueKind == kInvalidPlain && std::isfinite(value)) {
            char full[400];
            std::snprintf(full, sizeof full, "%.6f", value);
            text = ShortestPlainText(value, CString(full));
        }
        return text;
    }
    const BOOL metric = Precision != 0;
    switch (ValueKind) {
    case kInvalidPlain:
        Units->FormatNumber(value, text);
        text = ShortestPlainText(value, text);
        break;
    case kInvalidLength:
        text = LengthLimitText(
            value, lower,
            [this, value](int id) {
                CString t;
                id == 0 ? Units->FormatLength(value, t) : Units->FormatLengthWithPrecision(value, id, t);
                return t;
            },
            [this](const CString& t, int* error) { return Units->ParseLength(t, error); });
        break;
    case kInvalidMmOrInch:
        text = LengthLimitText(
            value, lower,
            [this, value, metric](int id) {
                CString t;
                id == 0 ? Units->FormatMmOrInch(value, metric, t)
                        : Units->FormatMmOrInchWithPrecision(value, metric, id, t);
                return t;
            },
            [this, metric](const CString& t, int* error) { return Units->ParseMmOrInch(t, metric, error); });
        break;
    case kInvalidDirection: Units->FormatDirection(value, text); break;
    case kInvalidFeed: Units->FormatFeed(value, text); break;
    case kInvalidAngle: Units->FormatAngle(value, text); break;
    case kInvalidMmOrInchFixed: Units->FormatMmOrInchFixed(value, Precision != 0, text); break;
    default: break;   // a kind with no format still shows the report
    }
    return text;
}

BOOL CInvNoDlg::OnInitDialog()
{
    LowerText = FormatLimit(Lower, TRUE);
    UpperText = FormatLimit(Upper, FALSE);
    CKVDialog::OnInitDialog();
    auto hide = [this](UINT label, UINT text) {
        if (CWnd* w = GetDlgItem(label))
            w->ShowWindow(SW_HIDE);
        if (CWnd* w = GetDlgItem(text))
            w->ShowWindow(SW_HIDE);
    };
    if (HideUpper)
        hide(kInvNoUpperLabel, kInvNoUpperText);
    else if (HideLower)
        hide(kInvNoLowerLabel, kInvNoLowerText);
    return TRUE;
}

void CInvNoDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInvNoLowerText, LowerText);
    DDX_Text(pDX, kInvNoUpperText, UpperText);
}
