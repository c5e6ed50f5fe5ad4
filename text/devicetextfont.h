#pragma once
// The device font of a character drawn as device text, selected into the device context for as
// long as this lives, narrowed when the character is, with the metrics that place its cell. The
// font selected before is put back at the end.
#include "platform/gdi/cfont.h"
#include "platform/gdi/gdidefs.h"
#include "text/char.h"

class CDC;

class CDeviceTextFont {
public:
    CDeviceTextFont(CDC* dc, const CChar::CDeviceText& text);
    ~CDeviceTextFont();
    CDeviceTextFont(const CDeviceTextFont&) = delete;
    CDeviceTextFont& operator=(const CDeviceTextFont&) = delete;

    // Those of the font before narrowing, as the cell is placed by them.
    const TEXTMETRIC& Metrics() const { return m_metrics; }

private:
    CDC* m_dc;
    CFont m_font;
    CFont m_narrowed;
    CFont* m_previous = nullptr;
    TEXTMETRIC m_metrics{};
};
