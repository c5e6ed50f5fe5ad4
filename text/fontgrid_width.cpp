// The advance markers of the Font Grid: hitting, picking and dragging them to set the widths of
// characters.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/extentunion.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapekinds.h"
#include "text/fontgrid.h"
#include "text/kvfont.h"

namespace {

// Compared on each axis separately, in drawing units. HitWidthMarker adds it to its radius, so
// that a point on the marker hits even without a view, where the radius is 0.
constexpr double kSamePoint = 1e-6;
constexpr int kWidthMarkerHandle = 4;

bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

CDPoint MarkerPoint(const CKVFont& f, const CFontCell& c)
{
    return {c.cell.left + f.m_margin + f.m_cellXOffset + c.glyph->m_advance, c.cell.bottom + f.m_margin + f.m_baseLine};
}

// Mode 0 takes the marker at the start point; in the other modes the request's list decides, so
// its points must match where the markers stand now.
bool TakesPart(const CWidthDragRequest& request, const CDPoint& marker)
{
    return request.mode == 0 ? SamePoint(marker, request.start) : request.points.Contains(marker) != FALSE;
}

void DrawMarkerLine(CDrawParams* ctx, double x, double bottom, double top)
{
    CShapePen pen(kPenStylePlain);
    CShapeBrush none;
    none.SetNone();
    std::unique_ptr<CShape> line(NewStraightLine({x, bottom}, {x, top}, pen, none, kLayerAny));
    if (line)
        line->Draw(ctx);
}

} // namespace

BOOL CKVFont::GetWidthMarkersExtent(CDRect* out) const
{
    CDRect extent;
    bool has = false;
    for (const CFontCell& c : GetCells()) {
        const double x = MarkerPoint(*this, c).x;
        AddToExtent(extent, has, CDRect(x, c.cell.bottom + m_margin + m_frameHeight, x, c.cell.bottom + m_margin));
    }
    if (has && out)
        *out = extent;
    return has;
}

BOOL CKVFont::HitWidthMarker(const CDPoint& point, CDrawParams* view, CDPoint* marker, CDRect* hit,
                             CDPoint* origin) const
{
    const int aperture = view && view->Settings() ? view->Settings()->pickAperture : CDrawSettings().pickAperture;
    const double radius = aperture * 0.5 * (view ? view->PixelWorldX() : 0.0);
    // The strict comparison below lets the nearest marker win and, at equal distance, the first
    // cell. An aperture of 10 pixels at 0.5 units a pixel gives a radius of 2.5.
    double best = radius + kSamePoint;
    const CFontCell* found = nullptr;
    CDPoint foundPoint;
    // Kept in a variable because found points into it after the loop.
    const std::vector<CFontCell> cells = GetCells();
    for (const CFontCell& c : cells) {
        const CDPoint m = MarkerPoint(*this, c);
        const double d = std::hypot(point.x - m.x, point.y - m.y);
        if (d < best) {
            best = d;
            found = &c;
            foundPoint = m;
        }
    }
    if (!found)
        return FALSE;
    if (marker)
        *marker = foundPoint;
    if (hit)
        *hit = CDRect(foundPoint.x - 2 * radius, found->cell.bottom + m_margin + m_frameHeight, foundPoint.x + 2 * radius,
                      found->cell.bottom + m_margin);
    if (origin)
        *origin = CDPoint(found->cell.left + m_margin + m_cellXOffset, foundPoint.y);
    return TRUE;
}

int CKVFont::HitTestWidthMarker(const CDPoint& point, CDrawParams* view, CDPoint* marker) const
{
    return HitWidthMarker(point, view, marker, nullptr, nullptr) ? 3 : -1;
}

void CKVFont::SelectedFramesToWidthMarkers(CDPointList* points, int* failed, CDRect* out)
{
    if (failed)
        *failed = 0;
    points->DeleteAll();
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        if (!c.glyph->m_selected)
            continue;
        // Set anew for each cell, while failed keeps a failure whatever the later cells bring.
        int fail = 0;
        points->AddUnique(MarkerPoint(*this, c), &fail);
        if (fail && failed)
            *failed = 1;
        c.glyph->m_selected = 0;
        RebuildFrameGroup(c.glyph);
        AddToExtent(changed, any, c.cell);
    }
    if (any && out)
        *out = changed;
}

void CKVFont::WidthMarkersToSelectedFrames(const CDPointList* points)
{
    for (const CFontCell& c : GetCells()) {
        // Without a list every frame ends deselected. Frames already in the wanted state are
        // passed over, which spares rebuilding their groups.
        const UINT wanted = points && points->Contains(MarkerPoint(*this, c)) ? 1 : 0;
        if (c.glyph->m_selected == wanted)
            continue;
        c.glyph->m_selected = wanted;
        RebuildFrameGroup(c.glyph);
    }
}

BOOL CKVFont::SelectWidthMarkersInBox(const CDRect& box, CWidthDragRequest* request) const
{
    // The box may be given with its corners in any order, and markers on its edge count as inside.
    // Points already in the request stay there.
    const double lowX = std::min(box.left, box.right), highX = std::max(box.left, box.right);
    const double lowY = std::min(box.bottom, box.top), highY = std::max(box.bottom, box.top);
    BOOL changed = FALSE;
    for (const CFontCell& c : GetCells()) {
        const CDPoint m = MarkerPoint(*this, c);
        if (m.x >= lowX && m.x <= highX && m.y >= lowY && m.y <= highY && request->points.AddUnique(m))
            changed = TRUE;
    }
    return changed;
}

void CKVFont::GetWidthDragLimits(const CWidthDragRequest& request, CDPoint* left, CDPoint* right, CDRect* out) const
{
    // The marker with the least room on each side sets the limit there. Advances 30 and 50 in a
    // frame 100 wide without an offset leave 30 to the left and 50 to the right, so a start at x
    // 200 gives the limits 170 and 250.
    double minAdvance = 0.0, minFree = 0.0;
    bool any = false;
    CDRect cells;
    bool hasCells = false;
    for (const CFontCell& c : GetCells()) {
        if (!TakesPart(request, MarkerPoint(*this, c)))
            continue;
        const double advance = c.glyph->m_advance;
        const double free = m_frameWidth - advance - m_cellXOffset;
        minAdvance = any ? std::min(minAdvance, advance) : advance;
        minFree = any ? std::min(minFree, free) : free;
        any = true;
        AddToExtent(cells, hasCells, c.cell);
    }
    *left = request.start;
    *right = request.start;
    // Both limits then stay at the start point, and out is not written.
    if (!any)
        return;
    left->x = request.start.x - minAdvance;
    right->x = request.start.x + minFree;
    if (out)
        *out = cells;
}

void CKVFont::MoveWidthMarkers(CWidthDragRequest* request, CKVFont* undo, CDRect* out)
{
    const double dx = request->current.x - request->start.x;
    CDPointListD moved;
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        const CDPoint m = MarkerPoint(*this, c);
        if (!TakesPart(*request, m))
            continue;
        // The copy is taken before the advance changes, so that it holds the old width. One that
        // the undo font does not take is deleted here.
        if (undo)
            if (auto* copy = static_cast<CKVFontChar*>(c.glyph->Duplicate()))
                if (!undo->Glyphs().AddTailSafe(copy))
                    delete copy;
        c.glyph->m_advance += dx;
        // Gathered apart, since the request's list still decides in TakesPart for the cells to
        // come.
        if (request->mode == 1)
            moved.AddUnique(CDPoint(m.x + dx, m.y));
        RebuildFrameGroup(c.glyph);
        AddToExtent(changed, any, c.cell);
    }
    // In mode 1 the list now follows the markers to their new places; in any other mode it ends
    // empty, as nothing was gathered.
    request->points.DeleteAll();
    for (POSITION pos = moved.GetHeadPosition(); pos;)
        request->points.AddUnique(*moved.GetNextPoint(pos));
    if (any && out)
        *out = changed;
}

void CKVFont::DrawWidthMarkers(BOOL leaveOut, CDrawParams* ctx, const CWidthDragRequest* request) const
{
    for (const CFontCell& c : GetCells()) {
        const CDPoint m = MarkerPoint(*this, c);
        if (leaveOut && request && TakesPart(*request, m))
            continue;
        DrawMarkerLine(ctx, m.x, c.cell.bottom + m_margin, c.cell.bottom + m_margin + m_frameHeight);
        DrawHandle(ctx, m, kWidthMarkerHandle, request ? &request->points : nullptr);
    }
}

void CKVFont::DrawDraggedWidthMarkers(CDrawParams* ctx, const CWidthDragRequest& request) const
{
    const double dx = request.current.x - request.start.x;
    const double dy = request.current.y - request.start.y;
    for (const CFontCell& c : GetCells()) {
        const CDPoint m = MarkerPoint(*this, c);
        if (!TakesPart(request, m))
            continue;
        // The line is shifted on both axes, while MoveWidthMarkers applies the horizontal part
        // alone.
        DrawMarkerLine(ctx, m.x + dx, c.cell.bottom + m_margin + dy, c.cell.bottom + m_margin + m_frameHeight + dy);
        if (request.mode == 0)
            return;
    }
}
