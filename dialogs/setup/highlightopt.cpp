#include "dialogs/setup/highlightopt.h"

#include "foundation/units.h"
#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CHighLightOpt, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CHighLightOpt::CHighLightOpt(CWnd* parent) : CKVDialog(kMarqueeTemplate, parent)
{
    HelpPromptId = kMarqueePrompt;
}

BOOL CHighLightOpt::OnInitDialog()
{
    for (size_t i = 0; i < kMarqueeColourCount; ++i)
        m_swatches[i].SubclassDlgItem(kMarqueeColourSwatches[i], this);
    const BOOL result = CKVDialog::OnInitDialog();
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(kCtlMarqueeHandleSize))) {
        sizes->ResetContent();
        for (int size : kMarqueeHandleSizes) {
            CString text;
            UnitsOr(Units).FormatInt(size, text);
            sizes->AddString(text.c_str());
        }
    }
    Show(Values);
    return result;
}

void CHighLightOpt::Show(const CMarqueeValues& v)
{
    CheckDlgButton(kCtlMarqueeRotate, v.rotate ? 1 : 0);
    CheckDlgButton(kCtlMarqueeFlipLR, v.flipLR ? 1 : 0);
    CheckDlgButton(kCtlMarqueeFlipUD, v.flipUD ? 1 : 0);
    CheckDlgButton(kCtlMarqueeDuplicate, v.duplicate ? 1 : 0);
    CheckDlgButton(kCtlMarqueeDrag, v.dragOperation ? 1 : 0);
    CheckRadioButton(kCtlMarqueeAspectRight, kCtlMarqueeAspectLeft,
                     v.aspectButton ? kCtlMarqueeAspectLeft : kCtlMarqueeAspectRight);
    CheckRadioButton(kCtlMarqueeRightCancels, kCtlMarqueeRightOther,
                     v.rightButton ? kCtlMarqueeRightOther : kCtlMarqueeRightCancels);
    CString size;
    UnitsOr(Units).FormatInt(v.handleSize, size);
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(kCtlMarqueeHandleSize))) {
        if (sizes->SelectString(-1, size.c_str()) < 0)
            sizes->SetWindowText(size.c_str());
    }
    m_colours = v.colours;
    for (size_t i = 0; i < kMarqueeColourCount; ++i) {
        m_swatches[i].SetColour(m_colours[i]);
        if (m_swatches[i].IsWindow())
            m_swatches[i].Invalidate();
    }
}

BOOL CHighLightOpt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    for (size_t i = 0; i < kMarqueeColourCount; ++i) {
        if (id == kMarqueeColourButtons[i]) {
            ChooseColour(i);
            return TRUE;
        }
    }
    if (id == kCtlMarqueeDefaults) {
        Show(Defaults);
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CHighLightOpt::ChooseColour(size_t index)
{
    CKVColorDialog dlg(m_colours[index], kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_colours[index] = dlg.GetColor();
    m_swatches[index].SetColour(m_colours[index]);
    if (m_swatches[index].IsWindow())
        m_swatches[index].Invalidate();
}

void CHighLightOpt::OnOK()
{
    CMarqueeValues v = Values;
    int error = 0;
    const int size = UnitsOr(Units).ParseInt(GetDlgItemText(kCtlMarqueeHandleSize), &error);
    if (error != 0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* sizes = GetDlgItem(kCtlMarqueeHandleSize))
            GotoDlgCtrl(sizes);
        return;
    }
    v.handleSize = size;
    v.rotate = IsDlgButtonChecked(kCtlMarqueeRotate) ? 1 : 0;
    v.flipLR = IsDlgButtonChecked(kCtlMarqueeFlipLR) ? 1 : 0;
    v.flipUD = IsDlgButtonChecked(kCtlMarqueeFlipUD) ? 1 : 0;
    v.duplicate = IsDlgButtonChecked(kCtlMarqueeDuplicate) ? 1 : 0;
    v.dragOperation = IsDlgButtonChecked(kCtlMarqueeDrag) ? 1 : 0;
    v.aspectButton = IsDlgButtonChecked(kCtlMarqueeAspectLeft) ? 1 : 0;
    v.rightButton = IsDlgButtonChecked(kCtlMarqueeRightOther) ? 1 : 0;
    v.colours = m_colours;
    CKVDialog::OnOK();
    if (IsEnded())
        Values = v;
}
