// The construction lines that every kind builds the same way from its own nearest point, tangent
// point and directions, and the trimming of the two-shape constructions' candidate lines.
#include <cfloat>
#include <cmath>

#include "foundation/dpointtype.h"
#include "foundation/geomconst.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapeshared.h"

namespace {
void SetMessage(int* message, int id)
{
    if (message)
        *message = id;
}

// The construction outputs are typed as straight lines, a kind that derives from CShape alone,
// so its object address is that of its shape part.
CLine* AsLine(CShape* shape) { return reinterpret_cast<CLine*>(shape); }
CShape* AsShape(CLine* line) { return reinterpret_cast<CShape*>(line); }

// The angle is in radians, and a negative length runs the opposite way. From (1,2) at angle 0,
// length 3 gives (4,2) and length -3 gives (-2,2).
CDPoint Along(const CDPoint& from, double angle, double length)
{
    return CDPoint(from.x + length * std::cos(angle), from.y + length * std::sin(angle));
}

// Of two candidates, the one nearer p; the first on a tie.
const CDPoint& NearerOf(const CDPoint& first, const CDPoint& second, const CDPoint& p)
{
    return second.Distance(p) < first.Distance(p) ? second : first;
}

// The crossing of the line with the shape nearest the reference point; FALSE when none. A shape
// that is a single point is met at that point: the constructions through it pass through it.
BOOL CrossingNearest(CShape* shape, CShape* line, const CDPoint& reference, CDPoint* out)
{
    if (shape->GetDegeneratePoint(out))
        return TRUE;
    CIntersectParams params;
    CDPointTypeListD crossings;
    if (shape->IntersectWithShape(line, &crossings, &params) <= 0 || crossings.IsEmpty())
        return FALSE;
    double best = DBL_MAX;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const auto* p = static_cast<const CDPointType*>(crossings.GetNext(pos));
        if (!p)
            continue;
        const CDPoint at(p->x, p->y);
        const double d = at.Distance(reference);
        if (d < best) {
            best = d;
            *out = at;
        }
    }
    // Stays FALSE when the list held nothing but null entries, since best was then never lowered.
    return best < DBL_MAX;
}

BOOL ShapeNearest(CShape* shape, const CDPoint& point, CDPoint* out)
{
    CIntersectParams params;
    double best = DBL_MAX;
    return shape->NearestPoint(point, out, &best, &params);
}
}  // namespace

// Deletes the line, closes the gap and nulls the slot that falls free. The index steps back so
// that the caller's own ++i lands on the line that slid into the gap. With A, B, C and index 1,
// the array becomes A, C, null, the count 2 and the index 0; the loop then goes on at 1 with C.
// The index must lie below the count on entry.
void RemoveLineAt(CLine** lines, int* index, int* count)
{
    delete AsShape(lines[*index]);
    for (int i = *index; i + 1 < *count; ++i)
        lines[i] = lines[i + 1];
    --*count;
    lines[*count] = nullptr;
    --*index;
}

// ---- lines of a given length through the nearest point ------------------------------------------

void CShape::MakeNormalLineAt(double length, const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush,
                              CLine** lines, int* count, int* message, CIntersectParams* ctx)
{
    // The count is zeroed before any test, so each early return reports no lines. The array itself
    // is not touched on failure.
    if (count)
        *count = 0;
    SetMessage(message, 0);
    if (m_degenerate) {
        SetMessage(message, IDS_NORMAL_TO_POINT);
        return;
    }
    CFreeLine normal(m_layer);
    CDPoint foot;
    if (!MakeLineToNearest(point, &normal, &foot, ctx)) {
        SetMessage(message, IDS_NORMAL_UNDEFINED);
        return;
    }
    const double a = normal.GetAngle();
    // The array needs room for two lines, one to each side of the foot. A caller without an array
    // still learns the count of 2.
    if (lines) {
        lines[0] = AsLine(NewStraightLine(foot, Along(foot, a, length), pen, brush, m_layer));
        lines[1] = AsLine(NewStraightLine(foot, Along(foot, a, -length), pen, brush, m_layer));
    }
    if (count)
        *count = 2;
}

void CShape::MakeTangentLineAt(double length, const CDPoint& point, const CShapePen& pen, const CShapeBrush& brush,
                               CLine** lines, int* count, int* message, CIntersectParams* ctx)
{
    if (count)
        *count = 0;
    SetMessage(message, 0);
    if (m_degenerate) {
        SetMessage(message, IDS_TANGENT_TO_POINT);
        return;
    }
    CFreeLine normal(m_layer);
    CDPoint foot;
    if (!MakeLineToNearest(point, &normal, &foot, ctx)) {
        SetMessage(message, IDS_TANGENT_UNDEFINED);
        return;
    }
    // The free line gives only the direction; the two results are segments that start at the foot
    // and run opposite ways along it.
    CFreeLine tangent(m_layer);
    normal.MakePerpendicularThrough(foot, tangent);
    const double a = tangent.GetAngle();
    if (lines) {
        lines[0] = AsLine(NewStraightLine(foot, Along(foot, a, length), pen, brush, m_layer));
        lines[1] = AsLine(NewStraightLine(foot, Along(foot, a, -length), pen, brush, m_layer));
    }
    if (count)
        *count = 2;
}

// ---- construction lines at angles, distances and tangent points ---------------------------------

BOOL CShape::MakeLineAtAngleToShape(double degrees, const CDPoint& point, CShape* line, CIntersectParams*)
{
    if (m_degenerate || !line)
        return FALSE;
    CFreeLine local(m_layer);
    if (!MakeLineAtAngle(degrees, &local))
        return FALSE;
    // The order matters: the foot of the given point on the angled line comes first, and the shape
    // is then searched for the point nearest that foot, not nearest the given point. The segment
    // runs from the shape to the line.
    const CDPoint onLine = local.FootOfPoint(point);
    CDPoint onShape;
    if (!ShapeNearest(this, onLine, &onShape))
        return FALSE;
    return line->SetEndPointsRecalc(onShape, onLine);
}

BOOL CShape::MakeNormalLineFromPoint(const CDPoint& point, CShape* line, BOOL fromShape, CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CFreeLine through(m_layer);
    CDPoint nearest;
    if (!MakeLineToNearest(point, &through, &nearest, ctx))
        return FALSE;
    // A point located on a shape is kept; any other is brought onto the normal.
    const CDPoint end = ctx && ctx->m_result == kIntersectNearestOnLine ? point : through.FootOfPoint(point);
    // Coinciding ends would make a segment without length or direction, so the construction is
    // refused.
    if (nearest.Equals(end))
        return FALSE;
    return fromShape ? line->SetEndPointsRecalc(end, nearest) : line->SetEndPointsRecalc(nearest, end);
}

BOOL CShape::MakeLineAtAngleThrough(double length, const CDPoint& point, CShape* line, CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CFreeLine through(m_layer);
    CDPoint nearest;
    if (!MakeLineToNearest(point, &through, &nearest, ctx))
        return FALSE;
    const double a = through.GetAngle();
    // Both directions along the normal are tried and the end nearer the given point wins. With the
    // nearest point at (0,0), the given point at (0,5) and length 2, the ends are (0,2) and
    // (0,-2), and (0,2) is taken.
    const CDPoint end = NearerOf(Along(nearest, a, length), Along(nearest, a, -length), point);
    return line->SetEndPointsRecalc(nearest, end);
}

BOOL CShape::MakeTangentFreeLine(const CDPoint& point, const CDPoint& second, CFreeLine* line, CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CDPoint touching;
    if (!GetTangentPointFrom(point, second, &touching, ctx))
        return FALSE;
    // Two points further apart than the tolerance fix the tangent's direction by themselves.
    // Closer together they do not, and the direction has to come from the shape's normal instead.
    if (touching.Distance(point) > kGeomTolerance)
        return line->SetTwoPoints(touching, point);
    // The point lies on the shape: the tangent is the normal's own normal through it.
    CFreeLine normal(m_layer);
    if (!MakeLineToNearest(touching, &normal, nullptr, ctx))
        return FALSE;
    CIntersectParams fresh;
    return normal.MakeLineToNearest(touching, line, nullptr, ctx ? ctx : &fresh);
}

BOOL CShape::MakeLineToTangentPoint(const CDPoint& point, const CDPoint& second, CShape* line, BOOL fromPoint,
                                    CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CDPoint touching;
    // A point that is its own tangent point leaves no segment to draw, unlike in
    // MakeTangentFreeLine, where a line through it can still be built.
    if (!GetTangentPointFrom(point, second, &touching, ctx) || touching.Equals(point))
        return FALSE;
    if (fromPoint)
        line->SetEndPointsRecalc(point, touching);
    else
        line->SetEndPointsRecalc(touching, point);
    return TRUE;
}

BOOL CShape::MakeTangentLineAtAngle(double degrees, const CDPoint& point, int, CShape* line, CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CFreeLine local(m_layer);
    CDPoint touching;
    if (!MakeTangentAtAngle(degrees, &local, &touching, ctx))
        return FALSE;
    // The given point only decides how far the segment reaches: it ends at that point's foot on
    // the tangent, so the angle is kept even when the point lies off it.
    return line->SetEndPointsRecalc(touching, local.FootOfPoint(point));
}

BOOL CShape::MakeLineAtDistance(double length, const CDPoint& point, const CDPoint& second, CShape* line,
                                CIntersectParams* ctx)
{
    if (m_degenerate || !line)
        return FALSE;
    CDPoint touching;
    if (!GetTangentPointFrom(point, second, &touching, ctx))
        return FALSE;
    CFreeLine normal(m_layer);
    if (!MakeLineToNearest(touching, &normal, nullptr, ctx))
        return FALSE;
    // The direction is taken from the normal at the tangent point rather than from the line to the
    // given point, so it is still defined when the two coincide.
    CFreeLine tangent(m_layer);
    normal.MakePerpendicularThrough(touching, tangent);
    const double a = tangent.GetAngle();
    // Of the two ends at the given length, the one on the given point's side is kept. With the
    // tangent point at (0,0), a horizontal tangent, length 4 and the point (10,0), the ends lie 6
    // and 14 away, so (4,0) is used.
    line->SetEndPointsRecalc(touching, NearerOf(Along(touching, a, length), Along(touching, a, -length), point));
    return TRUE;
}

// The class of the receiving shape picks the construction: a line gets two end points, a free line
// is laid through the point and its nearest point. The class test must precede the cast. A free
// line has no use for fromShape, and any other kind is left alone with FALSE.
BOOL CShape::MakeLineWithShape(const CDPoint& point, CShape* other, BOOL fromShape)
{
    CIntersectParams fresh;
    if (IsShapeOfClass(other, kClassLine))
        return MakeNormalLineFromPoint(point, other, fromShape, &fresh);
    if (IsShapeOfClass(other, kClassFreeLine))
        return MakeLineToNearest(point, static_cast<CFreeLine*>(other), nullptr, &fresh);
    return FALSE;
}

// Chooses by the receiver's class in the same way as MakeLineWithShape, but towards the tangent
// point; fromPoint matters only to a line with ends.
BOOL CShape::MakeLineWithShapeTangent(const CDPoint& point, const CDPoint& second, CShape* other, BOOL fromPoint)
{
    CIntersectParams fresh;
    if (IsShapeOfClass(other, kClassLine))
        return MakeLineToTangentPoint(point, second, other, fromPoint, &fresh);
    if (IsShapeOfClass(other, kClassFreeLine))
        return MakeTangentFreeLine(point, second, static_cast<CFreeLine*>(other), &fresh);
    return FALSE;
}

// ---- trimming the candidates of the two-shape constructions -------------------------------------

void CShape::TrimLinesBetween(CShape* other, const CDPoint& a, const CDPoint& b, const CShapePen& pen,
                              const CShapeBrush& brush, CLine** lines, int* count, int* message, BOOL reversed)
{
    if (!lines || !count || !other)
        return;
    // The starting number is kept because the count shrinks in the loop. It tells lines that were
    // all dropped from a call that had none, which must not overwrite the message.
    const int candidates = *count;
    BOOL singlePoint = FALSE;
    for (int i = 0; i < *count; ++i) {
        CShape* candidate = AsShape(lines[i]);
        CDPoint r;
        CDPoint s;
        // Each end is the crossing nearest its own reference point: a for this shape, b for the
        // other. A candidate that misses either shape is dropped.
        if (!candidate || !CrossingNearest(this, candidate, a, &r) || !CrossingNearest(other, candidate, b, &s)) {
            RemoveLineAt(lines, &i, count);
            continue;
        }
        if (r.Equals(s)) {
            singlePoint = TRUE;
            RemoveLineAt(lines, &i, count);
            continue;
        }
        // Both crossings are held as values, so the candidate can go before its segment is built.
        // The segment takes the same slot, which leaves the count and the index as they are.
        delete candidate;
        lines[i] = AsLine(reversed ? NewStraightLine(s, r, pen, brush, m_layer)
                                   : NewStraightLine(r, s, pen, brush, m_layer));
    }
    // One candidate that shrank to a point is enough to choose the single-point message, even if
    // the rest missed.
    if (candidates > 0 && *count == 0)
        SetMessage(message, singlePoint ? IDS_SINGLE_POINT_NOT_ALLOWED : IDS_MISSES_LOCATED);
}

namespace {

// Closes up the lines that do not meet the shape, deleting them.
template <typename Line, typename AsShapeOf>
void KeepMeeting(CShape& shape, Line** lines, int* count, int* message, AsShapeOf asShape)
{
    // An empty array returns here without a message, so the message below means that lines existed
    // and none met the shape.
    if (!lines || !count || *count <= 0)
        return;
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        CShape* candidate = asShape(lines[i]);
        CIntersectParams params;
        CDPointTypeListD crossings;
        // The write position never passes the read position, so no unread line is overwritten. If
        // B misses among A, B, C, the array becomes A, C, null and the count 2.
        if (candidate && shape.IntersectWithShape(candidate, &crossings, &params) > 0)
            lines[kept++] = lines[i];
        else
            delete candidate;
    }
    for (int i = kept; i < *count; ++i)
        lines[i] = nullptr;
    *count = kept;
    if (kept == 0)
        SetMessage(message, IDS_MISSES_LOCATED);
}

} // namespace

// The copy keeps the arc's kind but takes this shape's pen, brush and layer, and is then rebuilt
// from the start through via to the arc's own end. If the copy or the rebuilding fails, a straight
// line to the same end replaces it and via is dropped. The caller owns the result; it is null when
// the arc is missing or has no end point.
CShape* CShape::JoinWithArc(const CShape* arc, const CDPoint& from, const CDPoint& via) const
{
    CDPoint end;
    if (!arc || !arc->GetEndPoint(&end))
        return nullptr;
    if (CShape* joined = arc->CreateCopy(FALSE)) {
        joined->SetPenAndBrush(m_pen, m_brush);
        joined->SetLayer(m_layer, nullptr);
        if (joined->FromTwoPoints(from, via, end))
            return joined;
        delete joined;
    }
    return NewStraightLine(from, end, m_pen, m_brush, m_layer);
}

// The construction lines wait in the free slots after the results, where the trim makes each
// its segment or drops it.
void CShape::TrimLinesBetween(CShape* other, const CDPoint& a, const CDPoint& b, const CShapePen& pen,
                              const CShapeBrush& brush, CFreeLine** candidates, int made, CLine** lines, int* count,
                              int* message, BOOL reversed)
{
    // The candidates belong to this method from the call on, so they are deleted even when nothing
    // can be trimmed.
    if (!lines || !count || !other) {
        for (int i = 0; i < made; ++i)
            delete candidates[i];
        return;
    }
    // The array must have room for the present count plus all the candidates. With a count of 2
    // and three candidates of which the middle one is null, slots 2 and 3 are filled and left is
    // 2; if the trim drops one, the count ends at 3.
    CLine** tail = lines + *count;
    int left = 0;
    for (int i = 0; i < made; ++i)
        if (candidates[i])
            tail[left++] = AsLine(candidates[i]);
    // The trim sees only the tail and its own count, so earlier results are neither trimmed nor
    // moved.
    TrimLinesBetween(other, a, b, pen, brush, tail, &left, message, reversed);
    *count += left;
}

void CShape::KeepLinesMeeting(CLine** lines, int* count, int* message)
{
    KeepMeeting(*this, lines, count, message, AsShape);
}

void CShape::KeepLinesMeeting(CFreeLine** lines, int* count, int* message)
{
    // CFreeLine is a known subclass of CShape here, so the compiler converts the pointer itself
    // and AsShape is not needed.
    KeepMeeting(*this, lines, count, message, [](CFreeLine* line) { return static_cast<CShape*>(line); });
}

// Both points need a definite side: signs 1 and -1 separate, while 0 and 1 do not.
BOOL CShape::SeparatesPoints(const CDPoint& a, const CDPoint& b, CIntersectParams*) const
{
    const int sa = SideOfCDPointSign(a, 0);
    const int sb = SideOfCDPointSign(b, 0);
    return sa != 0 && sb != 0 && sa != sb;
}

// Takes ownership of the joined shape in every case. A degenerate one is deleted and handed on as
// null, so the caller has to test for null; without a place to put the result, it is deleted too.
void CShape::HandOverJoin(CShape* joined, CShape** merged)
{
    if (joined && joined->IsDegenerate()) {
        delete joined;
        joined = nullptr;
    }
    if (merged)
        *merged = joined;
    else
        delete joined;
}
