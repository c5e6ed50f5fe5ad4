/*
 * Turns a frame's drawing-unit points into clamped pixel rectangles, picks its settings and
 * colours, and manages the GDI objects for one draw. Edges are computed in 64 bits and narrowed
 * last, so extreme coordinates stick at the limit instead of wrapping. CFrameDc ties borrowing,
 * selecting, restoring and releasing a device context to one scope.
 */
#include "shapes/compound/framebox.h"

#include <algorithm>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/civ.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"

namespace {

int Clamp32(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFrameDeviceLimit, kFrameDeviceLimit)); }

HDC BorrowedDc(CDrawParams* ctx)
{
    return ctx && ctx->m_gdiPlus && ctx->m_pGraphics ? ctx->m_pGraphics->GetHDC() : nullptr;
}

} // namespace

const CDrawSettings& FrameSettings(const CDrawSettings* own, const CDrawParams* ctx)
{
    static const CDrawSettings defaults;
    if (own)
        return *own;
    if (ctx && ctx->Settings())
        return *ctx->Settings();
    return defaults;
}

CFrameColours FrameColours(const CDrawSettings& s, const CDrawParams* ctx)
{
    // A null context gives mode 0, so mode 2 can read the override colour without another test.
    const int forced = ctx ? ctx->m_forcedColourMode : 0;
    if (forced == 1 || forced == 2) {
        const COLORREF c = forced == 1 ? s.highlightColour1 : ctx->m_overrideColour;
        return {c, c, c, c};
    }
    return {s.boxOutlineColour, s.handleOutlineColour, s.squareHandleColour, s.roundHandleColour};
}

RECT ClampedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    return RECT{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

RECT CentredHandleRect(POINT c, int a)
{
    // For size 8 about x = 100, h is 4, left is 95 and right is 95 + 10 = 105. Near the upper
    // limit left is held at keep, which puts right at 2147483646, still in range and with the full
    // width.
    const std::int64_t h = a / 2;
    const std::int64_t keep = kFrameCentredLimit - a;
    const std::int64_t left = std::min<std::int64_t>(std::int64_t{c.x} - h - 1, keep);
    const std::int64_t top = std::min<std::int64_t>(std::int64_t{c.y} - h - 1, keep);
    return ClampedRect(left, top, left + a + 2, top + a + 2);
}

bool HandleHolds(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool HandleMeets(const RECT& r, const RECT& area)
{
    return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
}

POINT FrameToDevice(const CDPoint& point, const CDrawParams* ctx)
{
    POINT out{};
    CIV::WorldToDevicePoints(&point, &out, 1, ctx->m_map);
    return out;
}

RECT FrameTestArea(const CDrawParams* ctx, int handleSize)
{
    RECT visible{};
    CIV::WorldToDeviceRect(ctx->m_updateRect, visible, ctx->m_map);
    const std::int64_t grow = 2 * std::int64_t{handleSize};
    // The mapping may flip an axis, hence the min and max. A visible span of 0 to 800 with handle
    // size 8 becomes -16 to 816.
    return ClampedRect(std::min(visible.left, visible.right) - grow, std::min(visible.top, visible.bottom) - grow,
                       std::int64_t{std::max(visible.left, visible.right)} + grow,
                       std::int64_t{std::max(visible.top, visible.bottom)} + grow);
}

void DrawFrameSide(CDrawParams* ctx, int layer, const CDPoint& from, const CDPoint& to, COLORREF colour)
{
    const CShapePen pen(kFrameSideLineType, 0.0, kFrameSidePitch, colour, 0);
    CShapeBrush none;
    none.SetNone();
    CLine side(from, to, &pen, &none, layer);
    side.Draw(ctx);
}

// The selection is built from m_borrowed, so m_borrowed must stay declared before m_selection in
// the class. The context may not be null, as the destructor writes to it.
CFrameDc::CFrameDc(CDrawParams* ctx, COLORREF outline)
    : m_ctx(ctx), m_dc(nullptr), m_borrowed(BorrowedDc(ctx)), m_selection(m_borrowed ? m_borrowed : ctx->m_pDC)
{
    m_dc = m_selection.Dc();
    if (m_dc)
        m_selection.Pen(LOGPEN{static_cast<UINT>(PS_SOLID), POINT{0, 0}, outline});
}

void CFrameDc::Fill(COLORREF colour)
{
    if (m_dc)
        m_selection.Brush(LOGBRUSH{BS_SOLID, colour, 0});
}

CFrameDc::~CFrameDc()
{
    // The old objects go back before the device context is released, since it cannot be used after
    // that.
    m_selection.Restore();
    if (m_borrowed)
        m_ctx->m_pGraphics->ReleaseHDC(m_borrowed);
    m_ctx->m_continuation = 0;
}
