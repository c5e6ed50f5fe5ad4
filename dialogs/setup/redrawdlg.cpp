/*
 * Edits the redraw options: drawing speed, the display of invisible lines, clip paths and
 * construction points, and their colours and sizes. ShowValues puts a set of values into the
 * controls and remembers it in m_shown; OnOK starts from that copy and overlays what the controls
 * say. Values changes only when the dialog has ended, so a refused OK leaves the caller's set as
 * it was.
 */
#include "dialogs/setup/redrawdlg.h"

IMPLEMENT_DYNAMIC(CRedrawDlg, CColourOptionsDlg)

namespace {
// In the order of the colours: invisible lines, single points, clip paths, construction points.
constexpr UINT kColourButtons[] = {kCtlInvisibleColour, kCtlSinglePointColour, kCtlClipColour,
                                   kCtlConstructionColour};
constexpr UINT kSwatches[] = {kCtlInvisibleSwatch, kCtlSinglePointSwatch, kCtlClipSwatch, kCtlConstructionSwatch};
constexpr int kPixelSizes[] = {3, 5, 7, 9, 11};
}  // namespace

CRedrawDlg::CRedrawDlg(UINT templateId, CWnd* parent)
    : CColourOptionsDlg(templateId, parent, kColourButtons, kSwatches, kCtlRedrawDefaults)
{
    HelpPromptId = kRedrawPrompt;
}

void CRedrawDlg::FillLists()
{
    FillSizeList(kCtlSinglePointSize, kPixelSizes);
    FillSizeList(kCtlConstructionSize, kPixelSizes);
}

// One mode is spread over two radios and a box. kAuxHidden gives the hidden radio and a ticked
// box, kAuxShown the shown radio and an empty box, and any other mode the shown radio and a ticked
// box.
void CRedrawDlg::ShowAux(UINT hidden, UINT shown, UINT onTop, int mode)
{
    CheckDlgButton(hidden, mode == kAuxHidden ? 1 : 0);
    CheckDlgButton(shown, mode == kAuxHidden ? 0 : 1);
    // Hidden objects show the box ticked, so that showing them again puts them on top.
    CheckDlgButton(onTop, mode == kAuxShown ? 0 : 1);
}

// The reverse of ShowAux. The hidden radio must be tested first, because the box is ticked for
// hidden objects too and would read as kAuxOnTop. If the template lacks the control, the mode last
// shown is returned.
int CRedrawDlg::AuxOf(UINT hidden, UINT onTop, int shown) const
{
    if (!GetDlgItem(hidden))
        return shown;
    if (IsDlgButtonChecked(hidden))
        return kAuxHidden;
    return IsDlgButtonChecked(onTop) ? kAuxOnTop : kAuxShown;
}

void CRedrawDlg::ShowValues(bool defaults)
{
    CRedrawValues v = defaults ? Defaults : Values;
    // Outline only is not reset with the defaults: the present tick is kept, or the remembered
    // value where there is no such box.
    if (defaults)
        v.outlineOnly = GetDlgItem(kCtlRedrawOutlineOnly) ? Checked(kCtlRedrawOutlineOnly) : m_shown.outlineOnly;
    m_shown = v;
    Check(kCtlRedrawOutlineOnly, v.outlineOnly);
    CheckRadioButton(kCtlRedrawTextFast, kCtlRedrawTextAccurate, v.textRedraw ? kCtlRedrawTextAccurate : kCtlRedrawTextFast);
    CheckRadioButton(kCtlRedrawCurveFast, kCtlRedrawCurveAccurate,
                     v.curveRedraw ? kCtlRedrawCurveAccurate : kCtlRedrawCurveFast);
    Check(kCtlRedrawThinCursor, v.thinGreyCursor);
    CheckRadioButton(kCtlInvisibleHidden, kCtlInvisibleShown, v.showInvisible ? kCtlInvisibleShown : kCtlInvisibleHidden);
    Check(kCtlEncircle, v.encircleSinglePoints);
    ShowAux(kCtlClipHidden, kCtlClipShown, kCtlClipOnTop, v.clipPaths);
    ShowAux(kCtlConstructionHidden, kCtlConstructionShown, kCtlConstructionOnTop, v.constructionPoints);
    Check(kCtlXRay, v.xRay);
    ShowSize(kCtlSinglePointSize, v.singlePointSize);
    ShowSize(kCtlConstructionSize, v.constructionSize);
    ShowColours(v.colours);
    // Must follow the settings above, since it decides from the radios and boxes as they now
    // stand.
    Enable();
}

// Controls that depend on a choice are usable only while it is on: the invisible colour while
// invisible lines are shown, the clip and construction settings while those objects are shown, and
// the single point colour and size while points are encircled.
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
        // Both presets choose fast text. They differ in the rest: slow gives fast curves and the
        // thin cursor, fast gives accurate curves and no thin cursor. Only the controls change
        // here; nothing is stored before OK.
        const bool slow = id == kCtlRedrawSlowComputer;
        CheckRadioButton(kCtlRedrawTextFast, kCtlRedrawTextAccurate, kCtlRedrawTextFast);
        CheckRadioButton(kCtlRedrawCurveFast, kCtlRedrawCurveAccurate, slow ? kCtlRedrawCurveFast : kCtlRedrawCurveAccurate);
        Check(kCtlRedrawThinCursor, slow ? 1 : 0);
        return TRUE;
    }
    default:
        return CColourOptionsDlg::OnCommand(wParam, lParam);
    }
}

void CRedrawDlg::OnOK()
{
    // Starts from what was last shown, not from Values, because the defaults may have been loaded
    // since. Options without a control, such as X-ray in some templates, thus keep the shown
    // value.
    CRedrawValues v = m_shown;
    // An unusable size stops here with the dialog still open and nothing stored.
    if (!ReadSize(kCtlSinglePointSize, v.singlePointSize) || !ReadSize(kCtlConstructionSize, v.constructionSize))
        return;
    v.textRedraw = Checked(kCtlRedrawTextAccurate);
    v.curveRedraw = Checked(kCtlRedrawCurveAccurate);
    v.thinGreyCursor = Checked(kCtlRedrawThinCursor);
    v.showInvisible = Checked(kCtlInvisibleShown);
    v.encircleSinglePoints = Checked(kCtlEncircle);
    v.clipPaths = AuxOf(kCtlClipHidden, kCtlClipOnTop, m_shown.clipPaths);
    v.constructionPoints = AuxOf(kCtlConstructionHidden, kCtlConstructionOnTop, m_shown.constructionPoints);
    if (GetDlgItem(kCtlXRay))
        v.xRay = Checked(kCtlXRay);
    if (GetDlgItem(kCtlRedrawOutlineOnly))
        v.outlineOnly = Checked(kCtlRedrawOutlineOnly);
    TakeColours(v.colours);
    CKVDialog::OnOK();
    // The base class may leave the dialog open, and then the new set is dropped and read afresh at
    // the next OK.
    if (IsEnded())
        Values = v;
}
