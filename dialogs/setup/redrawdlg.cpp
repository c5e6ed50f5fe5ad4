#include "dialogs/setup/redrawdlg.h"

#include "foundation/units.h"
#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CRedrawDlg, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
constexpr UINT kColourButtons[] = {kCtlInvisibleColour, kCtlSinglePointColour, kCtlClipColour,
                                   kCtlConstructionColour};
constexpr UINT kSwatches[] = {kCtlInvisibleSwatch, kCtlSinglePointSwatch, kCtlClipSwatch, kCtlConstructionSwatch};
constexpr int kPixelSizes[] = {3, 5, 7, 9, 11};

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CRedrawDlg::CRedrawDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kRedrawPrompt;
}

BOOL CRedrawDlg::OnInitDialog()
{
    for (size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i].SubclassDlgItem(kSwatches[i], this);
    const BOOL result = CKVDialog::OnInitDialog();
    for (UINT id : {kCtlSinglePointSize, kCtlConstructionSize}) {
        if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            sizes->ResetContent();
            for (int size : kPixelSizes) {
                CString text;
                UnitsOr(Units).FormatInt(size, text);
                sizes->AddString(text.c_str());
            }
        }
    }
    Show(Values);
    return result;
}

void CRedrawDlg::ShowAux(UINT hidden, UINT shown, UINT onTop, int mode)
{
    CheckDlgButton(hidden, mode == kAuxHidden ? 1 : 0);
    CheckDlgButton(shown, mode == kAuxHidden ? 0 : 1);
    // Hidden objects show the box ticked, so that showing them again puts them on top.
    CheckDlgButton(onTop, mode == kAuxShown ? 0 : 1);
}

int CRedrawDlg::AuxOf(UINT hidden, UINT onTop, int shown) const
{
    if (!GetDlgItem(hidden))
        return shown;
    if (IsDlgButtonChecked(hidden))
        return kAuxHidden;
    return IsDlgButtonChecked(onTop) ? kAuxOnTop : kAuxShown;
}

void CRedrawDlg::Show(const CRedrawValues& v)
{
    m_shown = v;
    CheckRadioButton(kCtlRedrawTextFast, kCtlRedrawTextAccurate, v.textRedraw ? kCtlRedrawTextAccurate : kCtlRedrawTextFast);
    CheckRadioButton(kCtlRedrawCurveFast, kCtlRedrawCurveAccurate,
                     v.curveRedraw ? kCtlRedrawCurveAccurate : kCtlRedrawCurveFast);
    CheckDlgButton(kCtlRedrawThinCursor, v.thinGreyCursor ? 1 : 0);
    CheckRadioButton(kCtlInvisibleHidden, kCtlInvisibleShown, v.showInvisible ? kCtlInvisibleShown : kCtlInvisibleHidden);
    CheckDlgButton(kCtlEncircle, v.encircleSinglePoints ? 1 : 0);
    ShowAux(kCtlClipHidden, kCtlClipShown, kCtlClipOnTop, v.clipPaths);
    ShowAux(kCtlConstructionHidden, kCtlConstructionShown, kCtlConstructionOnTop, v.constructionPoints);
    CheckDlgButton(kCtlXRay, v.xRay ? 1 : 0);
    const std::pair<UINT, int> sizes[] = {{kCtlSinglePointSize, v.singlePointSize},
                                          {kCtlConstructionSize, v.constructionSize}};
    for (const auto& [id, size] : sizes) {
        CString text;
        UnitsOr(Units).FormatInt(size, text);
        if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id)); list && list->SelectString(-1, text.c_str()) < 0)
            list->SetWindowText(text.c_str());
    }
    m_colours = v.colours;
    for (size_t i = 0; i < m_swatches.size(); ++i) {
        m_swatches[i].SetColour(m_colours[i]);
        if (m_swatches[i].IsWindow())
            m_swatches[i].Invalidate();
    }
    Enable();
}

void CRedrawDlg::Enable()
{
    auto enable = [this](UINT id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    enable(kCtlInvisibleColour, IsDlgButtonChecked(kCtlInvisibleShown) != 0);
    const bool clip = IsDlgButtonChecked(kCtlClipShown) != 0;
    enable(kCtlClipOnTop, clip);
    enable(kCtlClipColour, clip);
    const bool construction = IsDlgButtonChecked(kCtlConstructionShown) != 0;
    enable(kCtlConstructionOnTop, construction);
    enable(kCtlConstructionColour, construction);
    enable(kCtlConstructionSize, construction);
    const bool encircle = IsDlgButtonChecked(kCtlEncircle) != 0;
    enable(kCtlSinglePointColour, encircle);
    enable(kCtlSinglePointSize, encircle);
}

BOOL CRedrawDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    for (size_t i = 0; i < std::size(kColourButtons); ++i) {
        if (id == kColourButtons[i]) {
            ChooseColour(i);
            return TRUE;
        }
    }
    switch (id) {
    case kCtlInvisibleHidden:
    case kCtlInvisibleShown:
    case kCtlClipHidden:
    case kCtlClipShown:
    case kCtlConstructionHidden:
    case kCtlConstructionShown:
    case kCtlEncircle:
        Enable();
        return TRUE;
    case kCtlRedrawSlowComputer:
    case kCtlRedrawFastComputer: {
        const bool slow = id == kCtlRedrawSlowComputer;
        CheckRadioButton(kCtlRedrawTextFast, kCtlRedrawTextAccurate, kCtlRedrawTextFast);
        CheckRadioButton(kCtlRedrawCurveFast, kCtlRedrawCurveAccurate, slow ? kCtlRedrawCurveFast : kCtlRedrawCurveAccurate);
        CheckDlgButton(kCtlRedrawThinCursor, slow ? 1 : 0);
        return TRUE;
    }
    case kCtlRedrawDefaults:
        Show(Defaults);
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CRedrawDlg::ChooseColour(size_t index)
{
    CKVColorDialog dlg(m_colours[index], kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_colours[index] = dlg.GetColor();
    m_swatches[index].SetColour(m_colours[index]);
    if (m_swatches[index].IsWindow())
        m_swatches[index].Invalidate();
}

BOOL CRedrawDlg::ReadSize(UINT id, int& size)
{
    CWnd* list = GetDlgItem(id);
    if (!list)
        return TRUE;
    int error = 0;
    const int value = UnitsOr(Units).ParseInt(GetDlgItemText(id), &error);
    if (error != 0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(list);
        return FALSE;
    }
    size = value;
    return TRUE;
}

void CRedrawDlg::OnOK()
{
    CRedrawValues v = m_shown;
    if (!ReadSize(kCtlSinglePointSize, v.singlePointSize) || !ReadSize(kCtlConstructionSize, v.constructionSize))
        return;
    v.textRedraw = IsDlgButtonChecked(kCtlRedrawTextAccurate) ? 1 : 0;
    v.curveRedraw = IsDlgButtonChecked(kCtlRedrawCurveAccurate) ? 1 : 0;
    v.thinGreyCursor = IsDlgButtonChecked(kCtlRedrawThinCursor) ? 1 : 0;
    v.showInvisible = IsDlgButtonChecked(kCtlInvisibleShown) ? 1 : 0;
    v.encircleSinglePoints = IsDlgButtonChecked(kCtlEncircle) ? 1 : 0;
    v.clipPaths = AuxOf(kCtlClipHidden, kCtlClipOnTop, m_shown.clipPaths);
    v.constructionPoints = AuxOf(kCtlConstructionHidden, kCtlConstructionOnTop, m_shown.constructionPoints);
    if (GetDlgItem(kCtlXRay))
        v.xRay = IsDlgButtonChecked(kCtlXRay) ? 1 : 0;
    v.colours = m_colours;
    CKVDialog::OnOK();
    if (IsEnded())
        Values = v;
}
