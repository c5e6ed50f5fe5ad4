#include "dialogs/text/textplacementdlgs.h"

#include <cmath>
#include <cstdlib>

#include "dialogs/text/textdlgids.h"
#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CTextSubDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CTextLinearDlg, CTextSubDlg)
IMPLEMENT_DYNAMIC(CTextPathDlg, CTextSubDlg)
IMPLEMENT_DYNAMIC(CTextDimDlg, CTextSubDlg)
IMPLEMENT_DYNAMIC(CTextSpacingDlg, CTextSubDlg)

namespace {

// The list texts of the path placement, in the order of the values they stand for.
constexpr const char* kPathFitTexts[] = {"Actual", "To fit (calc char spacing)", "To fit (calc aspect ratio)",
                                         "To fit (calc height)"};
constexpr const char* kPathTypeTexts[] = {"Orientate", "Orientate, Vertical Slant", "Orientate, Horizontal Slant",
                                          "No Orientation"};
constexpr const char* kPathPositionTexts[] = {"Above", "Centred", "Below"};

constexpr UINT kCharSpacingItems[] = {kStrSpacingKerned, kStrSpacingProportional, kStrSpacingFixed};
constexpr UINT kLineSpacingItems[] = {kStrLineSpacingPercent, kStrLineSpacingActual, kStrLineSpacingTypographical};
constexpr int kSpacingModeFixed = 2;
constexpr int kLineSpacingActual = 1;
constexpr double kPercent = 100.0;

void FillTexts(CWnd* dialog, UINT id, const char* const* texts, int count, int selection)
{
    auto* list = dynamic_cast<CComboBox*>(dialog->GetDlgItem(id));
    if (!list)
        return;
    list->ResetContent();
    for (int i = 0; i < count; ++i)
        list->AddString(texts[i]);
    list->SetCurSel(selection >= 0 && selection < count ? selection : 0);
}

void FormatPercent(const CUnits& units, double fraction, CString& text) { units.FormatNumber(fraction * kPercent, text); }

}  // namespace

BOOL ParseFiniteNumber(const CUnits& units, const CString& text, double& value)
{
    int error = 0;
    const double v = units.ParseNumber(text, &error);
    if (error || !std::isfinite(v))
        return FALSE;
    value = v;
    return TRUE;
}

BOOL ParseFiniteLength(const CUnits& units, const CString& text, double& value)
{
    int error = 0;
    const double v = units.ParseLength(text, &error);
    if (error || !std::isfinite(v))
        return FALSE;
    value = v;
    return TRUE;
}

// ---- the common part --------------------------------------------------------------------------

CTextSubDlg::CTextSubDlg(UINT templateId, int promptId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = promptId;
}

BOOL CTextSubDlg::RefuseText(UINT controlId)
{
    KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(controlId))
        GotoDlgCtrl(control);
    return FALSE;
}

BOOL CTextSubDlg::ReadLength(UINT controlId, double& value)
{
    CString text;
    if (CWnd* control = GetDlgItem(controlId))
        control->GetWindowText(text);
    if (!Units || !ParseFiniteLength(*Units, text, value))
        return RefuseText(controlId);
    return TRUE;
}

void CTextSubDlg::Enable(UINT id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

void CTextSubDlg::FillList(UINT id, const UINT* stringIds, int count, int selection)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!list)
        return;
    list->ResetContent();
    for (int i = 0; i < count; ++i)
        list->AddString(LoadStringOrMissing(stringIds[i]).c_str());
    list->SetCurSel(selection >= 0 && selection < count ? selection : 0);
}

int CTextSubDlg::ListSelection(UINT id, int fallback) const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(id));
    const int index = list ? list->GetCurSel() : CB_ERR;
    return index == CB_ERR ? fallback : index;
}

// ---- Linear Text Placement --------------------------------------------------------------------

CTextLinearDlg::CTextLinearDlg(CWnd* parent) : CTextSubDlg(kTemplateTextLinear, kPromptTextLinear, parent) {}

void CTextLinearDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlLinearOrientation, m_orientationText);
    DDX_Text(pDX, kCtlLinearSlope, m_slopeText);
    DDX_Text(pDX, kCtlLinearX, m_xText);
    DDX_Text(pDX, kCtlLinearY, m_yText);
    DDX_Check(pDX, kCtlLinearAligned, m_aligned);
}

BOOL CTextLinearDlg::OnInitDialog()
{
    if (Units) {
        Units->FormatDirection(m_text.m_orientation, m_orientationText);
        Units->FormatAngle(m_text.m_slope, m_slopeText);
        Units->FormatLength(m_text.m_insertion.x - m_origin.x, m_xText);
        Units->FormatLength(m_text.m_insertion.y - m_origin.y, m_yText);
    }
    m_aligned = m_text.m_anchored ? 1 : 0;
    return CKVDialog::OnInitDialog();
}

void CTextLinearDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Units)
        return;
    int error = 0;
    const double orientation = Units->ParseDirection(m_orientationText, &error);
    if (error || !std::isfinite(orientation)) {
        RefuseText(kCtlLinearOrientation);
        return;
    }
    m_text.m_orientation = orientation;
    error = 0;
    const double slope = Units->ParseAngleValue(m_slopeText, &error);
    if (error || !std::isfinite(slope) || slope < -kSlopeLimit || slope > kSlopeLimit) {
        ReportInvalidNumber(-kSlopeLimit, kSlopeLimit, 0, 0, kInvalidAngle, GetDlgItem(kCtlLinearSlope), 0);
        return;
    }
    m_text.m_slope = slope;
    m_text.m_anchored = m_aligned;
    double x = 0.0;
    double y = 0.0;
    if (!ReadLength(kCtlLinearX, x))
        return;
    m_text.m_insertion.x = x + m_origin.x;
    if (!ReadLength(kCtlLinearY, y))
        return;
    m_text.m_insertion.y = y + m_origin.y;
    CKVDialog::OnOK();
}

// ---- Placement for Text Along a Path ----------------------------------------------------------

CTextPathDlg::CTextPathDlg(CWnd* parent) : CTextSubDlg(kTemplateTextPath, kPromptTextPath, parent) {}

void CTextPathDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlPathFromPath, m_fromText);
    DDX_Text(pDX, kCtlPathAlong, m_alongText);
}

BOOL CTextPathDlg::OnInitDialog()
{
    if (Units) {
        Units->FormatLength(m_text.m_pathOffset, m_fromText);
        Units->FormatLength(m_text.m_pathAlong, m_alongText);
    }
    const BOOL result = CKVDialog::OnInitDialog();
    FillTexts(this, kCtlPathType, kPathTypeTexts, static_cast<int>(std::size(kPathTypeTexts)), m_text.m_pathType);
    FillTexts(this, kCtlPathFit, kPathFitTexts, static_cast<int>(std::size(kPathFitTexts)), m_text.m_pathFit);
    FillTexts(this, kCtlPathPosition, kPathPositionTexts, static_cast<int>(std::size(kPathPositionTexts)),
              m_text.m_pathPosition);
    return result;
}

void CTextPathDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_text.m_pathType = ListSelection(kCtlPathType, m_text.m_pathType);
    m_text.m_pathFit = ListSelection(kCtlPathFit, m_text.m_pathFit);
    m_text.m_pathPosition = ListSelection(kCtlPathPosition, m_text.m_pathPosition);
    double value = 0.0;
    if (!ReadLength(kCtlPathFromPath, value))
        return;
    m_text.m_pathOffset = value;
    if (!ReadLength(kCtlPathAlong, value))
        return;
    m_text.m_pathAlong = value;
    CKVDialog::OnOK();
}

// ---- Dimension Text Placement -----------------------------------------------------------------

CTextDimDlg::CTextDimDlg(CWnd* parent) : CTextSubDlg(kTemplateTextDimension, 0, parent) {}

void CTextDimDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlDimAlong, m_alongText);
    DDX_Text(pDX, kCtlDimPerpendicular, m_acrossText);
}

BOOL CTextDimDlg::OnInitDialog()
{
    if (Units) {
        Units->FormatLength(m_offset.cx, m_alongText);
        Units->FormatLength(m_offset.cy, m_acrossText);
    }
    return CKVDialog::OnInitDialog();
}

void CTextDimDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    double value = 0.0;
    if (!ReadLength(kCtlDimAlong, value))
        return;
    m_offset.cx = value;
    if (!ReadLength(kCtlDimPerpendicular, value))
        return;
    m_offset.cy = value;
    CKVDialog::OnOK();
}

// ---- Text Spacing -----------------------------------------------------------------------------

CTextSpacingDlg::CTextSpacingDlg(CWnd* parent) : CTextSubDlg(kTemplateTextSpacing, kPromptTextSpacing, parent)
{
    const auto changed = [this] {
        if (!m_loading)
            m_changed = 1;
    };
    OnNotify(kCtlSpacingWidth, EN_CHANGE, changed);
    OnNotify(kCtlSpacingChar, EN_CHANGE, changed);
    OnNotify(kCtlSpacingCharList, CBN_SELCHANGE, changed);
}

void CTextSpacingDlg::SetPlacementKind(int kind)
{
    m_placementKind = kind;
    m_widthEnabled = m_charSpacingEnabled = m_wordSpacingEnabled = m_lineSpacingEnabled = 1;
    if (kind == kTextOnPath) {
        if (m_text.m_pathFit == kPathFitCharSpacing)
            m_charSpacingEnabled = 0;
        else if (m_text.m_pathFit == kPathFitAspect)
            m_widthEnabled = 0;
    }
}

void CTextSpacingDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlSpacingWidth, m_widthText);
    DDX_Text(pDX, kCtlSpacingChar, m_charText);
    DDX_Text(pDX, kCtlSpacingWord, m_wordText);
    DDX_Text(pDX, kCtlSpacingLine, m_lineText);
}

BOOL CTextSpacingDlg::OnInitDialog()
{
    m_loading = TRUE;
    if (m_singleCharacter)
        m_wordSpacingEnabled = m_lineSpacingEnabled = 0;
    const CString notApplicable = LoadStringOrMissing(kStringNotApplicable);
    const CChar& style = m_text.m_style;
    if (Units) {
        if (m_widthEnabled)
            FormatPercent(*Units, style.Style().m_widthFactor, m_widthText);
        else
            m_widthText = notApplicable;
        if (!m_charSpacingEnabled)
            m_charText = notApplicable;
        else if (style.Style().m_spacingUnit == 0)
            FormatPercent(*Units, style.Style().m_spacing, m_charText);
        else
            Units->FormatLength(style.Style().m_spacing, m_charText);
        FormatPercent(*Units, m_text.m_wordSpacing, m_wordText);
        if (m_text.m_lineSpacingMode == kLineSpacingActual)
            Units->FormatLength(m_text.m_lineSpacing, m_lineText);
        else
            FormatPercent(*Units, m_text.m_lineSpacing, m_lineText);
    }
    const BOOL result = CKVDialog::OnInitDialog();
    // An enveloped text has no fixed spacing.
    FillList(
        kCtlSpacingCharList, kCharSpacingItems, m_placementKind == kTextEnveloped ? 2 : 3, style.Style().m_spacingMode);
    FillList(kCtlSpacingLineList, kLineSpacingItems, 3, m_text.m_lineSpacingMode);
    for (UINT id : {kCtlSpacingWidth, kCtlSpacingWidthLabel, kCtlSpacingWidthUnit})
        Enable(id, m_widthEnabled);
    for (UINT id : {kCtlSpacingChar, kCtlSpacingCharList, kCtlSpacingCharLabel})
        Enable(id, m_charSpacingEnabled);
    for (UINT id : {kCtlSpacingWord, kCtlSpacingWordLabel, kCtlSpacingWordUnit})
        Enable(id, m_wordSpacingEnabled);
    for (UINT id : {kCtlSpacingLine, kCtlSpacingLineList, kCtlSpacingLineLabel})
        Enable(id, m_lineSpacingEnabled);
    m_loading = FALSE;
    return result;
}

void CTextSpacingDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Units)
        return;
    CChar& style = m_text.m_style;
    double value = 0.0;
    if (m_widthEnabled) {
        if (!ParseFiniteNumber(*Units, m_widthText, value) || std::fabs(value) < kWidthPercentMin ||
            std::fabs(value) > kWidthPercentMax) {
            ReportInvalidNumber(kWidthPercentMin, kWidthPercentMax, 1, 0, kInvalidPlain,
                                GetDlgItem(kCtlSpacingWidth), 0);
            return;
        }
        style.EditStyle().m_widthFactor = value / kPercent;
    }
    if (m_charSpacingEnabled) {
        const int mode = ListSelection(kCtlSpacingCharList, style.Style().m_spacingMode);
        const BOOL read = mode == kSpacingModeFixed ? ParseFiniteLength(*Units, m_charText, value)
                                                    : ParseFiniteNumber(*Units, m_charText, value);
        if (!read) {
            RefuseText(kCtlSpacingChar);
            return;
        }
        style.EditStyle().m_spacingMode = mode;
        style.EditStyle().m_spacingUnit = mode == kSpacingModeFixed ? 1 : 0;
        style.EditStyle().m_spacing = mode == kSpacingModeFixed ? value : value / kPercent;
    }
    if (m_wordSpacingEnabled) {
        if (!ParseFiniteNumber(*Units, m_wordText, value)) {
            RefuseText(kCtlSpacingWord);
            return;
        }
        m_text.m_wordSpacing = value / kPercent;
    }
    if (m_lineSpacingEnabled) {
        const int mode = ListSelection(kCtlSpacingLineList, m_text.m_lineSpacingMode);
        const BOOL read = mode == kLineSpacingActual ? ParseFiniteLength(*Units, m_lineText, value)
                                                     : ParseFiniteNumber(*Units, m_lineText, value);
        if (!read) {
            RefuseText(kCtlSpacingLine);
            return;
        }
        m_text.m_lineSpacingMode = mode;
        m_text.m_lineSpacing = mode == kLineSpacingActual ? value : value / kPercent;
    }
    CKVDialog::OnOK();
}
