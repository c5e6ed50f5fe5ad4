/*
 * Runs a settings dialog that holds its values in three places: the m_settings record, the member
 * fields and the controls. LoadFromSettings goes from record to members, WriteControls from
 * members to controls, and ReadControls back to the members, leaving the numbers as text.
 * ApplyEnableRules looks at the members, not at the controls, so a click has to be read before the
 * rules are applied. A preset click refills m_settings at once, while changes made by hand reach
 * it in OnOK, after the numbers have been parsed.
 */
#include "dialogs/tools/vectorisebitmapdlg.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CVectoriseBitmapDlg, CKVDialog)

namespace {

// The pi of the stored settings, so that an angle shown and read back is the one stored.
constexpr double kSettingsPi = 3.1415926535;
constexpr int kMaxAngleLow = 0;
constexpr int kMaxAngleHigh = 180;
constexpr int kPercentLow = 1;
constexpr int kPercentHigh = 100;
// The preset buttons in the order of the preset numbers; the last is Custom Settings.
constexpr std::array<UINT, 5> kPresetButtons{kCtlVecExact, kCtlVecDefault, kCtlVecVinyl, kCtlVecLineDrawing,
                                             kCtlVecCustom};
constexpr std::array<UINT, 6> kResolutionControls{kCtlVecResolutionGroup, kCtlVecResolution, kCtlVecStandardLabel,
                                                  kCtlVecStandardSize, kCtlVecHighLabel, kCtlVecHighSize};
// Jaggy reduction is not in this list because centre-line tracing also decides whether it is
// enabled; ApplyEnableRules treats it apart.
constexpr std::array<UINT, 5> kCustomChecks{kCtlVecNoise, kCtlVecCentreLine, kCtlVecSmoothing, kCtlVecNode,
                                            kCtlVecShallow};

}  // namespace

CVectoriseBitmapDlg::CVectoriseBitmapDlg(CWnd* parent) : CKVDialog(kVectoriseTemplate, parent)
{
    HelpPromptId = kVectoriseHelpContext;
}

void CVectoriseBitmapDlg::LoadFromSettings()
{
    const CVectConvVar& s = m_settings;
    m_presetIndex = s.m_preset;
    // The numbered flags and values get their meaning from this pairing. OnOK writes the same
    // pairing back, so the two lists have to change together.
    m_jaggyCheck = s.m_flag1 ? 1 : 0;
    m_noiseCheck = s.m_flag2 ? 1 : 0;
    m_overlapCheck = s.m_flag3 ? 1 : 0;
    m_centreLineCheck = s.m_flag4 ? 1 : 0;
    m_smoothingCheck = s.m_flag5 ? 1 : 0;
    m_nodeCheck = s.m_flag6 ? 1 : 0;
    m_shallowCheck = s.m_flag7 ? 1 : 0;
    // The record holds the supplement of the shown angle, in radians. A stored 2.0944 is 120
    // degrees and is shown as 60. The added 0.5 rounds to the nearest whole degree; without it a
    // result of 59.9999 would be cut to 59.
    m_maxAngle = static_cast<int>((kSettingsPi - s.m_value5) * 180.0 / kSettingsPi + 0.5);
    m_jaggyValue = s.m_value1;
    m_noiseValue = s.m_value2;
    m_nodeValue = s.m_value6;
    m_shallowValue = s.m_value7;
    // Without a Units object the numbers are formatted in plain C style. ParseValue and ParseWhole
    // make the same choice, so a text is read by the counterpart of what wrote it.
    if (Units) {
        Units->FormatNumber(m_jaggyValue, m_jaggyText);
        Units->FormatNumber(m_noiseValue, m_noiseText);
        Units->FormatNumber(m_maxAngle, m_maxAngleText);
        Units->FormatNumber(m_nodeValue, m_nodeText);
        Units->FormatNumber(m_shallowValue, m_shallowText);
    } else {
        m_jaggyText.Format("%g", m_jaggyValue);
        m_noiseText.Format("%g", m_noiseValue);
        m_maxAngleText.Format("%d", m_maxAngle);
        m_nodeText.Format("%g", m_nodeValue);
        m_shallowText.Format("%g", m_shallowValue);
    }
}

void CVectoriseBitmapDlg::WriteControls()
{
    // An index outside 0 to 4, such as the initial -1, leaves all the preset buttons unchecked.
    for (std::size_t i = 0; i < kPresetButtons.size(); ++i)
        CheckDlgButton(kPresetButtons[i], static_cast<int>(i) == m_presetIndex ? 1 : 0);
    CheckDlgButton(kCtlVecNoise, m_noiseCheck);
    CheckDlgButton(kCtlVecCentreLine, m_centreLineCheck);
    CheckDlgButton(kCtlVecSmoothing, m_smoothingCheck);
    CheckDlgButton(kCtlVecNode, m_nodeCheck);
    CheckDlgButton(kCtlVecJaggy, m_jaggyCheck);
    CheckDlgButton(kCtlVecOverlap, m_overlapCheck);
    CheckDlgButton(kCtlVecShallow, m_shallowCheck);
    SetDlgItemText(kCtlVecNoiseText, m_noiseText);
    SetDlgItemText(kCtlVecNodeText, m_nodeText);
    SetDlgItemText(kCtlVecJaggyText, m_jaggyText);
    SetDlgItemText(kCtlVecShallowText, m_shallowText);
    SetDlgItemText(kCtlVecMaxAngleText, m_maxAngleText);
    SetDlgItemText(kCtlVecStandardSize, m_standardSizeText);
    SetDlgItemText(kCtlVecHighSize, m_highSizeText);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlVecResolution)))
        slider->SetPos(m_resolution);
}

void CVectoriseBitmapDlg::ReadControls()
{
    // If no preset button is checked, m_presetIndex keeps its former value.
    for (std::size_t i = 0; i < kPresetButtons.size(); ++i)
        if (IsDlgButtonChecked(kPresetButtons[i]))
            m_presetIndex = static_cast<int>(i);
    m_noiseCheck = IsDlgButtonChecked(kCtlVecNoise) ? 1 : 0;
    m_centreLineCheck = IsDlgButtonChecked(kCtlVecCentreLine) ? 1 : 0;
    m_smoothingCheck = IsDlgButtonChecked(kCtlVecSmoothing) ? 1 : 0;
    m_nodeCheck = IsDlgButtonChecked(kCtlVecNode) ? 1 : 0;
    m_jaggyCheck = IsDlgButtonChecked(kCtlVecJaggy) ? 1 : 0;
    m_overlapCheck = IsDlgButtonChecked(kCtlVecOverlap) ? 1 : 0;
    m_shallowCheck = IsDlgButtonChecked(kCtlVecShallow) ? 1 : 0;
    m_noiseText = GetDlgItemText(kCtlVecNoiseText);
    m_nodeText = GetDlgItemText(kCtlVecNodeText);
    m_jaggyText = GetDlgItemText(kCtlVecJaggyText);
    m_shallowText = GetDlgItemText(kCtlVecShallowText);
    m_maxAngleText = GetDlgItemText(kCtlVecMaxAngleText);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlVecResolution)))
        m_resolution = slider->GetPos();
}

void CVectoriseBitmapDlg::ApplyEnableRules()
{
    // An id that the dialog template does not contain is passed over.
    auto enable = [this](UINT id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    const bool custom = m_presetIndex == kVectoriseCustomPreset;
    for (UINT id : kCustomChecks)
        enable(id, custom);
    // The resolution controls are hidden when m_showResolution is 0, so their enabled state is
    // then left alone.
    if (m_showResolution)
        for (UINT id : kResolutionControls)
            enable(id, custom);
    enable(kCtlVecNoiseText, custom && m_noiseCheck);
    enable(kCtlVecNoiseUnit, custom && m_noiseCheck);
    // Jaggy reduction needs the custom preset and centre-line tracing off; its edit, unit and the
    // overlap box also need its own check mark. Disabling does not clear a check mark, so the
    // earlier choice comes back when centre-line tracing is switched off again, and OnOK still
    // stores it meanwhile.
    const bool jaggyAllowed = custom && !m_centreLineCheck;
    enable(kCtlVecJaggy, jaggyAllowed);
    enable(kCtlVecJaggyText, jaggyAllowed && m_jaggyCheck);
    enable(kCtlVecJaggyUnit, jaggyAllowed && m_jaggyCheck);
    enable(kCtlVecOverlap, jaggyAllowed && m_jaggyCheck);
    enable(kCtlVecMaxAngleLabel, custom && m_smoothingCheck);
    enable(kCtlVecMaxAngleText, custom && m_smoothingCheck);
    enable(kCtlVecMaxAngleSpin, custom && m_smoothingCheck);
    enable(kCtlVecNodeText, custom && m_nodeCheck);
    enable(kCtlVecNodeSpin, custom && m_nodeCheck);
    enable(kCtlVecNodeUnit, custom && m_nodeCheck);
    enable(kCtlVecShallowText, custom && m_shallowCheck);
    enable(kCtlVecShallowSpin, custom && m_shallowCheck);
    enable(kCtlVecShallowUnit, custom && m_shallowCheck);
}

BOOL CVectoriseBitmapDlg::OnInitDialog()
{
    // The members are filled before the base class sets the dialog up; the controls are written
    // further down, once the spin buttons have their buddies and ranges.
    LoadFromSettings();
    const BOOL result = CKVDialog::OnInitDialog();
    struct Spin {
        UINT spin, buddy;
        int low, high;
    };
    for (const Spin& s : {Spin{kCtlVecNodeSpin, kCtlVecNodeText, kPercentLow, kPercentHigh},
                          Spin{kCtlVecShallowSpin, kCtlVecShallowText, kPercentLow, kPercentHigh},
                          Spin{kCtlVecMaxAngleSpin, kCtlVecMaxAngleText, kMaxAngleLow, kMaxAngleHigh}}) {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(s.spin))) {
            spin->SetBuddy(GetDlgItem(s.buddy));
            spin->SetRange(s.low, s.high);
        }
    }
    if (!m_showResolution)
        for (UINT id : kResolutionControls)
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
    WriteControls();
    ApplyEnableRules();
    return result;
}

void CVectoriseBitmapDlg::ChoosePreset(int preset)
{
    // Most of what is read here is replaced by LoadFromSettings. The slider position is not part
    // of the settings, so this read is what keeps it: WriteControls would otherwise put the slider
    // back to an older m_resolution.
    ReadControls();
    m_settings.Init(preset);
    LoadFromSettings();
    WriteControls();
    ApplyEnableRules();
}

BOOL CVectoriseBitmapDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    switch (id) {
    case kCtlVecExact: ChoosePreset(kVectoriseExact); return TRUE;
    case kCtlVecDefault:
        // The slider itself has to be moved to 0 as well as the member, because ChoosePreset
        // begins by reading the slider back into m_resolution.
        m_resolution = 0;
        if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlVecResolution)))
            slider->SetPos(0);
        ChoosePreset(kVectoriseDefault);
        return TRUE;
    case kCtlVecVinyl: ChoosePreset(kVectoriseVinyl); return TRUE;
    case kCtlVecLineDrawing: ChoosePreset(kVectoriseLineDrawing); return TRUE;
    case kCtlVecSetDefault: ChoosePreset(kVectoriseOldDefault); return TRUE;
    case kCtlVecCustom:
        // Custom does not call Init, so the values of the preset chosen before stay in the
        // controls as the starting point for editing. The index is set after the read, which may
        // have taken another one from the buttons.
        ReadControls();
        m_presetIndex = kVectoriseCustomPreset;
        for (std::size_t i = 0; i < kPresetButtons.size(); ++i)
            CheckDlgButton(kPresetButtons[i], kPresetButtons[i] == kCtlVecCustom ? 1 : 0);
        ApplyEnableRules();
        return TRUE;
    // These boxes decide what else is enabled, so the rules run again after each click. The
    // overlap box has no control depending on it and is simply read in OnOK.
    case kCtlVecNoise:
    case kCtlVecCentreLine:
    case kCtlVecJaggy:
    case kCtlVecSmoothing:
    case kCtlVecNode:
    case kCtlVecShallow:
        ReadControls();
        ApplyEnableRules();
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

// Stores the number only on success. On failure it shows a message, moves to the given control and
// returns false, leaving the old value in place.
bool CVectoriseBitmapDlg::ParseValue(const CString& text, double* value, UINT control)
{
    int error = 0;
    double v = 0.0;
    if (Units) {
        v = Units->ParseNumber(text, &error);
    } else {
        char* end = nullptr;
        v = std::strtod(text, &end);
        // The text must contain a number and nothing after it: an empty text stops at its start,
        // and "12x" stops at the x. Both count as errors.
        error = end == static_cast<const char*>(text) || *end != '\0';
    }
    // strtod also accepts texts such as "inf" and "nan", which the finite test turns away.
    if (error || !std::isfinite(v)) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(control));
        return false;
    }
    *value = v;
    return true;
}

// Works like ParseValue for whole numbers, with both limits allowed. For the angle, 0 and 180 pass
// and 181 is refused; in the plain branch "45.5" fails because reading stops at the point.
bool CVectoriseBitmapDlg::ParseWhole(const CString& text, int low, int high, double* value, UINT control)
{
    int error = 0;
    int v = 0;
    if (Units) {
        v = Units->ParseInt(text, &error);
    } else {
        char* end = nullptr;
        v = static_cast<int>(std::strtol(text, &end, 10));
        error = end == static_cast<const char*>(text) || *end != '\0';
    }
    if (error || v < low || v > high) {
        ReportInvalidNumber(low, high, low, high, kInvalidPlain, GetDlgItem(control), 0);
        return false;
    }
    *value = v;
    return true;
}

void CVectoriseBitmapDlg::OnOK()
{
    ReadControls();
    // A number is parsed only if its option is checked; otherwise the text in its edit is ignored
    // and the previous value is stored. Each failure returns before m_settings is touched and
    // leaves the dialog open for correction.
    if (m_jaggyCheck && !ParseValue(m_jaggyText, &m_jaggyValue, kCtlVecJaggyText))
        return;
    if (m_noiseCheck && !ParseValue(m_noiseText, &m_noiseValue, kCtlVecNoiseText))
        return;
    // ParseWhole writes a double while m_maxAngle is an int, hence the detour. With smoothing off,
    // the old angle passes through unchanged.
    double angle = m_maxAngle;
    if (m_smoothingCheck && !ParseWhole(m_maxAngleText, kMaxAngleLow, kMaxAngleHigh, &angle, kCtlVecMaxAngleText))
        return;
    m_maxAngle = static_cast<int>(angle);
    if (m_nodeCheck && !ParseWhole(m_nodeText, kPercentLow, kPercentHigh, &m_nodeValue, kCtlVecNodeText))
        return;
    if (m_shallowCheck && !ParseWhole(m_shallowText, kPercentLow, kPercentHigh, &m_shallowValue, kCtlVecShallowText))
        return;
    CVectConvVar& s = m_settings;
    s.m_preset = m_presetIndex;
    s.m_flag1 = m_jaggyCheck;
    s.m_value1 = m_jaggyValue;
    s.m_flag2 = m_noiseCheck;
    s.m_value2 = m_noiseValue;
    s.m_flag3 = m_overlapCheck;
    s.m_flag4 = m_centreLineCheck;
    s.m_flag5 = m_smoothingCheck;
    // Reverses the conversion in LoadFromSettings: a shown 60 becomes 120 degrees, stored as about
    // 2.0944. Both directions must use the same pi.
    s.m_value5 = (180.0 - m_maxAngle) * kSettingsPi / 180.0;
    s.m_flag6 = m_nodeCheck;
    s.m_value6 = m_nodeValue;
    s.m_flag7 = m_shallowCheck;
    s.m_value7 = m_shallowValue;
    CKVDialog::OnOK();
}
