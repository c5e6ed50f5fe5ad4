/*
 * Edits a drawing scale as two length texts, with a combo of named presets that can fill both. A
 * preset choice goes through OnCommand to OnSelChangePreset, which writes the edits, while typing
 * goes to OnChangeValue, which deselects the preset. m_filling tells the two apart, since text set
 * by code also raises EN_CHANGE. OnOK parses the edits, whichever way they were filled, and stores
 * results only when both are usable.
 */
#include "dialogs/setup/scaledlg.h"

#include <cmath>

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CScaleDlg, CKVDialog)

namespace {
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CScaleDlg::CScaleDlg(CWnd* parent) : CKVDialog(kScaleTemplate, parent)
{
    HelpPromptId = kScalePrompt;
}

BOOL CScaleDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlScalePreset));
    if (combo) {
        combo->ResetContent();
        // Combo positions serve directly as indexes into Presets, so the list must keep the order
        // of that vector.
        for (const CScalePreset& p : Presets)
            combo->AddString(p.name.c_str());
    }
    m_filling = 1;
    SetDlgItemText(kCtlScaleMedia, MediaText.c_str());
    SetDlgItemText(kCtlScaleWorld, WorldText.c_str());
    m_filling = 0;
    if (combo) {
        // An empty or unmatched PresetName leaves nothing selected; of two presets with the same
        // name the later one wins.
        combo->SetCurSel(-1);
        for (size_t i = 0; i < Presets.size(); ++i)
            if (!PresetName.IsEmpty() && Presets[i].name == PresetName)
                combo->SetCurSel(static_cast<int>(i));
    }
    return result;
}

BOOL CScaleDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control and the high word the notification: 0x030000E0 splits into 224,
    // the media edit, and 0x0300, EN_CHANGE.
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (id == kCtlScalePreset && code == CBN_SELCHANGE) {
        OnSelChangePreset();
        return TRUE;
    }
    if ((id == kCtlScaleMedia || id == kCtlScaleWorld) && code == EN_CHANGE) {
        OnChangeValue();
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CScaleDlg::OnChangeValue()
{
    if (m_filling)
        return;
    // A typed scale has no preset name.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlScalePreset)))
        combo->SetCurSel(-1);
}

void CScaleDlg::OnSelChangePreset()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlScalePreset));
    const int index = combo ? combo->GetCurSel() : -1;
    if (index < 0 || static_cast<size_t>(index) >= Presets.size())
        return;
    const CScalePreset& p = Presets[static_cast<size_t>(index)];
    CString text;
    m_filling = 1;
    UnitsOr(Units).FormatInLengthUnit(p.media, text);
    SetDlgItemText(kCtlScaleMedia, text.c_str());
    UnitsOr(Units).FormatInLengthUnit(p.world, text);
    SetDlgItemText(kCtlScaleWorld, text.c_str());
    m_filling = 0;
}

void CScaleDlg::OnOK()
{
    const UINT ids[2] = {kCtlScaleMedia, kCtlScaleWorld};
    double values[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        int error = 0;
        const double mm = UnitsOr(Units).ParseLength(GetDlgItemText(ids[i]), &error);
        // Text that cannot be read counts as 0, which makes no scale.
        values[i] = error != 0 || !std::isfinite(mm) ? 0.0 : mm;
        if (values[i] == 0.0) {
            KVMessageBoxId(kMsgInvalidScale, 0, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(ids[i]))
                GotoDlgCtrl(edit);
            return;
        }
    }
    Media = values[0];
    World = values[1];
    // Cleared first, so that a typed scale, which has no selection in the combo, comes back with
    // an empty name.
    PresetName = CString();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlScalePreset)); combo && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), PresetName);
    MediaText = GetDlgItemText(kCtlScaleMedia);
    WorldText = GetDlgItemText(kCtlScaleWorld);
    CKVDialog::OnOK();
}
