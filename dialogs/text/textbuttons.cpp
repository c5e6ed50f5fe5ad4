/*
 * Draws two owner-drawn buttons: one shows a short sample in the style of a text, the other shows
 * a shape handed to it. For the sample, an update marks the button busy, paints a loading text,
 * copies the style, lays the sample out and repaints with the result. DrawItem chooses between the
 * loading text and the sample by m_busy, so the flag has to be set before the layout and cleared
 * after it. Both buttons end in the same helper, which draws a CShape into the item's rectangle.
 */
#include "dialogs/text/textbuttons.h"

#include <new>

#include "dialogs/text/textdlgids.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"

IMPLEMENT_DYNAMIC(CShowFontButton, CButton)
IMPLEMENT_DYNAMIC(CTextDrawButton, CButton)

namespace {

constexpr const char* kSampleText = "AaBbYyZz";
// The sample's height is this fraction of the button's width.
constexpr int kWidthPerHeight = 10;

// Draws a shape in a button's rectangle at one drawing unit per pixel with y pointing up.
void DrawShapeInItem(CShape& shape, LPDRAWITEMSTRUCT item)
{
    CDrawParams ctx;
    InitDrawParams(nullptr, item->rcItem, &ctx, nullptr);
    ctx.m_pDC = item->dc;
    ctx.SetGdiPlus(TRUE, FALSE);
    shape.Draw(&ctx);
    ctx.DeleteGdiPlusObjects();
}

}  // namespace

CShowFontButton::CShowFontButton(BOOL ownFontsOnly) : m_ownFontsOnly(ownFontsOnly ? 1 : 0)
{
    m_sample.m_string = kSampleText;
}

// UpdateWindow paints at once instead of waiting for the message loop. Update relies on this, as
// the layout that follows would otherwise hold back the loading text until it was over.
void CShowFontButton::Repaint()
{
    if (!IsWindow())
        return;
    Invalidate();
    UpdateWindow();
}

void CShowFontButton::Update(const CText* text, BOOL keepTrueType, BOOL keepVector)
{
    if (!text || (m_ownFontsOnly && !text->m_style.Style().m_ownFont))
        return;
    m_busy = 1;
    Repaint();
    // The picture of a font is not worth the dialog: without memory for it, it stays empty (the
    // layout drops what it had made) and the dialog goes on.
    try {
        // A stopped layout leaves m_busy set, so the button goes on showing the loading text until
        // a later update gets through.
        if (!LayOutSample(*text, keepTrueType, keepVector))
            return;
    } catch (const std::bad_alloc&) {
    }
    m_busy = 0;
    Repaint();
}

BOOL CShowFontButton::LayOutSample(const CText& text, BOOL keepTrueType, BOOL keepVector)
{
    m_sample.m_string = kSampleText;
    m_sample.m_style.CopyWithoutOutline(text.m_style, FALSE);
    m_sample.m_style.ReleaseFonts(keepTrueType, keepVector);

    RECT r{};
    if (IsWindow())
        GetClientRect(&r);
    const int height = (r.right - r.left) / kWidthPerHeight;
    m_sample.m_style.EditStyle().m_height = height;
    m_sample.m_style.EditStyle().m_heightMode = 0;
    m_sample.m_style.EditStyle().m_widthFactor = 1.0;
    m_sample.m_style.EditStyle().m_angle = 0.0;
    m_sample.m_alignment = kAlignCentred;
    m_sample.m_anchored = 1;
    m_sample.m_orientation = 0.0;
    m_sample.m_kind = kTextLinear;
    // With a client area of 200 by 40 the height is 20 and the insertion point is (100, -30). As y
    // points up from the top edge, letters 20 high reach from -30 to -10 and leave 10 above and
    // below.
    m_sample.m_insertion = CDPoint((r.left + r.right) / 2, ((r.bottom - r.top) - height) * 0.5 - r.bottom);
    m_sample.m_combined = text.m_combined;
    m_sample.ApplyStyleToAllCharacters();
    m_sample.SetPen(text.GetPen());
    m_sample.SetBrush(text.GetBrush());

    return m_sample.LayOutInterruptible(keepTrueType, keepVector);
}

BOOL CShowFontButton::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(static_cast<DWORD>(wParam)) == kCmdFontPreviewUpdate) {
        Update(reinterpret_cast<const CText*>(lParam), m_keepTrueType, m_keepVector);
        return TRUE;
    }
    return CButton::OnCommand(wParam, lParam);
}

void CShowFontButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    // Without an own font in the sample there is nothing to draw, but a busy button still gets its
    // loading text.
    if (m_ownFontsOnly && !m_busy && !m_sample.m_style.Style().m_ownFont)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    if (m_busy) {
        const CString text = LoadStringOrMissing(kStrPreviewLoading);
        const CSize size = dc.GetTextExtent(text.c_str(), text.GetLength());
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.TextOut(r.left + (r.right - r.left - size.cx) / 2, r.top + (r.bottom - r.top - size.cy) / 2, text.c_str(),
                   text.GetLength());
        dc.SetBkMode(oldMode);
        return;
    }
    DrawShapeInItem(m_sample, item);
}

void CTextDrawButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc || !m_shape)
        return;
    m_shape->Recalc();
    DrawShapeInItem(*m_shape, item);
}
