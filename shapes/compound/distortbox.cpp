/*
 * Keeps four free corners as the frame's whole geometry and derives its extent, handle rectangles
 * and drawing from them. Hit testing and drawing both take their handles from HandleRect, so a
 * handle is picked where it is drawn. Draw puts the sides down first, then the handles over them
 * through a borrowed or plain device context.
 */
#include "shapes/compound/distortbox.h"

#include <algorithm>

#include "foundation/kvobject.h"
#include "platform/gdi/cdc.h"
#include "shapes/compound/framebox.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CDistortBox, CShape, kDistortBoxSchema)

CDistortBox::CDistortBox() = default;

void CDistortBox::SetCorners(const CDPoint* corners)
{
    // The caller must supply four points, for the count is not passed or checked.
    std::copy(corners, corners + kDistortCornerCount, m_corners.begin());
    Recalc();
}

void CDistortBox::SetFromRect(const CDRect& rect)
{
    m_storedExtent = rect;
    m_corners = {CDPoint(rect.left, rect.bottom), CDPoint(rect.right, rect.bottom), CDPoint(rect.right, rect.top),
                 CDPoint(rect.left, rect.top)};
}

void CDistortBox::ApplyTransformParams(CTransformParams* params)
{
    // The extent restarts from corner 0, so nothing of an earlier shape of the frame remains in
    // it.
    m_storedExtent.SetToPoint(m_corners[0]);
    for (const CDPoint& corner : m_corners)
        m_storedExtent.IncludePoint(corner);
    RecalcDisplayExtent();
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

RECT CDistortBox::HandleRect(int corner, CDrawParams* ctx) const
{
    if (corner < 0 || corner >= kDistortCornerCount)
        return RECT{0, 0, 0, 0};
    return CentredHandleRect(FrameToDevice(m_corners[static_cast<size_t>(corner)], ctx),
                             FrameSettings(m_pSettings, ctx).handleSize);
}

int CDistortBox::HitHandle(const CDPoint& point, CDrawParams* ctx) const
{
    const POINT p = FrameToDevice(point, ctx);
    // Where handles overlap, the lowest corner number wins.
    for (int corner = 0; corner < kDistortCornerCount; ++corner)
        if (HandleHolds(HandleRect(corner, ctx), p))
            return corner;
    return -1;
}

int CDistortBox::Draw(CDrawParams* ctx)
{
    if (!ctx)
        return 0;
    const CDrawSettings& s = FrameSettings(m_pSettings, ctx);
    CFrameColours colours = FrameColours(s, ctx);
    {
        CDrawParams sides(*ctx);
        sides.m_drawAll = 1;
        // The modulo closes the outline: the sides run 0-1, 1-2, 2-3 and 3-0.
        for (int i = 0; i < kDistortCornerCount; ++i)
            DrawFrameSide(&sides, m_layer, m_corners[static_cast<size_t>(i)],
                          m_corners[static_cast<size_t>((i + 1) % kDistortCornerCount)], colours.line);
        ctx->CopyState(sides);
    }
    // This comes after the sides because GDI+ refuses drawing calls while its device context is
    // lent out.
    CFrameDc frame(ctx, colours.handleOutline);
    CDC* dc = frame.Dc();
    if (!dc)
        return 0;
    frame.Fill(colours.actionFill);
    const int oldRop = dc->SetROP2(kDistortHandleRop);
    for (int corner = 0; corner < kDistortCornerCount; ++corner) {
        const RECT r = HandleRect(corner, ctx);
        dc->Ellipse(&r);
    }
    dc->SetROP2(oldRop);
    return 0;
}
