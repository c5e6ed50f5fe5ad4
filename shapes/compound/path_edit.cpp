#include <memory>
#include <new>

#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

// The path drawing commands build a path from a working path of two segments: the last one
// committed and the candidate that follows the mouse.

int CPath::PrepareSmoothJoinTo(const CDPoint& point, int type)
{
    int changed = 0;
    CShape* first = m_segments.GetFirstShape();
    if (!first)
        return 0;
    while (m_segments.GetCount() > 1) {
        delete m_segments.RemoveLastShape();
        changed = 1;
    }
    CDPoint start, end;
    first->GetStartPoint(&start);
    first->GetEndPoint(&end);
    if (point.Equals(end)) {
        Recalc();
        return 1;
    }
    CShapeBrush empty;
    empty.SetNone();
    CShape* candidate = nullptr;
    if (type == 0 || type == 1) {
        candidate = new (std::nothrow) CLine(end, point, &m_pen, &empty, m_layer);
    } else if (type == 4 || type == 5) {
        auto* arc = new (std::nothrow) CArc(CDPoint(), CDPoint(), CDPoint(), kArcAnticlockwise, &m_pen, &empty,
                                            kArcOpen, m_layer);
        if (arc && !arc->FromPointsAndValue(end, point, first->GetEndAngleBack(), nullptr)) {
            delete arc;
            arc = nullptr;
        }
        candidate = arc;
    } else if (type == 6) {
        candidate = new (std::nothrow) CSinglePoint(point, m_pen, empty, m_layer, 0);
    }
    // Curve steps (2 and 3) belong to the curve kind, which the path reaches only as a shape: they
    // make no candidate here.
    if (candidate) {
        if (AddSegment(candidate, TRUE))
            changed = 1;
        else
            delete candidate;
    }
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
    while (m_segments.GetCount() > 1)
        delete m_segments.RemoveLastShape();
    return first->SetStartTangentFrom(neighbour, request);
}

void CPath::AppendShape(CShape* shape)
{
    CPath* working = AsPath(shape);
    if (!working || working->m_segments.GetCount() != 2)
        return;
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
    Recalc();
    return added;
}

int CPath::CloseOpenRuns() { return CloseRunsAcrossGap(nullptr, nullptr); }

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
    if (inRun && (!a || isTheGap(runEnd, runStart)) && !insertLine(nullptr, runEnd, runStart))
        return 0;
    Recalc();
    return 1;
}
