/*
 * Shows the grid and step settings for editing and checks them before they are accepted.
 * ShowValues fills the controls from Values or Defaults, and clicks on presets, locks and colour
 * then change only the controls and m_colour. On OK, ReadValues parses everything into a copy, and
 * Refuse reports the first bad entry and keeps the dialog open. Values is replaced only when the
 * whole set passes.
 */
#include "dialogs/setup/griddlg.h"

#include <cmath>

#include "foundation/finitecheck.h"
#include "foundation/units.h"
#include "platform/base/cstring.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CGridDlg, CKVDialog)

namespace {

// The list entries are consecutive string resources starting at IDS_GRID_STYLE_DOTS, and an
// entry's position is the style number stored in the values.
constexpr int kStyleCount = 5;
constexpr int kDensityMin = 1;
constexpr int kDensityMax = 500;
// Grid axes closer than this to each other, or to one line, make no grid.
constexpr double kMinAxisGap = 5.0;
constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;
constexpr COLORREF kIsometricColour = 0xC0C0C0;
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

// What one angle radio sets when clicked: besides the two axis directions it also brings a colour,
// a grid style and a way of reading coordinates.
struct AnglePreset {
    UINT id;
    int mode;
    double x, y;   // custom: left empty for the user
    COLORREF colour;
    int style;
    int coordMode;
};
// The custom preset must stay at index 3, because the code finds the custom mode through
// kPresets[3].
constexpr AnglePreset kPresets[] = {
    {kCtlGridOrthogonal, 0, 0.0, 90.0, 0x000000, 0, 0},
    {kCtlGridIsometric, 1, 30.0, 90.0, kIsometricColour, 4, 1},
    {kCtlGridOblique, 2, 45.0, 90.0, 0x000000, 0, 1},
    {kCtlGridCustom, 3, 0.0, 0.0, 0x000000, 0, 1},
};

}  // namespace

CGridDlg::CGridDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kGridPrompt;
}

const CUnits& CGridDlg::UnitsOrPlain() const
{
    // Static, so the reference handed out outlives the call.
    static const CUnits plain;
    return Units ? *Units : plain;
}

BOOL CGridDlg::OnInitDialog()
{
    m_swatch.SubclassDlgItem(kCtlGridSwatch, this);
    const BOOL result = CKVDialog::OnInitDialog();
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(kCtlGridStyle))) {
        styles->ResetContent();
        for (int i = 0; i < kStyleCount; ++i) {
            CString text;
            text.LoadString(IDS_GRID_STYLE_DOTS + static_cast<UINT>(i));
            styles->AddString(text.c_str());
        }
    }
    ShowValues(Values);
    return result;
}

// Writes to the controls and m_colour only, so Set Default can be undone by cancelling.
void CGridDlg::ShowValues(const CGridValues& v)
{
    const CUnits& u = UnitsOrPlain();
    CString text;
    const std::pair<UINT, double> lengths[] = {
        {kCtlGridX, v.gridX}, {kCtlGridY, v.gridY}, {kCtlStepX, v.stepX}, {kCtlStepY, v.stepY}};
    for (const auto& [id, mm] : lengths) {
        u.FormatLength(mm, text);
        SetDlgItemText(id, text.c_str());
    }
    u.FormatDirection(v.xAngle, text);
    SetDlgItemText(kCtlGridAngleX, text.c_str());
    u.FormatDirection(v.yAngle, text);
    SetDlgItemText(kCtlGridAngleY, text.c_str());
    u.FormatNumber(v.density, text);
    SetDlgItemText(kCtlGridDensity, text.c_str());
    CheckDlgButton(kCtlGridOn, v.gridOn ? 1 : 0);
    CheckDlgButton(kCtlGridLock, v.gridLock ? 1 : 0);
    CheckDlgButton(kCtlStepLock, v.stepLock ? 1 : 0);
    CheckDlgButton(kCtlGridInFront, v.inFront ? 1 : 0);
    CheckDlgButton(kCtlGridShowStep, v.showStep ? 1 : 0);
    // A style outside 0 to 4 is shown as the first entry.
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(kCtlGridStyle)))
        styles->SetCurSel(v.style >= 0 && v.style < kStyleCount ? v.style : 0);
    // The radios are set one by one, so an unknown mode leaves all of them clear; ReadValues then
    // keeps the mode it was given.
    for (const AnglePreset& p : kPresets)
        CheckDlgButton(p.id, p.mode == v.angleMode ? 1 : 0);
    CheckRadioButton(kCtlCoordOrthogonal, kCtlCoordAxial, v.coordMode ? kCtlCoordAxial : kCtlCoordOrthogonal);
    m_colour = v.colour;
    m_swatch.SetColour(m_colour);
    if (m_swatch.IsWindow())
        m_swatch.Invalidate();
    ShowAngleEdits(v.angleMode);
}

// The angles can be typed only in custom mode. In the other modes the disabled edits still hold
// the preset's angles, and ReadValues reads them from there.
void CGridDlg::ShowAngleEdits(int angleMode)
{
    for (UINT id : {kCtlGridAngleX, kCtlGridAngleY})
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(angleMode == kPresets[3].mode);
}

BOOL CGridDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    // Preset radios are looked up in the table first, so a new preset needs no case in the switch
    // below.
    for (const AnglePreset& p : kPresets) {
        if (p.id == id) {
            ApplyAnglePreset(id);
            return TRUE;
        }
    }
    switch (id) {
    case kCtlGridLock:
    case kCtlStepLock:
        OnLockClicked(id);
        return TRUE;
    case kCtlGridColour:
        ChooseColour();
        return TRUE;
    case kCtlGridDefaults:
        ShowValues(Defaults);
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CGridDlg::ApplyAnglePreset(UINT id)
{
    // Isometric, for example, writes 30 and 90 degrees, selects style 4 and switches the
    // coordinates to axial, overwriting what the user had chosen there. Spacings, locks and
    // density stay as they are.
    for (const AnglePreset& p : kPresets) {
        if (p.id != id)
            continue;
        for (const AnglePreset& other : kPresets)
            CheckDlgButton(other.id, other.id == id ? 1 : 0);
        if (p.mode == kPresets[3].mode) {
            // Custom has no angles of its own: the edits are emptied, then enabled, and the focus
            // goes to the first one.
            SetDlgItemText(kCtlGridAngleX, "");
            SetDlgItemText(kCtlGridAngleY, "");
        } else {
            CString text;
            UnitsOrPlain().FormatDirection(p.x, text);
            SetDlgItemText(kCtlGridAngleX, text.c_str());
            UnitsOrPlain().FormatDirection(p.y, text);
            SetDlgItemText(kCtlGridAngleY, text.c_str());
        }
        m_colour = p.colour;
        m_swatch.SetColour(m_colour);
        if (m_swatch.IsWindow())
            m_swatch.Invalidate();
        if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(kCtlGridStyle)))
            styles->SetCurSel(p.style);
        CheckRadioButton(kCtlCoordOrthogonal, kCtlCoordAxial, p.coordMode ? kCtlCoordAxial : kCtlCoordOrthogonal);
        ShowAngleEdits(p.mode);
        if (p.mode == kPresets[3].mode)
            if (CWnd* x = GetDlgItem(kCtlGridAngleX))
                GotoDlgCtrl(x);
        return;
    }
}

void CGridDlg::OnLockClicked(UINT id)
{
    // Only the lock that was not clicked is ever changed here.
    const UINT other = id == kCtlGridLock ? kCtlStepLock : kCtlGridLock;
    const BOOL on = IsDlgButtonChecked(id) != 0;
    // The two locks exclude each other.
    if (on && IsDlgButtonChecked(other))
        CheckDlgButton(other, 0);
    // With OneLockOn set, clearing the grid lock while the step lock is off turns the step lock
    // on. Without it, both may be off.
    if (!on && OneLockOn && !IsDlgButtonChecked(other))
        CheckDlgButton(other, 1);
}

void CGridDlg::ChooseColour()
{
    CKVColorDialog dlg(m_colour, kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    // The choice is held in m_colour until ReadValues copies it.
    m_colour = dlg.GetColor();
    m_swatch.SetColour(m_colour);
    if (m_swatch.IsWindow())
        m_swatch.Invalidate();
}

// Always returns FALSE, so that ReadValues can report, move the focus and fail in a single
// statement.
BOOL CGridDlg::Refuse(UINT messageId, UINT controlId)
{
    KVMessageBoxId(static_cast<int>(messageId), 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(controlId))
        GotoDlgCtrl(control);
    return FALSE;
}

// Fields are written as they pass, so v may be partly changed when this returns FALSE; callers
// should hand in a copy.
BOOL CGridDlg::ReadValues(CGridValues& v)
{
    const CUnits& u = UnitsOrPlain();
    int error = 0;
    const std::pair<UINT, double*> lengths[] = {
        {kCtlGridX, &v.gridX}, {kCtlGridY, &v.gridY}, {kCtlStepX, &v.stepX}, {kCtlStepY, &v.stepY}};
    for (const auto& [id, target] : lengths) {
        error = 0;
        // The test is written as !(mm > 0.0) so that NaN is refused along with zero and negative
        // lengths.
        const double mm = u.ParseLength(GetDlgItemText(id), &error);
        // The drawing's file holds the grid within the coordinate range, as its shapes.
        if (error != 0 || !(mm > 0.0) || !WithinCoordinateRange(mm))
            return Refuse(kSetupMsgBadLength, id);
        *target = mm;
    }
    for (const auto& [id, target] : {std::pair<UINT, double*>{kCtlGridAngleX, &v.xAngle},
                                     std::pair<UINT, double*>{kCtlGridAngleY, &v.yAngle}}) {
        error = 0;
        const double degrees = u.ParseDirection(GetDlgItemText(id), &error);
        // A NaN has to be caught here, because every comparison in the gap test below would be
        // false for it and let it through.
        if (error != 0 || !std::isfinite(degrees))
            return Refuse(kSetupMsgBadAngle, id);
        *target = degrees;
    }
    // Axes are lines, so directions half a turn apart coincide just as equal ones do. Angles of 30
    // and 90 give a gap of 60 and pass; 0 and 177 give 177, which lies between 175 and 185, and
    // are refused. A gap of exactly 5 still passes.
    const double gap = std::fabs(v.xAngle - v.yAngle);
    if (gap < kMinAxisGap || (gap > kHalfTurn - kMinAxisGap && gap < kHalfTurn + kMinAxisGap) ||
        gap > kFullTurn - kMinAxisGap)
        return Refuse(IDS_GRID_ANGLE_TOO_SMALL, kCtlGridAngleX);
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(kCtlGridStyle)))
        v.style = styles->GetCurSel() >= 0 ? styles->GetCurSel() : 0;
    error = 0;
    const double density = u.ParseNumber(GetDlgItemText(kCtlGridDensity), &error);
    // A fraction is cut off before the limits are checked.
    const double whole = std::trunc(density);
    // An entry of 500.9 becomes 500 and passes, while 0.9 becomes 0 and is refused. The negated
    // form also refuses NaN, so the cast to int below only sees 1 to 500.
    if (error != 0 || !(whole >= kDensityMin && whole <= kDensityMax))
        return Refuse(kMsgGridDensity, kCtlGridDensity);
    v.density = static_cast<int>(whole);
    v.gridOn = IsDlgButtonChecked(kCtlGridOn) ? 1 : 0;
    v.gridLock = IsDlgButtonChecked(kCtlGridLock) ? 1 : 0;
    v.stepLock = IsDlgButtonChecked(kCtlStepLock) ? 1 : 0;
    v.inFront = IsDlgButtonChecked(kCtlGridInFront) ? 1 : 0;
    v.showStep = IsDlgButtonChecked(kCtlGridShowStep) ? 1 : 0;
    // With no radio checked, angleMode keeps the value v came in with.
    for (const AnglePreset& p : kPresets)
        if (IsDlgButtonChecked(p.id))
            v.angleMode = p.mode;
    // GetCheckedRadioButton returns 0 when neither radio is on, which reads as orthogonal.
    v.coordMode = GetCheckedRadioButton(kCtlCoordOrthogonal, kCtlCoordAxial) == kCtlCoordAxial ? 1 : 0;
    v.colour = m_colour;
    return TRUE;
}

void CGridDlg::OnOK()
{
    // Editing a copy keeps Values whole when ReadValues refuses an entry halfway through. Starting
    // from Values also preserves fields that the controls leave undecided.
    CGridValues edited = Values;
    if (!ReadValues(edited))
        return;
    Values = edited;
    CKVDialog::OnOK();
}
