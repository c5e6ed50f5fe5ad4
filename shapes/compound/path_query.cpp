/*
 * Answers questions about a path from its segments and makes small edits to the segment list. End
 * queries go to the head or tail of the list and distances are summed along it, so the answers
 * depend on the segments standing in running order. Tests such as LiesInside, Overlaps and the
 * conversion checks read state kept beside the list (m_closed, m_degenerate, m_displayExtent)
 * without refreshing it. After a change to the segments, Recalc has to run before those tests;
 * some edits here end with it, others leave it to the caller.
 */
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapefilter.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

// Walks back from the tail until a segment yields an end, so a last segment without one is passed
// over; an empty path gives FALSE.
BOOL CPath::GetEndPoint(CDPoint* point) const
{
    for (POSITION pos = m_segments.GetTailPosition(); pos;) {
        const CShape* segment = m_segments.GetPrevShape(pos);
        if (segment && segment->GetEndPoint(point))
            return TRUE;
    }
    return FALSE;
}

BOOL CPath::GetStartPoint(CDPoint* point) const
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        if (segment && segment->GetStartPoint(point))
            return TRUE;
    }
    return FALSE;
}

// The caller's array needs room for two points. A path that ends where it starts yields one point,
// an empty path none.
void CPath::GetEndPoints(CDPoint* points, int* count) const
{
    int n = 0;
    CDPoint start, end;
    if (GetStartPoint(&start)) {
        points[n++] = start;
        if (GetEndPoint(&end) && end.NotEquals(start))
            points[n++] = end;
    }
    if (count)
        *count = n;
}

// Unlike GetEndPoint, this asks the last segment alone and does not fall back to an earlier one.
int CPath::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    CShape* last = m_segments.GetLastShape();
    return last ? last->GetEndPointAndAngle(point, angle, ctx) : 0;
}

int CPath::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    CShape* first = m_segments.GetFirstShape();
    return first ? first->GetStartPointAndAngle(point, angle, ctx) : 0;
}

BOOL CPath::GetReferencePoint(CDPoint* point) const { return m_segments.GetReferencePoint(point); }

BOOL CPath::GetDegeneratePoint(CDPoint* point) const
{
    if (!m_degenerate)
        return FALSE;
    const CShape* first = m_segments.GetFirstShape();
    return first ? first->GetDegeneratePoint(point) : FALSE;
}

// The flag is cleared before the segment is asked, so an empty path returns null with a defined
// flag.
CShape* CPath::GetThis(int* owned)
{
    if (owned)
        *owned = 0;
    CShape* first = m_segments.GetFirstShape();
    return first ? first->GetThis(owned) : nullptr;
}

CShape* CPath::GetFirstSegment(int* owned)
{
    if (owned)
        *owned = 0;
    CShape* last = m_segments.GetLastShape();
    return last ? last->GetFirstSegment(owned) : nullptr;
}

CShape* CPath::GetFirstMember() const { return m_segments.GetFirstShape(); }

// Degenerate segments at the head are passed over; 0 when no other segment exists.
int CPath::CurvatureAtStart(double reference, double* turn, double* curvature)
{
    CShape* first = FirstNonDegenerate();
    return first ? first->CurvatureAtStart(reference, turn, curvature) : 0;
}

BOOL CPath::GetSignedCurvature(double* curvature) const
{
    const CShape* last = LastNonDegenerate();
    return last ? last->GetSignedCurvature(curvature) : FALSE;
}

// Gaps between segments add nothing. PointAtDistance measures along this same sum.
double CPath::GetLength() const
{
    double total = 0.0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        if (const CShape* segment = m_segments.GetNextShape(pos))
            total += segment->GetLength();
    }
    return total;
}

BOOL CPath::TestEndPoint(int mode)
{
    CShape* last = m_segments.GetLastShape();
    return last ? last->TestEndPoint(mode) : 0;
}

// Only the last segment is changed; neither its neighbours nor the path's kept state are updated
// here.
BOOL CPath::SetEndPoint(const CDPoint& point)
{
    CShape* last = m_segments.GetLastShape();
    return last ? last->SetEndPoint(point) : FALSE;
}

BOOL CPath::SetStartPoint(const CDPoint& point)
{
    CShape* first = m_segments.GetFirstShape();
    return first ? first->SetStartPoint(point) : FALSE;
}

// One refusing segment decides for the whole path; an empty path answers TRUE.
BOOL CPath::CanJoinNodes(CControlsParams* request)
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && !segment->CanJoinNodes(request))
            return FALSE;
    }
    return TRUE;
}

BOOL CPath::CanConvertToPath() const { return m_kind == kPathDrawing && m_closed && HasFill(); }

// The exact complement of CanConvertToPath among drawing paths: each is either closed and filled,
// or goes this way.
BOOL CPath::CanConvertToTrack() const { return m_kind == kPathDrawing && (!m_closed || !HasFill()); }

BOOL CPath::CanConvertToDoubleLine() const
{
    return m_kind == kPathDrawing && (!m_closed || !HasFill()) && !IsOnCopperLayer() && !m_degenerate;
}

// The pen is held by the path and by its segments, so both are set together.
void CPath::SetPen(const CShapePen& pen)
{
    m_pen.CopyFrom(pen);
    m_segments.SetPen(pen);
}

void CPath::ApplyPenRebuild(const CShapePen& pen) { SetPenRecalc(pen); }

void CPath::UpdateImage(COSBitmap* oldSource, COSBitmap* newSource)
{
    if (m_clipTarget)
        m_clipTarget->UpdateImage(oldSource, newSource);
}

void CPath::ReverseDirection(int reversal)
{
    m_segments.ReverseDirection(reversal, TRUE);
    // The path takes over the dash phase of what is now its first segment.
    if (const CShape* first = m_segments.GetFirstShape())
        m_pen.CopyFrom(first->GetPen());
}

void CPath::RemovePointMembers()
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        // GetNextShape moves pos on before the removal, so the walk survives losing this entry.
        // RemoveAt takes out the entry only; the segment is deleted separately.
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && segment->IsKindOf(RUNTIME_CLASS(CSinglePoint))) {
            m_segments.RemoveAt(here);
            delete segment;
        }
    }
}

// The last remaining segment is never removed, so this cannot empty a path.
BOOL CPath::RemoveLastSegment()
{
    if (m_segments.GetCount() <= 1)
        return FALSE;
    m_segments.DeleteTail();
    Recalc();
    return TRUE;
}

BOOL CPath::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (IsFilteredOut(filter) || !other || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    // The options are changed on a copy, which leaves the caller's filter as it was; without a
    // filter, default parameters are used.
    CIntersectParams open;
    if (filter)
        open.Copy(*filter);
    SetFilterOptions(open, 1, 0, 0);
    return m_segments.AdjustCharacterCell(other, &open, selfAnswer);
}

BOOL CPath::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (IsFilteredOut(filter) || !other || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    if (m_segments.ClipTo(other, filter, selfAnswer))
        return TRUE;
    // With no hit on the segments, another shape may still lie within the path, so the question is
    // turned round and put to that shape.
    if ((m_closed && HasFill()) || m_clipTarget)
        return other->LiesInside(this, filter, selfAnswer);
    return FALSE;
}

// With segments of length 3 and 4, distance 5 passes the first and asks the second for 2. If the
// path is closed, distance 16 wraps to 2 and falls on the first; exactly 7 is not wrapped and
// gives the end of the last.
BOOL CPath::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams* ctx)
{
    const double length = GetLength();
    // A closed outline walks on round from its start; one too short to walk answers its start.
    if (m_closed && distance > length) {
        // This return must precede fmod, which gives NaN for a zero length. Only the point is set
        // here, not the angle.
        if (length <= kPathShortestWalk)
            return GetStartPoint(point);
        distance = std::fmod(distance, length);
    }
    double sum = 0.0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        const double own = segment->GetLength();
        // A distance that falls exactly on a joint belongs to the earlier segment, at its end.
        if (sum + own >= distance)
            return segment->PointAtDistance(distance - sum, point, angle, ctx);
        sum += own;
    }
    // Beyond the end of an open path: straight on along its end direction.
    const double rest = distance - sum;
    CDPoint end;
    if (!GetEndPoint(&end))
        return FALSE;
    const double direction = GetEndAngleAt(ctx);
    if (angle)
        *angle = direction;
    // An end at (10, 0) with direction 0 and 5 left over gives (15, 0).
    if (point)
        *point = CDPoint(end.x + rest * std::cos(direction), end.y + rest * std::sin(direction));
    return TRUE;
}

BOOL CPath::IsAxisAlignedRectangle() const
{
    if (!m_closed || m_segments.CountShapes() != 4)
        return FALSE;
    std::vector<CDPoint> corners;
    CDPoint previousEnd;
    bool first = true;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        if (!dynamic_cast<const CLine*>(segment))
            return FALSE;
        CDPoint start, end;
        segment->GetStartPoint(&start);
        segment->GetEndPoint(&end);
        if (first)
            corners.push_back(start);
        else if (start.NotEquals(previousEnd))
            return FALSE;
        // One start and four ends make five corners, so the side loop below can read corners[i +
        // 1] up to i = 3.
        corners.push_back(end);
        previousEnd = end;
        first = false;
    }
    if (corners.back().NotEquals(corners.front()))
        return FALSE;
    // Exact comparisons: a rectangle a hair off the axes is not one.
    bool lastHorizontal = false, lastVertical = false;
    // Sides must alternate: (0,0), (4,0), (4,2), (0,2), (0,0) passes, while (0,0), (2,0), (4,0)
    // fails at its second horizontal side. A side of zero length fails too.
    for (std::size_t i = 0; i < 4; ++i) {
        const CDPoint& a = corners[i];
        const CDPoint& b = corners[i + 1];
        if (a.x != b.x) {
            if (a.y != b.y || lastHorizontal)
                return FALSE;
            lastHorizontal = true;
            lastVertical = false;
        } else {
            if (a.y == b.y || lastVertical)
                return FALSE;
            lastVertical = true;
            lastHorizontal = false;
        }
    }
    return TRUE;
}

// Closes each open run by adding reversed copies of its segments, last one first: A to B to C
// gains C to B and B to A. The result tells whether any copy was added. A copy that fails is
// skipped, which is why AppendHairlineLoops checks that the member count has doubled.
BOOL CPath::CloseByRetracing(CIntersectParams*)
{
    if (m_closed)
        return FALSE;
    m_degenerate = false;
    m_closed = TRUE;
    BOOL added = FALSE;
    std::vector<CShape*> contour;
    CDPoint runningEnd;
    // Every copy goes in before the same position, so they keep the order of this backward loop; a
    // null position appends at the tail. The contour only borrows pointers, which the list still
    // owns.
    auto retrace = [&](POSITION before) {
        for (auto it = contour.rbegin(); it != contour.rend(); ++it) {
            auto* copy = static_cast<CShape*>((*it)->Duplicate());
            if (!copy)
                continue;
            copy->ReverseDirection(0);
            const POSITION done = before ? m_segments.InsertBeforeSafe(before, copy) : m_segments.AddTailSafe(copy);
            if (done)
                added = TRUE;
            else
                delete copy;
        }
        contour.clear();
    };
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        CDPoint start;
        segment->GetStartPoint(&start);
        // A start away from the running end begins a new run. The copies land before the current
        // segment, behind the walk, so they are not visited themselves.
        if (!contour.empty() && start.NotEquals(runningEnd))
            retrace(here);
        if (segment->IsClosed())
            continue;
        if (contour.empty()) {
            CDPoint contourStart;
            segment->GetStartPoint(&contourStart);
            contour.push_back(segment);
            segment->GetEndPoint(&runningEnd);
            if (runningEnd.Equals(contourStart))
                contour.clear();
            continue;
        }
        contour.push_back(segment);
        segment->GetEndPoint(&runningEnd);
        CDPoint contourStart;
        contour.front()->GetStartPoint(&contourStart);
        // A run that has come back to its own start needs no retracing and is dropped; the next
        // open segment begins a new one.
        if (runningEnd.Equals(contourStart))
            contour.clear();
    }
    // The last run has no following segment to trigger its retracing.
    if (!contour.empty())
        retrace(nullptr);
    Recalc();
    return added;
}

// The abort check comes before anything is deleted, so a call aborted by then leaves the path
// untouched. Afterwards TRUE means that the path was reset, not that segments were added; a null
// shape leaves it empty.
BOOL CPath::SetFromShape(CShape* shape, CIntersectParams* ctx, int filterType, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    // The old segments go before the shape is read, so the shape must not be this path or one of
    // its segments.
    m_segments.DeleteAll();
    DeleteFillGeometry();
    m_pen.SetDefault();
    m_brush.SetNone();
    m_degenerate = false;
    m_hasFillGeometry = true;
    if (shape)
        shape->AppendPathSegments(&m_segments, ctx, 1, filterType, 0, abortMode, abortFlag);
    Recalc();
    return TRUE;
}
