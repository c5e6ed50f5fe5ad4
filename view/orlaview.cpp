// Construction, start-up and activation of the drawing view, the mapping between client
// pixels and drawing units, and what the document asks of its views.
#include "view/orlaview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "foundation/civ.h"
#include "shapes/core/shape.h"
#include "platform/ui/cwnd.h"
#include "view/viewframe.h"
#include "view/pickenvironment.h"

IMPLEMENT_DYNCREATE(COrlaView, CScrollView)

namespace {
// The pick records measure apertures against the real screen once a view exists.
const bool g_pickEnvironmentInstalled = [] {
    InstallProgramPickEnvironment();
    return true;
}();
}  // namespace

COrlaView::COrlaView() : m_screen(&m_drawSettings)
{
    // The screen context's device range is the whole 32-bit range: the view clamps nothing.
    m_screen.m_map.deviceMin = INT_MIN + 1;
    m_screen.m_map.deviceMax = INT_MAX;
    InstallCommands();
}

COrlaView::~COrlaView() = default;

COrlaDoc* COrlaView::GetDocument() const { return dynamic_cast<COrlaDoc*>(m_pDocument); }

CDRect COrlaView::MediaRect() const
{
    const COrlaDoc* doc = GetDocument();
    return doc ? doc->m_sheetRect : CDRect();
}

CDRect COrlaView::DesignGuideRect() const
{
    const COrlaDoc* doc = GetDocument();
    return doc ? doc->m_areaRect : CDRect();
}

RECT COrlaView::ClientRect() const
{
    RECT r{};
    GetClientRect(&r);
    return r;
}

void COrlaView::OnInitialUpdate()
{
    COrlaDoc* doc = GetDocument();
    CDRect start = MediaRect();
    start.ScaleAboutCentre(m_zoomMargin, m_zoomMargin);
    if (doc && doc->m_zoomRingValid) {
        // A file may carry empty or collapsed rectangles (never zoomed, or written elsewhere);
        // such an entry could never be applied and would leave the view on the bare default
        // mapping, so it starts on the page like a new drawing instead.
        for (int i = 0; i < kZoomRingEntries; ++i) {
            const CDRect& stored = doc->m_zoomRing[static_cast<size_t>(i)];
            const bool usable = std::isfinite(stored.Width()) && std::isfinite(stored.Height()) &&
                                stored.Width() >= kMinZoomBox && stored.Height() >= kMinZoomBox;
            m_zoomRing[static_cast<size_t>(i)] = usable ? stored : start;
        }
        m_zoomIndex = std::clamp(doc->m_zoomIndex, 0, kZoomRingEntries - 1);
        doc->m_zoomRingValid = 0;
    } else {
        m_zoomRing.fill(start);
        m_zoomIndex = 0;
    }
    ApplyZoom();
    Invalidate(TRUE);
    // The first view measures the room a drawing has beside the two left-hand tool boxes; the
    // font design's frame grid is laid out for that shape.
    viewframe::NoteFirstView(ClientRect());
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    DeviceToDrawing(cursor, &m_cursorPoint);
    m_lastRubberPoint = m_cursorPoint;
}

void COrlaView::OnActivateView(BOOL activate, CView* activated, CView* deactivated)
{
    CScrollView::OnActivateView(activate, activated, deactivated);
    if (!activate)
        return;
    StoreZoomRing();
    if (COrlaDoc* doc = GetDocument())
        doc->OnViewActivated();
}

void COrlaView::OnSize(UINT type, int cx, int cy)
{
    CScrollView::OnSize(type, cx, cy);
    if (!GetDocument())
        return;
    ApplyZoom();
    Invalidate(TRUE);
}

void COrlaView::StoreZoomRing()
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->m_zoomIndex = m_zoomIndex;
    for (int i = 0; i < kZoomRingEntries; ++i)
        doc->m_zoomRing[static_cast<size_t>(i)] = m_zoomRing[static_cast<size_t>(i)];
}

void COrlaView::DeviceToDrawing(const POINT& device, CDPoint* out) const
{
    POINT logical = device;
    DPtoLP(&logical);
    CIV::DeviceToWorldPoints(&logical, out, 1, m_screen.m_map);
}

void COrlaView::DrawingToDevice(const CDPoint& drawing, POINT* out) const
{
    CIV::WorldToDevicePoints(&drawing, out, 1, m_screen.m_map);
    LPtoDP(out);
}

void COrlaView::SetDrawLimits(CDrawParams* ctx)
{
    RECT client = ClientRect();
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    DPtoLP(&corners[0]);
    DPtoLP(&corners[1]);
    CDRect update;
    CIV::DeviceToWorldRect(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, update, ctx->m_map);
    update.ScaleAboutCentre(kUpdateRectGrowth, kUpdateRectGrowth);
    ctx->m_updateRect = update;
    CDRect limits = m_viewRect;
    limits.ScaleAboutCentre(kLimitsRectGrowth, kLimitsRectGrowth);
    ctx->m_limitsRect = limits;
}

void COrlaView::InvalidateDeviceRect(RECT rect)
{
    const RECT client = ClientRect();
    rect.left = std::max(rect.left, client.left);
    rect.top = std::max(rect.top, client.top);
    rect.right = std::min(rect.right, client.right);
    rect.bottom = std::min(rect.bottom, client.bottom);
    if (rect.left < rect.right && rect.top < rect.bottom)
        InvalidateRect(&rect, FALSE);
}

void COrlaView::InvalidateDrawingRect(const CDRect& rect, BOOL updateNow, int left, int right, int bottom, int top)
{
    POINT a{}, b{};
    DrawingToDevice(CDPoint(rect.left, rect.top), &a);
    DrawingToDevice(CDPoint(rect.right, rect.bottom), &b);
    InvalidateDeviceRect(RECT{std::min(a.x, b.x) - left, std::min(a.y, b.y) - top, std::max(a.x, b.x) + right,
                              std::max(a.y, b.y) + bottom});
    if (updateNow)
        UpdateWindow();
}

// ---- the document's requests ----------------------------------------------------------------

int COrlaView::RedrawRect(const CDRect& rect, int mode, int left, int right, int bottom, int top)
{
    InvalidateDrawingRect(rect, mode != 0, left, right, bottom, top);
    return 1;
}

int COrlaView::RedrawAll()
{
    Invalidate(FALSE);
    return 1;
}

int COrlaView::UpdateNow()
{
    UpdateWindow();
    return 1;
}

int COrlaView::RefreshView()
{
    Invalidate(FALSE);
    return 1;
}

int COrlaView::ResetRubberBand()
{
    EraseRubberBand();
    return 1;
}

int COrlaView::ShowPoint(const CDPoint& point)
{
    const COrlaDoc* doc = GetDocument();
    SetRubberBand(point, doc ? doc->EditState().rubberKind : 0);
    return 1;
}
