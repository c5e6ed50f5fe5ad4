/*
 * Offers a small memory surface to draw on and reports which pixels near its centre differ from
 * paper. Clear comes before the drawing and Mask after it; the surface is made once, and a failure
 * to make it is remembered.
 */
#include "text/pixelprobe.h"

CDC* CPixelProbe::Clear()
{
    if (!m_ready) {
        m_ready = true;
        m_usable = m_dc.CreateCompatibleDC(nullptr) && m_bitmap.CreateBitmap(kSide, kSide, 1, 32, nullptr);
        if (m_usable) {
            m_dc.SelectObject(&m_bitmap);
            m_usable = m_dc.GetCurrentBitmap() == &m_bitmap;
        }
    }
    if (!m_usable)
        return nullptr;
    const RECT all{0, 0, kSide, kSide};
    m_dc.SetViewportOrg(0, 0);
    m_dc.FillSolidRect(&all, kPaper);
    return &m_dc;
}

std::uint16_t CPixelProbe::Mask()
{
    m_dc.SetViewportOrg(0, 0);
    std::uint16_t mask = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (m_dc.GetPixel(x, y) == kPaper)
                continue;
            const int dx = x - kCentre, dy = y - kCentre;
            if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
                return kUnknown;
            // dx 1, dy 0 gives bit 5. Nine bits reach 0x1FF at most, so no mask equals kUnknown.
            mask = static_cast<std::uint16_t>(mask | (1u << ((dy + 1) * 3 + dx + 1)));
        }
    return mask;
}
