/*
 * Grows a path segment by segment as it is drawn, and closes its open contours.
 * PrepareSmoothJoinTo rebuilds the candidate for each new point and, where the join must be
 * smooth, bends the curve before it. AppendShape then moves the settled segment into the receiving
 * path, which leaves the candidate first in the working path; DuplicateMember and EditMember copy
 * that segment instead. A segment that AddSegment refuses still belongs to the caller, which
 * deletes it.
 */
#include <cmath>
#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

// The path drawing commands build a path from a working path of two segments: the last one
// committed and the candidate that follows the mouse.

namespace {

// The cubic's second inner control point, the one next to its end.
void SetEndArm(CShape* shape, const CDPoint& point)
{
    // Any other shape, and null, fails the cast and is left alone, so callers may pass whatever
    // segment they hold.
    if (auto* curve = dynamic_cast<CCurve*>(shape); curve && curve->Degree() == kCurveCubic) {
        curve->SetPoint(2, point);
        curve->Recalc();
    }
}

// A vector without length gives a zero vector instead of a division by zero; an arm built from it
// then lies on its own base point.
CDPoint Unit(const CDPoint& v)
{
    const double length = std::hypot(v.x, v.y);
    return length > 0.0 ? CDPoint(v.x / length, v.y / length) : CDPoint(0.0, 0.0);
}

// A cubic from q to n leaving q smoothly out of the segment that ends there (p0 its start).
CCurve* MakeSmoothStep(CShape* before, const CDPoint& p0, const CDPoint& q, const CDPoint& n, const CShapePen* pen,
                       const CShapeBrush* brush, int layer)
{
    auto* curve = new (std::nothrow) CCurve(kCurveBezier, kCurveCubic, pen, brush, layer);
    if (!curve)
        return nullptr;
    const double d1 = std::hypot(q.x - p0.x, q.y - p0.y);
    const double d2 = std::hypot(n.x - q.x, n.y - q.y);
    // Unless a branch below replaces it, the arm lies a third of the way along the chord, as in a
    // straight cubic.
    CDPoint c1((2.0 * q.x + n.x) / 3.0, (2.0 * q.y + n.y) / 3.0);
    if (p0.Equals(q)) {
        // The segment before has no extent: no direction to follow.
    } else if (dynamic_cast<CLine*>(before)) {
        const CDPoint u = Unit(CDPoint(q.x - p0.x, q.y - p0.y));
        c1 = CDPoint(q.x + d2 / 3.0 * u.x, q.y + d2 / 3.0 * u.y);
    } else if (auto* previous = dynamic_cast<CCurve*>(before)) {
        // The join direction leans towards the longer of the two spans.
        const double k = std::pow(d1, 0.6) / (std::pow(d2, 0.6) + std::pow(d1, 0.6));
        // This equals (d2 / d1) to the power 0.6. With d1 = 1 and d2 = 32, k is 1/9 and w is 8, so
        // in the sum below the new chord counts with length 32 / 8 = 4 and the previous one with 8
        // * 1 = 8. n must lie apart from q, as w would be zero there and is divided by;
        // PrepareSmoothJoinTo returns earlier in that case.
        const double w = (1.0 - k) / k;
        CDPoint t;
        if (n.Equals(p0)) {
            // Back at the start, the two chords cancel out and give no direction, so the previous
            // chord turned a quarter left serves instead. With p0 (0, 0) and q (3, 0), t is (0, 1)
            // and the arms beside q land on (3, -1) and (3, 1).
            const double a = std::atan2(q.y - p0.y, q.x - p0.x);
            t = CDPoint(-std::sin(a), std::cos(a));
        } else {
            t = Unit(CDPoint((n.x - q.x) / w + w * (q.x - p0.x), (n.y - q.y) / w + w * (q.y - p0.y)));
        }
        // Both arms lie on one line through q, on opposite sides, each a third of its own span
        // long; moving only one would leave a corner.
        SetEndArm(previous, CDPoint(q.x - d1 / 3.0 * t.x, q.y - d1 / 3.0 * t.y));
        c1 = CDPoint(q.x + d2 / 3.0 * t.x, q.y + d2 / 3.0 * t.y);
    } else if (dynamic_cast<CArc*>(before)) {
        const double e = before->GetEndAngle();
        c1 = CDPoint(q.x + d2 / 3.0 * std::cos(e), q.y + d2 / 3.0 * std::sin(e));
    }
    const CDPoint points[4] = {q, c1, CDPoint((2.0 * n.x + q.x) / 3.0, (2.0 * n.y + q.y) / 3.0), n};
    curve->SetPoints(points);
    curve->Recalc();
    return curve;
}

} // namespace

int CPath::PrepareSmoothJoinTo(const CDPoint& point, int type)
{
    int changed = 0;
    CShape* first = m_segments.GetFirstShape();
    if (!first)
        return 0;
    // Only the first segment outlives a call. The candidate of the previous point is destroyed
    // here, so no pointer to it may be kept.
    while (m_segments.GetCount() > 1) {
        delete m_segments.RemoveLastShape();
        changed = 1;
    }
    CDPoint start, end;
    first->GetStartPoint(&start);
    first->GetEndPoint(&end);
    if (point.Equals(end)) {
        // Back on the end: the curve's end arm points straight back along its chord.
        SetEndArm(first, CDPoint((2.0 * end.x + start.x) / 3.0, (2.0 * end.y + start.y) / 3.0));
        Recalc();
        return 1;
    }
    CShapeBrush empty;
    empty.SetNone();
    CShape* candidate = nullptr;
    if (type == 0 || type == 1) {
        candidate = new (std::nothrow) CLine(end, point, &m_pen, &empty, m_layer);
        // A curve before the line leaves its end tangentially into it.
        const CDPoint away = Unit(CDPoint(end.x - point.x, end.y - point.y));
        // The arm goes beyond the end, opposite the new point, so that the curve arrives heading
        // for it. With start (0, 0), end (3, 0) and point (3, 3), away is (0, -1) and the arm is
        // (3, -1).
        const double d1 = std::hypot(end.x - start.x, end.y - start.y);
        if (candidate)
            SetEndArm(first, CDPoint(end.x + d1 / 3.0 * away.x, end.y + d1 / 3.0 * away.y));
    } else if (type == 2 || type == 3) {
        candidate = MakeSmoothStep(first, start, end, point, &m_pen, &empty, m_layer);
    } else if (type == 4 || type == 5) {
        auto* arc = new (std::nothrow) CArc(CDPoint(), CDPoint(), CDPoint(), kArcAnticlockwise, &m_pen, &empty,
                                            kArcOpen, m_layer);
        // A first segment without extent gives no direction to follow: the arc leaves square to
        // its chord, a half circle.
        const double back = start.Equals(end) ? std::atan2(point.y - end.y, point.x - end.x) + kHalfPi + kPi
                                              : first->GetEndAngleBack();
        if (arc && !arc->FromPointsAndValue(end, point, back, nullptr)) {
            delete arc;
            arc = nullptr;
        }
        candidate = arc;
    } else if (type == 6) {
        candidate = new (std::nothrow) CSinglePoint(point, m_pen, empty, m_layer, 0);
    }
    if (candidate) {
        if (AddSegment(candidate, TRUE))
            changed = 1;
        else
            delete candidate;
    }
    // Removing the old candidate counts as a change even when no new one could be built.
    if (changed)
        Recalc();
    return changed;
}

int CPath::SetEndTangentFrom(CShape* neighbour, CControlsParams* request, int segmentKind)
{
    CShape* first = m_segments.GetFirstShape();
    return first ? first->SetEndTangentFrom(neighbour, request, segmentKind) : 0;
}

int CPath::SetStartTangentFrom(CShape* neighbour, CControlsParams* request)
{
    CShape* first = m_segments.GetFirstShape();
    if (!first)
        return 0;
    // Unlike SetEndTangentFrom, this drops the later segments first, whatever the result of the
    // call below.
    while (m_segments.GetCount() > 1)
        delete m_segments.RemoveLastShape();
    return first->SetStartTangentFrom(neighbour, request);
}

void CPath::AppendShape(CShape* shape)
{
    CPath* working = AsPath(shape);
    if (!working || working->m_segments.GetCount() != 2)
        return;
    // Removal passes ownership here: the segment ends up either in this path or deleted.
    CShape* committed = working->m_segments.RemoveFirstShape();
    if (committed) {
        if (committed->IsDegenerate() || !AddSegment(committed, TRUE))
            delete committed;
    }
    Recalc();
    // The dash pattern of the working path runs on from where this path ends.
    if (!working->m_pen.IsPlain())
        working->m_pen.m_phase = static_cast<BYTE>(TestEndPoint(0));
    working->Recalc();
}

void CPath::DuplicateMember(CShape* member)
{
    CPath* working = AsPath(member);
    CShape* first = working ? working->m_segments.GetFirstShape() : nullptr;
    if (!first || first->IsDegenerate())
        return;
    auto* copy = static_cast<CShape*>(first->Duplicate());
    if (dynamic_cast<CCurve*>(first)) {
        // The committed curve ends straight along its chord, in the working path and here.
        CDPoint s, e;
        first->GetStartPoint(&s);
        first->GetEndPoint(&e);
        const CDPoint arm((2.0 * e.x + s.x) / 3.0, (2.0 * e.y + s.y) / 3.0);
        SetEndArm(first, arm);
        // The copy was made before the arm moved, so it needs the same change; a null copy passes
        // through SetEndArm and is tested below.
        SetEndArm(copy, arm);
    }
    if (copy && !AddSegment(copy, TRUE))
        delete copy;
    Recalc();
}

void CPath::EditMember(CShape* member)
{
    CPath* working = AsPath(member);
    CShape* first = working ? working->m_segments.GetFirstShape() : nullptr;
    if (!first || first->IsDegenerate())
        return;
    auto* copy = static_cast<CShape*>(first->Duplicate());
    if (!copy)
        return;
    if (copy->IsDegenerate() || !AddSegment(copy, TRUE)) {
        delete copy;
        return;
    }
    Recalc();
}

// Returns 0 if other is not a path. After a 1 the caller must not use other again, since an empty
// path is deleted here.
int CPath::Absorb(CShape* other)
{
    CPath* path = AsPath(other);
    if (!path)
        return 0;
    if (path->IsEmpty()) {
        delete path;
        return 1;
    }
    AddFlattened(path, TRUE);
    Recalc();
    return 1;
}

int CPath::InsertNodes(const CDPoint& point, int nodeType)
{
    CDPoint end;
    // Read before a trailing point is deleted, because that point may be the end from which the
    // new line starts.
    const BOOL hasEnd = GetEndPoint(&end);
    if (dynamic_cast<CSinglePoint*>(m_segments.GetLastShape()))
        m_segments.DeleteTail();
    CShapeBrush empty;
    empty.SetNone();
    CShape* segment = nullptr;
    if (nodeType == 0)
        segment = new (std::nothrow) CSinglePoint(point, m_pen, empty, m_layer, 0);
    else if (nodeType == 1 && hasEnd)
        segment = new (std::nothrow) CLine(end, point, &m_pen, &empty, m_layer);
    int added = 0;
    if (segment) {
        if (AddSegment(segment, TRUE))
            added = 1;
        else
            delete segment;
    }
    // Needed even when nothing was added, as the trailing point may have gone.
    Recalc();
    return added;
}

int CPath::CloseOpenRuns() { return CloseRunsAcrossGap(nullptr, nullptr); }

// Walks the segments as runs, each joined end to start. Given lines (0, 0)-(2, 0) and (3, 0)-(3,
// 3) with a = (2, 0) and b = (3, 0), a line fills that gap and the run stays open at (3, 3); with
// null a and b, each line is a run of its own and gets a line back to its start.
int CPath::CloseRunsAcrossGap(const CDPoint* a, const CDPoint* b)
{
    if (m_closed || m_degenerate)
        return 1;
    CShapeBrush empty;
    empty.SetNone();
    auto isTheGap = [&](const CDPoint& p, const CDPoint& q) {
        return a && b && ((p.Equals(*a) && q.Equals(*b)) || (p.Equals(*b) && q.Equals(*a)));
    };
    auto insertLine = [&](POSITION before, const CDPoint& from, const CDPoint& to) {
        auto* line = new (std::nothrow) CLine(from, to, &m_pen, &empty, m_layer);
        if (!line)
            return false;
        const POSITION done = before ? m_segments.InsertBeforeSafe(before, line) : m_segments.AddTailSafe(line);
        if (!done)
            delete line;
        return done != nullptr;
    };
    bool inRun = false;
    CDPoint runStart, runEnd;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        // This moves pos on before anything is inserted in front of here, so the walk does not
        // meet the new lines.
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        CDPoint start, end;
        segment->GetStartPoint(&start);
        segment->GetEndPoint(&end);
        if (!inRun) {
            if (segment->IsClosed())
                continue;
            runStart = start;
            runEnd = end;
            inRun = !runEnd.Equals(runStart);
            continue;
        }
        if (start.NotEquals(runEnd)) {
            if (isTheGap(runEnd, start)) {
                // The gap a drag opened is bridged; the run goes on.
                if (!insertLine(here, runEnd, start))
                    return 0;
            } else {
                // Any other gap ends the run, which is closed onto its own start before this
                // segment begins the next.
                if (!insertLine(here, runEnd, runStart))
                    return 0;
                if (segment->IsClosed()) {
                    inRun = false;
                    continue;
                }
                runStart = start;
            }
        }
        runEnd = end;
        if (runEnd.Equals(runStart))
            inRun = false;
    }
    // The last run has no segment after it to reveal its gap. With a gap given, it is closed only
    // if that gap lies between its end and its start.
    if (inRun && (!a || isTheGap(runEnd, runStart)) && !insertLine(nullptr, runEnd, runStart))
        return 0;
    Recalc();
    return 1;
}
