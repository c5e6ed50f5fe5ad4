/*
 * Lets the user change a bitmap's colour mode, key colour, tolerance and threshold while watching
 * a preview. OnInitDialog keeps a full copy and shrinks m_bitmap if it exceeds the pixel limit, so
 * that edits redraw quickly. The handlers change m_bitmap and then bring controls, swatches and
 * preview into line. The preview button reports the colour under the mouse to the dialog, as a
 * watched colour on movement and as the picked colour on a press, which the Match buttons then
 * use. OnOK stores the controls and can put the full image back under the edited settings.
 */
#include "dialogs/properties/bitmappreviewdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/uitypes.h"
#include "shapes/core/transformparams.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CBitmapPreviewDlg, CEditShapeDlg)

namespace {

constexpr int kPromptBitmapColourPropsDlg = 706;   // "View/change the properties of the bitmap"
constexpr UINT IDS_TRANSPARENCY_ENABLED = 787;
constexpr UINT IDS_BACKGROUND_TRANSPARENT = 788;
constexpr UINT IDS_BACKGROUND_COL = 789;
constexpr UINT IDS_TRANSPARENT_COL = 790;
constexpr UINT IDS_PIXELS = 31572;
// CC_RGBINIT opens the colour dialog on the colour passed in, and CC_FULLOPEN opens it with the
// custom colour part unfolded.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

constexpr int kHlsMax = kLuminanceMax;
constexpr int kRgbMax = kChannelMax;
// The hue of a grey, which has none.
constexpr int kHueUndefined = kHlsMax * 2 / 3;

constexpr UINT kToleranceControls[] = {kCtlBmpToleranceLabel, kCtlBmpToleranceSlider, kCtlBmpToleranceText};
constexpr UINT kLuminanceControls[] = {kCtlBmpLuminanceLabel, kCtlBmpLuminanceSlider, kCtlBmpLuminanceText};

CString SizeText(SIZE size)
{
    CString text;
    text.Format("%ld x %ld ", static_cast<long>(size.cx), static_cast<long>(size.cy));
    return text + LoadStringOrMissing(IDS_PIXELS);
}

// A whole number from 0 to upper, or FALSE.
BOOL ReadWhole(const CString& raw, int upper, int* value)
{
    CString text = raw;
    text.Trim();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole trimmed text must be a number: " 42 " gives 42, while an empty text, "42x" and
    // "-1" are refused. A number too long for a long comes back from strtol as the largest long
    // and fails the upper test.
    if (text.IsEmpty() || end == text.c_str() || *end != '\0' || v < 0 || v > upper)
        return FALSE;
    *value = static_cast<int>(v);
    return TRUE;
}

// Null when the control is missing or is not a slider, which the callers test for.
CSliderCtrl* Slider(CWnd* dlg, UINT id) { return dynamic_cast<CSliderCtrl*>(dlg->GetDlgItem(id)); }

}  // namespace

// Converts to hue, luminance and saturation in whole numbers from 0 to kHlsMax. Adding half the
// divisor before a division rounds to nearest instead of down.
CHlsColour HlsOf(COLORREF colour)
{
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    CHlsColour hls;
    hls.luminance = LuminanceOf(colour);
    // A grey must leave here: its span is 0, and the hue steps below divide by the span.
    if (hi == lo) {
        hls.hue = kHueUndefined;
        return hls;
    }
    const int span = hi - lo, sum = hi + lo;
    // Saturation is the span relative to the widest span possible at this lightness: the sum in
    // the darker half, its distance from twice the maximum in the lighter half. Neither divisor is
    // 0, because hi and lo differ.
    if (hls.luminance <= kHlsMax / 2)
        hls.saturation = (span * kHlsMax + sum / 2) / sum;
    else
        hls.saturation = (span * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    // How far a channel lies below the strongest one, scaled to a sixth of the hue circle; the
    // strongest channel itself gives 0.
    const auto delta = [&](int c) { return ((hi - c) * (kHlsMax / 6) + span / 2) / span; };
    const int rd = delta(r), gd = delta(g), bd = delta(b);
    int hue = 0;
    // The strongest channel sets the base: red 0, green one third, blue two thirds. Pure green (0,
    // 255, 0) has equal red and blue distances, which cancel, and lands on exactly a third. On a
    // tie the earlier test wins, so yellow (255, 255, 0) counts from red and gets a sixth.
    if (r == hi)
        hue = bd - gd;
    else if (g == hi)
        hue = kHlsMax / 3 + rd - bd;
    else
        hue = 2 * kHlsMax / 3 + gd - rd;
    // Reds leaning to blue come out negative, such as (255, 0, 128), where the green distance
    // exceeds the blue; one full turn brings them back into range.
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    hls.hue = hue;
    return hls;
}

BOOL CPickerPreviewButton::ColourAt(CPoint point, COLORREF* colour)
{
    CDPoint at;
    COSBitmap* bitmap = Bitmap();
    // The order matters: FaceToDrawing fills in the position that PixelAt reads. FALSE means no
    // bitmap, or no pixel under the mouse, and the callers then leave the dialog's colours alone.
    return bitmap && FaceToDrawing(point, &at) && bitmap->PixelAt(at, colour, nullptr);
}

void CPickerPreviewButton::OnMouseMove(UINT flags, CPoint point)
{
    CPreviewBitmapButton::OnMouseMove(flags, point);
    COLORREF colour = 0;
    // The dialog is reached through its base class, so the button does not depend on this
    // particular dialog.
    if (ColourAt(point, &colour))
        if (auto* dlg = dynamic_cast<CKVDialog*>(GetParent()))
            dlg->SetPickedColour2(colour);
}

void CPickerPreviewButton::OnLButtonDown(UINT flags, CPoint point)
{
    CPreviewBitmapButton::OnLButtonDown(flags, point);
    COLORREF colour = 0;
    if (ColourAt(point, &colour))
        if (auto* dlg = dynamic_cast<CKVDialog*>(GetParent()))
            dlg->SetPickedColour1(colour);
}

CBitmapPreviewDlg::CBitmapPreviewDlg(UINT templateId, CWnd* parent)
    : CEditShapeDlg(templateId, kPromptBitmapColourPropsDlg, parent), m_backdropColour(kPreviewBackdropColour)
{
    OnCommandId(kCtlBmpFullColour, [this] { SetColourMode(kBitmapFullColour); });
    OnCommandId(kCtlBmpMonochrome, [this] { SetColourMode(kBitmapBlackWhite); });
    OnCommandId(kCtlBmpGreyscale, [this] { SetColourMode(kBitmapGreyscale); });
    OnCommandId(kCtlBmpTransparent, [this] { OnTransparent(); });
    OnCommandId(kCtlBmpInverted, [this] { OnInverted(); });
    OnCommandId(kCtlBmpKeyChoose, [this] { OnKeyChoose(); });
    // Match takes the colour last pressed on in the preview, without opening the colour dialog.
    OnCommandId(kCtlBmpKeyMatch, [this] {
        m_bitmap.SetKeyColour(m_pickedColour);
        ShowSwatches();
        RedrawPreview();
    });
    OnCommandId(kCtlBmpDarkChoose, [this] { OnDarkChoose(); });
    // The dark colour is written straight into the field, so Refresh has to be called here before
    // the preview is redrawn.
    OnCommandId(kCtlBmpDarkMatch, [this] {
        m_bitmap.m_bwDarkColour = m_pickedColour;
        m_bitmap.Refresh();
        ShowSwatches();
        RedrawPreview();
    });
    OnCommandId(kCtlBmpBackdropChoose, [this] { OnBackdropChoose(); });
    // The backdrop belongs to the preview and not to the picture, so the bitmap is left alone;
    // ShowSwatches passes the colour on.
    OnCommandId(kCtlBmpBackdropMatch, [this] {
        m_backdropColour = m_pickedColour;
        ShowSwatches();
    });
    OnCommandId(kCtlBmpSetDefaults, [this] { OnSetDefaults(); });
    OnNotify(kCtlBmpToleranceSlider, NM_SLIDER_CHANGED, [this] { OnToleranceSlider(); });
    OnNotify(kCtlBmpLuminanceSlider, NM_SLIDER_CHANGED, [this] { OnLuminanceSlider(); });
    // Leaving an edit field is handled apart from moving its slider: the limit passed here is the
    // slider's upper end.
    OnNotify(kCtlBmpToleranceText, EN_KILLFOCUS,
             [this] { OnValueLeft(kCtlBmpToleranceText, kCtlBmpToleranceSlider, kChannelMax); });
    OnNotify(kCtlBmpLuminanceText, EN_KILLFOCUS,
             [this] { OnValueLeft(kCtlBmpLuminanceText, kCtlBmpLuminanceSlider, kLuminanceMax); });
}

BOOL CBitmapPreviewDlg::OnInitDialog()
{
    TakeAttributes(m_bitmap);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    // The full picture is kept; the preview works on one small enough to redraw at once.
    m_fullBitmap = std::make_unique<COSBitmap>();
    CTransformParams params;
    // Must happen before the resampling below, which overwrites the pixels of m_bitmap.
    m_fullBitmap->CopyFrom(m_bitmap, &params);
    const SIZE full = m_bitmap.GetImageSize();
    SetDlgItemText(kCtlBmpActualSize, SizeText(full).c_str());
    m_previewReduced = 0;
    // The product is formed in 64 bits, as width times height of a large picture can exceed 32.
    if (static_cast<long long>(full.cx) * full.cy > m_previewLimit) {
        // The square root spreads the reduction evenly over both sides. With a limit of 1,000,000
        // pixels, 4000 x 1000 gives a factor of 0.5 and a preview of 2000 x 500.
        const double f = std::sqrt(static_cast<double>(m_previewLimit) / (static_cast<double>(full.cx) * full.cy));
        // Rounded down towards the limit, but never to 0, which a very thin picture could
        // otherwise reach.
        const int w = std::max(1, static_cast<int>(std::floor(full.cx * f)));
        const int h = std::max(1, static_cast<int>(std::floor(full.cy * f)));
        // The transform stays: the reduced picture is drawn smaller, and the transform still
        // places the full one.
        if (m_bitmap.Resample(w, h, FALSE, nullptr)) {
            // Set only when the resampling worked; otherwise the dialog goes on with the full
            // picture and OnOK has nothing to restore. The scales are full pixels per preview
            // pixel, so 4000 shown as 2000 gives 2.
            m_previewReduced = 1;
            m_previewScaleX = static_cast<double>(full.cx) / w;
            m_previewScaleY = static_cast<double>(full.cy) / h;
        }
    }
    SetDlgItemText(kCtlBmpPreviewSize, SizeText(m_bitmap.GetImageSize()).c_str());
    // The swatches are attached before ShowValues and the two colour setters below give them their
    // colours.
    m_keySwatch.SubclassDlgItem(kCtlBmpKeySwatch, this);
    m_darkSwatch.SubclassDlgItem(kCtlBmpDarkSwatch, this);
    m_watchSwatch.SubclassDlgItem(kCtlBmpWatchSwatch, this);
    m_pickedSwatch.SubclassDlgItem(kCtlBmpPickedSwatch, this);
    m_backdropSwatch.SubclassDlgItem(kCtlBmpBackdropSwatch, this);
    if (m_preview.SubclassDlgItem(kCtlBmpPreview, this))
        m_preview.SetBitmap(&PreviewBitmap());
    // ShowValues reads the current key colour and tolerance, so it follows Refresh here as it does
    // in SetColourMode.
    m_bitmap.Refresh();
    ShowValues();
    SetPickedColour1(m_pickedColour);
    SetPickedColour2(m_watchColour);
    return result;
}

void CBitmapPreviewDlg::ShowValues()
{
    // Rewrites the number fields from the bitmap, so a typed value that has not been stored is
    // lost when this runs.
    LoadControls();
    ShowControlsForMode();
    ShowSwatches();
    SetUpSliders();
    ShowGeometry();
}

void CBitmapPreviewDlg::LoadControls()
{
    CheckDlgButton(kCtlBmpTransparent, m_bitmap.m_transparent ? 1 : 0);
    CheckDlgButton(kCtlBmpInverted, m_bitmap.m_inverted ? 1 : 0);
    // CheckRadioButton clears the buttons from the first id to the last and then checks one, so
    // the greyscale id has to lie between the other two.
    CheckRadioButton(kCtlBmpFullColour, kCtlBmpMonochrome,
                     m_bitmap.m_colourMode == kBitmapBlackWhite ? kCtlBmpMonochrome
                     : m_bitmap.m_colourMode == kBitmapGreyscale ? kCtlBmpGreyscale
                                                                  : kCtlBmpFullColour);
    // Greyscale keeps a tolerance of its own, so switching modes brings back the value that
    // belongs to each. In black and white the field is filled too, but hidden.
    const int tolerance =
        m_bitmap.m_colourMode == kBitmapGreyscale ? m_bitmap.m_keyToleranceGrey : m_bitmap.m_keyToleranceFull;
    SetDlgItemInt(kCtlBmpToleranceText, static_cast<UINT>(tolerance));
    SetDlgItemInt(kCtlBmpLuminanceText, static_cast<UINT>(m_bitmap.m_bwThreshold));
}

void CBitmapPreviewDlg::ShowControlsForMode()
{
    const bool bw = m_bitmap.m_colourMode == kBitmapBlackWhite;
    // Black and white needs a background colour whether or not it is transparent, so its key
    // buttons stay enabled; the other modes need one only for transparency.
    const bool keyOn = bw || m_bitmap.m_transparent;
    SetDlgItemText(kCtlBmpTransparent, LoadStringOrMissing(bw ? IDS_BACKGROUND_TRANSPARENT : IDS_TRANSPARENCY_ENABLED).c_str());
    SetDlgItemText(kCtlBmpKeyLabel, LoadStringOrMissing(bw ? IDS_BACKGROUND_COL : IDS_TRANSPARENT_COL).c_str());
    for (UINT id : kToleranceControls)
        if (CWnd* w = GetDlgItem(id)) {
            // Tolerance and luminance take turns: one set is hidden whenever the other is shown.
            // In greyscale without transparency the tolerance is visible but disabled.
            w->ShowWindow(bw ? SW_HIDE : SW_SHOW);
            w->EnableWindow(keyOn ? TRUE : FALSE);
        }
    for (UINT id : kLuminanceControls)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(bw ? SW_SHOW : SW_HIDE);
    EnableControl(kCtlBmpKeyChoose, keyOn);
    EnableControl(kCtlBmpKeyMatch, keyOn);
    EnableControl(kCtlBmpDarkChoose, bw);
    EnableControl(kCtlBmpDarkMatch, bw);
}

void CBitmapPreviewDlg::ShowSwatches()
{
    m_keySwatch.SetColour(m_bitmap.m_curKeyColour);
    m_darkSwatch.SetColour(m_bitmap.m_bwDarkColour);
    m_backdropSwatch.SetColour(m_backdropColour);
    // Handing the backdrop to the preview here is what lets the backdrop handlers end with
    // ShowSwatches.
    m_preview.SetBackdrop(m_backdropColour);
}

void CBitmapPreviewDlg::SetUpSliders()
{
    if (CSliderCtrl* s = Slider(this, kCtlBmpToleranceSlider)) {
        s->SetRange(0, kChannelMax);
        s->SetPos(m_bitmap.m_curKeyTolerance);
    }
    if (CSliderCtrl* s = Slider(this, kCtlBmpLuminanceSlider)) {
        s->SetRange(0, kLuminanceMax);
        s->SetPos(m_bitmap.m_bwThreshold);
    }
}

void CBitmapPreviewDlg::RedrawPreview()
{
    // A separate preview bitmap has to be brought up to date from m_bitmap first; when the preview
    // shows m_bitmap itself, copying it onto itself is avoided.
    if (m_previewBitmap && m_previewBitmap != &m_bitmap) {
        CTransformParams params;
        m_previewBitmap->CopyFrom(m_bitmap, &params);
    }
    m_preview.Invalidate();
}

void CBitmapPreviewDlg::SetColourMode(int mode)
{
    m_bitmap.m_colourMode = mode;
    m_bitmap.Refresh();
    ShowValues();
    RedrawPreview();
}

void CBitmapPreviewDlg::OnTransparent()
{
    m_bitmap.m_transparent = IsDlgButtonChecked(kCtlBmpTransparent) ? 1 : 0;
    m_bitmap.Refresh();
    // Just the labels and enabling depend on this flag. ShowValues would also overwrite numbers
    // typed but not yet stored.
    ShowControlsForMode();
    RedrawPreview();
}

void CBitmapPreviewDlg::OnInverted()
{
    m_bitmap.m_inverted = IsDlgButtonChecked(kCtlBmpInverted) ? 1 : 0;
    m_bitmap.Refresh();
    RedrawPreview();
}

void CBitmapPreviewDlg::OnToleranceSlider()
{
    if (CSliderCtrl* s = Slider(this, kCtlBmpToleranceSlider)) {
        m_bitmap.SetKeyTolerance(s->GetPos());
        // Shows the tolerance read back from the bitmap after setting it, not the raw slider
        // position.
        SetDlgItemInt(kCtlBmpToleranceText, static_cast<UINT>(m_bitmap.m_curKeyTolerance));
        RedrawPreview();
    }
}

void CBitmapPreviewDlg::OnLuminanceSlider()
{
    if (CSliderCtrl* s = Slider(this, kCtlBmpLuminanceSlider)) {
        m_bitmap.m_bwThreshold = s->GetPos();
        m_bitmap.Refresh();
        SetDlgItemInt(kCtlBmpLuminanceText, static_cast<UINT>(m_bitmap.m_bwThreshold));
        RedrawPreview();
    }
}

void CBitmapPreviewDlg::OnValueLeft(UINT edit, UINT slider, int upper)
{
    // A typed value only moves its slider; it reaches the picture when the slider is moved or
    // on OK.
    int value = 0;
    // An unusable text leaves the slider where it was and raises no message; StoreControls reports
    // it on OK.
    if (ReadWhole(GetDlgItemText(edit), upper, &value))
        if (CSliderCtrl* s = Slider(this, slider))
            s->SetPos(value);
    m_preview.Invalidate();
}

void CBitmapPreviewDlg::ChooseColour(COLORREF* colour)
{
    CKVColorDialog dlg(*colour, kColourDialogFlags, this);
    // The mask keeps the three colour bytes and drops the top one, so later comparisons see the
    // colour alone. On Cancel the caller's colour is untouched.
    if (dlg.DoModal() == IDOK)
        *colour = dlg.GetColor() & 0xFFFFFF;
}

void CBitmapPreviewDlg::OnKeyChoose()
{
    COLORREF colour = m_bitmap.m_curKeyColour;
    ChooseColour(&colour);
    // Also covers Cancel, which leaves the colour as it was, so nothing is redrawn for no change.
    if (colour == m_bitmap.m_curKeyColour)
        return;
    m_bitmap.SetKeyColour(colour);
    ShowSwatches();
    RedrawPreview();
}

void CBitmapPreviewDlg::OnDarkChoose()
{
    COLORREF colour = m_bitmap.m_bwDarkColour;
    ChooseColour(&colour);
    m_bitmap.m_bwDarkColour = colour;
    m_bitmap.Refresh();
    ShowSwatches();
    RedrawPreview();
}

void CBitmapPreviewDlg::OnBackdropChoose()
{
    ChooseColour(&m_backdropColour);
    ShowSwatches();
}

void CBitmapPreviewDlg::OnSetDefaults()
{
    m_bitmap.ResetColourSettings();
    // Assigned before the setters below, which repaint both swatches and their number fields from
    // these values.
    m_pickedColour = m_watchColour = kBitmapWhite;
    m_backdropColour = kPreviewBackdropColour;
    SetPickedColour1(m_pickedColour);
    SetPickedColour2(m_watchColour);
    ShowValues();
    RedrawPreview();
}

void CBitmapPreviewDlg::ShowColourValues(COLORREF colour, UINT rgbFirst, UINT hlsFirst)
{
    const CHlsColour hls = HlsOf(colour);
    const int values[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    const int hlsValues[] = {hls.hue, hls.luminance, hls.saturation};
    // The fields are addressed by counting up from the first id, so each group needs consecutive
    // ids in this order: red, green, blue, and hue, luminance, saturation.
    for (UINT i = 0; i < 3; ++i) {
        SetDlgItemInt(rgbFirst + i, static_cast<UINT>(values[i]));
        SetDlgItemInt(hlsFirst + i, static_cast<UINT>(hlsValues[i]));
    }
}

void CBitmapPreviewDlg::SetPickedColour1(COLORREF colour)
{
    m_pickedColour = colour & 0xFFFFFF;
    m_pickedSwatch.SetColour(m_pickedColour);
    ShowColourValues(m_pickedColour, kCtlBmpPickedRed, kCtlBmpPickedHue);
}

void CBitmapPreviewDlg::SetPickedColour2(COLORREF colour)
{
    m_watchColour = colour & 0xFFFFFF;
    m_watchSwatch.SetColour(m_watchColour);
    ShowColourValues(m_watchColour, kCtlBmpWatchRed, kCtlBmpWatchHue);
}

BOOL CBitmapPreviewDlg::StoreControls()
{
    m_bitmap.m_transparent = IsDlgButtonChecked(kCtlBmpTransparent) ? 1 : 0;
    m_bitmap.m_inverted = IsDlgButtonChecked(kCtlBmpInverted) ? 1 : 0;
    int value = 0;
    // Reads just the number whose field the current mode shows; the hidden one is neither checked
    // nor stored. The mode itself was stored when its button was clicked.
    if (m_bitmap.m_colourMode == kBitmapBlackWhite) {
        if (!ReadWhole(GetDlgItemText(kCtlBmpLuminanceText), kLuminanceMax, &value)) {
            ReportInvalidNumber(0, kLuminanceMax, 0, kLuminanceMax, kInvalidPlain, GetDlgItem(kCtlBmpLuminanceText), 0);
            return FALSE;
        }
        m_bitmap.m_bwThreshold = value;
    } else {
        // On a bad number the message names the range and the field, and FALSE keeps OnOK from
        // closing. A good one goes to the tolerance of the current mode, greyscale or full colour.
        if (!ReadWhole(GetDlgItemText(kCtlBmpToleranceText), kChannelMax, &value)) {
            ReportInvalidNumber(0, kChannelMax, 0, kChannelMax, kInvalidPlain, GetDlgItem(kCtlBmpToleranceText), 0);
            return FALSE;
        }
        (m_bitmap.m_colourMode == kBitmapGreyscale ? m_bitmap.m_keyToleranceGrey : m_bitmap.m_keyToleranceFull) = value;
    }
    m_bitmap.Refresh();
    return TRUE;
}

BOOL CBitmapPreviewDlg::ApplyValues(BOOL) { return StoreControls(); }

void CBitmapPreviewDlg::OnOK()
{
    if (!ApplyValues(TRUE))
        return;
    // The layer chosen; the picture keeps no pen or brush of its own.
    CEditShapeDlg::OnOK();
    m_bitmap.SetLayer(m_layerId, m_layers);
    // Puts back the full pixels alone: the colour settings stay those just edited in m_bitmap,
    // since m_fullBitmap still has the ones from before.
    if (m_useFullCopy && m_previewReduced && m_fullBitmap) {
        CKVImage& image = m_bitmap.Image();
        image.CopyFrom(m_fullBitmap->Image(), nullptr);
        // Cached pixels stem from the reduced image and would no longer fit the one just copied
        // in.
        m_bitmap.ClearPixelCache();
        m_previewReduced = 0;
    }
    // Comes after the image swap, so that it works on the pixels the bitmap will keep.
    m_bitmap.Refresh();
    m_bitmap.Recalc();
    // Detaches the preview button, which was given a pointer to the bitmap in OnInitDialog.
    m_preview.SetBitmap(nullptr);
}
