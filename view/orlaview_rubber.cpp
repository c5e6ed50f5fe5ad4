// The rubber band of the running tool: a few inverted lines and the cursor mark, stored in
// logical pixels and drawn at the end of every paint with the inverting raster operation.
// Moving the band repaints the pixels of the old and the new band, so the inversion never
// accumulates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/core/fontdesignstate.h"
#include "document/core/docids.h"
#include "document/core/orladoc.h"
#include "document/tools/selecttool.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/cornertools.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "document/tools/nodeedittools.h"
#include "fills/makelogpen.h"
#include "foundation/civ.h"
#include "platform/base/exceptions.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "text/kvfont.h"
#include "view/orlaview.h"

namespace {

// Kinds drawn as an axis-parallel box from the first corner to the point.
bool IsBoxKind(int kind)
{
    switch (kind) {
    case 4: case 5: case 61: case 62: case 64: case 66: case 68:
        return true;
    default:
        return false;
    }
}

bool IsGreyKind(int kind) { return kind >= 62 && kind <= 72; }

// Cursor Setup's colour choice: 0 "Match drawing colour", 1 "Fixed".
constexpr int kCursorColourFixed = 1;

// The transform frame's drags: an edge of the frame, the moved frame, its centre and the turn.
constexpr int kRubberEdgeY1 = 63;     // bottom edge: the frame's height follows the point
constexpr int kRubberEdgeX1 = 65;     // right edge: the width follows
constexpr int kRubberEdgeY2 = 67;     // top edge
constexpr int kRubberEdgeX2 = 69;     // left edge
constexpr int kRubberMoveFrame = 70;
constexpr int kRubberMoveCentre = 71;
constexpr int kRubberRotateFrame = 72;
bool IsEdgeKind(int kind)
{
    return kind == kRubberEdgeY1 || kind == kRubberEdgeX1 || kind == kRubberEdgeY2 || kind == kRubberEdgeX2;
}

// A node of the selection in node editing follows the pointer.
constexpr int kRubberNodeDrag = 73;

// Divide Angle's lines from the corner: to the cursor's distance, or of the set length.
bool IsDividerKind(int kind) { return kind == 30 || kind == 31; }

// Kinds with a drawing of their own; every other kind shows the shape the tool is building.
bool DrawsOwnBand(int kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 3: case 30: case 31: case 37: case 73: case 78: case 82: case 83:
        return true;
    default:
        return IsBoxKind(kind) || (kind >= 61 && kind <= 72);
    }
}

// The shape the running tool builds: its chosen ghost, else its first.
const CShape* ToolShape(const COrlaDoc& doc)
{
    const CEditState& e = doc.EditState();
    if (e.ghostCount <= 0)
        return nullptr;
    const int index = e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount ? e.chosenGhost : 0;
    return e.ghosts[static_cast<size_t>(index)];
}

// Extra pixels around a band for its cursor mark.
constexpr int kMarkReach = kLargeCrossArm + kCircleMarkDiameter;

}  // namespace

std::optional<std::array<POINT, 2>> COrlaView::PathGuideOf(int kind) const
{
    const COrlaDoc* doc = GetDocument();
    if (!doc || kind != kRubberKindPathSegment || doc->EditState().ghostCount < kPathGhostsWithGuide)
        return std::nullopt;
    const auto* guide = dynamic_cast<const CFreeLine*>(doc->EditState().ghosts[kPathGhostsWithGuide - 1]);
    const double norm = guide ? guide->a * guide->a + guide->b * guide->b : 0.0;
    if (norm <= 0.0)
        return std::nullopt;
    // The point of the line nearest the middle of the view, and one a view's width on along it.
    const CDPoint middle((m_viewRect.left + m_viewRect.right) / 2, (m_viewRect.top + m_viewRect.bottom) / 2);
    const double off = (guide->a * middle.x + guide->b * middle.y + guide->c) / norm;
    CDPoint world[2];
    world[0] = CDPoint(middle.x - off * guide->a, middle.y - off * guide->b);
    const double reach = std::max(std::fabs(m_viewRect.right - m_viewRect.left), std::fabs(m_viewRect.top - m_viewRect.bottom));
    const double length = std::sqrt(norm);
    world[1] = CDPoint(world[0].x - guide->b / length * reach, world[0].y + guide->a / length * reach);
    POINT device[2];
    CIV::WorldToDevicePoints(world, device, 2, m_screen.m_map);
    const double dx = device[1].x - device[0].x;
    const double dy = device[1].y - device[0].y;
    const double step = std::hypot(dx, dy);
    if (step < 1.0)
        return std::nullopt;
    // Far enough both ways to cross the whole client area; the drawing clips it.
    const double across = 2.0 * (std::abs(m_logicalClient.right - m_logicalClient.left) +
                                 std::abs(m_logicalClient.bottom - m_logicalClient.top)) + step;
    const auto at = [&](double t) {
        return POINT{static_cast<LONG>(std::lround(device[0].x + dx / step * t)),
                     static_cast<LONG>(std::lround(device[0].y + dy / step * t))};
    };
    return std::array<POINT, 2>{at(-across), at(across)};
}

void COrlaView::SetRubberBand(const CDPoint& point, int kind)
{
    const COrlaDoc* doc = GetDocument();
    // An edge drag while attaching also shows the pointer's own place, which moves on its own.
    const bool followsPointer =
        (IsEdgeKind(kind) || kind == 82) && doc && doc->m_drawSet.m_attach.m_attachOn;
    if (point.Equals(m_lastRubberPoint) && kind == m_rubberKind && kind != 82 && !followsPointer)
        return;

    // Pen colour: the current pen's, black for a white pen; the band colour without a pen.
    COLORREF colour = kRubberBandColour;
    if (doc && !doc->m_drawVar.m_pen.IsNone())
        colour = doc->m_drawVar.m_pen.m_colour;
    if (colour == RGB(255, 255, 255))
        colour = RGB(0, 0, 0);
    // Cursor Setup's fixed colour stands for the drawing's, for the pen and the fill alike.
    const CDrawDisplay* display = doc ? doc->Display() : nullptr;
    const bool fixedColour = display && display->m_cursorColourMode == kCursorColourFixed;
    if (doc && doc->EditState().ghostHighlight)
        colour = kHighlightColour;   // a construction the tool shows apart from the shape it makes
    else if (fixedColour)
        colour = display->m_cursorColour;
    if (kind == kRubberWidthControl)
        colour = kWidthDragColour;
    else if (kind == 4 || kind == 5)
        colour = RGB(0, 0, 0);
    else if (kind == 61)
        colour = kHighlightColour;
    else if (IsGreyKind(kind))
        // The frame drags show in Cursor Setup's fill colour, grey unless the user chose another.
        colour = display ? display->m_cursorFillColour : kGreyBandColour;

    std::vector<CDPoint> world(2);
    int count = 0;
    if (kind == 0) {
        count = 0;
    } else if (IsDividerKind(kind) && doc) {
        // The lines that divide an angle, as they would go at the point.
        CCornerTools::DividerPoints(ContextOf(*GetDocument()), point, world, m_rubberPoints.size());
        count = static_cast<int>(world.size());
        if (count == 0) {
            world.assign(1, point);
            count = 1;
        }
    } else if (kind == 3 && doc) {
        world = {doc->ToolState().points[0], point};
        count = 2;
    } else if (IsBoxKind(kind) && doc) {
        world = {doc->ToolState().points[0], point};
        count = 2;
    } else if (IsEdgeKind(kind) && doc) {
        // The frame with the dragged edge at the point; the other edges stay.
        const CDPoint& fixed = doc->ToolState().points[0];
        const CDPoint& far = doc->ToolState().points[1];
        const bool alongY = kind == kRubberEdgeY1 || kind == kRubberEdgeY2;
        world = {fixed, alongY ? CDPoint(far.x, point.y) : CDPoint(point.x, far.y), point, m_cursorPoint};
        count = 4;
    } else if (kind == kRubberMoveFrame && doc) {
        // The frame as it would lie with the pointer at the point: its sides keep their distance
        // from the pointer as at the press.
        const CDRect& frame = doc->SelectionState().TransformFrame().FrameRect();
        const CDPoint& pressed = doc->ToolState().points[0];
        const double dx = point.x - pressed.x;
        const double dy = point.y - pressed.y;
        world = {point, CDPoint(frame.left + dx, frame.bottom + dy), CDPoint(frame.right + dx, frame.top + dy)};
        count = 3;
    } else if (kind == kRubberRotateFrame && doc) {
        // The frame's corners turned about its centre by the angle the pointer has turned.
        const CDPoint& centre = doc->SelectionState().TransformFrame().m_centre;
        const CSelectTool* select = doc->Tools().Find<CSelectTool>();
        const double turn = std::atan2(point.y - centre.y, point.x - centre.x) - (select ? select->StartAngle() : 0.0);
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        world = {point, centre};
        for (int i = 1; i <= 4; ++i) {
            const CDPoint& p = doc->ToolState().points[static_cast<size_t>(i)];
            const double dx = p.x - centre.x;
            const double dy = p.y - centre.y;
            world.emplace_back(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
        }
        count = static_cast<int>(world.size());
    } else if (kind == kRubberKindToolPoint && doc && doc->EditState().distortShown) {
        // The distort frame as it would be with the dragged corner here, closed on its first corner;
        // the dragged corner comes last so that the cursor mark sits on it.
        const int moved = doc->EditState().handleIndex;
        world.clear();
        for (int i = 1; i <= kDistortCornerCount; ++i) {
            const int corner = (moved + i) % kDistortCornerCount;
            world.push_back(corner == moved ? point : doc->ToolState().points[static_cast<size_t>(corner)]);
        }
        world.insert(world.begin(), world.back());
        count = static_cast<int>(world.size());
    } else {
        world[0] = point;
        count = 1;
    }
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        CIV::WorldToDevicePoints(&world[static_cast<size_t>(i)], &device[static_cast<size_t>(i)], 1, m_screen.m_map);

    // A copy of the tool's shape as it now follows the point; the document changes its own
    // ghost in place, so the copy is what the next paint erases.
    std::unique_ptr<CShape> ghost;
    if (doc && !DrawsOwnBand(kind)) {
        if (const CShape* shape = ToolShape(*doc))
            ghost.reset(dynamic_cast<CShape*>(shape->Duplicate()));
        if (ghost && fixedColour && !doc->EditState().ghostHighlight) {
            CShapePen pen = ghost->GetPen();
            pen.m_colour = display->m_cursorColour;
            ghost->SetPen(pen);
            if (!ghost->GetBrush().IsEmpty()) {
                CShapeBrush fill;
                fill.SetSolidColour(display->m_cursorFillColour);
                ghost->SetBrush(fill);
            }
        }
    }

    CDRect nodeGhostExtent;
    const BOOL nodeGhost = kind == kRubberNodeDrag && GetDocument() &&
        CNodeEditTools::DragGhostExtent(ContextOf(*GetDocument()), point, &nodeGhostExtent);

    // The width markers of the Font Grid follow the point sideways, within their characters' frames.
    std::shared_ptr<CWidthDragRequest> widthGhost;
    CDRect widthGhostExtent;
    const CFontDesignTools* fontTools = doc ? doc->Tools().Find<CFontDesignTools>() : nullptr;
    if (kind == kRubberWidthControl && fontTools) {
        const CKVFont& font = doc->FontDesign().Font();
        const CWidthDragRequest& drag = fontTools->WidthDrag();
        widthGhost = std::make_shared<CWidthDragRequest>();
        widthGhost->mode = drag.mode;
        widthGhost->start = drag.start;
        for (POSITION pos = drag.points.GetHeadPosition(); pos;)
            widthGhost->points.AddUnique(*drag.points.GetNextPoint(pos));
        CDPoint left, right;
        font.GetWidthDragLimits(*widthGhost, &left, &right, nullptr);
        widthGhost->current = CDPoint(std::clamp(point.x, left.x, std::max(left.x, right.x)), point.y);
        if (font.GetWidthMarkersExtent(&widthGhostExtent)) {
            const double dx = widthGhost->current.x - widthGhost->start.x;
            const double dy = widthGhost->current.y - widthGhost->start.y;
            widthGhostExtent = CDRect(widthGhostExtent.left + dx, widthGhostExtent.top + dy,
                                      widthGhostExtent.right + dx, widthGhostExtent.bottom + dy);
        } else {
            widthGhost.reset();
        }
    }

    // The guide stands still while the band moves: the view is drawn again only when it comes,
    // goes or moves.
    const std::optional<std::array<POINT, 2>> guide = PathGuideOf(kind);
    const auto samePoints = [](const std::array<POINT, 2>& p, const std::array<POINT, 2>& q) {
        return p[0].x == q[0].x && p[0].y == q[0].y && p[1].x == q[1].x && p[1].y == q[1].y;
    };
    if (guide.has_value() != m_rubberGuide.has_value() || (guide && !samePoints(*guide, *m_rubberGuide)))
        InvalidateDeviceRect(ClientRect());
    m_rubberGuide = guide;

    if (!ghost && !m_rubberGhost && !widthGhost && kind == m_rubberKind && count == m_rubberCount && count > 1 &&
        std::equal(device.begin(), device.begin() + count, m_rubberPoints.begin(),
                   [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; })) {
        m_lastRubberPoint = point;
        return;
    }
    const RECT before = RubberBandBounds();
    m_rubberKind = kind;
    m_rubberCount = count;
    m_rubberColour = colour;
    m_rubberVisible = TRUE;
    std::copy(device.begin(), device.begin() + count, m_rubberPoints.begin());
    m_rubberGhost = std::move(ghost);
    m_nodeGhostShown = nodeGhost;
    m_nodeGhostExtent = nodeGhostExtent;
    m_widthGhost = std::move(widthGhost);
    m_widthGhostExtent = widthGhostExtent;
    m_lastRubberPoint = point;
    InvalidateDeviceRect(before);
    InvalidateDeviceRect(RubberBandBounds());
}

RECT COrlaView::RubberBandBounds() const
{
    if (m_rubberKind == 0 || m_rubberCount == 0)
        return RECT{};
    RECT r{m_rubberPoints[0].x, m_rubberPoints[0].y, m_rubberPoints[0].x, m_rubberPoints[0].y};
    for (int i = 1; i < m_rubberCount; ++i) {
        const POINT& p = m_rubberPoints[static_cast<size_t>(i)];
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    r = RECT{r.left - kMarkReach, r.top - kMarkReach, r.right + kMarkReach + 1, r.bottom + kMarkReach + 1};
    // A pen a pixel wide or a rounding of the mapping reaches just past a ghost's extent; the
    // node drag's ghost also shows handles round its nodes.
    const auto takeIn = [&r, this](const CDRect& extent, int margin) {
        RECT ghost{};
        if (!CIV::WorldToDeviceRect(extent, ghost, m_screen.m_map))
            return;
        r.left = std::min({r.left, ghost.left - margin, ghost.right - margin});
        r.right = std::max({r.right, ghost.left + margin + 1, ghost.right + margin + 1});
        r.top = std::min({r.top, ghost.top - margin, ghost.bottom - margin});
        r.bottom = std::max({r.bottom, ghost.top + margin + 1, ghost.bottom + margin + 1});
    };
    constexpr int kGhostMargin = 3;
    CDRect extent;
    if (m_rubberGhost && m_rubberGhost->GetExtentWithPen(&extent))
        takeIn(extent, kGhostMargin);
    if (m_rubberKind == kRubberNodeDrag && m_nodeGhostShown)
        takeIn(m_nodeGhostExtent, kGhostMargin + m_drawSettings.handleSize);
    if (m_rubberKind == kRubberWidthControl && m_widthGhost)
        takeIn(m_widthGhostExtent, kGhostMargin);
    // Logical to client pixels.
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    LPtoDP(&a);
    LPtoDP(&b);
    // A full-screen cross reaches every edge.
    const COrlaDoc* doc = GetDocument();
    if (doc && doc->Display() && doc->Display()->m_cursorType == kCursorCrossHairs)
        return ClientRect();
    return RECT{a.x, a.y, b.x, b.y};
}

void COrlaView::EraseRubberBand()
{
    if (m_rubberKind == 0)
        return;
    InvalidateDeviceRect(RubberBandBounds());
    if (m_rubberGuide)
        InvalidateDeviceRect(ClientRect());
    m_rubberGuide.reset();
    m_rubberKind = 0;
    m_rubberCount = 0;
    m_rubberGhost.reset();
    m_nodeGhostShown = FALSE;
    m_widthGhost.reset();
}

void COrlaView::DrawRubberBand(CDC* dc)
{
    if (m_rubberKind == 0 || m_rubberCount == 0 || !m_rubberVisible)
        return;
    CPen pen(PS_SOLID, 0, m_rubberColour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    if (m_rubberGhost)
        DrawRubberGhost(dc);
    if (m_rubberGuide) {
        dc->MoveTo((*m_rubberGuide)[0].x, (*m_rubberGuide)[0].y);
        dc->LineTo((*m_rubberGuide)[1].x, (*m_rubberGuide)[1].y);
    }
    if (m_rubberKind == kRubberNodeDrag && m_nodeGhostShown)
        DrawNodeDragGhost(dc);
    const POINT& a = m_rubberPoints[0];
    if (m_rubberKind == kRubberWidthControl) {
        // The dragged markers, a level line through the point as wide as the cursor cross, and
        // the attach box when attaching.
        if (m_widthGhost)
            DrawWidthDragGhost(dc);
        dc->MoveTo(a.x - kSmallCrossArm, a.y);
        dc->LineTo(a.x + kSmallCrossArm + 1, a.y);
        const COrlaDoc* doc = GetDocument();
        if (doc && doc->m_drawSet.m_attach.m_attachOn)
            DrawCursorMark(dc, a, TRUE);
        RestoreBandPen(dc, oldRop, oldBrush, oldPen);
        return;
    }
    POINT mark = a;
    if (IsDividerKind(m_rubberKind) && m_rubberCount >= 2) {
        for (int i = 0; i + 1 < m_rubberCount; i += 2)
            dc->Polyline(&m_rubberPoints[static_cast<size_t>(i)], 2);
        mark = m_rubberPoints[static_cast<size_t>(m_rubberCount - 1)];
    } else if (m_rubberKind == 3 && m_rubberCount == 2) {
        dc->Polyline(m_rubberPoints.data(), 2);
        mark = m_rubberPoints[1];
    } else if (m_rubberKind == kRubberKindToolPoint && m_rubberCount > 2) {
        dc->Polyline(m_rubberPoints.data(), m_rubberCount);
        mark = m_rubberPoints[static_cast<size_t>(m_rubberCount - 1)];
    } else if (IsBoxKind(m_rubberKind) && m_rubberCount == 2) {
        DrawBandBox(dc, a, m_rubberPoints[1]);
        mark = m_rubberPoints[1];
    } else if (IsEdgeKind(m_rubberKind) && m_rubberCount == 4) {
        DrawBandBox(dc, a, m_rubberPoints[1]);
        DrawCursorMark(dc, m_rubberPoints[2], FALSE);
        // Attaching moves the edge to the found point; the pointer keeps its own mark.
        const COrlaDoc* doc = GetDocument();
        if (doc && doc->m_drawSet.m_attach.m_attachOn)
            DrawCursorMark(dc, m_rubberPoints[3], TRUE);
        RestoreBandPen(dc, oldRop, oldBrush, oldPen);
        return;
    } else if (m_rubberKind == kRubberMoveFrame && m_rubberCount == 3) {
        DrawBandBox(dc, m_rubberPoints[1], m_rubberPoints[2]);
    } else if (m_rubberKind == kRubberMoveCentre) {
        constexpr int half = kSquareMarkSize / 2;
        const POINT square[5] = {{a.x - half, a.y - half}, {a.x + half, a.y - half}, {a.x + half, a.y + half},
                                 {a.x - half, a.y + half}, {a.x - half, a.y - half}};
        dc->Polyline(square, 5);
    } else if (m_rubberKind == kRubberRotateFrame && m_rubberCount == 6) {
        dc->Polyline(&m_rubberPoints[0], 2);
        const POINT quad[5] = {m_rubberPoints[2], m_rubberPoints[3], m_rubberPoints[4], m_rubberPoints[5],
                               m_rubberPoints[2]};
        dc->Polyline(quad, 5);
    }
    if (m_rubberKind == 83)
        DrawCircleCursorMark(dc, mark, FALSE);
    else
        DrawCursorMark(dc, mark, m_rubberKind == 1 || m_rubberKind == 2);
    RestoreBandPen(dc, oldRop, oldBrush, oldPen);
}

void COrlaView::RestoreBandPen(CDC* dc, int oldRop, CGdiObject* oldBrush, CPen* oldPen)
{
    dc->SetROP2(oldRop);
    if (oldBrush)
        dc->SelectObject(static_cast<CBrush*>(oldBrush));
    dc->SelectObject(oldPen);
}

void COrlaView::DrawBandBox(CDC* dc, POINT a, POINT b)
{
    if (a.x == b.x || a.y == b.y) {
        const POINT line[2] = {a, b};
        dc->Polyline(line, 2);
        return;
    }
    const POINT box[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    dc->Polyline(box, 5);
}

BOOL COrlaView::DrawAttachMark(CDC* dc, POINT at, BOOL withAttachBox)
{
    const COrlaDoc* doc = GetDocument();
    if (!doc || !doc->m_drawSet.m_attach.m_attachOn || !doc->EditState().attachFound)
        return FALSE;
    if (withAttachBox) {
        const int half = doc->m_drawSet.m_attach.m_targetPixels;
        dc->SetPixel(at, m_rubberColour);
        const POINT box[5] = {{at.x - half, at.y - half}, {at.x + half, at.y - half}, {at.x + half, at.y + half},
                              {at.x - half, at.y + half}, {at.x - half, at.y - half}};
        dc->Polyline(box, 5);
    }
    return TRUE;
}

void COrlaView::DrawCursorMark(CDC* dc, POINT at, BOOL withAttachBox)
{
    if (DrawAttachMark(dc, at, withAttachBox))
        return;
    const COrlaDoc* doc = GetDocument();
    const CDrawDisplay* display = doc ? doc->Display() : nullptr;
    const int type = display ? display->m_cursorType : kCursorSmallCross;
    if (type == kCursorDot) {
        dc->SetPixel(at, m_rubberColour);
        return;
    }
    int arm = type == kCursorLargeCross ? kLargeCrossArm : kSmallCrossArm;
    if (type == kCursorCrossHairs) {
        const RECT client = ClientRect();
        arm = std::max(client.right, client.bottom) * 2;
        dc->MoveTo(at.x, at.y - arm);
        dc->LineTo(at.x, at.y + arm);
        dc->MoveTo(at.x - arm, at.y);
        dc->LineTo(at.x + arm, at.y);
        return;
    }
    dc->MoveTo(at.x, at.y - arm);
    dc->LineTo(at.x, at.y + arm + 1);
    dc->MoveTo(at.x - arm, at.y);
    dc->LineTo(at.x + arm + 1, at.y);
}

void COrlaView::DrawCircleCursorMark(CDC* dc, POINT at, BOOL withAttachBox)
{
    if (DrawAttachMark(dc, at, withAttachBox))
        return;
    const int half = kCircleMarkDiameter / 2;
    dc->Ellipse(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1);
    dc->MoveTo(at.x, at.y - half);
    dc->LineTo(at.x, at.y + half + 1);
    dc->MoveTo(at.x - half, at.y);
    dc->LineTo(at.x + half + 1, at.y);
}

void COrlaView::DrawWidthDragGhost(CDC* dc)
{
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    CDrawParams ghost(&m_drawSettings);
    ghost = m_screen;
    ghost.m_pDC = dc;
    ghost.m_rubberBand = 1;
    ghost.m_gdiPlus = 0;
    ghost.m_colourMode = kColourSingle;
    ghost.m_colourInForce = m_rubberColour;
    ghost.m_drawMode = kDrawNormal;
    ghost.m_continuation = 0;
    ghost.m_updateRect = m_widthGhostExtent;
    ghost.m_limitsRect = m_widthGhostExtent;
    doc->FontDesign().Font().DrawDraggedWidthMarkers(&ghost, *m_widthGhost);
    ghost.m_pDC = nullptr;
}

void COrlaView::DrawRubberGhost(CDC* dc)
{
    CDRect extent;
    if (!m_rubberGhost->GetExtentWithPen(&extent))
        return;
    CDrawParams ghost(&m_drawSettings);
    ghost = m_screen;
    ghost.m_pDC = dc;
    ghost.m_rubberBand = 1;
    ghost.m_gdiPlus = 0;
    ghost.m_colourMode = 0;
    ghost.m_drawMode = kDrawNormal;
    // The ghost is a figure of its own, whatever the view's last drawing left behind.
    ghost.m_continuation = 0;
    ghost.m_updateRect = extent;
    ghost.m_limitsRect = extent;
    try {
        m_rubberGhost->Draw(&ghost);
    } catch (const CException&) {
        // A ghost that cannot draw leaves only the cursor mark.
    }
    ghost.m_pDC = nullptr;
}

void COrlaView::DrawNodeDragGhost(CDC* dc)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    CDrawParams ghost(&m_drawSettings);
    ghost = m_screen;
    ghost.m_pDC = dc;
    ghost.m_rubberBand = 1;
    ghost.m_gdiPlus = 0;
    ghost.m_colourMode = 0;
    ghost.m_drawMode = kDrawNormal;
    ghost.m_updateRect = m_nodeGhostExtent;
    ghost.m_limitsRect = m_nodeGhostExtent;
    try {
        CNodeEditTools::DrawDragGhost(ContextOf(*doc), &ghost, m_lastRubberPoint);
    } catch (const CException&) {
        // A ghost that cannot draw leaves only the cursor mark.
    }
    ghost.m_pDC = nullptr;
}
