/*
 * Edits a block of operation settings that the dialog inherits as its own members. Opening runs in
 * a fixed order: format the tightness texts, fill the combos, write the members to the controls,
 * then enable or disable the dependent ones. Changes to certain controls read everything back and
 * apply the enable rules again, while Set Defaults replaces the members and rewrites the controls.
 * The tightness numbers stay untouched during editing, as only their texts follow the edits; OnOK
 * parses and checks them before closing.
 */
#include "dialogs/setup/winopdlg.h"

#include "foundation/units.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CWinOpDlg, CKVDialog)

namespace {

// Both limits are themselves allowed: 0.01 passes and 0.005 is refused.
constexpr double kTightnessLow = 0.01;
constexpr double kTightnessHigh = 99999.0;

// The entries of the mode combos.
constexpr const char* kVectorModes[] = {"Mode 1 (Basic)", "Mode 2 (Default)", "Mode 3"};
constexpr const char* kTwoModes[] = {"Mode 1", "Mode 2"};
constexpr const char* kFillGraphicsModes[] = {"Mode 1 (Default)", "Mode 2"};
// These counts must match the sizes of m_renderModes and m_fillModes, which the loops below index
// without a check.
constexpr int kRenderCombos = 6;
constexpr int kFillCombos = 8;
// The last two fill combos are the fill graphics modes.
constexpr int kFirstFillGraphicsCombo = 6;
// The metafile vector mode that has no end points.
constexpr int kMetafileVectorWithoutEndPoints = 2;

// Gives null when the control is absent or is not a combo, and the callers skip it then.
CComboBox* Combo(CWnd& dlg, UINT id) { return dynamic_cast<CComboBox*>(dlg.GetDlgItem(id)); }

// The array size is deduced, so lists of two and three entries need no separate count. The
// position of an entry is the mode number stored in the members, so reordering a list changes what
// stored values mean.
template <std::size_t N>
void Fill(CComboBox* combo, const char* const (&entries)[N])
{
    if (!combo)
        return;
    combo->ResetContent();
    for (const char* e : entries)
        combo->AddString(e);
}

}  // namespace

CWinOpDlg::CWinOpDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kWinOpHelpContext;
}

// Rebuilds the three texts from the numbers, so it has to run before WriteControls, which shows
// the texts. Without Units the texts stay as they are.
void CWinOpDlg::FormatTightness()
{
    if (!Units)
        return;
    Units->FormatMmOrInchFixed(m_cncTightness, m_metricUnits, m_cncTightnessText);
    Units->FormatMmOrInchFixed(m_printerTightness, m_metricUnits, m_printerTightnessText);
    Units->FormatMmOrInchFixed(m_metafileTightness, m_metricUnits, m_metafileTightnessText);
}

BOOL CWinOpDlg::OnInitDialog()
{
    if (Units)
        m_metricUnits = Units->IsMetricLength() ? 1 : 0;
    FormatTightness();
    const BOOL result = CKVDialog::OnInitDialog();
    for (int i = 0; i < kRenderCombos; ++i) {
        // The combos alternate between vector and bitmap, so even offsets get the vector list:
        // offset 2 is control 4521, the printer's vector mode, and offset 4 is 4523, the
        // metafile's.
        CComboBox* combo = Combo(*this, kCtlWinOpRenderModes + static_cast<UINT>(i));
        if (i % 2 == 0)
            Fill(combo, kVectorModes);
        else
            Fill(combo, kTwoModes);
    }
    for (int i = 0; i < kFillCombos; ++i) {
        CComboBox* combo = Combo(*this, kCtlWinOpFillModes + static_cast<UINT>(i));
        // Offsets 6 and 7, controls 4531 and 4532, get the fill graphics list.
        if (i >= kFirstFillGraphicsCombo)
            Fill(combo, kFillGraphicsModes);
        else
            Fill(combo, kTwoModes);
    }
    // The combos must have their entries by now, since a selection cannot be set in an empty list.
    WriteControls();
    ApplyEnableRules();
    return result;
}

void CWinOpDlg::WriteControls()
{
    // Checks the button at the given offset and clears the others: index 1 from 695 checks 696
    // only. An index of -1 clears all three.
    const auto radio = [this](UINT first, int index) {
        for (int i = 0; i < kWinOpRadioCount; ++i)
            CheckDlgButton(first + static_cast<UINT>(i), i == index ? 1 : 0);
    };
    CheckDlgButton(kCtlWinOpMaximize, m_maximizeNew);
    CheckDlgButton(kCtlWinOpOneDrawing, m_oneDrawingOnly);
    CheckDlgButton(kCtlWinOpTile, m_tileNew);
    CheckDlgButton(kCtlWinOpCursorSensitive, m_cursorSensitive);
    radio(kCtlWinOpRightButton, m_rightButton);
    CheckDlgButton(kCtlWinOpAutoPopUp, m_autoPopUp);
    CheckDlgButton(kCtlWinOpPermanent, m_permanentlyOnScreen);
    CheckDlgButton(kCtlWinOpForceLock, m_forceLock);
    radio(kCtlWinOpBoundaryFill, m_boundaryFill);
    radio(kCtlWinOpGroupOnPaste, m_groupOnPaste);
    CheckDlgButton(kCtlWinOpPrinterArcs, m_printerArcs);
    CheckDlgButton(kCtlWinOpMetafileArcs, m_metafileArcs);
    CheckDlgButton(kCtlWinOpMetafileEndPoints, m_metafileEndPoints);
    SetDlgItemText(kCtlWinOpMetafileTightness, m_metafileTightnessText);
    CheckDlgButton(kCtlWinOpPrinterWidePaths, m_printerWidePaths);
    CheckDlgButton(kCtlWinOpMetafileWidePaths, m_metafileWidePaths);
    SetDlgItemText(kCtlWinOpPrinterTightness, m_printerTightnessText);
    SetDlgItemText(kCtlWinOpCncTightness, m_cncTightnessText);
    CheckDlgButton(kCtlWinOpClipOnScreen, m_clipOnScreen);
    CheckDlgButton(kCtlWinOpClipOnPrint, m_clipOnPrint);
    CheckDlgButton(kCtlWinOpClipOnMetafile, m_clipOnMetafile);
    for (int i = 0; i < kRenderCombos; ++i)
        if (CComboBox* combo = Combo(*this, kCtlWinOpRenderModes + static_cast<UINT>(i)))
            combo->SetCurSel(m_renderModes[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kFillCombos; ++i)
        if (CComboBox* combo = Combo(*this, kCtlWinOpFillModes + static_cast<UINT>(i)))
            combo->SetCurSel(m_fillModes[static_cast<std::size_t>(i)]);
    // These control numbers do not run in member order, so a table pairs them: entry 2 is control
    // 4536 and entry 3 is 4535.
    for (std::size_t i = 0; i < kWinOpClipboardChecks.size(); ++i)
        CheckDlgButton(kWinOpClipboardChecks[i], m_clipboardFormats[i]);
    CheckDlgButton(kCtlWinOpExplodeText, m_explodeText);
}

void CWinOpDlg::ReadControls()
{
    // With no button checked the index keeps its former value, so an unset -1 survives a read.
    const auto radio = [this](UINT first, int& index) {
        for (int i = 0; i < kWinOpRadioCount; ++i)
            if (IsDlgButtonChecked(first + static_cast<UINT>(i)))
                index = i;
    };
    m_maximizeNew = IsDlgButtonChecked(kCtlWinOpMaximize) ? 1 : 0;
    m_oneDrawingOnly = IsDlgButtonChecked(kCtlWinOpOneDrawing) ? 1 : 0;
    m_tileNew = IsDlgButtonChecked(kCtlWinOpTile) ? 1 : 0;
    m_cursorSensitive = IsDlgButtonChecked(kCtlWinOpCursorSensitive) ? 1 : 0;
    radio(kCtlWinOpRightButton, m_rightButton);
    m_autoPopUp = IsDlgButtonChecked(kCtlWinOpAutoPopUp) ? 1 : 0;
    m_permanentlyOnScreen = IsDlgButtonChecked(kCtlWinOpPermanent) ? 1 : 0;
    m_forceLock = IsDlgButtonChecked(kCtlWinOpForceLock) ? 1 : 0;
    radio(kCtlWinOpBoundaryFill, m_boundaryFill);
    radio(kCtlWinOpGroupOnPaste, m_groupOnPaste);
    m_printerArcs = IsDlgButtonChecked(kCtlWinOpPrinterArcs) ? 1 : 0;
    m_metafileArcs = IsDlgButtonChecked(kCtlWinOpMetafileArcs) ? 1 : 0;
    m_metafileEndPoints = IsDlgButtonChecked(kCtlWinOpMetafileEndPoints) ? 1 : 0;
    // Only the text is taken here. A half-typed number therefore causes no message when another
    // control triggers a read.
    m_metafileTightnessText = GetDlgItemText(kCtlWinOpMetafileTightness);
    m_printerWidePaths = IsDlgButtonChecked(kCtlWinOpPrinterWidePaths) ? 1 : 0;
    m_metafileWidePaths = IsDlgButtonChecked(kCtlWinOpMetafileWidePaths) ? 1 : 0;
    m_printerTightnessText = GetDlgItemText(kCtlWinOpPrinterTightness);
    m_cncTightnessText = GetDlgItemText(kCtlWinOpCncTightness);
    m_clipOnScreen = IsDlgButtonChecked(kCtlWinOpClipOnScreen) ? 1 : 0;
    m_clipOnPrint = IsDlgButtonChecked(kCtlWinOpClipOnPrint) ? 1 : 0;
    m_clipOnMetafile = IsDlgButtonChecked(kCtlWinOpClipOnMetafile) ? 1 : 0;
    // A combo without a selection stores -1, and a missing combo leaves its member alone.
    for (int i = 0; i < kRenderCombos; ++i)
        if (CComboBox* combo = Combo(*this, kCtlWinOpRenderModes + static_cast<UINT>(i)))
            m_renderModes[static_cast<std::size_t>(i)] = combo->GetCurSel();
    for (int i = 0; i < kFillCombos; ++i)
        if (CComboBox* combo = Combo(*this, kCtlWinOpFillModes + static_cast<UINT>(i)))
            m_fillModes[static_cast<std::size_t>(i)] = combo->GetCurSel();
    for (std::size_t i = 0; i < kWinOpClipboardChecks.size(); ++i)
        m_clipboardFormats[i] = IsDlgButtonChecked(kWinOpClipboardChecks[i]) ? 1 : 0;
    m_explodeText = IsDlgButtonChecked(kCtlWinOpExplodeText) ? 1 : 0;
}

// Works from the members, not the controls, so they must be current: call it after ReadControls or
// WriteControls. Indexes 2 and 4 are the printer and metafile vector combos, counted from control
// 4519.
void CWinOpDlg::ApplyEnableRules()
{
    const int printerVector = m_renderModes[2];
    const int metafileVector = m_renderModes[4];
    // The printer tightness is greyed only when arcs are on and the vector mode is not the first:
    // mode index 1 with arcs disables it, index 0 leaves it enabled.
    if (CWnd* edit = GetDlgItem(kCtlWinOpPrinterTightness))
        edit->EnableWindow(printerVector != 0 && m_printerArcs ? FALSE : TRUE);
    if (CWnd* check = GetDlgItem(kCtlWinOpMetafileEndPoints))
        check->EnableWindow(metafileVector == kMetafileVectorWithoutEndPoints ? FALSE : TRUE);
}

BOOL CWinOpDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    switch (id) {
    case kCtlWinOpPrinterVector:
    case kCtlWinOpMetafileVector:
    case kCtlWinOpPrinterArcs:
    case kCtlWinOpMetafileArcs:
        // The members must take in the new state before the rules are applied, or the rules would
        // act on the previous choice.
        ReadControls();
        ApplyEnableRules();
        return CKVDialog::OnCommand(wParam, lParam);
    case kCtlWinOpSetDefaults: {
        // The cast limits the assignment to the settings part of the dialog. It also overwrites
        // the tightness texts, so they are formatted again from the new numbers before the
        // controls are written.
        static_cast<CWinOpValues&>(*this) = Defaults;
        FormatTightness();
        WriteControls();
        ApplyEnableRules();
        return TRUE;
    }
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CWinOpDlg::OnOK()
{
    ReadControls();
    // Ties each text to its number and its control by reference, so the loop sees what
    // ReadControls has just stored.
    struct Tightness {
        const CString& text;
        double& value;
        UINT control;
    };
    const Tightness order[] = {{m_cncTightnessText, m_cncTightness, kCtlWinOpCncTightness},
                               {m_printerTightnessText, m_printerTightness, kCtlWinOpPrinterTightness},
                               {m_metafileTightnessText, m_metafileTightness, kCtlWinOpMetafileTightness}};
    // Kept in the same order as the table above, because the results are stored by position after
    // the loop.
    double parsed[3] = {m_cncTightness, m_printerTightness, m_metafileTightness};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        int error = 0;
        const double v = Units ? Units->ParseMmOrInchIfChanged(order[i].text, order[i].value, m_metricUnits, &error)
                               : order[i].value;
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // as well.
        if (error || !(v >= kTightnessLow && v <= kTightnessHigh)) {
            ReportInvalidNumber(kTightnessLow, kTightnessHigh, 0, 0, kInvalidMmOrInchFixed,
                                GetDlgItem(order[i].control), m_metricUnits);
            return;
        }
        parsed[i] = v;
    }
    // The three numbers are stored together once all have passed, so a refused one leaves the
    // earlier numbers unchanged too.
    m_cncTightness = parsed[0];
    m_printerTightness = parsed[1];
    m_metafileTightness = parsed[2];
    CKVDialog::OnOK();
}
