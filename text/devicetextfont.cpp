// The device font a character is drawn in as device text.
#include "text/devicetextfont.h"

#include <cmath>

#include "platform/gdi/cdc.h"

// Creates and measures the font as given, then, for a nonzero narrowing, selects a second one
// whose width is that fraction of the measured average width.
CDeviceTextFont::CDeviceTextFont(CDC* dc, const CChar::CDeviceText& text) : m_dc(dc)
{
    LOGFONT lf = text.font;
    m_font.CreateFontIndirect(&lf);
    m_previous = dc->SelectObject(&m_font);
    dc->GetTextMetrics(&m_metrics);
    if (text.narrowing != 0.0) {
        // An average width of 8 narrowed by 0.75 asks for 6.
        lf.lfWidth = static_cast<LONG>(std::lround(m_metrics.tmAveCharWidth * text.narrowing));
        m_narrowed.CreateFontIndirect(&lf);
        dc->SelectObject(&m_narrowed);
    }
}

CDeviceTextFont::~CDeviceTextFont() { m_dc->SelectObject(m_previous); }
