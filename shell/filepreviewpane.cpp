#include "shell/filepreviewpane.h"

#include <algorithm>

#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"

IMPLEMENT_DYNAMIC(CFilePreviewPane, CButton)

namespace {
constexpr COLORREF kPaneBackground = RGB(255, 255, 255);
constexpr COLORREF kPaneOff = RGB(240, 240, 240);
constexpr COLORREF kPaneFrame = RGB(128, 128, 128);
constexpr int kPaneMargin = 4;
}

RECT FitPictureInto(const RECT& box, int pictureWidth, int pictureHeight)
{
    const long boxWidth = box.right - box.left;
    const long boxHeight = box.bottom - box.top;
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return RECT{box.left, box.top, box.left, box.top};
    // Width-limited unless the picture is relatively taller than the box.
    long width = boxWidth;
    long height = static_cast<long>(static_cast<long long>(boxWidth) * pictureHeight / pictureWidth);
    if (height > boxHeight) {
        height = boxHeight;
        width = static_cast<long>(static_cast<long long>(boxHeight) * pictureWidth / pictureHeight);
    }
    width = std::max(1L, width);
    height = std::max(1L, height);
    const long left = box.left + (boxWidth - width) / 2;
    const long top = box.top + (boxHeight - height) / 2;
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width), static_cast<LONG>(top + height)};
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
    if (!PreviewShown || Loading || Image == nullptr)
        return;
    auto* image = const_cast<Gdiplus::Bitmap*>(Image);
    const RECT room{inside.left + kPaneMargin, inside.top + kPaneMargin, inside.right - kPaneMargin,
                    inside.bottom - kPaneMargin};
    const RECT fit = FitPictureInto(room, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(image, static_cast<int>(fit.left), static_cast<int>(fit.top),
                       static_cast<int>(fit.right - fit.left), static_cast<int>(fit.bottom - fit.top));
}
