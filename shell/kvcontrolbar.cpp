/*
 * Supplies the layout and drawing helpers that information bars build on: a height taken from
 * FixedHeight, an inside rectangle, sunken frames and a point stepper.
 */
#include "shell/kvcontrolbar.h"

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "shell/kvtoolspaint.h"

IMPLEMENT_DYNAMIC(CKVControlBar, CControlBar)

CKVControlBar::CKVControlBar() = default;
CKVControlBar::~CKVControlBar() = default;

CSize CKVControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    UpdateFonts();
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    // Only the width of the framework's answer is kept.
    size.cy = FixedHeight;
    return size;
}

void CKVControlBar::GetInsideRect(CRect& rect, BOOL horizontal) const
{
    GetClientRect(&rect);
    CalcInsideRect(rect, horizontal);
    rect.left -= m_cxLeftBorder;
    rect.right += m_cxRightBorder;
    rect.top -= m_cyTopBorder;
    rect.bottom += m_cyBottomBorder;
}

void CKVControlBar::DrawSunkenFrame(CDC* dc, const RECT& r) const
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    CBrush shadow(kv_tool_colours::kButtonShadow);
    CBrush highlight(kv_tool_colours::kButtonHighlight);
    CBrush* old = dc->SelectObject(&shadow);
    dc->PatBlt(r.left, r.top, w, EdgeHeight, PATCOPY);
    dc->PatBlt(r.left, r.top, EdgeWidth, h, PATCOPY);
    // Painted second, so the highlight takes the top-right and bottom-left corners that both
    // colours cover.
    dc->SelectObject(&highlight);
    dc->PatBlt(r.left, r.bottom - EdgeHeight, w, EdgeHeight, PATCOPY);
    dc->PatBlt(r.right - EdgeWidth, r.top, EdgeWidth, h, PATCOPY);
    // The local brushes are destroyed on return and must not still be selected then.
    dc->SelectObject(old);
}

int CKVControlBar::StepPoint(POINT& point, int direction)
{
    // Integer division: a height of 1050 gives a step of 26.
    const int step = GetSystemMetrics(SM_CYFULLSCREEN) / kStepDivisor;
    switch (direction) {
    case 0: point.x += step; break;
    case 1: point.y -= step; break;
    case 2: point.x -= step; break;
    case 3: point.y += step; break;
    default: break;
    }
    return step;
}
