#pragma once
// The state of a device context, as backends read it. Kept out of cdc.h so that callers see
// only the calls.
#include <memory>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

class CBitmap;
class CBrush;
class CFont;
class CPen;
struct RegionData;

struct DCState {
    // Selected objects and copies of their descriptions taken at selection.
    CPen* penObj = nullptr;
    CBrush* brushObj = nullptr;
    CFont* fontObj = nullptr;
    CBitmap* bitmapObj = nullptr;
    LOGPEN pen{PS_SOLID, {0, 0}, 0};
    LOGBRUSH brush{BS_SOLID, 0xFFFFFF, 0};
    LOGFONT font{};

    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int stretchMode = BLACKONWHITE;
    CPoint brushOrg{};

    int mapMode = MM_TEXT;
    CPoint windowOrg{};
    CSize windowExt{1, 1};
    CPoint viewportOrg{};
    CSize viewportExt{1, 1};
    int graphicsMode = GM_COMPATIBLE;
    XFORM world{};
    // Logical to device, composed from the above: x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool identity = true;
    bool translationOnly = true;

    CPoint currentPosition{};
    // Device-unit clip region; null when the whole surface is drawable.
    std::shared_ptr<const RegionData> clip;
    bool pathOpen = false;

    // Logical to device with GDI's rounding.
    POINT ToDevice(int x, int y) const
    {
        if (identity) return POINT{x, y};
        if (translationOnly) return POINT{x + static_cast<LONG>(dx), y + static_cast<LONG>(dy)};
        return POINT{Round(x * m11 + y * m21 + dx), Round(x * m12 + y * m22 + dy)};
    }
    void ToDeviceF(double x, double y, double& ox, double& oy) const
    {
        ox = x * m11 + y * m21 + dx;
        oy = x * m12 + y * m22 + dy;
    }
    // Scale of a logical length along x (pen widths, font heights).
    double ScaleX() const;
    double ScaleY() const;

    static LONG Round(double v);
    // Where ArcTo leaves the current position: on the arc of the box (l, t, r, b), where the
    // radial through (xe, ye) meets it, rounded to a logical point.
    static CPoint ArcToEnd(int l, int t, int r, int b, int xe, int ye);
};
