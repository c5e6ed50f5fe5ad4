#pragma once
// What the transform and distort frames share: their colours, their handle rectangles in device
// units and the GDI objects of one draw. The frames are drawn and hit in pixels, so that a handle
// keeps its size at every zoom.
#include <cstdint>

#include "foundation/dpoint.h"
#include "platform/gdi/gdidefs.h"
#include "shapes/core/keptselection.h"

class CDC;
class CDrawParams;
struct CDrawSettings;

// The widest device coordinate a handle edge may take.
inline constexpr std::int64_t kFrameDeviceLimit = 2147483647;
// A centred handle's left and top edges stay below this, less the handle size, so that its
// right and bottom edges still fit.
inline constexpr std::int64_t kFrameCentredLimit = 2147483644;
// The dashed sides: line type, pitch.
inline constexpr int kFrameSideLineType = 3;
inline constexpr double kFrameSidePitch = 6.0;
// The mix of the distort frame's handles: they stay visible over any fill.
inline constexpr int kDistortHandleRop = 10;

struct CFrameColours {
    COLORREF line = 0;
    COLORREF handleOutline = 0;
    COLORREF handleFill = 0;
    COLORREF actionFill = 0;
};

// The settings a frame reads: its own record, else the context's, else the defaults.
const CDrawSettings& FrameSettings(const CDrawSettings* own, const CDrawParams* ctx);
// The four colours of a frame, with the context's forced colour modes applied.
CFrameColours FrameColours(const CDrawSettings& settings, const CDrawParams* ctx);

// A device rectangle from 64-bit edges, each clamped to the 32-bit range.
RECT ClampedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
// The square of side a + 2 about a device point, as the centre and corner handles have it.
RECT CentredHandleRect(POINT centre, int handleSize);
// Left and top inclusive, right and bottom exclusive.
bool HandleHolds(const RECT& r, POINT p);
bool HandleMeets(const RECT& r, const RECT& area);
POINT FrameToDevice(const CDPoint& point, const CDrawParams* ctx);
// The caller's visible area in device units, widened by twice the handle size: handles outside
// it are not drawn.
RECT FrameTestArea(const CDrawParams* ctx, int handleSize);

// One dashed side of a frame, drawn as a temporary line through the normal shape drawing.
void DrawFrameSide(CDrawParams* ctx, int layer, const CDPoint& from, const CDPoint& to, COLORREF colour);

// The device context a frame draws its handles into, with the handle pen and a fill brush
// selected; a context drawing through GDI+ lends its device context for the call.
class CFrameDc {
public:
    CFrameDc(CDrawParams* ctx, COLORREF outline);
    ~CFrameDc();
    CFrameDc(const CFrameDc&) = delete;
    CFrameDc& operator=(const CFrameDc&) = delete;

    CDC* Dc() const { return m_dc; }
    void Fill(COLORREF colour);

private:
    CDrawParams* m_ctx;
    CDC* m_dc = nullptr;
    HDC m_borrowed = nullptr;
    CKeptSelection m_selection;
};
