// The line's intersections, distances, nearest points and box, identity and end tests.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// Answers geometric questions about a line segment: where it meets other shapes, how far away a
// point is, which point is nearest, whether a box or handle is hit, and where a cursor may attach.
// Most queries hand a degenerate line to a temporary CSinglePoint and otherwise work from the line
// equation, comparing lengths with kGeomTolerance. NearestPoint finds a foot by crossing the
// segment with a perpendicular; NearestPointForLocate adds the ends as a fallback and serves
// attaching. EndApproaches asks the other shape the same question from both ends, for
// ClosestApproach and IntersectionList.
bool OnLine(const CLineEquation& line, const CDPoint& p) { return std::fabs(line.Evaluate(p)) / line.n < kGeomTolerance; }

// Wipes the code left by an earlier query, so that an early return cannot pass it on as this
// query's answer.
void ClearStatus(CIntersectParams* params)
{
    if (params)
        params->m_result = kIntersectNone;
}

// Returns 1 only when the list exists and took the point, so callers can add up the results as a
// count; without a list a hit counts as 0.
int Append(CDPointTypeListD* out, const CDPoint& p, int kind) { return out && out->AddPoint(p, kind) ? 1 : 0; }

// Distance from a point to the segment a-b.
double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // t is the place of the foot along a-b, from 0 at a to 1 at b, and clamping moves a foot
    // beyond an end back to that end. For a (0,0), b (10,0) and p (13,4), t is 1.3, becomes 1, and
    // the distance is 5. Zero length leaves t at 0, which measures to a.
    double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.Distance(CDPoint(a.x + t * dx, a.y + t * dy));
}

bool SegmentsCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    auto cross = [](const CDPoint& o, const CDPoint& p, const CDPoint& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Each pair gives the sides on which one segment's ends lie of the other's line. A zero counts
    // as the negative side, so a mere touch may go either way; TouchesBox catches touches with its
    // distance tests.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

}  // namespace

// Tells whether the foot of p falls between the ends, however far p is from the line: for
// (0,0)-(10,0), the point (4,7) is within the span. A caller that needs p on the line must test
// that separately.
BOOL CLine::IsPointWithinSpan(const CDPoint& p) const
{
    if (m_degenerate)
        return FALSE;
    const CLineEquation line = Equation();
    CLineEquation ps, pe, pp;
    line.MakePerpendicularThrough(m_start, ps);
    line.MakePerpendicularThrough(m_end, pe);
    line.MakePerpendicularThrough(p, pp);
    // The perpendiculars are parallel: their constant terms differ by distances along the line.
    const double ds = ps.c - pp.c;
    // Opposite signs put the perpendicular through p between those through the ends.
    const double de = pe.c - pp.c;
    if ((ds > 0.0 && de < 0.0) || (ds < 0.0 && de > 0.0))
        return TRUE;
    // Dividing by the length of the normal turns the difference into a true distance, so a foot
    // within tolerance of an end still counts as inside.
    if (std::fabs(ds) / pp.n < kGeomTolerance || std::fabs(de) / pp.n < kGeomTolerance)
        return TRUE;
    return p.Distance(m_start) < kGeomTolerance || p.Distance(m_end) < kGeomTolerance;
}

int CLine::IntersectLine(CLine* b, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearStatus(params);
    if (!b || IsPairFilteredOut(b, params))
        return 0;
    if (m_degenerate || b->m_degenerate) {
        CLine* line = m_degenerate ? b : this;
        const CLine* point = m_degenerate ? this : b;
        // Two points are not intersected here. In the mixed case the real line always asks,
        // whichever side it came from.
        if (m_degenerate && b->m_degenerate)
            return 0;
        CSinglePoint temp;
        point->TempPoint(temp);
        return line->IntersectWithPoint(&temp, out, params);
    }
    if (!StoredExtent().IntersectsTol(b->StoredExtent(), kGeomTolerance))
        return 0;
    const CLine& a = *this;
    bool collinear = false;
    // One end of each segment on the other's line: a touching end, when inside the other.
    auto endOn = [&](const CLine& on, const CDPoint& p) -> int {
        // The exact comparison with the ends comes first, so a shared end counts without relying
        // on the span arithmetic.
        if (!p.Equals(on.m_start) && !p.Equals(on.m_end) && !on.IsPointWithinSpan(p))
            return 0;
        return Append(out, p, kLineHitEnd);
    };
    const CLineEquation lineA = a.Equation(), lineB = b->Equation();
    const double sA = lineB.Evaluate(a.m_start), eA = lineB.Evaluate(a.m_end);
    const bool startOn = OnLine(lineB, a.m_start), endOnB = OnLine(lineB, a.m_end);
    // With one end on the other's line and the other end off it, the lines can meet only at that
    // end. For a (0,0)-(0,5) and b (-3,0)-(3,0), the start of a lies on b and is the single
    // kLineHitEnd.
    if (startOn && !endOnB)
        return endOn(*b, a.m_start);
    if (endOnB && !startOn)
        return endOn(*b, a.m_end);
    // The tolerance tests come before the raw signs, since an end that is on the line within
    // tolerance may have either sign. Two ends strictly on one side rule out a meeting.
    if (startOn && endOnB)
        collinear = true;
    else if ((sA > 0 && eA > 0) || (sA < 0 && eA < 0))
        return 0;
    if (!collinear) {
        // The same tests with the roles swapped: b's ends against a's line. Once these pass too,
        // each segment straddles the other's line and there is one true crossing.
        const double sB = lineA.Evaluate(b->m_start), eB = lineA.Evaluate(b->m_end);
        const bool bStartOn = OnLine(lineA, b->m_start), bEndOn = OnLine(lineA, b->m_end);
        if (bStartOn && !bEndOn)
            return endOn(a, b->m_start);
        if (bEndOn && !bStartOn)
            return endOn(a, b->m_end);
        if (bStartOn && bEndOn)
            collinear = true;
        else if ((sB > 0 && eB > 0) || (sB < 0 && eB < 0))
            return 0;
        else {
            // The free-line forms: their crossing honours the query window of the params.
            CFreeLine freeA, freeB;
            a.MakeSupportingLine(freeA);
            b->MakeSupportingLine(freeB);
            return freeA.IntersectFreeLine(freeB, out, params);
        }
    }
    // Collinear: the same segment, or the ends of the shared stretch.
    if ((a.m_start.Equals(b->m_start) && a.m_end.Equals(b->m_end))
        || (a.m_start.Equals(b->m_end) && a.m_end.Equals(b->m_start))) {
        return Append(out, a.m_start, kLineHitSame) + Append(out, a.m_end, kLineHitSame);
    }
    // q remembers the one end of b found inside a, so that an end shared by both segments is not
    // listed twice. With a from 0 to 10 and b from 5 to 15 along one line, 5 is added here and 10
    // at the end. With b from 10 to 20, q is 10, which equals a's end, and the count stays 1.
    int count = 0;
    CDPoint q = b->m_start;
    if (a.IsPointWithinSpan(b->m_start))
        count += Append(out, b->m_start, kLineHitAlong);
    if (a.IsPointWithinSpan(b->m_end)) {
        if (count == 0)
            q = b->m_end;
        count += Append(out, b->m_end, kLineHitAlong);
    }
    if (count != 1 || !q.Equals(a.m_start)) {
        if (count <= 1 && b->IsPointWithinSpan(a.m_start))
            count += Append(out, a.m_start, kLineHitAlong);
        if (count >= 2)
            return count;
    }
    if (count == 1 && a.m_end.Equals(q))
        return 1;
    if (b->IsPointWithinSpan(a.m_end))
        count += Append(out, a.m_end, kLineHitAlong);
    return count;
}

int CLine::IntersectWithFreeLine(CFreeLine* f, CDPointTypeListD* out, CIntersectParams* params)
{
    ClearStatus(params);
    if (!f || IsPairFilteredOut(f, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return f->IntersectWithShape(&temp, out, params);
    }
    // Signed distances from the free line: the sign gives the side, and the division by n makes
    // the value comparable with the tolerance.
    const double d = f->Evaluate(m_start) / f->n;
    const double c = f->Evaluate(m_end) / f->n;
    const bool dOn = std::fabs(d) < kGeomTolerance, cOn = std::fabs(c) < kGeomTolerance;
    // The hit kind records on which side the rest of the segment lies, taken from the end that is
    // off the line.
    if (dOn && !cOn)
        return Append(out, m_start, c > 0 ? kLineHitEndPositive : kLineHitEndNegative);
    if (dOn && cOn)
        return Append(out, m_start, kLineHitAlong) + Append(out, m_end, kLineHitAlong);
    if (cOn)
        return Append(out, m_end, d > 0 ? kLineHitEndPositive : kLineHitEndNegative);
    if ((d > 0 && c > 0) || (d < 0 && c < 0))
        return 0;
    // The ends lie on opposite sides here, so the crossing of the two endless lines falls inside
    // the segment.
    CFreeLine own;
    MakeSupportingLine(own);
    return own.IntersectFreeLine(*f, out, params);
}

int CLine::IntersectWithPoint(CSinglePoint* p, CDPointTypeListD* out, CIntersectParams* params)
{
    if (!p || IsPairFilteredOut(p, params))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.IntersectWithShape(p, out, params);
    }
    const CDPoint& q = p->Point();
    // FALSE leaves the pen width out: the point must lie on the line itself, not merely within its
    // stroke.
    if (DistanceTo(q, params, FALSE) >= kGeomTolerance)
        return 0;
    CDPoint at;
    // Near an end the stored end is reported, so that it compares equal later. Elsewhere the small
    // gap between the point and its foot is split in half.
    if (q.Distance(m_start) < kGeomTolerance)
        at = m_start;
    else if (q.Distance(m_end) < kGeomTolerance)
        at = m_end;
    else
        at.SetMidpoint(q, Equation().FootOfPoint(q));
    return Append(out, at, kLineHitOnPoint);
}

double CLine::DistanceTo(const CDPoint& p, CIntersectParams* ctx, int flag)
{
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.DistanceTo(p, ctx, flag);
    }
    double d;
    // The perpendicular distance holds only between the ends; beyond them the nearer end counts.
    // For (0,0)-(10,0) and p (13,4) that gives 5, or 3 when flag is set and the pen is 4 wide.
    if (IsPointWithinSpan(p)) {
        const CLineEquation line = Equation();
        d = std::fabs(line.Evaluate(p)) / line.n;
    }
    else
        d = std::min(p.Distance(m_start), p.Distance(m_end));
    if (flag && !m_pen.IsNone())
        d -= m_pen.m_width * 0.5;
    // A point inside the stroke would come out negative; it counts as distance 0.
    return std::max(d, 0.0);
}

BOOL CLine::NearestPoint(const CDPoint& p, CDPoint* out, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.NearestPoint(p, out, best, params);
    }
    // best is both input and output: a result must be strictly nearer than the value it holds, and
    // then replaces it. A null best means no limit.
    const double limit = best ? *best : DBL_MAX;
    if (!StoredExtent().ContainsTol(p, limit))
        return FALSE;
    CFreeLine perpendicular;
    Equation().MakePerpendicularThrough(p, perpendicular);
    perpendicular.Recalc();
    CDPointTypeListD nodes;
    // Other than one hit means no usable foot: none when it falls beyond the ends, two when the
    // segment is so short that both ends lie on the perpendicular. The null params keep this inner
    // query from touching the caller's result code.
    if (IntersectWithFreeLine(&perpendicular, &nodes, nullptr) != 1)
        return FALSE;
    CDPoint foot;
    nodes.GetTailPoint(foot);
    const double d = foot.Distance(p);
    if (d >= limit)
        return FALSE;
    if (out)
        *out = foot;
    if (best)
        *best = d;
    if (params)
        params->m_result = kNearestFoot;
    return TRUE;
}

BOOL CLine::NearestPointForLocate(const CDPoint& p, CDPoint* out, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.NearestPoint(p, out, best, params);
    }
    const double limit = best ? *best : DBL_MAX;
    if (!StoredExtent().ContainsTol(p, limit))
        return FALSE;
    // A foot always beats the ends. If it was refused for being too far, the ends are at least as
    // far and fail the limit below as well.
    if (NearestPoint(p, out, best, params))
        return TRUE;
    const double ds = p.Distance(m_start), de = p.Distance(m_end);
    // At equal distances the start is chosen.
    const CDPoint& end = de < ds ? m_end : m_start;
    const double d = std::min(ds, de);
    if (d >= limit)
        return FALSE;
    if (out)
        *out = end;
    if (best)
        *best = d;
    if (params)
        params->m_result = kNearestEnd;
    return TRUE;
}

void CLine::GetPointsOnCircle(const CDPoint& p, CDPoint* points, int* count, CIntersectParams* ctx)
{
    // Callers treat the answer as a perpendicular foot, so an end point may not stand in for
    // a foot beyond the segment; a stale code must not survive a query that finds nothing.
    if (ctx)
        ctx->m_result = 0;
    // The search has no limit, so a count of 0 means that there is no foot on the segment.
    double best = DBL_MAX;
    const BOOL found = NearestPoint(p, points, &best, ctx);
    if (count)
        *count = found ? 1 : 0;
}

void CLine::EndApproaches(CShape* other, double* best, CIntersectListD* records, BOOL swapped)
{
    double ds = DBL_MAX, de = DBL_MAX;
    CDPoint ns, ne;
    // The limit starts afresh for each end, so that ds and de are independent and can be compared
    // with each other.
    double limit = DBL_MAX;
    if (other->NearestPointForLocate(m_start, &ns, &limit, nullptr))
        ds = limit;
    limit = DBL_MAX;
    if (other->NearestPointForLocate(m_end, &ne, &limit, nullptr))
        de = limit;
    auto take = [&](const CDPoint& p, double t, const CDPoint& near, double d) {
        // A strictly nearer approach discards the records gathered so far, while an equal one
        // joins them. The record's point lies halfway between the two shapes.
        if (d < *best)
            records->DeleteAll();
        CDPoint mid;
        mid.SetMidpoint(p, near);
        CIntersect* record = NewPairRecord(mid, kLineHitApproach, this, t, other, other->ProjectPoint(near), swapped);
        if (record && !records->AddTailSafe(record))
            delete record;
        *best = d;
    };
    // With best at 5, ds 2 and de 2, both ends are recorded; with de 1, only the end is; with de
    // 3, only the start. This works because take lowers best before the second test.
    if (ds <= *best && ds <= de)
        take(m_start, 0.0, ns, ds);
    if (de <= *best)
        take(m_end, 1.0, ne, de);
}

int CLine::ClosestApproach(CShape* other, double* best, CDPointTypeListD* out, CIntersectParams* params)
{
    if (!other || !best || !out || m_degenerate || IsPairFilteredOut(other, params))
        return 0;
    CIntersectListD records(kLineApproachBlock);
    const double before = *best;
    EndApproaches(other, best, &records, FALSE);
    // Points from an earlier, farther approach are dropped, while a tie keeps them. The return
    // value is therefore the size of the whole list, not the number of points added by this call.
    if (*best < before)
        out->RemoveAll();
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CIntersect*>(records.GetNext(pos));
        out->AddPoint(CDPoint(record->x, record->y), kLineHitApproach);
    }
    // The coordinates have been copied out, so the records can go.
    records.DeleteAll();
    return static_cast<int>(out->GetCount());
}

void CLine::IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                             CIntersectParams* params)
{
    if (!other || !list || ExtentsDisjointBy(other, tolerance, params) || dynamic_cast<CSinglePoint*>(other))
        return;
    if (!dynamic_cast<CLine*>(other) && !dynamic_cast<CFreeLine*>(other)) {
        // The partner lists itself first; this line was asked, so it goes first.
        const int before = static_cast<int>(list->GetCount());
        other->IntersectionList(this, tolerance, list, scratch, params);
        SwapRecordSides(list, static_cast<int>(list->GetCount()) - before);
        return;
    }
    if (m_degenerate || IsPairFilteredOut(other, params))
        return;
    // Starting at the tolerance keeps anything farther out of the local list. TakeApproaches is
    // also told whether the approach found is strictly nearer than the tolerance.
    double best = tolerance;
    CIntersectListD found(kLineApproachBlock);
    EndApproaches(other, &best, &found, FALSE);
    list->TakeApproaches(found, best < tolerance);
}

// Gives the place of p along the line, 0 at the start and 1 at the end, or -1 for a degenerate
// line. It is meant for points on the segment: on (0,0)-(10,0) the point (3,4) gives 5/10 = 0.5,
// although its foot is at 0.3.
double CLine::ProjectPoint(const CDPoint& p) const
{
    if (m_degenerate)
        return -1.0;
    if (p.Equals(m_end))
        return 1.0;
    if (p.Equals(m_start))
        return 0.0;
    // Not a projection: the distance from the start over the length.
    return std::min(p.Distance(m_start) / GetLength(), 1.0);
}

BOOL CLine::ContainsAngle(const CDPoint& p, int atStart)
{
    if (m_degenerate)
        return TRUE;
    const CDPoint& e = atStart ? m_start : m_end;
    const CDPoint& f = atStart ? m_end : m_start;
    if (p.Equals(e))
        return TRUE;
    // True when p lies behind the chosen end, more than a quarter turn away from the direction of
    // the segment. From (0,0) towards (10,0), the point (-3,1) is about 162 degrees off and
    // passes, while (3,1) is about 18 degrees off and fails. The upper bound handles wrap-around:
    // a difference of 340 degrees is really 20.
    double diff = std::fabs(e.AngleTo(p) - e.AngleTo(f));
    return diff > kHalfPi && diff < kThreeHalfPi;
}

BOOL CLine::IsAtPoint(const CDPoint& p, CIntersectParams*)
{
    // A locked line reports no point, even at its ends.
    if (IsLockedIn(nullptr))
        return FALSE;
    return p.Equals(m_start) || p.Equals(m_end);
}

// The answer has three values despite its type: 0 for different, 1 for the same direction, 2 for
// reversed. Test it against zero, since a comparison with TRUE misses the reversed case. Pen,
// brush and layer are not compared.
BOOL CLine::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return 1;
    const auto* other = dynamic_cast<const CLine*>(shape);
    if (!other)
        return 0;
    if (m_start.Equals(other->m_start) && m_end.Equals(other->m_end))
        return 1;
    if (allowReversed && m_start.Equals(other->m_end) && m_end.Equals(other->m_start))
        return 2;
    return 0;
}

int CLine::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.TouchesBox(box, filter);
    }
    if (!DisplayExtent().IntersectsTol(box, 0.0))
        return 0;
    const CDPoint corners[4] = {CDPoint(box.left, box.bottom), CDPoint(box.right, box.bottom),
                                CDPoint(box.right, box.top), CDPoint(box.left, box.top)};
    const double half = m_pen.IsNone() ? 0.0 : m_pen.m_width * 0.5;
    // A thin line whose extent overlaps the box misses it only if all four corners lie strictly on
    // one side. The box 6..8 by 1..3 is inside the extent of (0,0)-(10,10), yet wholly below the
    // line, so the result is 0. A corner on the line counts as a touch.
    if (half <= 0.0) {
        const CLineEquation line = Equation();
        const int s0 = line.SideOfCDPointSign(corners[0]);
        for (int i = 1; i < 4; ++i) {
            const int si = line.SideOfCDPointSign(corners[i]);
            if (s0 == 0 || si == 0 || si != s0)
                return 1;
        }
        return 0;
    }
    // A wide pen: the stroke (the segment grown by half the width, round ends) meets the box
    // when an end lies inside, the segment crosses an edge, or an edge comes within half the
    // width of the segment.
    if (box.Contains(m_start) || box.Contains(m_end))
        return 1;
    for (int i = 0; i < 4; ++i) {
        const CDPoint& a = corners[i];
        const CDPoint& b = corners[(i + 1) % 4];
        // Segments that do not cross are nearest at an end of one of them, so testing the ends is
        // enough. Corner b needs no test here, because it is corner a of the next edge.
        if (SegmentsCross(m_start, m_end, a, b) || SegmentDistance(a, m_start, m_end) <= half
            || SegmentDistance(m_start, a, b) <= half || SegmentDistance(m_end, a, b) <= half)
            return 1;
    }
    return 0;
}

int CLine::HitTestHandles(const CDPoint& p, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int size = ctx->Settings() ? ctx->Settings()->handleSize : CDrawSettings{}.handleSize;
    // Half the handle size in world units: 8 pixels at 0.5 units per pixel give 2. The absolute
    // value allows for an axis that runs backwards.
    const double d = size * std::fabs(ctx->PixelWorldX()) * 0.5;
    // Both ends give the same code; the handle point tells which one was hit.
    return NearestHandle(p, {m_start, m_end}, d, handle) ? kLineHandleHit : -1;
}

// ---- attaching ---------------------------------------------------------------------------------

namespace {
// The values of the attach mode as AttachNearest reads them. They decide where a perpendicular
// comes from: the point nearest the cursor, the foot from the reference point, or the cursor
// itself.
enum LineAttachMode : int { kModeNearest = 0, kModeFoot = 1, kModeReference = 2, kModeCursor = 3 };

// Overwrites the best candidate without comparing, so the caller must first have checked that the
// new distance is smaller.
void TakeAttachPoint(CAttach* attach, const CDPoint& point, int kind, double distance)
{
    attach->m_best = point;
    attach->m_bestDistance = distance;
    attach->m_kind = kind;
    attach->m_found = 1;
}
}  // namespace

BOOL CLine::AttachEndPoints(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    BOOL taken = FALSE;
    if (attach->m_nodes && OfferAttachPoint(attach, m_start, kAttachEndPoint, ctx))
        taken = TRUE;
    if (attach->m_endPoints && OfferAttachPoint(attach, m_end, kAttachEndPoint, ctx))
        taken = TRUE;
    if (!taken)
        return FALSE;
    attach->ClearResult();
    attach->RecordOffer(this);
    attach->m_displayShape = this;
    return attach->NarrowSearchBox();
}

BOOL CLine::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        TempPoint(point);
        // The temporary point lives only in this block, so the result is made to name this line
        // instead.
        if (!point.AttachNearest(attach))
            return FALSE;
        attach->ClearResult();
        attach->m_foundShape = this;
        return TRUE;
    }
    const CDPoint c = attach->m_cursor;
    CIntersectParams* params = &attach->m_params;
    BOOL taken = FALSE;
    // A point on the line itself makes the end points pointless: they can only be farther.
    bool onLineTaken = false;
    if (attach->m_nearestPoint || attach->m_perpendicular) {
        // TRUE counts the pen width, so a cursor anywhere on the stroke is at distance 0.
        const double d = DistanceTo(c, params, TRUE);
        if (d < attach->m_bestDistance) {
            auto takeNearest = [&](int kind) {
                CDPoint found;
                // The search runs without a limit because d has already beaten the best distance.
                double unused = DBL_MAX;
                if (!NearestPointForLocate(c, &found, &unused, params))
                    return;
                TakeAttachPoint(attach, found, kind, d);
                taken = TRUE;
                onLineTaken = true;
            };
            switch (attach->m_mode) {
            case kModeFoot:
                takeNearest(attach->m_perpendicular ? kAttachPerpendicular : kAttachNearest);
                break;
            case kModeReference:
                if (attach->m_perpendicular) {
                    CDPoint foot;
                    double unused = DBL_MAX;
                    if (NearestPoint(attach->m_reference, &foot, &unused, params)) {
                        // The foot is dropped from the reference point, but it competes by its
                        // distance from the cursor.
                        const double e = foot.Distance(c);
                        if (e < attach->m_bestDistance) {
                            TakeAttachPoint(attach, foot, kAttachPerpendicular, e);
                            taken = TRUE;
                        }
                    }
                }
                // A nearest point replaces the foot just taken without another comparison: the
                // foot lies on the line, so it cannot be nearer to the cursor than d.
                if (attach->m_nearestPoint)
                    takeNearest(kAttachNearest);
                break;
            case kModeCursor:
                if (attach->m_perpendicular) {
                    // The cursor itself becomes the attach point. onLineTaken stays false, so the
                    // ends are still offered afterwards.
                    TakeAttachPoint(attach, c, kAttachPerpendicular, d);
                    taken = TRUE;
                } else if (attach->m_nearestPoint) {
                    takeNearest(kAttachNearest);
                }
                break;
            case kModeNearest:
                if (attach->m_nearestPoint)
                    takeNearest(kAttachNearest);
                break;
            default:
                break;
            }
        }
    }
    if (!onLineTaken) {
        if (attach->m_nodes && OfferAttachPoint(attach, m_start, kAttachEndPoint, params))
            taken = TRUE;
        if (attach->m_endPoints && OfferAttachPoint(attach, m_end, kAttachEndPoint, params))
            taken = TRUE;
    }
    // The midpoint is offered even when a point on the line was taken.
    CDPoint mid;
    if (attach->m_midPoints && GetMidPoint(&mid) && OfferAttachPoint(attach, mid, kAttachMidPoint, params))
        taken = TRUE;
    if (!taken)
        return FALSE;
    attach->ClearResult();
    attach->RecordOffer(this);
    attach->m_displayShape = this;
    attach->NarrowSearchBox();
    return TRUE;
}
