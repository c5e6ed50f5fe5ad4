/*
 * Moves a large set of options between CCustomValues and the controls, on top of the shared swatch
 * and size-list handling. The base class calls FillLists once and then ShowValues, which also runs
 * for the defaults button and records what it displayed in m_shown. OnOK starts from that record,
 * checks the typed numbers first, reads the remaining controls and stores the result in Values
 * only when the dialog has ended.
 */
#include "dialogs/setup/customdlg.h"

#include <cmath>

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CCustomDlg, CColourOptionsDlg)

namespace {

// Both arrays follow the order of CCustomValues::colours: index 0 is the cursor colour, index 1
// its fill colour.
constexpr UINT kColourButtons[] = {kCtlCustomColour, kCtlCustomFillColour};
constexpr UINT kSwatches[] = {kCtlCustomColourSwatch, kCtlCustomFillSwatch};

constexpr int kInfoHeights[] = {12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
constexpr double kTightnessLow = 0.001;
constexpr double kTightnessHigh = 99999.0;

// The entries of each mode list, by output and kind; "(Default)" marks the display default.
using ModeNames = std::array<const char*, 3>;
// A null name may stand only at the end: FillLists skips it, and a gap earlier would shift the
// list indices away from the array indices that modes stores.
constexpr ModeNames kVectorModes{"Mode 1 (Basic)", "Mode 2 (Default)", "Mode 3"};
constexpr ModeNames kSecondIsDefault{"Mode 1", "Mode 2 (Default)", nullptr};
constexpr ModeNames kFirstIsDefault{"Mode 1 (Default)", "Mode 2", nullptr};
// Rows and columns match kCustomModeLists. For example, [2][3], the metafile's pattern list,
// offers "Mode 1" and "Mode 2 (Default)". The "(Default)" mark is only text; the entry selected by
// Set Defaults comes from Defaults.modes.
constexpr std::array<std::array<const ModeNames*, 4>, 3> kModeNames{{
    {&kVectorModes, &kSecondIsDefault, &kSecondIsDefault, &kFirstIsDefault},
    {&kVectorModes, &kSecondIsDefault, &kSecondIsDefault, &kFirstIsDefault},
    {&kVectorModes, &kFirstIsDefault, &kFirstIsDefault, &kSecondIsDefault},
}};

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}

}  // namespace

CCustomDlg::CCustomDlg(UINT templateId, CWnd* parent)
    : CColourOptionsDlg(templateId, parent, kColourButtons, kSwatches, kCtlCustomDefaults)
{
    HelpPromptId = kCustomPrompt;
}

void CCustomDlg::FillLists()
{
    FillSizeList(kCtlCustomInfoHeight, kInfoHeights);
    for (size_t output = 0; output < kCustomModeLists.size(); ++output) {
        for (size_t kind = 0; kind < kCustomModeLists[output].size(); ++kind) {
            // A list that the template lacks gives null and is skipped here, in ShowValues and in
            // OnOK, so its mode passes through unchanged.
            auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kCustomModeLists[output][kind]));
            if (!list)
                continue;
            list->ResetContent();
            for (const char* name : *kModeNames[output][kind])
                if (name)
                    list->AddString(name);
        }
    }
}

void CCustomDlg::ShowTightness(UINT id, double mm)
{
    CString text;
    UnitsOr(Units).FormatLength(mm, text);
    SetDlgItemText(id, text.c_str());
}

void CCustomDlg::ShowValues(bool defaults)
{
    CCustomValues v = defaults ? Defaults : Values;
    if (defaults) {
        // Set Defaults leaves the clipping method and the metafile's end points alone.
        v.clipMask = Checked(kCtlCustomMask);
        // Both are read from the controls, not from Values, so a choice clicked since the dialog
        // opened survives Set Defaults.
        v.metaEndPoints = Checked(kCtlCustomMetaEndPoints);
    }
    // This record must be renewed together with the texts below, since ReadTightness compares each
    // text against the number it was made from.
    m_shown = v;
    ShowSize(kCtlCustomInfoHeight, v.infoHeight);
    const UINT help[] = {kCtlCustomHelpOff, kCtlCustomHelpTitle, kCtlCustomHelpBottom};
    // A place outside 0 to 2 is shown as off, and OK then stores it as 0.
    CheckRadioButton(kCtlCustomHelpOff, kCtlCustomHelpBottom, help[v.helpPlace >= 0 && v.helpPlace <= 2 ? v.helpPlace : 0]);
    Check(kCtlCustomToolBar, v.toolBar);
    CheckRadioButton(kCtlCustomIconsSmall, kCtlCustomIconsLarge, v.largeIcons ? kCtlCustomIconsLarge : kCtlCustomIconsSmall);
    CheckRadioButton(kCtlCustomSlow, kCtlCustomFast, v.fast ? kCtlCustomFast : kCtlCustomSlow);
    CheckRadioButton(kCtlCustomTrim, kCtlCustomMask, v.clipMask ? kCtlCustomMask : kCtlCustomTrim);
    // CheckRadioButton clears a range of control IDs, so the lower one, kCtlCustomFixedColour
    // (304), comes first although it stands for mode 1.
    CheckRadioButton(kCtlCustomFixedColour, kCtlCustomMatchColour,
                     v.cursorColourMode ? kCtlCustomFixedColour : kCtlCustomMatchColour);
    ShowColours(v.colours);
    for (size_t output = 0; output < kCustomModeLists.size(); ++output)
        for (size_t kind = 0; kind < kCustomModeLists[output].size(); ++kind)
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kCustomModeLists[output][kind])))
                list->SetCurSel(v.modes[output][kind]);
    Check(kCtlCustomPrinterArcs, v.printerArcs);
    Check(kCtlCustomPrinterWidePaths, v.printerWidePaths);
    Check(kCtlCustomExplodeText, v.explodeText);
    Check(kCtlCustomMetaArcs, v.metaArcs);
    Check(kCtlCustomMetaWidePaths, v.metaWidePaths);
    Check(kCtlCustomMetaEndPoints, v.metaEndPoints);
    ShowTightness(kCtlCustomMetaTightness, v.metaTightness);
    ShowTightness(kCtlCustomPrinterTightness, v.printerTightness);
    ShowTightness(kCtlCustomCncTightness, v.cncTightness);
}

BOOL CCustomDlg::ReadTightness(UINT id, double& mm)
{
    int error = 0;
    // On entry mm is the number last shown, which lets an untouched text give back that exact
    // number instead of its rounded display form.
    const double value = UnitsOr(Units).ParseLengthIfChanged(GetDlgItemText(id), mm, &error);
    // The finiteness test is needed because NaN would pass both comparisons. The range also
    // applies to a text left alone, so a stored 0 is refused until it is raised to at least 0.001
    // mm.
    if (error != 0 || !std::isfinite(value) || value < kTightnessLow || value > kTightnessHigh) {
        ReportInvalidNumber(kTightnessLow, kTightnessHigh, 0, 0, kInvalidLength, GetDlgItem(id), 0);
        return FALSE;
    }
    mm = value;
    return TRUE;
}

void CCustomDlg::OnOK()
{
    // The record is the base rather than Values, so after Set Defaults an untouched tightness is
    // compared with the default that was shown.
    CCustomValues v = m_shown;
    // The height list takes any whole number; anything else is refused on the list.
    if (!ReadSize(kCtlCustomInfoHeight, v.infoHeight))
        return;
    // The checks stop at the first bad field, so one message appears at a time. Returning before
    // the base OnOK keeps the dialog open, and numbers already read into v are discarded.
    if (!ReadTightness(kCtlCustomMetaTightness, v.metaTightness) ||
        !ReadTightness(kCtlCustomPrinterTightness, v.printerTightness) ||
        !ReadTightness(kCtlCustomCncTightness, v.cncTightness))
        return;
    // With neither the title nor the bottom button checked, the place is read as 0, off.
    v.helpPlace = Checked(kCtlCustomHelpTitle) ? 1 : (Checked(kCtlCustomHelpBottom) ? 2 : 0);
    v.toolBar = Checked(kCtlCustomToolBar);
    v.largeIcons = Checked(kCtlCustomIconsLarge);
    v.fast = Checked(kCtlCustomFast);
    v.clipMask = Checked(kCtlCustomMask);
    v.cursorColourMode = Checked(kCtlCustomFixedColour);
    TakeColours(v.colours);
    for (size_t output = 0; output < kCustomModeLists.size(); ++output)
        for (size_t kind = 0; kind < kCustomModeLists[output].size(); ++kind)
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kCustomModeLists[output][kind])))
                if (const int index = list->GetCurSel(); index >= 0)
                    v.modes[output][kind] = index;
    v.printerArcs = Checked(kCtlCustomPrinterArcs);
    v.printerWidePaths = Checked(kCtlCustomPrinterWidePaths);
    v.explodeText = Checked(kCtlCustomExplodeText);
    v.metaArcs = Checked(kCtlCustomMetaArcs);
    v.metaWidePaths = Checked(kCtlCustomMetaWidePaths);
    v.metaEndPoints = Checked(kCtlCustomMetaEndPoints);
    CKVDialog::OnOK();
    if (IsEnded())
        Values = v;
}
