// The segment walk: the node list read as a sequence of scratch lines, curves or one point.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/lines/line.h"

namespace {

// The node at pos and the position after it; null at the end of the list.
const CDPointType* Peek(const CDPointTypeListD& nodes, POSITION pos, POSITION* after)
{
    if (!pos)
        return nullptr;
    *after = pos;
    return nodes.GetNextNode(*after);
}

} // namespace

// A cubic control needs exactly one more control and then a cubic end. A quadratic control may be
// followed by further ones, but a quadratic end must close them: move-to, control, control, end
// passes, while move-to, control, line-to fails. An empty list passes.
BOOL CPolyCurve::FollowsNodeGrammar(const CDPointTypeListD& nodes)
{
    bool first = true;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CDPointType* node = nodes.GetNextNode(pos);
        if (!node)
            continue;
        // The clean-up every rebuild and every read makes turns the first node into a move-to,
        // whatever it was: the order is judged as that clean-up leaves it.
        const int type = first ? kNodeMoveTo : node->type;
        first = false;
        if (type == kNodeCubicControl) {
            POSITION after = nullptr;
            const CDPointType* second = Peek(nodes, pos, &after);
            if (!second || second->type != kNodeCubicControl)
                return FALSE;
            // Peek stores the position after the end in pos, so the outer loop resumes behind the
            // whole cubic.
            const CDPointType* end = Peek(nodes, after, &pos);
            if (!end || end->type != kNodeCubicEnd)
                return FALSE;
        } else if (type == kNodeQuadControl) {
            for (;;) {
                POSITION after = nullptr;
                const CDPointType* following = Peek(nodes, pos, &after);
                if (!following)
                    return FALSE;
                pos = after;
                if (following->type == kNodeQuadEnd)
                    break;
                if (following->type != kNodeQuadControl)
                    return FALSE;
            }
        }
    }
    return TRUE;
}

// A null current marks a walk that has not begun: NextSegment then reads from the head. The kind
// starts as kSegmentPoint so that loops running while it is not negative are entered.
void CPolyCurve::BeginSegments(int* kind, POSITION* current, POSITION* next) const
{
    *kind = kSegmentPoint;
    *current = nullptr;
    *next = m_nodes.GetHeadPosition();
}

void CPolyCurve::BeginSegmentsWithPhase(int* kind, POSITION* current, POSITION* next, BYTE* phase) const
{
    BeginSegments(kind, current, next);
    if (phase)
        *phase = GetPenFlag();
}

// Each call loads one segment into the scratch shape of its kind, which a later segment of that
// kind overwrites. Between calls the caller must leave current, next and lastPoint alone: the
// first two hold the place, the last is where the next piece starts. Null comes with kSegmentEnd,
// or with kSegmentCorrupt for a broken list. A move-to gives no segment and only resets lastPoint.
CShape* CPolyCurve::NextSegment(CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                                POSITION* current, POSITION* next, CDPoint* lastPoint) const
{
    auto corrupt = [kind]() -> CShape* {
        *kind = kSegmentCorrupt;
        ReportCorruptPath();
        return nullptr;
    };
    *kind = kSegmentEnd;
    if (m_degenerate) {
        // The only segment is the first node's point.
        if (*current)
            return nullptr;
        *current = m_nodes.GetHeadPosition();
        if (!*current)
            return nullptr;
        POSITION after = nullptr;
        const CDPointType* first = Peek(m_nodes, *current, &after);
        if (!first || first->type != kNodeMoveTo)
            return corrupt();
        point->SetPoint(first->GetPoint());
        point->Recalc();
        *kind = kSegmentPoint;
        *next = after;
        return point;
    }
    POSITION pos = *current ? *next : m_nodes.GetHeadPosition();
    // Past the last node this makes current null again, the mark of a walk not begun. Callers must
    // therefore stop at kSegmentEnd, since a further call would start over at the head.
    if (*current)
        *current = *next;
    if (!pos)
        return nullptr;
    // Set while a piece is opened but not complete. A break below leaves only the switch, so the
    // flag is noticed at the next node or, if the list runs out, after the loop; both report a
    // corrupt path.
    bool pending = false;
    while (pos) {
        if (pending)
            return corrupt();
        const POSITION here = pos;
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (!node)
            continue;
        const CDPoint p = node->GetPoint();
        if (!*current && node->type != kNodeMoveTo) {
            // A list must open with a move-to.
            pending = true;
            continue;
        }
        switch (node->type) {
        case kNodeMoveTo:
            *current = here;
            *next = pos;
            *lastPoint = p;
            break;
        case kNodeLineTo:
            line->SetPoints(*lastPoint, p);
            *kind = kSegmentLine;
            *current = here;
            *next = pos;
            *lastPoint = p;
            return line;
        case kNodeCubicControl: {
            pending = true;
            POSITION afterSecond = nullptr, afterEnd = nullptr;
            const CDPointType* second = Peek(m_nodes, pos, &afterSecond);
            if (!second || second->type != kNodeCubicControl)
                break;
            const CDPointType* end = Peek(m_nodes, afterSecond, &afterEnd);
            if (!end || end->type != kNodeCubicEnd)
                break;
            const CDPoint points[4] = {*lastPoint, p, second->GetPoint(), end->GetPoint()};
            LoadBezier(cubic, points, 3);
            *kind = kSegmentCubic;
            *lastPoint = points[3];
            *current = here;
            *next = afterEnd;
            return cubic;
        }
        case kNodeQuadControl: {
            *current = here;
            pending = true;
            POSITION afterFollowing = nullptr;
            const CDPointType* following = Peek(m_nodes, pos, &afterFollowing);
            if (!following)
                break;
            CDPoint points[3] = {*lastPoint, p, {}};
            // From (0, 0) with controls (2, 4) and (6, 4) and an end (8, 0), the first call
            // returns the piece ending at (4, 4) and leaves next on the second control. The second
            // call returns the piece from (4, 4) with control (6, 4) to (8, 0).
            if (following->type == kNodeQuadControl) {
                // The next piece starts at the implied midpoint, from the second control.
                points[2].SetMidpoint(p, following->GetPoint());
                *next = pos;
            } else if (following->type == kNodeQuadEnd) {
                points[2] = following->GetPoint();
                *next = afterFollowing;
            } else {
                break;
            }
            LoadBezier(quadratic, points, 2);
            *kind = kSegmentQuadratic;
            *lastPoint = points[2];
            return quadratic;
        }
        default:
            // A stray end or an unknown type.
            break;
        }
    }
    if (pending)
        return corrupt();
    return nullptr;
}

CShape* CPolyCurve::NextSegmentWithPhase(CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                                         POSITION* current, POSITION* next, CDPoint* lastPoint, BYTE* phase,
                                         CIntersectParams*) const
{
    CShape* segment = NextSegment(point, line, cubic, quadratic, kind, current, next, lastPoint);
    if (segment && phase) {
        // The flag has to be set before TestEndPoint is asked, because its answer is carried in
        // phase as the flag of the next segment.
        segment->SetPenFlag(*phase);
        *phase = static_cast<BYTE>(segment->TestEndPoint(0));
    }
    return segment;
}

// n counts from 1. Each call walks from the head again, so fetching all segments by rising n takes
// quadratic time; a plain walk does not.
CShape* CPolyCurve::GetSegment(int n, CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic, int* kind,
                               POSITION* current, POSITION* next) const
{
    if (n < 1)
        return nullptr;
    CDPoint last;
    BeginSegments(kind, current, next);
    int count = 0;
    // Relies on the end and corrupt kinds being negative: otherwise asking for more segments than
    // there are would never leave the loop.
    while (*kind >= 0) {
        CShape* segment = NextSegment(point, line, cubic, quadratic, kind, current, next, &last);
        if (segment && ++count == n)
            return segment;
    }
    return nullptr;
}

// Unlike GetSegment it also hands back lastPoint and phase, so the caller can go on from the found
// segment with NextSegmentWithPhase.
CShape* CPolyCurve::GetSegmentWithPhase(int n, CSinglePoint* point, CLine* line, CCurve* cubic, CCurve* quadratic,
                                        int* kind, POSITION* current, POSITION* next, CDPoint* lastPoint, BYTE* phase,
                                        CIntersectParams* params) const
{
    if (n < 1)
        return nullptr;
    BeginSegmentsWithPhase(kind, current, next, phase);
    int count = 0;
    while (*kind >= 0) {
        CShape* segment =
            NextSegmentWithPhase(point, line, cubic, quadratic, kind, current, next, lastPoint, phase, params);
        if (segment && ++count == n)
            return segment;
    }
    return nullptr;
}

namespace {
// Hands every segment of the poly-curve to visit, with the scratch shapes it was made in.
template <class Visit>
void VisitSegments(const CPolyCurve& polyCurve, int layer, Visit&& visit)
{
    CPolyCurveSegments scratch(layer);
    int kind = kSegmentPoint;
    POSITION current = nullptr, next = nullptr;
    CDPoint last;
    polyCurve.BeginSegments(&kind, &current, &next);
    while (kind >= 0) {
        // The segment is good only inside visit, as the next turn may load the same scratch shape
        // again. In a corrupt list the pieces before the break are still visited.
        if (const CShape* segment = polyCurve.NextSegment(&scratch.point, &scratch.line, scratch.cubic,
                                                          scratch.quadratic, &kind, &current, &next, &last))
            visit(*segment, scratch);
    }
}
}  // namespace

int CPolyCurve::CountMembers() const
{
    int count = 0;
    VisitSegments(*this, m_layer, [&](const CShape&, const CPolyCurveSegments&) { ++count; });
    return count;
}

double CPolyCurve::HatchLineCost() const
{
    double cost = 0.0;
    VisitSegments(*this, m_layer, [&](const CShape& segment, const CPolyCurveSegments& scratch) {
        // The address tells the kind, as the segment is one of the scratch shapes. Two lines and
        // one curve cost 2 + kCurveHatchLineCost; a path without segments is raised to 1 below.
        cost += &segment == &scratch.line || &segment == &scratch.point ? 1.0 : kCurveHatchLineCost;
    });
    return std::max(cost, 1.0);
}

// ---- copies with straight pieces ---------------------------------------------------------------

template <typename Piece>
CPolyCurve* CPolyCurve::CopyPieceByPiece(Piece piece) const
{
    std::unique_ptr<CPolyCurve> copy(new (std::nothrow) CPolyCurve(m_pen, m_brush, m_layer));
    if (!copy)
        return nullptr;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    CDPoint end;
    bool first = true;
    while (CShape* s = walk.Next()) {
        if (walk.kind == kSegmentPoint)
            continue;
        CDPoint start;
        s->GetStartPoint(&start);
        // end is not set before the first piece, hence the flag. Joined pieces get no new move-to,
        // so the runs of the copy break where those of the original have a gap.
        if (first || start.NotEquals(end))
            copy->InsertNodes(start, kNodeMoveTo);
        first = false;
        s->GetEndPoint(&end);
        // Points are skipped above and lines handled here, so what reaches piece is a curve. piece
        // must carry the copy on to end, because a following joined piece starts there without a
        // move-to.
        if (walk.kind == kSegmentLine)
            copy->InsertNodes(end, kNodeLineTo);
        else
            piece(*copy, static_cast<CCurve*>(s));
    }
    // Next returns null at the end and at a broken list alike; only this test tells them apart.
    // The partial copy is freed.
    if (walk.Corrupt())
        return nullptr;
    // The loop skips the single point of a degenerate curve, so it is added here.
    if (m_degenerate)
        copy->AppendShapeOutline(const_cast<CPolyCurve*>(this));
    copy->Recalc();
    return copy.release();
}

CPolyCurve* CPolyCurve::FlattenCopy(CIntersectParams* params)
{
    return CopyPieceByPiece([params](CPolyCurve& copy, CCurve* curve) {
        std::vector<CDPoint> points;
        curve->Flatten(&points, params);
        // points[0] is the curve's start, where the copy already stands: 5 points give 4 line-tos.
        for (std::size_t i = 1; i < points.size(); ++i)
            copy.InsertNodes(points[i], kNodeLineTo);
    });
}

CPolyCurve* CPolyCurve::StraightenFlatCurves(CIntersectParams* params, int* error, int abortMode, int* aborted)
{
    int localError = 0, localAbort = 0;
    if (!error)
        error = &localError;
    if (!aborted)
        aborted = &localAbort;
    if (abortMode && *aborted)
        return nullptr;
    *aborted = 0;
    // The tolerances are scaled to this curve's extent in a local copy, so the caller's params
    // keep their values.
    CIntersectParams local;
    if (params)
        local.Copy(*params);
    local.ScaleToRects(m_storedExtent);
    const double tolerance = local.m_pointTol;
    *error = IDS_CANNOT_CREATE_OBJECT;
    CPolyCurve* result = CopyPieceByPiece([&](CPolyCurve& copy, CCurve* curve) {
        PollAbort(abortMode, aborted);
        CLine chord(curve->First(), curve->Last(), nullptr, nullptr, m_layer);
        bool flat = true;
        // Only the inner controls are measured: 1 and 2 for a cubic, 1 for a quadratic. A Bezier
        // curve stays within the hull of its controls, so when these lie within the tolerance of
        // the chord, the whole curve does.
        for (int i = 1; i < curve->LastIndex(); ++i)
            flat = flat && chord.DistanceTo(curve->Point(i), nullptr, 0) <= tolerance;
        if (flat)
            copy.AppendShapeOutline(&chord);
        else
            copy.AppendShapeOutline(curve);
    });
    // *error has held IDS_CANNOT_CREATE_OBJECT since before the copy was tried, and is cleared
    // only when there is a result.
    if (result)
        *error = 0;
    return result;
}
