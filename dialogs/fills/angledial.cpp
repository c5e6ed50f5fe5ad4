#include "dialogs/fills/angledial.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"

IMPLEMENT_DYNAMIC(CAngleSelectButton, CButton)

namespace {
constexpr double kPi = 3.1415926535;
constexpr COLORREF kDialFace = RGB(255, 255, 255);
constexpr COLORREF kDialRim = RGB(0, 0, 0);
constexpr COLORREF kDialPointer = RGB(200, 0, 0);
// A press this near the pointer's tip (in x and in y, pixels) takes hold of it.
constexpr int kTipReach = 10;
}  // namespace

CAngleSelectButton::~CAngleSelectButton() { DestroyWindow(); }

void CAngleSelectButton::SetAngle(double radians)
{
    Angle = radians;
    if (IsWindow()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CAngleSelectButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    const int size = std::min(r.right - r.left, r.bottom - r.top) - 2;
    if (size <= 4)
        return;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = size / 2;
    const CPoint tip = TipIn(r);
    CPen rim(PS_SOLID, 0, kDialRim);
    CBrush face(kDialFace);
    CPen* oldPen = dc.SelectObject(&rim);
    CBrush* oldBrush = dc.SelectObject(&face);
    dc.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
    CPen pointer(PS_SOLID, 2, kDialPointer);
    dc.SelectObject(&pointer);
    dc.MoveTo(cx, cy);
    dc.LineTo(tip.x, tip.y);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

CPoint CAngleSelectButton::TipIn(const RECT& r) const
{
    const int size = std::min(r.right - r.left, r.bottom - r.top) - 2;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = size / 2;
    // Screen y grows downwards; angles turn anticlockwise.
    return CPoint(cx + static_cast<int>(std::lround(radius * std::cos(Angle))),
                  cy - static_cast<int>(std::lround(radius * std::sin(Angle))));
}

void CAngleSelectButton::TakeAngleAt(CPoint point)
{
    RECT r{};
    GetClientRect(&r);
    // The centre pixel is the one the pointer is drawn from; dragged onto it, the dial reads 0.
    const int dx = point.x - (r.left + r.right) / 2, dy = (r.top + r.bottom) / 2 - point.y;
    double a = dx == 0 && dy == 0 ? 0.0 : std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    if (a < 0.0)
        a += 2.0 * kPi;
    SetAngle(a);
    if (OnChanged)
        OnChanged(a, Id);
}

void CAngleSelectButton::OnLButtonDown(UINT, CPoint point)
{
    // Only the pointer's tip is taken hold of: a press elsewhere on the dial leaves the angle.
    RECT r{};
    GetClientRect(&r);
    const CPoint tip = TipIn(r);
    if (std::abs(point.x - tip.x) > kTipReach || std::abs(point.y - tip.y) > kTipReach)
        return;
    Dragging = 1;
    SetCapture();
    Invalidate(TRUE);
}

void CAngleSelectButton::OnMouseMove(UINT, CPoint point)
{
    if (Dragging)
        TakeAngleAt(point);
}

void CAngleSelectButton::OnLButtonUp(UINT, CPoint)
{
    if (Dragging)
        ReleaseCapture();
    Dragging = 0;
}
