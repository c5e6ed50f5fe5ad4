/*
 * Edits the look of the drawing area in two modal dialogs, one for the whole set of options and a
 * smaller one that picks a border from a fixed table. The main dialog keeps a working copy in
 * m_shown: Show fills it and the controls, the Choose methods change it after a button click, and
 * RefreshSamples redraws the samples and the preview from it. Values is written only on OK, so
 * Cancel leaves the caller's settings alone. Units, Values and GuideFixed must be set before the
 * dialog runs, because initialisation reads them.
 */
#include "dialogs/setup/drawoptdlg.h"

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/swatch.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CBorderStylesDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CDrawOptDlg, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
// The origin marker's sizes offered, in pixels: odd sizes from 7 to 23.
constexpr int kSmallestOrigin = 7;
// Stepping by two from 7 gives nine entries, 7, 9 and so on up to 23; both ends have to stay odd
// for the last one to be reached.
constexpr int kLargestOrigin = 23;
// The grey round the sheet when the backdrop gives no colour of its own.
constexpr COLORREF kDeskGrey = RGB(128, 128, 128);

// The fallback is static so that the returned reference stays valid after the call.
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CBorderStylesDlg::CBorderStylesDlg(CWnd* parent) : CKVDialog(kBorderStylesTemplate, parent) {}

BOOL CBorderStylesDlg::OnInitDialog()
{
    // One index ties together a style, its sample and its radio, so the three tables must keep
    // matching lengths and order.
    for (size_t i = 0; i < kBorderStyleCount; ++i) {
        m_samples[i].SubclassDlgItem(kBorderStyleSamples[i], this);
        m_samples[i].SetStyle(kBorderStyles[i].kind, kBorderStyles[i].width);
    }
    const BOOL result = CKVDialog::OnInitDialog();
    for (size_t i = 0; i < kBorderStyleCount; ++i) {
        // The widths are compared exactly, which works for styles taken from the same table: {2,
        // 6} matches the last entry and checks radio 172. A style that is not in the table leaves
        // all six radios clear.
        const bool same = kBorderStyles[i].kind == Style.kind && kBorderStyles[i].width == Style.width;
        CheckDlgButton(kBorderStyleRadios[i], same ? 1 : 0);
    }
    return result;
}

BOOL CBorderStylesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control's id and the high word its notification code.
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    for (size_t i = 0; i < kBorderStyleCount; ++i) {
        if (id != kBorderStyleSamples[i])
            continue;
        // A sample stands for its radio; a double click on it chooses it at once.
        for (size_t j = 0; j < kBorderStyleCount; ++j)
            CheckDlgButton(kBorderStyleRadios[j], j == i ? 1 : 0);
        if (CWnd* radio = GetDlgItem(kBorderStyleRadios[i]))
            radio->SetFocus();
        if (code == BN_DOUBLECLICKED)
            OnOK();
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CBorderStylesDlg::OnOK()
{
    // Starting from Style keeps the old border when no radio is checked. The radios are read
    // before the base class ends the dialog, and Style changes only if it did end.
    CBorderStyle chosen = Style;
    for (size_t i = 0; i < kBorderStyleCount; ++i)
        if (IsDlgButtonChecked(kBorderStyleRadios[i]))
            chosen = kBorderStyles[i];
    CKVDialog::OnOK();
    if (IsEnded())
        Style = chosen;
}

CDrawOptDlg::CDrawOptDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kDrawAreaPrompt;
}

BOOL CDrawOptDlg::OnInitDialog()
{
    // The controls have to be attached before Show runs below, since it sets their colours and
    // styles and redraws them.
    for (size_t i = 0; i < kDrawAreaColourCount; ++i)
        m_swatches[i].SubclassDlgItem(kDrawAreaColourSwatches[i], this);
    m_areaSample.SubclassDlgItem(kCtlAreaBorderSample, this);
    m_guideSample.SubclassDlgItem(kCtlGuideBorderSample, this);
    m_preview.SubclassDlgItem(kCtlDrawAreaPreview, this);
    m_backdropSample.SubclassDlgItem(kCtlBackdropSample, this);
    const BOOL result = CKVDialog::OnInitDialog();
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(kCtlOriginSize))) {
        sizes->ResetContent();
        for (int size = kSmallestOrigin; size <= kLargestOrigin; size += 2) {
            CString text;
            // Show formats the current size through the same units, so its text can be found again
            // among these entries.
            UnitsOr(Units).FormatInt(size, text);
            sizes->AddString(text.c_str());
        }
    }
    if (CWnd* hide = GetDlgItem(kCtlHideGuide))
        hide->EnableWindow(!GuideFixed);
    Show(Values);
    return result;
}

void CDrawOptDlg::Show(const CDrawAreaValues& v)
{
    // From here on m_shown is what the dialog edits; v itself, whether Values or the defaults, is
    // left as it is.
    m_shown = v;
    for (size_t i = 0; i < kDrawAreaColourCount; ++i) {
        m_swatches[i].SetColour(v.colours[i]);
        // A swatch whose control could not be attached has no window to redraw.
        if (m_swatches[i].IsWindow())
            m_swatches[i].Invalidate();
    }
    // The condition groups as (v.hideGuide || GuideFixed) ? 1 : 0, so GuideFixed hides the guide
    // whatever v says. This has to be settled before RefreshSamples passes the flag to the
    // preview.
    m_shown.hideGuide = v.hideGuide || GuideFixed ? 1 : 0;
    CheckDlgButton(kCtlHideGuide, m_shown.hideGuide);
    RefreshSamples();
    CString size;
    UnitsOr(Units).FormatInt(v.originSize, size);
    // SelectString returns a negative value when nothing matches. The size 15 is in the list and
    // gets selected; 16 is not, so it is written as the box's text instead.
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(kCtlOriginSize)); sizes && sizes->SelectString(-1, size.c_str()) < 0)
        sizes->SetWindowText(size.c_str());
}

BOOL CDrawOptDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    for (size_t i = 0; i < kDrawAreaColourCount; ++i) {
        // The position in the button table is also the index into colours and swatches: button 145
        // is at position 2, the design guide's colour.
        if (id == kDrawAreaColourButtons[i]) {
            ChooseColour(i);
            return TRUE;
        }
    }
    switch (id) {
    // The border is passed by reference into m_shown, so an accepted choice lands in the working
    // copy directly.
    case kCtlAreaBorderStyle: ChooseBorder(m_shown.areaBorder); return TRUE;
    case kCtlGuideBorderStyle: ChooseBorder(m_shown.guideBorder); return TRUE;
    case kCtlBackdropChoose: ChooseBackdrop(); return TRUE;
    case kCtlHideGuide:
        m_shown.hideGuide = IsDlgButtonChecked(kCtlHideGuide) ? 1 : 0;
        RefreshSamples();
        return TRUE;
    case kCtlDrawAreaDefaults: {
        // Defaults is copied because the guide flag may be replaced; where the guide is fixed, the
        // state of the box wins over the default.
        CDrawAreaValues defaults = Defaults;
        if (GuideFixed)
            defaults.hideGuide = IsDlgButtonChecked(kCtlHideGuide) ? 1 : 0;
        Show(defaults);
        // The origin keeps its default look once the defaults are taken.
        for (UINT control : {UINT(kCtlOriginSize), UINT(kCtlOriginColour)})
            if (CWnd* w = GetDlgItem(control))
                w->EnableWindow(FALSE);
        return TRUE;
    }
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CDrawOptDlg::ChooseColour(size_t index)
{
    // Cancel leaves the colour, swatch and samples as they were. Only colours 0 to 3 feed the
    // samples and preview; the others show in their swatches alone.
    CKVColorDialog dlg(m_shown.colours[index], kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_shown.colours[index] = dlg.GetColor();
    m_swatches[index].SetColour(m_shown.colours[index]);
    if (m_swatches[index].IsWindow())
        m_swatches[index].Invalidate();
    RefreshSamples();
}

void CDrawOptDlg::ChooseBackdrop()
{
    // Calling an empty std::function would throw, so without a fill dialog the button does
    // nothing.
    if (!ChooseFill)
        return;
    // The fill dialog works on a copy, so a brush it changed before being cancelled never reaches
    // m_shown.
    CShapeBrush chosen(m_shown.backdrop);
    if (ChooseFill(chosen))
        m_shown.backdrop = chosen;
    RefreshSamples();
}

void CDrawOptDlg::RefreshSamples()
{
    // The colours in the order of kDrawAreaColourButtons: sheet, its border, guide, its border.
    const auto& c = m_shown.colours;
    m_areaSample.SetStyle(m_shown.areaBorder.kind, m_shown.areaBorder.width, c[1]);
    m_guideSample.SetStyle(m_shown.guideBorder.kind, m_shown.guideBorder.width, c[3]);
    // A fill without a colour of its own (a picture) shows the desk's grey.
    COLORREF backdrop = kDeskGrey;
    const BOOL coloured = m_shown.backdrop.GetFillColourIfAny(&backdrop);
    // Empty is tested first, then solid; whatever remains, such as a gradient or a picture, counts
    // as patterned and gets a painter.
    const int kind = m_shown.backdrop.IsEmpty()  ? CShowFillButton::kFillNone
                     : m_shown.backdrop.IsSolid() ? CShowFillButton::kFillSolid
                                                  : CShowFillButton::kFillPatterned;
    // A gradient, hatch or picture backdrop shows as the drawing area paints it, in the sample
    // and in the preview alike.
    std::function<void(CDC*, const RECT&)> paint;
    // The painter captures the brush by value, so it does not depend on m_shown after this method
    // returns.
    if (kind == CShowFillButton::kFillPatterned)
        paint = [brush = m_shown.backdrop](CDC* dc, const RECT& face) {
            CHorizRect().FillBand(dc, face, RECT{}, nullptr, nullptr, brush, kLayerDrawing);
        };
    // Assigned even when empty, so that going from a patterned fill to a solid one removes the old
    // painter.
    m_backdropSample.PaintFill = paint;
    m_backdropSample.SetFill(kind, coloured ? backdrop : kDeskGrey);
    if (m_backdropSample.IsWindow())
        m_backdropSample.Invalidate();
    m_preview.Backdrop = backdrop;
    m_preview.PaintBackdrop = paint;
    // Each part takes its fill colour, border colour, border kind and border width, in that order.
    m_preview.Sheet = {c[0], c[1], m_shown.areaBorder.kind, m_shown.areaBorder.width};
    m_preview.Guide = {c[2], c[3], m_shown.guideBorder.kind, m_shown.guideBorder.width};
    m_preview.HideGuide = m_shown.hideGuide;
    if (m_preview.IsWindow()) {
        // Invalidate only marks the preview for painting; UpdateWindow makes it paint at once.
        m_preview.Invalidate();
        m_preview.UpdateWindow();
    }
}

void CDrawOptDlg::ChooseBorder(CBorderStyle& style)
{
    // The nested dialog edits its own Style, which is copied back only after OK; style is a member
    // of m_shown, so the refresh picks it up.
    CBorderStylesDlg dlg(this);
    dlg.Style = style;
    if (dlg.DoModal() == IDOK)
        style = dlg.Style;
    RefreshSamples();
}

void CDrawOptDlg::OnOK()
{
    // Colours, borders and backdrop are already current in m_shown; the origin size is not tracked
    // there while the user edits, so it is read from its box here.
    CDrawAreaValues v = m_shown;
    int error = 0;
    const int size = UnitsOr(Units).ParseInt(GetDlgItemText(kCtlOriginSize), &error);
    // A size that cannot be parsed keeps the dialog open: the base OnOK is not reached, and the
    // focus goes back to the box.
    if (error != 0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* sizes = GetDlgItem(kCtlOriginSize))
            GotoDlgCtrl(sizes);
        return;
    }
    v.originSize = size;
    v.hideGuide = IsDlgButtonChecked(kCtlHideGuide) ? 1 : 0;
    CKVDialog::OnOK();
    // Values is replaced in one go, and only once the base class has ended the dialog.
    if (IsEnded())
        Values = v;
}
