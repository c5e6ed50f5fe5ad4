/*
 * Tunes a black and white conversion against a live preview. On opening, the full picture is set
 * aside and the one in m_bitmap is shrunk if it is large, then converted. The slider, the check
 * boxes and the threshold field write straight into m_bitmap, and Redraw refreshes it and the
 * preview button that points at it. OK builds the result, going back to the full picture if the
 * preview was shrunk, so the controls' final values are read before that copy replaces m_bitmap.
 */
#include "dialogs/tools/bitmapbwdlg.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/cdc.h"
#include "platform/ui/controls.h"
#include "platform/ui/uitypes.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_DYNAMIC(CBitmapBWDlg, CKVDialog)

namespace {
constexpr int kPromptChooseSilhouette = 701;   // "Choose silhouette"
}  // namespace

void CPreviewBitmapButton::SetBackdrop(COLORREF colour)
{
    m_backdrop = colour;
    m_hasBackdrop = TRUE;
    Invalidate();
}

// Undoes the mapping that DrawFace last recorded. With a scale of 2 and a face origin of (10, 50),
// the face point (20, 20) gives (20, 40): y is subtracted because it runs down on the face and up
// in the drawing. On FALSE, out is left untouched.
BOOL CPreviewBitmapButton::FaceToDrawing(CPoint point, CDPoint* out) const
{
    if (!(m_scale > 0.0) || !out)
        return FALSE;
    *out = CDPoint(m_faceOrigin.x + point.x / m_scale, m_faceOrigin.y - point.y / m_scale);
    return TRUE;
}

void CPreviewBitmapButton::DrawFace(CDC* dc, const RECT& inside)
{
    if (dc && m_hasBackdrop)
        dc->FillSolidRect(&inside, m_backdrop);
    // The backdrop is painted before this test, so a button without a picture still shows its
    // colour.
    if (!dc || !m_bitmap)
        return;
    const CDRect e = m_bitmap->StoredExtent();
    // The stored corners may come in either order, so they are sorted before the width and height
    // are taken.
    const double left = std::min(e.left, e.right), right = std::max(e.left, e.right);
    const double bottom = std::min(e.top, e.bottom), top = std::max(e.top, e.bottom);
    const double w = right - left, h = top - bottom;
    const int faceW = inside.right - inside.left, faceH = inside.bottom - inside.top;
    // Written as negated comparisons so that a NaN extent is turned away along with an empty one.
    // The scale and origin of the last good drawing then stay in force.
    if (!(w > 0.0) || !(h > 0.0) || faceW <= 0 || faceH <= 0)
        return;
    // The tighter side sets the scale. A 100 by 50 mm picture in a 200 by 200 pixel face gets
    // min(2, 4) = 2, so it covers 200 by 100 pixels and leaves 100 rows spare.
    const double k = std::min(faceW / w, faceH / h);
    CDrawParams ctx;
    InitDrawParams(nullptr, inside, &ctx, nullptr);
    // The picture's top left corner goes to the face's, centred across the spare room.
    CDeviceMapping& map = ctx.m_map;
    map.worldToDeviceX = k;
    map.worldToDeviceY = -k;
    map.deviceToWorldX = 1.0 / k;
    map.deviceToWorldY = -1.0 / k;
    // The origin is the drawing point at device (0, 0), so the margins are turned into millimetres
    // and taken off. In the example above, with the picture's top at 50 and the face starting at
    // 0, the origin's y is 50 + 50 / 2 = 75, and row 50 falls on 75 - 50 / 2 = 50, the top edge.
    map.worldOriginX = left - (inside.left + (faceW - w * k) / 2.0) / k;
    map.worldOriginY = top + (inside.top + (faceH - h * k) / 2.0) / k;
    m_scale = k;
    m_faceOrigin = CDPoint(map.worldOriginX, map.worldOriginY);
    ctx.m_updateRect = CDRect(left, top, right, bottom);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_pDC = dc;
    m_bitmap->DrawPreview(&ctx, m_backdrop, m_frame);
    ctx.SetGdiPlus(FALSE, FALSE);
    // The device context belongs to the caller, so the local drawing context lets go of it.
    ctx.m_pDC = nullptr;
}

CBitmapBWDlg::CBitmapBWDlg(CWnd* parent) : CKVDialog(kTemplateBitmapBW, parent)
{
    HelpPromptId = kPromptChooseSilhouette;
}

BOOL CBitmapBWDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    // The preview works on a picture small enough to redraw at once; the full one is kept.
    m_fullBitmap = std::make_unique<COSBitmap>();
    CTransformParams params;
    // This copy has to be taken before the reduction and the conversion below, since OnOK rebuilds
    // the result from it.
    m_fullBitmap->CopyFrom(m_bitmap, &params);
    const SIZE size = m_bitmap.GetImageSize();
    // The product is taken in 64 bits: 60000 by 60000 pixels would overflow an int.
    if (static_cast<long long>(size.cx) * size.cy > kBwPreviewPixelLimit) {
        m_bitmap.LimitPixelCount(kBwPreviewPixelLimit);
        m_previewReduced = 1;
    }
    // The settings are held across the conversion and put back, so the dialog opens with the
    // picture's own values whatever the conversion sets.
    const int threshold = m_bitmap.m_bwThreshold, inverted = m_bitmap.m_inverted,
              transparent = m_bitmap.m_transparent;
    m_bitmap.MakeBlackAndWhite();
    m_bitmap.m_bwThreshold = threshold;
    m_bitmap.m_inverted = inverted;
    m_bitmap.m_transparent = transparent;
    m_bitmap.Refresh();
    CheckDlgButton(kCtlBwInverted, inverted ? 1 : 0);
    CheckDlgButton(kCtlBwTransparent, transparent ? 1 : 0);
    SetDlgItemInt(kCtlBwThreshold, static_cast<UINT>(threshold));
    if (m_preview.SubclassDlgItem(kCtlBwPreview, this))
        m_preview.SetBitmap(&m_bitmap);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlBwSlider))) {
        slider->SetRange(0, kBwThresholdMax);
        slider->SetPos(threshold);
    }
    return result;
}

void CBitmapBWDlg::Redraw()
{
    m_bitmap.Refresh();
    m_preview.Invalidate();
}

// Accepts a whole number from 0 to kBwThresholdMax with blanks around it. Text with no digits or
// with something after them, such as "128x", fails, and then value is not written.
bool CBitmapBWDlg::ReadThreshold(int* value) const
{
    CString text = GetDlgItemText(kCtlBwThreshold);
    text.Trim();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v < 0 || v > kBwThresholdMax)
        return false;
    *value = static_cast<int>(v);
    return true;
}

BOOL CBitmapBWDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlBwSlider));
    switch (id) {
    case kCtlBwSlider:
        // A notification that brings no new position is ignored, which spares a redraw.
        if (code == NM_SLIDER_CHANGED && slider && slider->GetPos() != m_bitmap.m_bwThreshold) {
            m_bitmap.m_bwThreshold = slider->GetPos();
            SetDlgItemInt(kCtlBwThreshold, static_cast<UINT>(m_bitmap.m_bwThreshold));
            Redraw();
        }
        return TRUE;
    case kCtlBwThreshold:
        // A typed threshold takes effect when the field is left. One that cannot be read changes
        // neither slider nor picture, and OnOK reports it if it is still there.
        if (code == EN_KILLFOCUS) {
            int value = 0;
            if (ReadThreshold(&value) && slider) {
                slider->SetPos(value);
                m_bitmap.m_bwThreshold = value;
                Redraw();
            }
        }
        return CKVDialog::OnCommand(wParam, lParam);
    case kCtlBwInverted:
        // The base class handles the click first, and the box is read afterwards.
        CKVDialog::OnCommand(wParam, lParam);
        m_bitmap.m_inverted = IsDlgButtonChecked(kCtlBwInverted) ? 1 : 0;
        Redraw();
        return TRUE;
    case kCtlBwTransparent:
        CKVDialog::OnCommand(wParam, lParam);
        m_bitmap.m_transparent = IsDlgButtonChecked(kCtlBwTransparent) ? 1 : 0;
        Redraw();
        return TRUE;
    case kCtlBwSetDefaults:
        CheckDlgButton(kCtlBwInverted, 0);
        CheckDlgButton(kCtlBwTransparent, 0);
        m_bitmap.m_inverted = m_bitmap.m_transparent = 0;
        m_bitmap.m_bwThreshold = kDefaultBwThreshold;
        SetDlgItemInt(kCtlBwThreshold, static_cast<UINT>(kDefaultBwThreshold));
        if (slider)
            slider->SetPos(kDefaultBwThreshold);
        Redraw();
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CBitmapBWDlg::OnOK()
{
    int threshold = 0;
    // A bad threshold keeps the dialog open, before anything in m_bitmap has been touched.
    if (!ReadThreshold(&threshold)) {
        ReportInvalidNumber(0, kBwThresholdMax, 0, kBwThresholdMax, kInvalidPlain, GetDlgItem(kCtlBwThreshold), 0);
        return;
    }
    const int inverted = IsDlgButtonChecked(kCtlBwInverted) ? 1 : 0;
    const int transparent = IsDlgButtonChecked(kCtlBwTransparent) ? 1 : 0;
    // Without a reduction m_bitmap already holds every pixel and is converted, so only the
    // settings need to be written.
    if (m_previewReduced && m_fullBitmap) {
        // The full picture comes back with the settings chosen on the preview.
        CTransformParams params;
        m_bitmap.CopyFrom(*m_fullBitmap, &params);
        m_bitmap.MakeBlackAndWhite();
    }
    m_bitmap.m_bwThreshold = threshold;
    m_bitmap.m_inverted = inverted;
    m_bitmap.m_transparent = transparent;
    m_bitmap.Refresh();
    m_bitmap.Recalc();
    // The button holds a bare pointer to m_bitmap, so it is detached before the dialog closes.
    m_preview.SetBitmap(nullptr);
    CKVDialog::OnOK();
}
