/*
 * Draws tool button cells and their icons with GDI. A cell is a filled square or rectangle with
 * three two-segment lines over it that make its edge look raised or sunken. Icons are alpha
 * blended in their own size, and a disabled icon is two such blends.
 */
#include "shell/kvtoolspaint.h"

#include <algorithm>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"

using namespace kv_tool_colours;

COLORREF DownFaceColour()
{
    // Clamped at 0 so that a dark channel cannot wrap around; 236, 233, 216 become 204, 201, 184.
    const auto darken = [](BYTE c) { return static_cast<BYTE>(c > kDownDarkening ? c - kDownDarkening : 0); };
    return RGB(darken(GetRValue(kButtonFace)), darken(GetGValue(kButtonFace)), darken(GetBValue(kButtonFace)));
}

namespace {
// LineTo leaves out its end point, so the pixel at c is not drawn; callers pass a c one step
// beyond the last pixel they want.
void Line3(CDC* dc, CPen& pen, POINT a, POINT b, POINT c)
{
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(a);
    dc->LineTo(b);
    dc->LineTo(c);
    dc->SelectObject(old);
}
}

void DrawRaisedCell(CDC* dc, int x, int y, int w, int h)
{
    CBrush face(kButtonFace);
    const RECT r{x, y, x + w, y + h};
    dc->FillRect(&r, &face);
    CPen highlight(PS_SOLID, 1, kButtonHighlight);
    CPen frame(PS_SOLID, 1, kWindowFrame);
    CPen shadow(PS_SOLID, 1, kButtonShadow);
    // In a 27-pixel cell at 0, 0 the highlight covers column 0 from row 25 up and row 0 as far as
    // column 25, leaving column 26 to the frame.
    Line3(dc, highlight, {x, y + h - 2}, {x, y}, {x + w - 1, y});
    Line3(dc, frame, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y - 1});
    Line3(dc, shadow, {x + 1, y + h - 2}, {x + w - 2, y + h - 2}, {x + w - 2, y});
}

void DrawSunkenCell(CDC* dc, int x, int y, int w, int h)
{
    CBrush down(DownFaceColour());
    const RECT r{x, y, x + w, y + h};
    dc->FillRect(&r, &down);
    CPen highlight(PS_SOLID, 1, kButtonHighlight);
    CPen frame(PS_SOLID, 1, kWindowFrame);
    CPen shadow(PS_SOLID, 1, kButtonShadow);
    Line3(dc, frame, {x, y + h - 1}, {x, y}, {x + w, y});
    Line3(dc, highlight, {x + 1, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y});
    Line3(dc, shadow, {x + 1, y + h - 2}, {x + 1, y + 1}, {x + w - 1, y + 1});
}

void DrawIconBitmap(CDC* dc, int x, int y, CBitmap& bitmap)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    dc->AlphaBlend(x, y, bitmap.GetWidth(), bitmap.GetHeight(), &memory, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(), blend);
    memory.SelectObject(old);
}

void DrawEmbossedIcon(CDC* dc, int x, int y, CBitmap& light, CBitmap& shadow)
{
    // The light copy goes first so that the shadow, drawn over it, leaves it showing along the
    // lower right edges.
    DrawIconBitmap(dc, x + 1, y + 1, light);
    DrawIconBitmap(dc, x, y, shadow);
}
