#include "dialogs/fills/fillsample.h"

#include "platform/gdi/cdc.h"
#include "shapes/core/swatch.h"

IMPLEMENT_DYNAMIC(CFillSampleButton, CButton)

namespace {
constexpr COLORREF kSampleBackground = RGB(255, 255, 255);
}

CFillSampleButton::~CFillSampleButton() { DestroyWindow(); }

void CFillSampleButton::SetBrush(const CShapeBrush& brush, int erase)
{
    Brush.CopyFrom(brush);
    if (IsWindow()) {
        Invalidate(erase);
        UpdateWindow();
    }
}

void CFillSampleButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    dc.FillSolidRect(&item->rcItem, kSampleBackground);
    if (!LineTypes)
        return;
    CHorizRect().DrawSample(&dc, item->rcItem, Brush, LineTypes, 1, 0, 1, 1);
}
