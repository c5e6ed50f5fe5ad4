// The poly-curve's queries: end points and directions, extents, length and points along it,
// distances, box tests, handles, locating and attaching. Apart from the end points and the
// corner query, every answer is gathered from the segments of the walk.
#include <cfloat>
#include <cmath>
#include <memory>

#include "foundation/geomconst.h"
#include "foundation/extentunion.h"
#include "foundation/intersectparams.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

namespace {

using Owned = std::unique_ptr<CShape>;

// A null shape gives an empty owner, so callers test the result once for both a missing source and
// a failed copy.
Owned DuplicateOf(const CShape* shape)
{
    return Owned(shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr);
}

} // namespace

// ---- directions --------------------------------------------------------------------------------

CShape* CPolyCurve::LastCurveSegment() const
{
    // The segments are fetched by number from the last one down, and point segments are skipped.
    // With a line as segment 1 and a point as segment 2, segment 1 is the answer.
    for (int n = CountMembers(); n >= 1; --n) {
        CPolyCurveSegments scratch(m_layer, &m_pen);
        int kind = kSegmentPoint;
        POSITION current = nullptr, next = nullptr;
        CShape* s =
            GetSegment(n, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current, &next);
        // GetSegment may hand back one of the scratch shapes, which end with this pass of the
        // loop, so the caller gets a copy of its own and must delete it.
        if (s && kind > kSegmentPoint)
            return static_cast<CShape*>(s->Duplicate());
    }
    return nullptr;
}

// Walks forward to the first segment that is more than a point and returns a copy, because the
// scratch shapes end with this call. The caller owns the copy; null means the path has no such
// segment.
CShape* CPolyCurve::FirstCurveSegment() const
{
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (walk.kind > kSegmentPoint)
            return static_cast<CShape*>(s->Duplicate());
    }
    return nullptr;
}

// The direction comes from the first segment that is not a point, since a point has none to give.
// The other angle queries work alike, those for the end through LastCurveSegment, and answer
// kNoAngle when only points or nothing remain.
double CPolyCurve::GetStartAngle() const
{
    Owned s(FirstCurveSegment());
    return s ? s->GetStartAngle() : kNoAngle;
}

double CPolyCurve::GetStartAngleAt(CIntersectParams* ctx) const
{
    Owned s(FirstCurveSegment());
    return s ? s->GetStartAngleAt(ctx) : kNoAngle;
}

double CPolyCurve::GetEndAngle() const
{
    Owned s(LastCurveSegment());
    return s ? s->GetEndAngle() : kNoAngle;
}

double CPolyCurve::GetEndAngleAt(CIntersectParams* ctx) const
{
    Owned s(LastCurveSegment());
    return s ? s->GetEndAngleAt(ctx) : kNoAngle;
}

double CPolyCurve::GetEndAngleBack() const
{
    Owned s(LastCurveSegment());
    return s ? s->GetEndAngleBack() : kNoAngle;
}

double CPolyCurve::GetEndAngleBackAt(CIntersectParams* ctx) const
{
    Owned s(LastCurveSegment());
    return s ? s->GetEndAngleBackAt(ctx) : kNoAngle;
}

// The caller's own code pointer comes back when there is no segment to ask, with 0 written through
// it if it is not null. Otherwise the result is whatever the segment returns.
int* CPolyCurve::IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request)
{
    Owned s(DuplicateSegment(CountMembers()));
    if (!s) {
        if (code)
            *code = 0;
        return code;
    }
    return s->IsControlPointAt(code, point, request);
}

int* CPolyCurve::IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request)
{
    Owned s(DuplicateSegment(1));
    if (!s) {
        if (code)
            *code = 0;
        return code;
    }
    return s->IsControlPointAtEnd(code, point, request);
}

// ---- corners and extreme nodes -----------------------------------------------------------------

int CPolyCurve::GetIntersectionPoints(CDPoint* corners) const
{
    // The answer is 0 while the second to fourth nodes are all line-to, 2 once one of them is not,
    // and 1 when a fifth node closes the outline. Move-to (0,0) and line-to (4,0), (4,3), (0,3),
    // (0,0) give 1; without the last node they give 0. Fewer than four nodes leave the remaining
    // corners unwritten, so 0 alone does not prove that four were found.
    int answer = 0;
    int copied = 0;
    int fourthType = kNodeMoveTo;
    POSITION pos = m_nodes.GetHeadPosition();
    // The array must have room for four points. Null entries are passed over without using up a
    // corner.
    while (pos && copied < 4) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (!node)
            continue;
        corners[copied] = node->GetPoint();
        if (copied >= 1 && node->type != kNodeLineTo)
            answer = 2;
        fourthType = node->type;
        ++copied;
    }
    // This test comes last and overrides a 2 set in the loop. A cubic control as fourth node rules
    // it out, because that curve is still unfinished there.
    if (copied == 4 && fourthType != kNodeCubicControl && pos) {
        const CDPointType* fifth = m_nodes.GetNextNode(pos);
        if (fifth && fifth->type == kNodeLineTo && fifth->GetPoint().Equals(corners[0]))
            answer = 1;
    }
    return answer;
}

// Looks at the stored nodes, control nodes included, so the point found may lie off the drawn
// curve. The strict comparison keeps the first of several equally far left, and out stays
// untouched when FALSE is returned.
BOOL CPolyCurve::GetLeftmostNode(CDPoint* out) const
{
    double best = kMaxCoordinate;
    BOOL found = FALSE;
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (node && node->x < best) {
            best = node->x;
            *out = node->GetPoint();
            found = TRUE;
        }
    }
    return found;
}

BOOL CPolyCurve::GetRightmostNode(CDPoint* out) const
{
    double best = -kMaxCoordinate;
    BOOL found = FALSE;
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (node && node->x > best) {
            best = node->x;
            *out = node->GetPoint();
            found = TRUE;
        }
    }
    return found;
}

// ---- extents and lengths -----------------------------------------------------------------------

void CPolyCurve::GetZoomExtent(CDRect* extent) const
{
    // The union adds nothing for a path without segments, so emptying first keeps the caller from
    // reading an old rectangle. GetStoredExtent does not do this; its callers have to look at the
    // result.
    extent->SetEmpty();
    UnionOfSegmentExtents(extent, TRUE);
}

BOOL CPolyCurve::GetStoredExtent(CDRect* extent) const { return UnionOfSegmentExtents(extent, FALSE); }

BOOL CPolyCurve::UnionOfSegmentExtents(CDRect* extent, BOOL zoom) const
{
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    BOOL any = FALSE;
    while (CShape* s = walk.Next()) {
        CDRect r;
        if (zoom)
            s->GetZoomExtent(&r);
        else
            s->GetStoredExtent(&r);
        // The flag goes along with each rectangle and is set nowhere else here, so it tells a
        // first rectangle from later ones and also becomes the return value.
        AddToExtent(*extent, any, r);
    }
    return any;
}

double CPolyCurve::GetLength() const
{
    CPolyCurveSegments scratch(m_layer);
    CPolyCurveWalk walk(*this, scratch);
    double total = 0.0;
    while (CShape* s = walk.Next())
        total += s->GetLength();
    return total;
}

// Finds the point at a length along the path, measured from its start. Beyond the end, a closed
// path wraps round and an open one is extended straight along its end direction. The angle is
// optional.
BOOL CPolyCurve::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx)
{
    double walked = 0.0;
    {
        CPolyCurveSegments scratch(m_layer, &m_pen);
        CPolyCurveWalk walk(*this, scratch);
        while (CShape* s = walk.Next()) {
            const double before = walked;
            walked += s->GetLength();
            // The segment is asked for the distance within itself. With segments of length 4 and
            // 6, a distance of 7 reaches the second one as 7 - 4 = 3.
            if (distance <= walked && s->PointAtDistance(distance - before, point, angle, ctx))
                return TRUE;
        }
        // The walk has told of the broken node list once; the ends would tell it again.
        if (walk.Corrupt())
            return FALSE;
    }
    // A NaN fails every comparison above, and fmod would hand it on again, so a closed path would
    // call itself without end.
    if (!std::isfinite(distance))
        return FALSE;
    // A poly-curve without length has only its start to offer: wrapping would never end.
    if (walked < kGeomTolerance) {
        if (!GetStartPoint(point))
            return FALSE;
        if (angle)
            *angle = GetStartAngleAt(ctx);
        return TRUE;
    }
    const double remainder = distance - walked;
    // Whole rounds are dropped before starting over. On a closed path of length 10, a distance of
    // 23 leaves a remainder of 13, and fmod turns that into 3.
    if (m_closed)
        return PointAtDistance(std::fmod(remainder, walked), point, angle, ctx);
    CDPoint end;
    if (!GetEndPoint(&end))
        return FALSE;
    // The end angle is needed even when the caller wants none, as it sets the direction of the
    // extension. From an end at (5,0) with angle 0 and a remainder of 2 the point is (7,0); a
    // negative angle gives the end itself.
    const double a = GetEndAngleAt(ctx);
    if (angle)
        *angle = a;
    *point = a < 0.0 ? end : CDPoint(end.x + remainder * std::cos(a), end.y + remainder * std::sin(a));
    return TRUE;
}

// ---- containment, distance, boxes --------------------------------------------------------------

BOOL CPolyCurve::Contains(CShape* shape)
{
    if (!shape)
        return FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        // One segment has to contain the whole shape by itself. A shape that is covered only by
        // several segments together is not reported.
        if (s->Contains(shape))
            return TRUE;
    }
    return FALSE;
}

double CPolyCurve::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // DBL_MAX is also the result when there is nothing but point segments, so callers must be
    // ready for it as "no distance".
    double best = DBL_MAX;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (walk.kind == kSegmentPoint)
            continue;
        best = std::min(best, s->DistanceTo(point, ctx, toPenEdge));
    }
    return best;
}

int CPolyCurve::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return FALSE;
    CDRect common;
    if (!common.Intersect(box, m_displayExtent))
        return FALSE;
    // The overlap equals the display extent only if the box covers all of it, so no segment needs
    // asking. An extent from 0 to 10 in both directions inside a box from -5 to 20 ends here.
    if (common.Equals(m_displayExtent))
        return TRUE;
    CPolyCurveSegments scratch(m_layer);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (s->TouchesBox(box, filter))
            return TRUE;
    }
    return FALSE;
}

BOOL CPolyCurve::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                             CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    if (request && IsLockedIn(request->m_drawParams))
        return FALSE;
    BOOL any = FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    // There is no early return, because each segment may add its own entries to the lists;
    // stopping at the first hit would leave the selection incomplete.
    while (CShape* s = walk.Next()) {
        if (s->SelectByBox(box, request, selection, deselection, nodes, selectedNodes))
            any = TRUE;
    }
    return any;
}

// ---- handles and nearest points ----------------------------------------------------------------

int CPolyCurve::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    // A locked poly-curve answers -1, the same as when no segment has a handle to offer.
    if (IsLockedIn(ctx))
        return -1;
    int best = -1;
    double bestDistance = kMaxCoordinate;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        CDPoint h;
        const int code = s->HitTestHandles(point, ctx, &h);
        if (code < 0)
            continue;
        // The later of two equally near handles wins.
        const double d = h.Distance(point);
        if (d <= bestDistance) {
            bestDistance = d;
            best = code;
            if (handle)
                *handle = h;
        }
    }
    return best;
}

// The caller's nearest and best are passed to one segment after another. Nothing here gives best a
// starting value or compares the answers, so the caller has to set it and each segment has to
// respect what it finds there.
BOOL CPolyCurve::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    BOOL any = FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (s->NearestPoint(point, nearest, best, params))
            any = TRUE;
    }
    return any;
}

BOOL CPolyCurve::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                                       CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    BOOL any = FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (s->NearestPointForLocate(point, nearest, best, params))
            any = TRUE;
    }
    return any;
}

// ---- locating ----------------------------------------------------------------------------------

BOOL CPolyCurve::AcceptsSnap(CLocate* locate)
{
    if (!locate)
        return FALSE;
    // A poly-curve whose nodes all coincide is picked as a point, so it follows the point mode and
    // ignores the curve mode.
    return locate->Mode(m_degenerate ? kLocateModePolyPoints : kLocateModePolyCurves);
}

BOOL CPolyCurve::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    if (m_degenerate)
        return locate->Mode(kLocateModePolyPoints);
    // The curve mode alone is not enough: at least one of the line, cubic and quadratic modes must
    // be on as well. Which of them suits a given segment is not looked at here.
    if (!locate->Mode(kLocateModePolyCurves))
        return FALSE;
    return locate->Mode(kLocateModePolyLines) || locate->Mode(kLocateModePolyCubics)
           || locate->Mode(kLocateModePolyQuadratics);
}

// Shared body of the three locate calls, which differ only in the question they ask of a segment
// and in the mode test chosen by snapping. The cheap tests on mode, extent and filter come before
// the walk.
template <typename Ask>
BOOL CPolyCurve::LocateSegments(CLocate* locate, BOOL snapping, Ask ask)
{
    if (!locate)
        return FALSE;
    if (!(snapping ? AcceptsSnap(locate) : AcceptsLocate(locate))
        || !m_displayExtent.IntersectsTol(locate->m_box, kGeomTolerance) || IsExcludedBy(&locate->m_filter))
        return FALSE;
    BOOL any = FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    int index = 0;
    // The walk goes on after a hit, and every further hit replaces the record, so the last segment
    // to accept is the one reported.
    while (CShape* s = walk.Next()) {
        ++index;
        if (!ask(s))
            continue;
        // The record keeps a copy of the piece and its number; the poly-curve is what it belongs to.
        locate->ClearLocated();
        // The walk's shapes are scratch and end with this call, while the record lives on, hence
        // the copy. If copying fails, the poly-curve itself stands in and is marked as not owned,
        // so that the record's holder will not delete it.
        Owned piece = DuplicateOf(s);
        locate->m_shape = piece ? piece.release() : this;
        locate->m_shapeOwned = locate->m_shape != this ? 1 : 0;
        locate->m_whole = this;
        locate->m_memberIndex = index;
        any = TRUE;
    }
    // The fill is tried only when no segment was hit, so a hit on the outline keeps its segment
    // number.
    if (!any && m_closed && HasFill()) {
        // A pick inside a filled outline counts as a hit on it.
        int inside = 0;
        if (LocateInsideFill(locate, &inside)) {
            locate->ClearLocated();
            locate->m_shape = this;
            locate->m_whole = this;
            any = TRUE;
        }
    }
    return any;
}

BOOL CPolyCurve::LocateByDistance(CLocate* locate)
{
    return LocateSegments(locate, FALSE, [&](CShape* s) { return s->LocateByDistance(locate); });
}

BOOL CPolyCurve::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return LocateSegments(locate, TRUE, [&](CShape* s) { return s->LocateAndSnap(locate, params); });
}

BOOL CPolyCurve::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return LocateSegments(locate, TRUE, [&](CShape* s) { return s->LocateAndSnapNoAngle(locate, params); });
}

// Unlike LocateSegments, this reports the poly-curve as a whole, with member index 0 and no copy
// of a segment. A hit on any segment or inside the fill is enough.
BOOL CPolyCurve::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate)
        return FALSE;
    if ((snapping && !AcceptsSnap(locate)) || !m_displayExtent.IntersectsTol(locate->m_box, kGeomTolerance)
        || IsFilteredOut(&locate->m_filter))
        return FALSE;
    BOOL any = FALSE;
    {
        CPolyCurveSegments scratch(m_layer, &m_pen);
        CPolyCurveWalk walk(*this, scratch);
        while (CShape* s = walk.Next()) {
            // A segment that refuses may still have written to inside. Putting the earlier value
            // back keeps only what accepting segments left there.
            const int saved = inside ? *inside : 0;
            if (s->LocateCandidate(locate, FALSE, inside))
                any = TRUE;
            else if (inside)
                *inside = saved;
        }
    }
    const int saved = inside ? *inside : 0;
    // The fill is asked even after a segment hit, since it may change inside. If it refuses, the
    // value from the segments returns and their hit alone decides.
    if (!LocateInsideFill(locate, inside)) {
        if (inside)
            *inside = saved;
        if (!any)
            return FALSE;
    }
    locate->ClearLocated();
    locate->m_shape = this;
    locate->m_whole = this;
    locate->m_memberIndex = 0;
    return TRUE;
}

// ---- attaching ---------------------------------------------------------------------------------

BOOL CPolyCurve::AttachToShape(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach || IsExcludedBy(&attach->m_params))
        return FALSE;
    BOOL any = FALSE;
    // The segments are taken from last to first and each success replaces the record, so the
    // lowest-numbered one that attaches is what remains.
    for (int n = CountMembers(); n >= 1; --n) {
        Owned s(DuplicateSegment(n));
        if (!s)
            break;
        if (!s->AttachToShape(attach, ctx))
            continue;
        // Ownership of the copy passes to the attach record here; copies that do not attach are
        // deleted by their owner at the end of the pass.
        RecordAttached(attach, s.release());
        any = TRUE;
    }
    return any;
}

BOOL CPolyCurve::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    const int endPoints = attach->m_endPoints;
    BOOL any = FALSE;
    CDPoint laterStart;
    bool haveLater = false;
    for (int n = CountMembers(); n >= 1; --n) {
        Owned s(DuplicateSegment(n));
        if (!s)
            break;
        // The previous pass may have set this to 0 for a joint, so every segment starts again from
        // the caller's value.
        attach->m_endPoints = endPoints;
        CDPoint start, end;
        s->GetStartPoint(&start);
        s->GetEndPoint(&end);
        // A joint between consecutive segments is offered once.
        if (haveLater && endPoints && attach->m_nodes && end.Equals(laterStart))
            attach->m_endPoints = 0;
        // Noted before the segment is asked, so that the joint test in the next pass works even if
        // this segment does not attach.
        laterStart = start;
        haveLater = true;
        if (!s->AttachNearest(attach))
            continue;
        RecordAttached(attach, s.release());
        any = TRUE;
    }
    // The loop can end with the value at 0, and the caller's setting must survive the call.
    attach->m_endPoints = endPoints;
    return any;
}

// The piece must be a heap copy that the caller has let go of, since the record is marked as its
// owner. The old result is cleared first, so its fields cannot mix with the new ones; the found
// shape is the whole poly-curve, not the piece.
void CPolyCurve::RecordAttached(CAttach* attach, CShape* piece)
{
    attach->ClearResult();
    attach->m_displayShape = piece;
    attach->m_displayOwned = 1;
    attach->m_foundShape = this;
}
