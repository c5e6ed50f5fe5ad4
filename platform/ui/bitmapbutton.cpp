/*
 * Paints a push button as a flat face with a one-pixel raised or sunken edge and a picture blended
 * on top. LoadBitmaps only records the name and drops the cached picture; DrawItem loads the
 * bitmap once it knows the size, and keeps it until the name or the button's size changes.
 */
#include "platform/ui/bitmapbutton.h"

#include "platform/gdi/cdc.h"
#include "platform/ui/iconresource.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(160, 160, 160);
// Space between the edge and the picture.
constexpr int kPictureMargin = 3;
}  // namespace

BOOL CBitmapButton::LoadBitmaps(const char* name)
{
    m_name = name ? name : "";
    m_picture.DeleteObject();
    // DrawItem loads no picture smaller than one pixel, so a size of 0 never matches and the next
    // paint loads the new name.
    m_pictureWidth = m_pictureHeight = 0;
    if (IsWindow())
        Invalidate();
    return HasNamedIconResource(m_name.c_str());
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->dc == nullptr)
        return;
    CDC* dc = item->dc;
    const RECT& r = item->rcItem;
    dc->FillSolidRect(&r, kFace);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF topLeft = pressed ? kShadow : kLight;
    const COLORREF bottomRight = pressed ? kLight : kShadow;
    dc->FillSolidRect(r.left, r.top, r.right - r.left, 1, topLeft);
    dc->FillSolidRect(r.left, r.top, 1, r.bottom - r.top, topLeft);
    dc->FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
    const int w = r.right - r.left - 2 * kPictureMargin;
    const int h = r.bottom - r.top - 2 * kPictureMargin;
    if (m_name.empty() || w <= 0 || h <= 0)
        return;
    // A 30 by 26 button leaves 24 by 20 inside the margins. The size is recorded only after a
    // successful load, so a failed one is tried again at the next paint.
    if (!m_picture.IsCreated() || w != m_pictureWidth || h != m_pictureHeight) {
        if (!LoadNamedIconBitmap(m_picture, m_name.c_str(), w, h))
            return;
        m_pictureWidth = w;
        m_pictureHeight = h;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(&m_picture);
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    const int shift = pressed ? 1 : 0;
    dc->AlphaBlend(r.left + kPictureMargin + shift, r.top + kPictureMargin + shift, w, h, &memory, 0, 0, w, h, blend);
    // m_picture outlives this DC, so it is selected out before the DC goes.
    memory.SelectObject(old);
}
