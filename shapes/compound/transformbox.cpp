/*
 * Places, hit-tests and paints the frame round the selection in device pixels. SetFrameRect stores
 * the rectangle in drawing units; HandleRect turns it into device edges through ToDevice on every
 * call and offsets the sizing and action handles from those. HitHandle and Draw both take their
 * rectangles from HandleRect and their visibility from HandleShown, which keeps what can be
 * pressed in step with what is painted. The centre of rotation is stored apart from the rectangle.
 */
#include "shapes/compound/transformbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/cdc.h"
#include "shapes/compound/framebox.h"
#include "shapes/core/drawparams.h"

IMPLEMENT_SERIAL(CTransformBox, CShape, kTransformBoxSchema)

namespace {

// The device edges of the frame rectangle and its centre; y grows downwards.
struct DeviceFrame {
    std::int64_t l, t, r, b, cx, cy;
};

// The two corners are sorted again after the mapping, so l <= r and t <= b hold whichever way an
// axis runs. The centre is an integer division: edges 10 and 15 give 12.
DeviceFrame ToDevice(const CDRect& rect, const CDrawParams* ctx)
{
    const POINT a = FrameToDevice(CDPoint(rect.left, rect.top), ctx);
    const POINT b = FrameToDevice(CDPoint(rect.right, rect.bottom), ctx);
    DeviceFrame f{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), 0, 0};
    f.cx = (f.l + f.r) / 2;
    f.cy = (f.t + f.b) / 2;
    return f;
}

// Edge middles before corners, so that on a frame smaller than its handles the middle wins.
constexpr int kSizingOrder[] = {kBoxLeft, kBoxRight, kBoxTop, kBoxBottom,
                                kBoxBottomRight, kBoxBottomLeft, kBoxTopRight, kBoxTopLeft};
// Hit testing and painting both walk this list, so an action handle missing from it could be
// neither pressed nor seen.
constexpr int kActionOrder[] = {kBoxRotate, kBoxFlipLeftRight, kBoxFlipUpDown, kBoxDuplicate};

// The diamond of a flip handle: through the middles of its rectangle's sides.
void DrawDiamond(CDC* dc, const RECT& r, bool vertical)
{
    const int mx = static_cast<int>((std::int64_t{r.left} + r.right) / 2);
    const int my = static_cast<int>((std::int64_t{r.top} + r.bottom) / 2);
    const POINT diamond[4] = {{mx, r.top}, {r.right, my}, {mx, r.bottom}, {r.left, my}};
    dc->Polygon(diamond, 4);
    if (vertical) {
        dc->MoveTo(mx, r.top);
        dc->LineTo(mx, r.bottom);
    } else {
        dc->MoveTo(r.left, my);
        dc->LineTo(r.right, my);
    }
}

// The duplicate handle: two overlapping squares, one in each of two opposite corners.
void DrawTwoSquares(CDC* dc, const RECT& r)
{
    // A handle 12 pixels wide gives squares of 8, which overlap by 4 in the middle. The width
    // alone is enough because HandleRect makes this handle square.
    const int c = static_cast<int>(std::lround((r.right - r.left) * 2.0 / 3.0));
    dc->Rectangle(r.left, r.top, r.left + c, r.top + c);
    dc->Rectangle(r.right - c, r.bottom - c, r.right, r.bottom);
}

} // namespace

CTransformBox::CTransformBox() = default;

void CTransformBox::SetFrameRect(const CDRect& rect)
{
    // Top takes the larger y, so corners given in either order end up with left <= right and
    // bottom <= top.
    m_storedExtent = CDRect(std::min(rect.left, rect.right), std::max(rect.top, rect.bottom),
                            std::max(rect.left, rect.right), std::min(rect.top, rect.bottom));
    RecalcDisplayExtent();
}

// SetFrameRect leaves the centre where it was, so this has to follow it when the centre should
// move to the new rectangle.
void CTransformBox::SetCentreFromRect() { m_storedExtent.GetCentre(m_centre); }

bool CTransformBox::HandleShown(int handle, const CDrawSettings& s) const
{
    switch (handle) {
    case kBoxCentre: return m_showCentre != 0;
    case kBoxRotate: return s.rotateHandle != 0;
    case kBoxFlipLeftRight: return s.flipLRHandle != 0;
    case kBoxFlipUpDown: return s.flipUDHandle != 0;
    case kBoxDuplicate: return s.duplicateHandle != 0;
    // Sizing handles have no setting that hides them. The range test also turns away the unused
    // number 10.
    default: return handle >= kBoxBottomLeft && handle <= kBoxLeft;
    }
}

RECT CTransformBox::HandleRect(int handle, CDrawParams* ctx) const
{
    const std::int64_t a = FrameSettings(m_pSettings, ctx).handleSize;
    // Halving rounds down, so the far side is reached by adding the full size: with a = 7, h is 3
    // and a middle handle runs from cx - 3 to cx + 4, still 7 wide.
    const std::int64_t h = a / 2;
    const DeviceFrame f = ToDevice(m_storedExtent, ctx);
    switch (handle) {
    // Right and bottom handles start one pixel past the edge because rectangles exclude their
    // right and bottom: edges at 100 and 200 with a = 8 give 92 to 100 and 201 to 209, leaving
    // both edge pixels uncovered.
    case kBoxBottomLeft: return ClampedRect(f.l - a, f.b + 1, f.l, f.b + a + 1);
    case kBoxBottom: return ClampedRect(f.cx - h, f.b + 1, f.cx - h + a, f.b + a + 1);
    case kBoxBottomRight: return ClampedRect(f.r + 1, f.b + 1, f.r + a + 1, f.b + a + 1);
    case kBoxRight: return ClampedRect(f.r + 1, f.cy - h, f.r + a + 1, f.cy - h + a);
    case kBoxTopRight: return ClampedRect(f.r + 1, f.t - a, f.r + a + 1, f.t);
    case kBoxTop: return ClampedRect(f.cx - h, f.t - a, f.cx - h + a, f.t);
    case kBoxTopLeft: return ClampedRect(f.l - a, f.t - a, f.l, f.t);
    case kBoxLeft: return ClampedRect(f.l - a, f.cy - h, f.l, f.cy - h + a);
    case kBoxCentre: return CentredHandleRect(FrameToDevice(m_centre, ctx), static_cast<int>(a));
    // With a = 8 and the right edge at 200 this spans 225 to 235, two handle sizes clear of the
    // sizing handle that ends at 209.
    case kBoxRotate: return ClampedRect(f.r + 3 * a + 1, f.cy - h - 1, f.r + 4 * a + 3, f.cy - h + a + 1);
    case kBoxFlipLeftRight: return ClampedRect(f.cx - h - 2, f.t - 4 * a - 4, f.cx - h + a + 2, f.t - 3 * a);
    case kBoxFlipUpDown: return ClampedRect(f.l - 4 * a - 4, f.cy - h - 2, f.l - 3 * a, f.cy - h + a + 2);
    case kBoxDuplicate: return ClampedRect(f.cx - h - 2, f.b + 3 * a + 1, f.cx - h + a + 2, f.b + 4 * a + 5);
    default: return RECT{0, 0, 0, 0};
    }
}

int CTransformBox::HitHandle(const CDPoint& point, CDrawParams* ctx) const
{
    const CDrawSettings& s = FrameSettings(m_pSettings, ctx);
    const POINT p = FrameToDevice(point, ctx);
    const auto hit = [&](int handle) { return HandleShown(handle, s) && HandleHolds(HandleRect(handle, ctx), p); };
    // The centre wins over everything it overlaps, and sizing handles win over action handles.
    if (hit(kBoxCentre))
        return kBoxCentre;
    for (int handle : kSizingOrder)
        if (hit(handle))
            return handle;
    for (int handle : kActionOrder)
        if (hit(handle))
            return handle;
    return -1;
}

bool CTransformBox::FrameHolds(const CDPoint& point, CDrawParams* ctx) const
{
    const DeviceFrame f = ToDevice(m_storedExtent, ctx);
    return HandleHolds(ClampedRect(f.l, f.t, f.r, f.b), FrameToDevice(point, ctx));
}

int CTransformBox::Draw(CDrawParams* ctx)
{
    if (!ctx)
        return 0;
    const CDrawSettings& s = FrameSettings(m_pSettings, ctx);
    const CFrameColours colours = FrameColours(s, ctx);
    {
        // The sides draw whatever the layer filter of the paint, as one thing with the frame.
        CDrawParams sides(*ctx);
        sides.m_drawAll = 1;
        const CDRect& r = m_storedExtent;
        const CDPoint bl(r.left, r.bottom), br(r.right, r.bottom), tr(r.right, r.top), tl(r.left, r.top);
        DrawFrameSide(&sides, m_layer, bl, br, colours.line);
        DrawFrameSide(&sides, m_layer, br, tr, colours.line);
        DrawFrameSide(&sides, m_layer, tr, tl, colours.line);
        DrawFrameSide(&sides, m_layer, tl, bl, colours.line);
        ctx->CopyState(sides);
    }
    CFrameDc frame(ctx, colours.handleOutline);
    CDC* dc = frame.Dc();
    if (!dc)
        return 0;
    const RECT area = FrameTestArea(ctx, s.handleSize);
    frame.Fill(colours.handleFill);
    // Relies on the numbering: the sizing handles and the centre are 0 to 8 without a gap, and the
    // centre comes last so that it is painted over the sizing handles, matching its priority in
    // HitHandle.
    for (int handle = kBoxBottomLeft; handle <= kBoxCentre; ++handle) {
        const RECT r = HandleRect(handle, ctx);
        if (HandleShown(handle, s) && HandleMeets(r, area))
            dc->Rectangle(&r);
    }
    frame.Fill(colours.actionFill);
    for (int handle : kActionOrder) {
        const RECT r = HandleRect(handle, ctx);
        if (!HandleShown(handle, s) || !HandleMeets(r, area))
            continue;
        if (handle == kBoxRotate)
            dc->Ellipse(&r);
        else if (handle == kBoxDuplicate)
            DrawTwoSquares(dc, r);
        else
            DrawDiamond(dc, r, handle == kBoxFlipLeftRight);
    }
    return 0;
}
