/*
 * Paints an owner-drawn button as a framed preview. DrawItem fills the frame and background, then
 * stops while the preview is off or loading; otherwise a brush takes precedence over an image, and
 * an image over shapes. Images and shapes keep their proportions: FitPictureInto computes a target
 * rectangle for an image, while shapes get a device mapping built for that one paint. The public
 * pointers are read at each paint and never freed here, so whoever sets them must keep the objects
 * alive meanwhile.
 */
#include "shell/filepreviewpane.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/drawing/swatch.h"

IMPLEMENT_DYNAMIC(CFilePreviewPane, CButton)

namespace {
constexpr COLORREF kPaneBackground = RGB(255, 255, 255);
constexpr COLORREF kPaneOff = RGB(240, 240, 240);
constexpr COLORREF kPaneFrame = RGB(128, 128, 128);
constexpr int kPaneMargin = 4;
}

namespace {
// The shapes' extent as large as it fits, centred, y pointing up.
void DrawShapesInto(CDC& dc, const RECT& room, const CShapeList& shapes)
{
    CDRect extent;
    if (shapes.GetZoomExtent(&extent) == 0)
        return;
    const double width = std::fabs(extent.right - extent.left);
    const double height = std::fabs(extent.top - extent.bottom);
    const double roomWidth = room.right - room.left;
    const double roomHeight = room.bottom - room.top;
    // A pane smaller than its margins would give a zero or negative scale, and the mapping below
    // divides by it.
    if (roomWidth <= 0 || roomHeight <= 0)
        return;
    double scale = 1.0;
    // The smaller ratio wins so that both axes fit: an extent of 200 by 50 in a room of 100 by 100
    // gives min(0.5, 2) = 0.5. An axis without extent borrows the other's ratio, and a single
    // point keeps 1.0.
    if (width > 0 || height > 0)
        scale = std::min(width > 0 ? roomWidth / width : roomHeight / height,
                         height > 0 ? roomHeight / height : roomWidth / width);
    CDeviceMapping map;
    map.worldToDeviceX = scale;
    map.worldToDeviceY = -scale;
    map.deviceToWorldX = 1.0 / scale;
    map.deviceToWorldY = -1.0 / scale;
    const double centreX = (room.left + room.right) / 2.0;
    const double centreY = (room.top + room.bottom) / 2.0;
    // The origin is the world point at device 0, chosen to put the extent's centre on the room's
    // centre: x from 0 to 200 in a room from 0 to 100 at 0.5 gives 100 - 50 / 0.5 = 0. The y term
    // is added because y is flipped.
    map.worldOriginX = (extent.left + extent.right) / 2.0 - centreX / scale;
    map.worldOriginY = (extent.top + extent.bottom) / 2.0 + centreY / scale;
    CDrawParams ctx;
    InitDrawParams(&map, room, &ctx, nullptr);
    // Carries over the device limits found after InitDrawParams, since the assignment below
    // replaces the context's whole mapping.
    map.deviceMin = ctx.m_map.deviceMin;
    map.deviceMax = ctx.m_map.deviceMax;
    ctx.m_map = map;
    ctx.m_pDC = &dc;
    shapes.Draw(&ctx);
}
}  // namespace

// A picture of 400 by 300 in a box of 100 by 100 becomes 100 by 75, with its top at (100 - 75) / 2
// = 12. An empty picture or box gives an empty rectangle at the box's corner.
RECT FitPictureInto(const RECT& box, int pictureWidth, int pictureHeight)
{
    const long boxWidth = box.right - box.left;
    const long boxHeight = box.bottom - box.top;
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return RECT{box.left, box.top, box.left, box.top};
    // Width-limited unless the picture is relatively taller than the box.
    long width = boxWidth;
    // Multiplied in 64 bits, because the product can exceed a 32-bit long.
    long height = static_cast<long>(static_cast<long long>(boxWidth) * pictureHeight / pictureWidth);
    if (height > boxHeight) {
        height = boxHeight;
        width = static_cast<long>(static_cast<long long>(boxHeight) * pictureWidth / pictureHeight);
    }
    // Integer division can give 0 for extreme proportions: 1000 by 1 in a width of 100 yields
    // height 0, raised here to 1.
    width = std::max(1L, width);
    height = std::max(1L, height);
    const long left = box.left + (boxWidth - width) / 2;
    const long top = box.top + (boxHeight - height) / 2;
    // The fitted picture lies inside the box, so its edges fit the rectangle's LONG sides.
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
                static_cast<LONG>(top + height)};
}

void CFilePreviewPane::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->dc == nullptr)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    dc.FillSolidRect(&r, kPaneFrame);
    RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    dc.FillSolidRect(&inside, PreviewShown ? kPaneBackground : kPaneOff);
    if (!PreviewShown || Loading)
        return;
    const RECT room{inside.left + kPaneMargin, inside.top + kPaneMargin, inside.right - kPaneMargin,
                    inside.bottom - kPaneMargin};
    if (Brush != nullptr) {
        CHorizRect swatch;
        swatch.DrawSample(&dc, room, *Brush, nullptr, TRUE, FALSE, FALSE, TRUE);
        return;
    }
    if (Image == nullptr) {
        if (Shapes != nullptr)
            DrawShapesInto(dc, room, *Shapes);
        return;
    }
    // GDI+ declares the size getters and DrawImage without const; the picture is only read.
    auto* image = const_cast<Gdiplus::Bitmap*>(Image);
    const RECT fit = FitPictureInto(room, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(image, static_cast<int>(fit.left), static_cast<int>(fit.top),
                       static_cast<int>(fit.right - fit.left), static_cast<int>(fit.bottom - fit.top));
}
