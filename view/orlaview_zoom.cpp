// The zoom ring, the fit of its current entry to the client area, the screen mapping and the
// scroll ranges, and the zoom commands.
#include <algorithm>
#include <cmath>

#include "dialogs/setup/zoommagdlg.h"
#include "document/core/docids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "foundation/promptids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/cwnd.h"
#include "view/orlaview.h"
#include "view/zoomfit.h"

// Keeps a ring of zoom rectangles in drawing units and derives the screen mapping and scroll
// ranges from the entry at m_zoomIndex. A zoom command works out a rectangle and offers it to
// PushZoom, which refuses one that is too small or equal to the current entry and otherwise
// advances the index, overwriting what stood there. Only after a successful push do the callers
// run ApplyZoom and then invalidate the view. ApplyZoom fits the entry to the client area, sets
// the scale and tolerances, and ends in UpdateScrollRanges, which needs that scale to place the
// origin and the scroll bars.
BOOL COrlaView::PushZoom(const CDRect& rect)
{
    if (rect.Width() < kMinZoomBox || rect.Height() < kMinZoomBox) {
        Beep();
        if (COrlaDoc* doc = GetDocument(); doc && doc->Frame())
            doc->Frame()->MessageBoxId(kStrZoomBoxTooSmall, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (rect.Equals(m_zoomRing[static_cast<size_t>(m_zoomIndex)]))
        return FALSE;
    m_zoomIndex = (m_zoomIndex + 1) % kZoomRingEntries;
    m_zoomRing[static_cast<size_t>(m_zoomIndex)] = rect;
    StoreZoomRing();
    return TRUE;
}

// Widens or narrows the rectangle by the zoom margin before it enters the ring, so the stored
// entry already includes the margin and ApplyZoom adds none.
void COrlaView::ZoomToRect(const CDRect& rect)
{
    CDRect scaled = rect;
    scaled.ScaleAboutCentre(m_zoomMargin, m_zoomMargin);
    if (PushZoom(scaled)) {
        ApplyZoom();
        Invalidate(TRUE);
    }
}

// Needs a client area of at least one pixel each way and an entry no smaller than kMinZoomBox;
// otherwise it returns with the old view rectangle and mapping still in force.
void COrlaView::ApplyZoom()
{
    const RECT client = ClientRect();
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    if (cw >= 1 && ch >= 1)
        SetScrollSizes(MM_TEXT, SIZE{2 * cw, 2 * ch});
    const CDRect& entry = m_zoomRing[static_cast<size_t>(m_zoomIndex)];
    if (cw < 1 || ch < 1 || entry.Height() < kMinZoomBox || entry.Width() < kMinZoomBox)
        return;
    m_viewRect = FitToClient(entry, cw, ch);
    PrepareScreenContext();
    CDeviceMapping& m = m_screen.m_map;
    // Drawing units per pixel, negative in y because pixels count downwards. A view of 200 by 150
    // on 800 by 600 pixels gives 0.25 and -0.25, and the inverses 4 and -4. This has to precede
    // UseRedrawSteps, which converts pixel steps into drawing units.
    m.deviceToWorldX = m_viewRect.Width() / cw;
    m.deviceToWorldY = m_viewRect.Height() / -ch;
    m.worldToDeviceX = 1.0 / m.deviceToWorldX;
    m.worldToDeviceY = 1.0 / m.deviceToWorldY;
    const CDrawDisplay* display = GetDocument() ? GetDocument()->Display() : nullptr;
    UseRedrawSteps(display ? display->m_redrawStep1 : 1, display ? display->m_redrawStep2 : 1);
    m_screen.m_tolerances.m_pathSwitchA = 1;
    m_screen.m_tolerances.m_pathSwitchB = 0;
    UpdateScrollRanges();
}

void COrlaView::SetPixelTolerances(double a, double b)
{
    m_screen.m_tolerances.m_absTolA = a * m_screen.PixelWorldX();
    m_screen.m_tolerances.m_absTolB = b * m_screen.PixelWorldX();
}

// One step above 1 is enough to make the drawing coarse: steps 1 and 4 switch off both relative
// tolerances and exact arcs, while 1 and 1 keep both.
void COrlaView::UseRedrawSteps(int step1, int step2)
{
    SetPixelTolerances(step1, step2);
    const BOOL coarse = step1 > 1 || step2 > 1;
    // Coarse steps chord arcs and Bezier curves too, at the pixel tolerances rather than at a
    // fraction of each curve's size.
    m_screen.m_tolerances.m_relative = coarse ? 0 : 1;
    m_screen.m_exactArcs = coarse ? 0 : 1;
}

// The steps given here last until the next ApplyZoom, which takes them from the display settings
// again.
int COrlaView::Rescale(int step1, int step2)
{
    UseRedrawSteps(step1, step2);
    Invalidate(TRUE);
    return 1;
}

void COrlaView::UpdateScrollRanges()
{
    const RECT client = ClientRect();
    if (client.left == 0 && client.top == 0 && client.right == 0 && client.bottom == 0)
        return;
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    CDRect extent = MediaRect();
    if (const COrlaDoc* doc = GetDocument()) {
        doc->GetScrollExtent(&extent);
        // ---- font design: the Font Grid can be scrolled to in full
        if (doc->FontDesign().Font().m_showFrames && !doc->FontDesign().Font().FrameGroups().IsEmpty())
            extent.UnionWith(doc->FontDesign().Font().StoredExtent());
    }
    CDeviceMapping& m = m_screen.m_map;
    // Horizontal pixels grow with x; vertical ones grow downwards, from the top of the extent.
    const ScrollAxis h = LayoutScrollAxis(extent.left, extent.right, m_viewRect.left, m_viewRect.Width(),
                                          m.worldToDeviceX, cw);
    // The y values are negated so that this axis also runs upwards in value from its start, as the
    // horizontal one does; the scale is made positive to match.
    const ScrollAxis v = LayoutScrollAxis(-extent.top, -extent.bottom, -m_viewRect.top, m_viewRect.Height(),
                                          std::fabs(m.worldToDeviceY), ch);
    // Chooses the origin so that the pixel at the scroll position falls on the view's left or top
    // edge. With left 50, position 400 and 0.25 units per pixel the origin is -50, and pixel 400
    // lies at -50 + 100 = 50.
    m.worldOriginX = m_viewRect.left - h.position * m.deviceToWorldX;
    m.worldOriginY = m_viewRect.top - v.position * m.deviceToWorldY;
    const SIZE total{h.total, v.total};
    const SIZE page{static_cast<LONG>(kPageStep * cw), static_cast<LONG>(kPageStep * ch)};
    SIZE line{cw / kLineStepDivisor, ch / kLineStepDivisor};
    // Both line steps cover the same drawing distance, the larger of the two.
    const double lx = line.cx * m.deviceToWorldX;
    const double ly = line.cy * std::fabs(m.deviceToWorldY);
    // With 0.25 units per pixel both ways, line steps of 40 and 30 pixels cover 10 and 7.5 units,
    // so the vertical step is raised to 10 * 4 = 40 pixels.
    if (lx < ly)
        line.cx = static_cast<LONG>(std::lround(ly * m.worldToDeviceX));
    else if (ly < lx)
        line.cy = static_cast<LONG>(std::lround(lx * std::fabs(m.worldToDeviceY)));
    SetScrollSizes(MM_TEXT, total, page, line);
    ScrollToPosition(POINT{h.position, v.position});
    SetScrollSizes(MM_TEXT, total, page, line);
    // Converted only after scrolling, since the logical coordinates of the client corners depend
    // on the scroll position.
    POINT a{client.left, client.top}, b{client.right, client.bottom};
    DPtoLP(&a);
    DPtoLP(&b);
    m_logicalClient = RECT{a.x, a.y, b.x, b.y};
}

void COrlaView::ZoomToLayoutRect()
{
    // A board laid out on its board area shows the design guide; every other sheet shows the media.
    const COrlaDoc* doc = GetDocument();
    const bool guide = doc && doc->m_drawSet.m_layoutSource == kLayoutSourceBoardArea;
    ZoomToRect(guide ? DesignGuideRect() : MediaRect());
    if (COrlaDoc* doc = GetDocument())
        doc->RedrawAllViews();
}

int COrlaView::ZoomToLayout()
{
    ZoomToLayoutRect();
    return 1;
}

void COrlaView::ZoomLast()
{
    // Adding the ring size less one steps back without a negative remainder: index 0 wraps to the
    // last entry. The entry left behind is the one the next PushZoom overwrites.
    m_zoomIndex = (m_zoomIndex + kZoomRingEntries - 1) % kZoomRingEntries;
    StoreZoomRing();
    ApplyZoom();
    Invalidate(TRUE);
}

// A factor above 1 enlarges the rectangle and so zooms out; 0.5 halves it and shows the drawing at
// twice the size. The zoom margin is not applied, so repeated steps do not pile it up.
void COrlaView::ZoomScaled(double factor)
{
    CDRect rect = m_zoomRing[static_cast<size_t>(m_zoomIndex)];
    rect.ScaleAboutCentre(factor, factor);
    if (factor > 1.0) {
        // What the window would show of the new entry, which fills one direction and more of the
        // other.
        const RECT client = ClientRect();
        const int cw = client.right - client.left;
        const int ch = client.bottom - client.top;
        const CDRect shown = cw >= 1 && ch >= 1 ? FitToClient(rect, cw, ch) : rect;
        const double narrower = std::min(std::fabs(shown.Width()), std::fabs(shown.Height()));
        // Written as a negated comparison so that a result that is not a number is refused as
        // well.
        if (!(narrower <= kMaxZoomView)) {
            Beep();
            return;
        }
    }
    if (PushZoom(rect)) {
        ApplyZoom();
        Invalidate(TRUE);
    }
}

void COrlaView::ZoomByFactor()
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    CZoomMagDlg dlg(doc->m_zoomMagnification, &doc->m_drawSet.m_units, this);
    if (dlg.DoModal() != IDOK)
        return;
    // Stored before zooming, so the dialog offers this factor next time even if the zoom itself is
    // refused.
    doc->m_zoomMagnification = dlg.Factor;
    ZoomScaled(1.0 / dlg.Factor);
}

void COrlaView::ZoomAll()
{
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    CDRect extent;
    doc->m_drawing.m_shapes.GetZoomExtent(&extent);
    // Nodes being edited may stand outside the shapes' own extents.
    if (doc->EditState().nodeEdit) {
        CDRect nodes;
        doc->Selection().GetZoomExtent(&nodes);
        // A null extent is replaced, not united, so that an empty rectangle cannot pull the view
        // towards its own coordinates.
        if (extent.IsNull())
            extent = nodes;
        else if (!nodes.IsNull())
            extent.UnionWith(nodes);
    }
    // ---- font design: the whole Font Grid is in view
    if (doc->FontDesign().Font().m_showFrames && !doc->FontDesign().Font().FrameGroups().IsEmpty()) {
        if (extent.IsNull())
            extent = doc->FontDesign().Font().StoredExtent();
        else
            extent.UnionWith(doc->FontDesign().Font().StoredExtent());
    }
    ZoomToRect(extent.IsNull() ? MediaRect() : extent);
}

void COrlaView::ZoomSelection()
{
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    CDRect extent;
    if (doc->EditState().nodeEdit)
        doc->Selection().GetZoomExtent(&extent);
    else
        doc->Selection().GetExtent(&extent);
    // With nothing to measure the current zoom stays, unlike ZoomAll, which falls back to the
    // media.
    if (!extent.IsNull())
        ZoomToRect(extent);
}

// Called once per tool event, with the progress kept in the tool state's step: 0 sets up, 1 waits
// for the first corner and 2 for the opposite one. Cancel at step 2 goes back to the first corner;
// at step 1 it ends the tool.
void COrlaView::ZoomBoxTool()
{
    constexpr int kPromptFirstCorner = 292;    // "Locate one corner of zoom box"
    constexpr int kPromptSecondCorner = 293;   // "Locate opposite corner of zoom box"
    constexpr int kRubberCross = 2;
    constexpr int kRubberBlackBox = 5;
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    const int event = doc->ToolEvent();
    if (doc->ToolState().step == 1 && event == kEventCancel) {
        if (CDocFrameLink* frame = doc->Frame())
            frame->EndCurrentTool(0);
        return;
    }
    if (doc->ToolState().step == 1 && event == kEventLeftDown) {
        // The box band is drawn from points[0] to the pointer, so the corner is stored before the
        // band becomes a box.
        doc->ToolState().points[0] = doc->ToolState().eventPoint;
        doc->EditState().rubberKind = kRubberBlackBox;
        doc->SetPrompt(kPromptSecondCorner);
        doc->ToolState().step = 2;
        return;
    }
    if (doc->ToolState().step == 2 && event == kEventLeftDown) {
        doc->ShowHelpMessage(IDS_EMPTY_PROMPT);
        CDRect box;
        box.SetFromPoints(doc->ToolState().points[0], doc->ToolState().eventPoint);
        // The band is held in pixels of the present mapping, so it is erased before the zoom
        // changes scale and scroll position.
        EraseRubberBand();
        ZoomToRect(box);
        doc->ToolState().step = 0;
    } else if (doc->ToolState().step == 2 && event == kEventCancel) {
        doc->ToolState().step = 0;
    }
    // Not an else branch: a finished or cancelled box sets step 0 above and is rearmed in the same
    // call, so another box can follow at once. That holds for a box PushZoom refused, too.
    if (doc->ToolState().step == 0) {
        doc->EndOperation(FALSE, FALSE, TRUE, FALSE, TRUE);
        doc->EditState().rubberKind = kRubberCross;
        doc->SetPrompt(kPromptFirstCorner);
        doc->ToolState().step = 1;
    }
}
