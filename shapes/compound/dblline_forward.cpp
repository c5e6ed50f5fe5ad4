// The double line answers most questions through one of its two paths: the centre path for what
// the user edits (nodes, handles, picking a member), the outline for what is seen (drawing,
// hits, distances, intersections).
#include <cfloat>

#include "foundation/intersectparams.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/locate.h"

namespace {

// Double lines are picked when their own locate switch is on; the outline is a path and asks
// for the paths' switch, which must not decide for it.
constexpr int kLocateModeDoubleLines = 15;
constexpr int kLocateModePaths = 9;

// Holds the paths' switch on for one scope and puts the earlier value back on leaving it, early
// returns included. With switch 15 on and switch 9 off, the double line is accepted, 9 is TRUE
// while its path is asked, and 9 is off again afterwards. The locate must not be null and must
// outlive the guard.
class PathsAccepted {
public:
    explicit PathsAccepted(CLocate* locate) : m_locate(locate), m_kept(locate->Mode(kLocateModePaths))
    {
        m_locate->SetMode(kLocateModePaths, TRUE);
    }
    ~PathsAccepted() { m_locate->SetMode(kLocateModePaths, m_kept); }
    // A copy would restore the switch a second time, so copying is ruled out.
    PathsAccepted(const PathsAccepted&) = delete;
    PathsAccepted& operator=(const PathsAccepted&) = delete;

private:
    CLocate* m_locate;
    BOOL m_kept;
};

} // namespace

// ---- the centre path ------------------------------------------------------------------------------

BOOL CDblLine::GetStartPoint(CDPoint* point) const { return m_centre ? m_centre->GetStartPoint(point) : FALSE; }
BOOL CDblLine::GetEndPoint(CDPoint* point) const { return m_centre ? m_centre->GetEndPoint(point) : FALSE; }
BOOL CDblLine::SetEndPoint(const CDPoint& point) { return m_centre ? m_centre->SetEndPoint(point) : FALSE; }
CShape* CDblLine::GetFirstMember() const { return m_centre ? m_centre->GetFirstMember() : nullptr; }

int CDblLine::JoinNodes(CControlsParams* request, int addAtTail)
{
    return m_centre ? m_centre->JoinNodes(request, addAtTail) : 0;
}

BOOL CDblLine::EditNodes(CControlsParams* request) { return m_centre ? m_centre->EditNodes(request) : FALSE; }
BOOL CDblLine::CanJoinNodes(CControlsParams* request) { return m_centre ? m_centre->CanJoinNodes(request) : FALSE; }
// Without a centre path the double line counts as empty: the fallback is TRUE here, not the FALSE
// of the answers above.
BOOL CDblLine::IsEmpty() const { return m_centre ? m_centre->IsEmpty() : TRUE; }

BOOL CDblLine::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                           CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    // The box selects the double line through its centre path, but as itself.
    if (!m_centre)
        return FALSE;
    const BOOL result = m_centre->SelectByBox(box, request, selection, deselection, nodes, selectedNodes);
    return result;
}

void CDblLine::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    // The handles are those of the centre path and stay hidden while the double line is locked in
    // this context. A null context skips the lock test.
    if (m_centre && !(ctx && IsLockedIn(ctx)))
        m_centre->DrawHandles(ctx, selected);
}

void CDblLine::DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points)
{
    if (m_centre && !(ctx && IsLockedIn(ctx)))
        m_centre->DispatchHandles(ctx, request, shapes, points);
}

void CDblLine::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (m_centre && !(ctx && IsLockedIn(ctx)))
        m_centre->DrawHandlesInList(ctx, points, drawn);
}

int CDblLine::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    // The same lock test as for drawing, so a handle that is not shown cannot be hit. The answer
    // for no handle is -1, not 0.
    if (!m_centre || (ctx && IsLockedIn(ctx)))
        return -1;
    return m_centre->HitTestHandles(point, ctx, handle);
}

BOOL CDblLine::TestNodeSelection(int mode, CControlsParams* request)
{
    return m_centre ? m_centre->TestNodeSelection(mode, request) : FALSE;
}

BOOL CDblLine::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    return m_centre ? m_centre->IsAtPoint(point, ctx) : FALSE;
}

BOOL CDblLine::LocateMember(CLocate* locate)
{
    // The double line's own switch and display extent are tested before the centre path is
    // searched.
    if (!locate || !m_centre || !AcceptsLocate(locate) || !m_displayExtent.Intersects(locate->m_box))
        return FALSE;
    return m_centre->LocateMember(locate);
}

BOOL CDblLine::LocateMemberAndSnap(CLocate* locate, int unusedOption)
{
    if (!locate || !m_centre || !AcceptsLocate(locate) || !m_displayExtent.Intersects(locate->m_box))
        return FALSE;
    const PathsAccepted paths(locate);
    if (!m_centre->LocateMemberAndSnap(locate, unusedOption))
        return FALSE;
    // The user picked a piece of the centre path: a copy of the path stands for it.
    if (auto* copy = static_cast<CShape*>(m_centre->Duplicate())) {
        // The locate is marked as owner of the copy. If no copy could be made, the centre path's
        // own answer in the locate stands and the result is still TRUE.
        locate->m_shape = copy;
        locate->m_shapeOwned = 1;
    }
    return TRUE;
}

BOOL CDblLine::LocateAsWhole(CLocate* locate)
{
    if (!locate || !m_centre)
        return FALSE;
    const PathsAccepted paths(locate);
    if (!m_centre->LocateAsWhole(locate))
        return FALSE;
    // Written after the centre path's search, so that the caller gets the double line and not the
    // path inside it.
    locate->m_shape = this;
    locate->m_whole = this;
    return TRUE;
}

// ---- the outline ----------------------------------------------------------------------------------

BOOL CDblLine::IsFilled() const { return m_outline ? m_outline->IsFilled() : FALSE; }

int CDblLine::ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                         CTransformParams* tparams)
{
    return m_outline ? m_outline->ClipPieces(clipped, flags, pieces, params, tparams) : 0;
}

int CDblLine::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                                 int unusedValue, int abortMode, int* abortFlag)
{
    return m_outline ? m_outline->AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag)
                     : 0;
}

void CDblLine::Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                       ShapeResult* code, CTransformParams* tparams)
{
    if (m_outline)
        m_outline->Extrude(perspective, pointParams, params, layerId, code, tparams);
}

void CDblLine::Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                       CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    if (m_outline)
        m_outline->Revolve(firstAngle, secondAngle, perspective, pointParams, params, layerId, code, tparams);
}

void CDblLine::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!m_outline || !ctx)
        return;
    // The band is filled as one polygon of its walked outline: a device path would break the
    // figure at every arc of the caps and corners (device arcs do not continue a figure), and
    // the fill would fall apart into pieces.
    const int keptPathFill = ctx->m_pathFill;
    // The context belongs to the caller and may draw other shapes next, so its setting is put back
    // after the fill.
    ctx->m_pathFill = 0;
    m_outline->DrawFill(ctx, lineType);
    ctx->m_pathFill = keptPathFill;
}

void CDblLine::PreparePatternFill(CDrawParams* ctx)
{
    if (m_outline)
        m_outline->PreparePatternFill(ctx);
}

BOOL CDblLine::GetStoredExtent(CDRect* extent) const
{
    return m_outline ? m_outline->GetStoredExtent(extent) : FALSE;
}

double CDblLine::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // Without an outline the largest double is returned, which loses against any measured
    // distance.
    return m_outline ? m_outline->DistanceTo(point, ctx, toPenEdge) : DBL_MAX;
}

BOOL CDblLine::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    // The filter is asked about the double line itself before the outline is tried. When it is
    // filtered out, nearest and best stay as the caller passed them.
    if (!m_outline || IsFilteredOut(params))
        return FALSE;
    return m_outline->NearestPoint(point, nearest, best, params);
}

BOOL CDblLine::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (!m_outline || IsFilteredOut(params))
        return FALSE;
    return m_outline->NearestPointForLocate(point, nearest, best, params);
}

int CDblLine::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    // Shapes whose extents do not meet cannot cross, so the outline is not searched and no point
    // is added.
    if (!m_outline || ExtentsDisjoint(other, params))
        return 0;
    return m_outline->IntersectWithShape(other, points, params);
}

int CDblLine::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag)
{
    if (!m_outline || ExtentsDisjoint(other, params))
        return 0;
    return m_outline->IntersectWithShapeExt(other, points, params, flag);
}

BOOL CDblLine::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    // The outline is a separate object and could not recognise this double line as itself, so the
    // caller's answer for that case is given here.
    if (other == this)
        return selfAnswer;
    return m_outline ? m_outline->LiesInside(other, filter, selfAnswer) : FALSE;
}

BOOL CDblLine::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    return m_outline ? m_outline->Overlaps(other, filter, selfAnswer) : FALSE;
}

BOOL CDblLine::AcceptsSnap(CLocate* locate) { return locate ? locate->Mode(kLocateModeDoubleLines) : FALSE; }
BOOL CDblLine::AcceptsLocate(CLocate* locate) { return locate ? locate->Mode(kLocateModeDoubleLines) : FALSE; }

namespace {

// The outline finds; the double line is what was found.
template <typename Ask>
BOOL LocateThroughOutline(CDblLine& line, CPath* outline, CLocate* locate, Ask ask)
{
    // The double line's own switch decides here, before the guard forces the paths' switch on. The
    // display extent then spares the outline search when the locate box lies clear of it.
    if (!outline || !locate || !line.AcceptsLocate(locate) || !line.DisplayExtent().Intersects(locate->m_box))
        return FALSE;
    const PathsAccepted paths(locate);
    if (!ask(*outline))
        return FALSE;
    // Set only after a hit and after the outline's search, so that the double line replaces
    // whatever shape the outline entered.
    locate->m_shape = &line;
    locate->m_whole = &line;
    return TRUE;
}

} // namespace

// This search and the three after it differ only in the question put to the outline; the switches,
// the extent test and the way a hit is reported are shared.
BOOL CDblLine::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    return LocateThroughOutline(*this, m_outline, locate,
                                [&](CPath& o) { return o.LocateCandidate(locate, snapping, inside); });
}

BOOL CDblLine::LocateByDistance(CLocate* locate)
{
    return LocateThroughOutline(*this, m_outline, locate, [&](CPath& o) { return o.LocateByDistance(locate); });
}

BOOL CDblLine::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return LocateThroughOutline(*this, m_outline, locate,
                                [&](CPath& o) { return o.LocateAndSnap(locate, params); });
}

BOOL CDblLine::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return LocateThroughOutline(*this, m_outline, locate,
                                [&](CPath& o) { return o.LocateAndSnapNoAngle(locate, params); });
}

int CDblLine::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    // The stored extent rules out distant points before the outline is searched, so it has to be
    // up to date with the outline.
    if (!m_outline || !m_storedExtent.Contains(point))
        return 0;
    const int found = m_outline->ContainsPoint(point, filter, locate);
    if (found && locate)
        locate->m_shape = this;
    return found;
}

// ---- drawing, extents, layers, pens ---------------------------------------------------------------

int CDblLine::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(m_displayExtent) || !IsDrawnIn(ctx))
        return 0;
    CKVFileType* target = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    if (target) {
        // A non-zero answer means the target wrote the double line as a whole, and nothing more is
        // drawn. On 0 the outline is drawn instead, inside a group when the target opens one.
        if (const int written = target->OutputDoubleLine(this, ctx))
            return written;
    }
    ctx->EnsureGraphics();
    const int grouped = target ? target->BeginGroup(this, ctx) : 0;
    const int result = m_outline ? m_outline->Draw(ctx) : 0;
    // A non-zero grouped implies a target, so no null test is needed, and a group that was not
    // opened is not closed.
    if (grouped)
        target->EndGroup(this, ctx);
    return result;
}

int CDblLine::DrawForDrag(CDrawParams* ctx, CShapeList* dragged)
{
    Draw(ctx);
    // The result of the normal drawing is dropped; the caller gets the centre path's answer, or 0
    // without a centre path.
    return m_centre ? m_centre->DrawForDrag(ctx, dragged) : 0;
}

BOOL CDblLine::GetExtent(CDRect* extent) const
{
    if (!extent)
        return FALSE;
    // Emptied first, so that a double line without outline leaves an empty extent along with
    // FALSE, not the caller's old values.
    extent->SetEmpty();
    return m_outline ? m_outline->GetExtent(extent) : FALSE;
}

void CDblLine::GetZoomExtent(CDRect* extent) const
{
    if (!extent)
        return;
    extent->SetEmpty();
    // The outline comes first because it covers the width of the band; the centre path stands in
    // while there is no outline.
    if (m_outline)
        m_outline->GetExtent(extent);
    else if (m_centre)
        m_centre->GetZoomExtent(extent);
}

int CDblLine::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    // Touching either path is enough. On a centred, unfilled, straight band of width 10, a box of
    // size 2 placed on the centre path ends 4 short of each side, yet it still touches through the
    // centre path.
    return (m_centre && m_centre->TouchesBox(box, filter)) || (m_outline && m_outline->TouchesBox(box, filter));
}

BOOL CDblLine::AttachNearest(CAttach* attach)
{
    if (!attach)
        return FALSE;
    // Both paths may attach, the centre path first, so the outline works on what the centre path
    // left in the request. TRUE comes back even when neither path touches the box; m_foundShape is
    // what shows a find.
    for (CPath* path : {m_centre, m_outline}) {
        if (path && path->TouchesBox(attach->m_box, &attach->m_params)) {
            path->AttachNearest(attach);
            attach->m_foundShape = this;
        }
    }
    return TRUE;
}

BOOL CDblLine::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    const BOOL result = CShape::ApplyAttributes(request, layers);
    // The outline is what draws, so it needs the new attributes as well as the double line itself.
    if (m_outline && !m_outline->ApplyAttributes(request, layers))
        return FALSE;
    return result ? TRUE : FALSE;
}

BOOL CDblLine::SetLayer(int layerId, CLayerRules* layers)
{
    // A layer that is not allowed is refused before anything has changed.
    if (!IsLayerAllowed(layerId, 0, layers))
        return FALSE;
    BOOL result = CShape::SetLayer(layerId, layers);
    if (!layers) {
        if (m_centre)
            result = m_centre->SetLayer(layerId, nullptr);
        if (m_outline)
            result = m_outline->SetLayer(layerId, nullptr);
    }
    return result;
}

void CDblLine::SetBrush(const CShapeBrush& brush)
{
    CShape::SetBrush(brush);
    if (m_outline)
        m_outline->SetBrush(brush);
}

void CDblLine::SetPen(const CShapePen& pen)
{
    // The pen goes to the double line and its outline. The centre path keeps its own, which
    // ConvertToSingleLine passes on when there is a pen and no fill.
    CShape::SetPen(pen);
    if (m_outline)
        m_outline->SetPen(pen);
}

void CDblLine::ApplyPenRebuild(const CShapePen& pen)
{
    // Unlike in SetPen, the outline is not handed the pen but rebuilt, with no neighbour to join
    // to.
    m_pen.CopyFrom(pen);
    RebuildOutlineJoined(FALSE, nullptr);
}
