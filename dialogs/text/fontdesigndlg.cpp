/*
 * Two dialogs that show font measures as text and read them back with range checks. The first
 * edits the design frame in m_font: the drawing margin is added to each length when shown and
 * taken off when read. The second sets how the space beside characters is chosen; its m_mode
 * decides which controls are enabled and which numbers OK reads. Both take m_metric from Units
 * when they open and use the same flag for formatting and parsing, so it must not change in
 * between. A refused entry is reported at its control and the dialog stays open.
 */
#include "dialogs/text/fontdesigndlg.h"

#include <cmath>

#include "dialogs/text/fontdlgids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CKVFontSettingsDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CKVCharWidthDlg, CKVDialog)

namespace {

constexpr int kHighestCode = 65535;
constexpr double kLineShare = 0.4;     // base and top lines lie within this share of the height
constexpr double kWidestFrames = 3.0;  // frames at most this many heights wide
constexpr double kMostSpaceMm = 50.0;
constexpr int kMostPercent = 50;
constexpr int kLeastSpin = 1;
// The position in this table is the mode number kept in m_mode, so the order must stay as it is.
constexpr UINT kModeButtons[] = {kCtlModeCentre, kCtlModeAbsolute, kCtlModePercent, kCtlModeDynamic};
constexpr const char* kFirstCodeChoices[] = {"0", "30"};
constexpr const char* kLastCodeChoices[] = {"127", "255"};

// Without the caller's units the dialog shows millimetres as the defaults have them.
const CUnits& UnitsOr(const CUnits* units)
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const CUnits defaults;
    return units ? *units : defaults;
}

// Gives an empty text when the dialog has no such control.
CString ControlText(CWnd& dialog, UINT id)
{
    CString text;
    if (CWnd* control = dialog.GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

void SetControlText(CWnd& dialog, UINT id, const CString& text)
{
    if (CWnd* control = dialog.GetDlgItem(id))
        control->SetWindowText(text.c_str());
}

} // namespace

// ---- Character Design Frame -------------------------------------------------------------------

CKVFontSettingsDlg::CKVFontSettingsDlg(CWnd* parent) : CKVDialog(kTemplateFontFrames, parent)
{
    HelpPromptId = kPromptFontFrames;
}

BOOL CKVFontSettingsDlg::OnInitDialog()
{
    // Must come before any length is formatted; without Units the caller's m_metric stands.
    if (Units)
        m_metric = Units->IsMetricLength();
    const CUnits& units = UnitsOr(Units);
    const double m = m_font.m_margin;
    struct Choices {
        UINT id;
        const char* const* texts;
    } lists[] = {{kCtlFirstCode, kFirstCodeChoices}, {kCtlLastCode, kLastCodeChoices}};
    for (const Choices& c : lists)
        if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(c.id)))
            for (int i = 0; i < 2; ++i)
                box->AddString(c.texts[i]);
    CString text;
    units.FormatInt(static_cast<int>(m_font.m_firstCode), text);
    SetControlText(*this, kCtlFirstCode, text);
    units.FormatInt(static_cast<int>(m_font.m_lastCode), text);
    SetControlText(*this, kCtlLastCode, text);
    // Lines and cell offset are stored from inside the margin but shown from the outer edge, so
    // one margin is added. The frame width takes two, one for each side: with a margin of 2, a
    // stored width of 10 is shown as 14.
    units.FormatMmOrInch(m_font.m_baseLine + m, m_metric, text);
    SetControlText(*this, kCtlBaseLine, text);
    units.FormatMmOrInch(m_font.m_topLine + m, m_metric, text);
    SetControlText(*this, kCtlTopLine, text);
    units.FormatMmOrInch(m_font.m_frameWidth + 2 * m, m_metric, text);
    SetControlText(*this, kCtlFrameWidth, text);
    units.FormatMmOrInch(m_font.m_cellXOffset + m, m_metric, text);
    SetControlText(*this, kCtlCellOffset, text);
    return CKVDialog::OnInitDialog();
}

// Accepts whole codes from 0 to 65535, both included. The target is written only on success.
BOOL CKVFontSettingsDlg::ReadCode(UINT id, UINT* code)
{
    int error = 0;
    const int value = UnitsOr(Units).ParseInt(ControlText(*this, id), &error);
    if (error || value < 0 || value > kHighestCode) {
        ReportInvalidNumber(0, kHighestCode, 0, kHighestCode, kInvalidPlain, GetDlgItem(id), 0);
        return FALSE;
    }
    *code = static_cast<UINT>(value);
    return TRUE;
}

// Limits and result are in the form the user sees, margin included; the caller takes the margin
// off. The finite test catches a NaN, which would slip past both comparisons.
BOOL CKVFontSettingsDlg::ReadLength(UINT id, double low, double high, double* value)
{
    int error = 0;
    const double v = UnitsOr(Units).ParseMmOrInch(ControlText(*this, id), m_metric, &error);
    if (error || !std::isfinite(v) || v < low || v > high) {
        ReportInvalidNumber(low, high, 0, 0, kInvalidMmOrInch, GetDlgItem(id), m_metric);
        return FALSE;
    }
    *value = v;
    return TRUE;
}

// Reads the fields in a fixed order, since later limits depend on earlier results. A refusal part
// way leaves the values before it already stored in m_font, even if the user then cancels, so a
// caller should take m_font over only after OK.
void CKVFontSettingsDlg::OnOK()
{
    CKVFont& f = m_font;
    const double m = f.m_margin;
    const double h = f.m_frameHeight;
    double value = 0.0;
    // Each value is kept as soon as it passes, as the user typed the ones before it.
    if (!ReadCode(kCtlFirstCode, &f.m_firstCode) || !ReadCode(kCtlLastCode, &f.m_lastCode))
        return;
    // With a margin of 2 and a frame height of 20 the base line may read from 2 to 10. An entry of
    // 5 stores a base line of 3.
    if (!ReadLength(kCtlBaseLine, m, m + kLineShare * h, &value))
        return;
    f.m_baseLine = value - m;
    f.m_heightAboveBase = h - f.m_baseLine;
    if (!ReadLength(kCtlTopLine, m, m + kLineShare * h, &value))
        return;
    f.m_topLine = value - m;
    if (!ReadLength(kCtlFrameWidth, 2 * m, 2 * m + kWidestFrames * h, &value))
        return;
    f.m_frameWidth = value - 2 * m;
    // The upper limit uses the frame width stored just above, so the width must be read first.
    // With a margin of 2 and a new width of 10 the offset may read from 2 to 12.
    if (!ReadLength(kCtlCellOffset, m, m + f.m_frameWidth, &value))
        return;
    f.m_cellXOffset = value - m;
    CKVDialog::OnOK();
}

// ---- Character Cell Adjustment ----------------------------------------------------------------

CKVCharWidthDlg::CKVCharWidthDlg(CWnd* parent) : CKVDialog(kTemplateCharacterCells, parent)
{
    HelpPromptId = kPromptCharacterCells;
    // The mode buttons stand in rows of their own among the other controls, so they are kept
    // one group here.
    for (int mode = 0; mode < 4; ++mode)
        OnCommandId(kModeButtons[mode], [this, mode] {
            // Collects the check boxes before anything is redrawn. This also sets m_mode from the
            // buttons, and the old one may still be checked beside the new one, so the clicked
            // mode is assigned afterwards and ShowMode then clears the others.
            UpdateData(TRUE);
            m_mode = mode;
            ShowMode();
            UpdateEnabling();
        });
    for (UINT id : {kCtlLeftAbsOn, kCtlRightAbsOn, kCtlLeftPercentOn, kCtlRightPercentOn})
        OnCommandId(id, [this] {
            UpdateData(TRUE);
            UpdateEnabling();
        });
}

// Runs in both directions: on save m_mode is taken from the checked button, on load the buttons
// are set from m_mode. The four numbers are not exchanged here; OnInitDialog writes them and OnOK
// reads them.
void CKVCharWidthDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // If no button is checked m_mode keeps its value; if several are, the last in the table
        // wins.
        for (int mode = 0; mode < 4; ++mode)
            if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kModeButtons[mode])); b && b->GetCheck() == BST_CHECKED)
                m_mode = mode;
    } else {
        ShowMode();
    }
    DDX_Check(pDX, kCtlLeftAbsOn, m_leftAbsOn);
    DDX_Check(pDX, kCtlRightAbsOn, m_rightAbsOn);
    DDX_Check(pDX, kCtlLeftPercentOn, m_leftPercentOn);
    DDX_Check(pDX, kCtlRightPercentOn, m_rightPercentOn);
}

BOOL CKVCharWidthDlg::OnInitDialog()
{
    if (Units)
        m_metric = Units->IsMetricLength();
    const CUnits& units = UnitsOr(Units);
    CString text;
    units.FormatMmOrInch(m_leftAbs, m_metric, text);
    SetControlText(*this, kCtlLeftAbs, text);
    units.FormatMmOrInch(m_rightAbs, m_metric, text);
    SetControlText(*this, kCtlRightAbs, text);
    // Adding a half before cutting off the fraction rounds to the nearest whole percent: 12.4
    // shows 12 and 12.5 shows 13.
    units.FormatInt(static_cast<int>(std::trunc(m_leftPercent + 0.5)), text);
    SetControlText(*this, kCtlLeftPercent, text);
    units.FormatInt(static_cast<int>(std::trunc(m_rightPercent + 0.5)), text);
    SetControlText(*this, kCtlRightPercent, text);
    const BOOL result = CKVDialog::OnInitDialog();
    const std::pair<UINT, UINT> spins[] = {{kCtlLeftPercentSpin, kCtlLeftPercent},
                                           {kCtlRightPercentSpin, kCtlRightPercent}};
    for (auto [spinId, editId] : spins)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spinId))) {
            // Ties each arrow pair to its edit box. The arrows run from 1 to 50, while ReadPercent
            // also takes a typed 0.
            spin->SetBuddy(GetDlgItem(editId));
            spin->SetRange(kLeastSpin, kMostPercent);
        }
    // Needs the check box members and m_mode, and runs last so that it settles the edit boxes and
    // the spin buttons together.
    UpdateEnabling();
    return result;
}

void CKVCharWidthDlg::ShowMode()
{
    for (int mode = 0; mode < 4; ++mode)
        if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kModeButtons[mode])))
            b->SetCheck(mode == m_mode ? BST_CHECKED : BST_UNCHECKED);
}

void CKVCharWidthDlg::Enable(UINT id, BOOL on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on);
}

// Works from the members, not from the controls, so UpdateData(TRUE) must have run after a click.
// Within a mode, a number can be edited only while its own check box is on.
void CKVCharWidthDlg::UpdateEnabling()
{
    const UINT absolute[] = {kCtlLeftAbsOn, kCtlLeftAbs, kCtlRightAbsOn, kCtlRightAbs};
    const UINT percent[] = {kCtlLeftPercentOn, kCtlRightPercentOn, kCtlLeftPercent, kCtlRightPercent,
                            kCtlLeftPercentSpin, kCtlRightPercentSpin};
    switch (m_mode) {
    case 0:
        for (UINT id : absolute)
            Enable(id, FALSE);
        for (UINT id : percent)
            Enable(id, FALSE);
        break;
    case 1:
        Enable(kCtlLeftAbsOn, TRUE);
        Enable(kCtlRightAbsOn, TRUE);
        Enable(kCtlLeftAbs, m_leftAbsOn);
        Enable(kCtlRightAbs, m_rightAbsOn);
        for (UINT id : percent)
            Enable(id, FALSE);
        break;
    case 2:
        for (UINT id : absolute)
            Enable(id, FALSE);
        Enable(kCtlLeftPercentOn, TRUE);
        Enable(kCtlRightPercentOn, TRUE);
        Enable(kCtlLeftPercent, m_leftPercentOn);
        Enable(kCtlLeftPercentSpin, m_leftPercentOn);
        Enable(kCtlRightPercent, m_rightPercentOn);
        Enable(kCtlRightPercentSpin, m_rightPercentOn);
        break;
    default:
        // The dynamic adjustment leaves the enabling of the mode before it.
        break;
    }
}

// Takes a space from 0 to 50 millimetres; the limits go to the report in millimetres along with
// m_metric.
BOOL CKVCharWidthDlg::ReadAbs(UINT id, double* value)
{
    int error = 0;
    const double v = UnitsOr(Units).ParseMmOrInch(ControlText(*this, id), m_metric, &error);
    if (error || !std::isfinite(v) || v < 0.0 || v > kMostSpaceMm) {
        ReportInvalidNumber(0.0, kMostSpaceMm, 0, 0, kInvalidMmOrInch, GetDlgItem(id), m_metric);
        return FALSE;
    }
    *value = v;
    return TRUE;
}

BOOL CKVCharWidthDlg::ReadPercent(UINT id, double* value)
{
    int error = 0;
    const int v = UnitsOr(Units).ParseInt(ControlText(*this, id), &error);
    if (error || v < 0 || v > kMostPercent) {
        ReportInvalidNumber(0, kMostPercent, 0, kMostPercent, kInvalidPlain, GetDlgItem(id), 0);
        return FALSE;
    }
    *value = v;
    return TRUE;
}

void CKVCharWidthDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Only the numbers of the chosen mode whose check box is on are read. The rest keep their
    // earlier values, so a bad text in a disabled field cannot block OK. Modes 0 and 3 read no
    // numbers.
    if (m_mode == 1) {
        if (m_leftAbsOn && !ReadAbs(kCtlLeftAbs, &m_leftAbs))
            return;
        if (m_rightAbsOn && !ReadAbs(kCtlRightAbs, &m_rightAbs))
            return;
    } else if (m_mode == 2) {
        if (m_leftPercentOn && !ReadPercent(kCtlLeftPercent, &m_leftPercent))
            return;
        if (m_rightPercentOn && !ReadPercent(kCtlRightPercent, &m_rightPercent))
            return;
    }
    CKVDialog::OnOK();
}
