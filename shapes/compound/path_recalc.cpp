/*
 * Derives a path's state from its segment list and edits that list. ApplyTransformParams walks the
 * segments once, hands each the path's layer and pen, and gathers the stored extent, degeneracy
 * and closedness; the pattern phase, display extent and fill geometry then follow from those
 * results. GetSignedSweep adds up the turning along the path and, when a stretch retraces itself,
 * repeats the sum on a copy cleaned by RemoveBacktracks. Methods that change the list finish with
 * Recalc so that the derived state matches it.
 */
#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

// ---- recalculation --------------------------------------------------------------------------------

void CPath::ApplyTransformParams(CTransformParams* params)
{
    // Declared at function scope because params may point at it until the end.
    CTransformParams identity(FALSE);
    if (!params)
        params = &identity;
    if (params->IsAbortPending())
        return;
    params->m_abortFlag = 0;
    CShapeBrush empty;
    empty.SetNone();
    // A clip path drops its own pen and brush before the walk, since the segments are given m_pen
    // below.
    if (m_kind == kPathClip) {
        m_pen.SetDefault();
        m_brush.SetNone();
    }
    // Both flags start true and are only ever cleared during the walk, so one contradicting
    // segment settles the answer.
    BOOL degenerate = TRUE;
    BOOL closed = TRUE;
    // The walk of the contours: at a boundary, or inside an open contour from start to end.
    bool atBoundary = true;
    CDPoint contourStart, runningEnd, degeneratePoint;
    bool first = true;
    for (POSITION pos = m_segments.GetHeadPosition(); pos && !params->m_abortFlag;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        segment->SetLayer(m_layer, nullptr);
        if (m_kind == kPathClip)
            segment->SetBrush(empty);
        // The first segment seeds the extent and the reference point; later ones are united with
        // or compared against them.
        if (first) {
            segment->SetPen(m_pen);
            segment->ApplyTransformParams(params);
            m_storedExtent = segment->StoredExtent();
            if (!segment->GetDegeneratePoint(&degeneratePoint))
                degenerate = FALSE;
            first = false;
        } else {
            // Each segment keeps its own dash phase: the pattern runs on from the one before.
            segment->SetPenKeepFlag(m_pen);
            segment->ApplyTransformParams(params);
            m_storedExtent.UnionWith(segment->StoredExtent());
            CDPoint point;
            if (degenerate && !(segment->GetDegeneratePoint(&point) && point.Equals(degeneratePoint)))
                degenerate = FALSE;
        }
        if (closed) {
            CDPoint start, end;
            // A segment closed in itself is a whole contour, so the walk stays at a boundary; an
            // open one starts a contour that later segments must bring back to contourStart.
            if (atBoundary) {
                if (!segment->IsClosed()) {
                    segment->GetStartPoint(&contourStart);
                    segment->GetEndPoint(&runningEnd);
                    atBoundary = false;
                }
            } else {
                segment->GetStartPoint(&start);
                // Segments must join end to start. With (0,0)-(4,0), (4,0)-(4,3), (4,3)-(0,0) the
                // third end equals contourStart and the contour is complete; a third segment
                // starting at (5,3) would clear closed for good.
                if (start.NotEquals(runningEnd)) {
                    closed = FALSE;
                } else {
                    segment->GetEndPoint(&runningEnd);
                    if (runningEnd.Equals(contourStart))
                        atBoundary = true;
                }
            }
        }
        PollAbort(params->m_abortMode, &params->m_abortFlag);
    }
    if (first) {
        // Nothing to walk: an empty path stands for no point at all.
        closed = FALSE;
    } else if (!atBoundary || degenerate) {
        closed = FALSE;
    }
    // Overrides the walk, so even an open or empty path counts as closed here and gets fill
    // geometry.
    if (m_clipTarget)
        closed = TRUE;
    m_degenerate = degenerate != FALSE;
    m_closed = closed;
    PropagatePatternPhase(nullptr);
    RecalcDisplayExtent();
    if (m_closed)
        RebuildFillGeometry(nullptr, params, FALSE);
    else
        DeleteFillGeometry();
}

void CPath::PropagatePatternPhase(CIntersectParams*)
{
    if (!m_pen.IsPatterned())
        return;
    BYTE phase = m_pen.m_phase;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        // The phase must be set before TestEndPoint is asked, because its answer becomes the phase
        // of the next segment.
        segment->SetPenFlag(phase);
        phase = static_cast<BYTE>(segment->TestEndPoint(0));
    }
}

// ---- orientation ----------------------------------------------------------------------------------

namespace {

// The deflection at a joint from the previous segment onto the next: the turn from the previous
// backward end direction to the next start tangent, less a half turn. A reversal is resolved by
// the curvatures on both sides, or marked ambiguous when the next retraces the previous.
double JointDeflection(CShape* previous, CShape* next, bool* ambiguous)
{
    const double back = previous->GetEndAngleBack();
    double turn = 0.0, k = 0.0;
    if (!next->CurvatureAtStart(back, &turn, &k)) {
        // A segment without its own curvature answer: its start direction serves.
        turn = next->GetStartAngle() - back;
        // Brings the difference into 0 up to a full turn. Going east and then north, back is pi
        // and the start angle pi/2, so -pi/2 becomes 3pi/2, and the return below gives pi/2, a
        // left turn.
        while (turn < 0.0)
            turn += kPathTwoPi;
        while (turn >= kPathTwoPi)
            turn -= kPathTwoPi;
        k = 0.0;
    }
    if (turn >= kPathTurnMin && turn <= kPathTurnMax)
        return turn - kPathPi;
    if (next->IsSameAs(previous, 1)) {
        *ambiguous = true;
        return 0.0;
    }
    double c = 0.0;
    previous->GetSignedCurvature(&c);
    // Near a reversal the angle cannot tell left from right, so the sign comes from the
    // curvatures: a half turn to the left when c + k is below kPathTurnMin, otherwise to the
    // right.
    return kPathTurnMin - c > k ? kPathPi : -kPathPi;
}

} // namespace

// Sums each segment's own sweep and the deflection at each joint, skipping null and degenerate
// segments. Returns FALSE when a segment has no sweep or the segments do not join up; the total so
// far is still written to sweep if given.
BOOL CPath::GetSignedSweep(double* sweep) const
{
    double total = 0.0;
    BOOL result = TRUE;
    bool ambiguous = false;
    CShape* first = nullptr;
    CShape* previous = nullptr;
    CDPoint pathStart, previousEnd;
    for (POSITION pos = m_segments.GetHeadPosition(); pos && result;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment || segment->IsDegenerate())
            continue;
        CDPoint a;
        segment->GetStartPoint(&a);
        double own = 0.0;
        if (!segment->GetSignedSweep(&own))
            result = FALSE;
        total += own;
        if (!previous) {
            pathStart = a;
            first = segment;
        } else if (a.NotEquals(previousEnd)) {
            result = FALSE;
        } else {
            total += JointDeflection(previous, segment, &ambiguous);
        }
        previous = segment;
        segment->GetEndPoint(&previousEnd);
    }
    // The loop misses the joint from the last segment back to the first. An anticlockwise square
    // gets three quarter turns there and the fourth here, making 2pi.
    if (result && !ambiguous && previous && previousEnd.Equals(pathStart) && !first->IsClosed())
        total += JointDeflection(previous, first, &ambiguous);
    if (result && ambiguous) {
        // A stretch walked there and back: the sweep of what remains without it.
        std::unique_ptr<CPath> copy(new (std::nothrow) CPath(*this));
        // Stays FALSE if the copy fails, nothing is removed or nothing remains. The recursion ends
        // because each level works on fewer segments.
        result = FALSE;
        if (copy && copy->RemoveBacktracks() && copy->m_segments.HasShapes())
            result = copy->GetSignedSweep(&total);
    }
    if (sweep)
        *sweep = total;
    return result;
}

BOOL CPath::RemoveBacktracks()
{
    // The loops below use the segments without null checks.
    m_segments.RemoveNullEntries();
    BOOL removed = FALSE;
    // Walk with a stack of kept segments so that nested retraces (A, B, B', A') all go.
    std::vector<POSITION> kept;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (!kept.empty()) {
            CShape* previous = static_cast<CShape*>(m_segments.GetAt(kept.back()));
            // For A, B, B', A' the stack holds A and B when B' arrives; both B and B' go, which
            // exposes A to be matched by A'. Removing here is possible because pos has already
            // moved on.
            if (segment->IsSameAs(previous, 1)) {
                m_segments.RemoveAt(kept.back());
                m_segments.RemoveAt(here);
                delete previous;
                delete segment;
                kept.pop_back();
                removed = TRUE;
                continue;
            }
        }
        kept.push_back(here);
    }
    // Retraces can also meet across the ends of the list, where the stack never compares them: B',
    // C, B loses its first and last. At least two segments are needed so that head and tail
    // differ.
    while (m_segments.GetCount() >= 2) {
        CShape* head = m_segments.GetFirstShape();
        CShape* tail = m_segments.GetLastShape();
        if (!head->IsSameAs(tail, 1))
            break;
        m_segments.RemoveFirstShape();
        m_segments.RemoveLastShape();
        delete head;
        delete tail;
        removed = TRUE;
    }
    if (removed)
        Recalc();
    return removed;
}

int CPath::SetToRectangle(const CDRect& rect)
{
    const CDPoint corners[4] = {CDPoint(rect.left, rect.bottom), CDPoint(rect.right, rect.bottom),
                                CDPoint(rect.right, rect.top), CDPoint(rect.left, rect.top)};
    CShapeBrush empty;
    empty.SetNone();
    for (int i = 0; i < 4; ++i) {
        // The index wraps, so the fourth line runs from corner 3 back to corner 0 and closes the
        // outline.
        auto* line = new (std::nothrow) CLine(corners[i], corners[(i + 1) % 4], &m_pen, &empty, m_layer);
        if (!line || !AddSegment(line, FALSE)) {
            delete line;
            DeleteSegments();
            return IDS_CANNOT_CREATE_OBJECT;
        }
    }
    SetLayer(m_layer, nullptr);
    Recalc();
    return 0;
}
