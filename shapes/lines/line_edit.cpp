// Cutting, trimming, chamfering, joining and exploding a line. Pieces are new lines with the
// line's layer, pen and brush; a piece that starts inside the line starts with the dash phase
// at that point, so a dashed line keeps its pattern where it is cut.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

namespace {

// Every intersection point of the line with the list's shapes except identical segments.
template <typename Visit>
void ForEachCrossing(CLine& line, CShapeList* shapes, CIntersectParams* params, Visit&& visit)
{
    // Without a list nothing is visited, so the callers below act as if no shape crossed the line.
    if (!shapes)
        return;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* shape = shapes->GetNextShape(pos);
        // The list may hold the line itself, which must not cut itself.
        if (!shape || shape == &line)
            continue;
        CDPointTypeListD hits;
        // The params pointer is read afresh for each shape, so a visitor may tighten the window it
        // points to between shapes, as DeletePart does. Hits already gathered from the current
        // shape are still visited, so the visitor has to test each point itself.
        line.IntersectWithShape(shape, &hits, params);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* node = hits.GetNextNode(h);
            if (node && node->type != kLineHitSame)
                visit(node->GetPoint());
        }
    }
}

// The crossing nearest to the kept end, measured along the line from that end towards the
// other one; the other end itself when nothing crosses between them. Crossings at either end
// are only counted.
CDPoint NearestCrossingFrom(CLine& line, const CDPoint& kept, const CDPoint& other, CShapeList* shapes,
                            CIntersectParams* params, int* hitsAtStart, int* hitsAtEnd)
{
    // The perpendicular through the kept end turns a place on the line into one signed number: 0
    // at that end and d at the other, with the sign depending on the line's direction.
    CLineEquation perpendicular;
    line.Equation().MakePerpendicularThrough(kept, perpendicular);
    const double d = perpendicular.SideOfCDPoint(other);
    double best = d;
    CDPoint nearest = other;
    ForEachCrossing(line, shapes, params, [&](const CDPoint& x) {
        // The counters are only added to, never set to zero here, so the caller must initialise
        // them. A null counter is allowed.
        if (x.Distance(line.Start()) < kGeomTolerance) {
            if (hitsAtStart)
                ++*hitsAtStart;
            return;
        }
        if (x.Distance(line.End()) < kGeomTolerance) {
            if (hitsAtEnd)
                ++*hitsAtEnd;
            return;
        }
        const double h = perpendicular.SideOfCDPoint(x);
        // A crossing counts only if it lies strictly between the kept end and the best so far, on
        // whichever side d is. With d = -10, a crossing at -7 is taken, then one at -3 replaces
        // it; one at 2 lies behind the kept end and is passed over.
        if ((d < 0.0 && best < h && h < 0.0) || (d >= 0.0 && 0.0 < h && h < best)) {
            nearest = x;
            best = h;
        }
    });
    return nearest;
}

// Takes over the shape in either case: it goes into the list, or is deleted when there is no list.
// A caller can therefore ask whether a cut is possible without giving a list, and a null shape
// does no harm.
void AddTo(CShapeList* list, CShape* shape)
{
    if (list && shape)
        list->AddShape(shape);
    else
        delete shape;
}

}  // namespace

// The caller owns the piece and gets null when memory runs out. A piece that begins at the line's
// own start needs no phase shift; one that begins further along does, or its pattern would restart
// at the cut.
CLine* CLine::NewPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart) const
{
    CShapePen pen(m_pen);
    if (phaseAtStart)
        pen.m_phase = DashPhaseAt(m_pen, from.Distance(m_start));
    return new (std::nothrow) CLine(from, to, &pen, &m_brush, m_layer);
}

// ---- chamfer -----------------------------------------------------------------------------------

CLine* CLine::ChamferCorner(CShape* other, const CDPoint& pickThis, const CDPoint& pickOther, double d1, double d2,
                            const CShapePen& pen, const CShapeBrush& brush, BOOL reversed, int* message)
{
    // Records the reason and yields the null that the caller returns, so each refusal is a single
    // statement.
    auto say = [&](int id) {
        if (message)
            *message = id;
        return nullptr;
    };
    if (message)
        *message = kMsgLineNone;
    // Only a line or a free line can be the partner. Another kind, or a null shape, is refused
    // with the message left at kMsgLineNone.
    auto* otherLine = dynamic_cast<CLine*>(other);
    auto* free = dynamic_cast<CFreeLine*>(other);
    if (!otherLine && !free)
        return nullptr;
    if (m_degenerate || (otherLine && otherLine->m_degenerate))
        return say(kMsgCannotChamferPoint);
    // The corner is sought on the supporting lines, so the two lines need not reach each other.
    // The refusals come before either line is altered, so a refused pair keeps its ends.
    CFreeLine own, otherSupport;
    MakeSupportingLine(own);
    if (otherLine)
        otherLine->MakeSupportingLine(otherSupport);
    const CFreeLine& second = otherLine ? otherSupport : *free;
    CDPoint x;
    if (!own.CrossingWith(second, &x))
        return say(kMsgCannotChamferLines);
    // The chamfer point on one line: at the distance from the corner towards the picked side,
    // and the end of the line on that side moves there.
    auto chamferPoint = [&](CLine& line, const CDPoint& pick, double d) {
        CDPoint r;
        double best = DBL_MAX;
        line.NearestPointForLocate(pick, &r, &best, nullptr);
        // A pick that lands on the corner gives no direction, so the end that is not the corner
        // supplies one.
        if (r.Equals(x))
            r = line.m_end.Equals(x) ? line.m_start : line.m_end;
        CDPoint q;
        x.PointTowards(r, d, q);
        const double toQ = x.AngleToDegrees(q);
        // The end across the corner from the chamfer point moves to it. For a line from (-2,0) to
        // (8,0), corner (0,0), pick on the right and d = 3, the start moves to (3,0). If both ends
        // lie on the picked side, as with (1,0) and (8,0), the one nearer the corner moves.
        if (std::fabs(x.AngleToDegrees(line.m_start) - toQ) > 90.0)
            line.m_start = q;
        else if (std::fabs(x.AngleToDegrees(line.m_end) - toQ) > 90.0)
            line.m_end = q;
        else if (line.m_end.Distance(x) < line.m_start.Distance(x))
            line.m_end = q;
        else
            line.m_start = q;
        // The ends were written directly, so Recalc has to follow each move.
        line.Recalc();
        return q;
    };
    const CDPoint qa = chamferPoint(*this, pickThis, d1);
    CDPoint qb;
    if (otherLine) {
        qb = chamferPoint(*otherLine, pickOther, d2);
    } else {
        // A free line is not changed; the pick only tells which way to go from the corner. When
        // its foot is the corner itself, the free line's own angle decides, and the 10 units serve
        // only as a direction since the distance comes from d2.
        CDPoint s = free->FootOfPoint(pickOther);
        if (s.Equals(x))
            s = CDPoint(x.x + 10.0 * std::cos(free->GetAngle()), x.y + 10.0 * std::sin(free->GetAngle()));
        x.PointTowards(s, d2, qb);
    }
    // The new line runs from this line's chamfer point to the other's, or the other way when
    // reversed. Pen and brush come from the arguments, the layer from this line.
    auto* line = reversed ? new (std::nothrow) CLine(qb, qa, &pen, &brush, m_layer)
                          : new (std::nothrow) CLine(qa, qb, &pen, &brush, m_layer);
    if (!line && free)
        return say(kMsgCannotChamferLines);
    return line;
}

// ---- delete part and trims -------------------------------------------------------------------------

int CLine::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL)
{
    if (m_degenerate)
        return FALSE;
    CFreeLine perpendicular;
    CDPoint foot;
    if (!MakeLineToNearest(pick, &perpendicular, &foot, params))
        return FALSE;
    // Places along the line are measured from the foot of the pick, which is 0, so the two ends
    // normally have opposite signs. The stretch to remove starts as the whole line and is narrowed
    // from both sides by the crossings nearest to the pick.
    const double vs = perpendicular.SideOfCDPoint(m_start), ve = perpendicular.SideOfCDPoint(m_end);
    double lo = std::min(vs, ve), hi = std::max(vs, ve);
    CDPoint c1 = m_start, c2 = m_end;
    // The search works on its own copy of the params because it sets and shrinks the window, which
    // must not show in the caller's.
    CIntersectParams local;
    if (params)
        local = *params;
    CDRect window;
    auto rebuildWindow = [&] {
        window.SetFromPoints(c1, c2);
        window.Inflate(kGeomTolerance, kGeomTolerance);
        local.m_window = &window;
    };
    rebuildWindow();
    ForEachCrossing(*this, shapes, &local, [&](const CDPoint& x) {
        if (x.Distance(m_start) < kGeomTolerance || x.Distance(m_end) < kGeomTolerance)
            return;
        const double g = perpendicular.SideOfCDPoint(x);
        // With the start at -4 and the end at 6, crossings at 5, 3 and -2 bring hi to 5 and then
        // 3, and lo to -2. The part from -2 to 3 goes. The sign of vs tells which of c1 and c2
        // lies on the positive side, so that c1 stays the one towards the start.
        if (g >= 0.0 && g < hi) {
            (vs < 0.0 ? c2 : c1) = x;
            hi = g;
            rebuildWindow();
        } else if (g > lo && g < 0.0) {
            (vs < 0.0 ? c1 : c2) = x;
            lo = g;
            rebuildWindow();
        }
    });
    BOOL added = FALSE;
    // A bound still at its end of the line means no crossing on that side, so there is no piece
    // there. If both are unmoved, nothing is added and the result is FALSE.
    if (!c1.Equals(m_start)) {
        AddTo(results, NewPiece(m_start, c1, FALSE));
        added = TRUE;
    }
    if (!c2.Equals(m_end)) {
        AddTo(results, NewPiece(c2, m_end, TRUE));
        added = TRUE;
    }
    return added;
}

// Drops the stretch from the start to the first crossing and keeps the rest: on a line from 0 to
// 10 with crossings at 3 and 7, the piece runs from 3 to 10. This line itself is not changed.
BOOL CLine::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                                int* hitsAtEnd)
{
    if (m_degenerate)
        return FALSE;
    const CDPoint s = NearestCrossingFrom(*this, m_start, m_end, shapes, params, hitsAtStart, hitsAtEnd);
    if (s.Equals(m_end))
        return FALSE;
    AddTo(results, NewPiece(s, m_end, TRUE));
    return TRUE;
}

// The mirror of ExtendToShape: measured from the end, the crossing at 7 comes first and the piece
// runs from 0 to 7. It begins at the line's start, so the dash phase stays.
BOOL CLine::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                              int* hitsAtEnd)
{
    if (m_degenerate)
        return FALSE;
    const CDPoint s = NearestCrossingFrom(*this, m_end, m_start, shapes, params, hitsAtStart, hitsAtEnd);
    if (s.Equals(m_start))
        return FALSE;
    AddTo(results, NewPiece(m_start, s, FALSE));
    return TRUE;
}

// ---- joins -----------------------------------------------------------------------------------------

int CLine::ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged)
{
    // Cleared first, so that a refusal here leaves the caller no stale pointer.
    if (merged)
        *merged = nullptr;
    if (!other)
        return FALSE;
    // Paths and poly-curves know how to take a line in.
    if (IsShapeKind(other, "CPolyCurve") || IsShapeKind(other, "CPath"))
        return other->ExtendTo(this, point, order ? 0 : 1, merged);
    // The other shape must begin where this line ends; the opposite order is refused here. A line
    // from 0 to 5 followed by one from 5 to 9 gives 0 to 9.
    CDPoint otherStart;
    CDPoint otherEnd;
    const bool arc = IsShapeKind(other, "CArc");
    if ((!arc && !dynamic_cast<CLine*>(other)) || !other->GetStartPoint(&otherStart) ||
        !other->GetEndPoint(&otherEnd) || !otherStart.Equals(m_end))
        return FALSE;
    // An arc that goes on from the line bends the whole join.
    CShape* joined = arc ? JoinWithArc(other, m_start, m_end)
                         : new (std::nothrow) CLine(m_start, otherEnd, &m_pen, &m_brush, m_layer);
    if (!joined)
        return FALSE;
    HandOverJoin(joined, merged);
    return TRUE;
}

// Returns a new line over both and leaves the two originals alone. When samePen is not set, the
// result simply takes this line's pen, whichever of the two comes first.
CLine* CLine::JoinCollinear(CShape* other, BOOL samePen, BOOL reversed, BOOL* outOfMemory)
{
    auto* line = dynamic_cast<CLine*>(other);
    if (!line)
        return nullptr;
    if (samePen && !m_pen.IsSameAs(line->m_pen))
        return nullptr;
    const CLine* first = reversed ? line : this;
    const CLine* second = reversed ? this : line;
    if (!first->m_end.Equals(second->m_start))
        return nullptr;
    // The tolerance is scaled to the extents of both lines, so straightness is judged by the size
    // of what is joined.
    CIntersectParams params;
    const CDRect secondExtent = second->StoredExtent();
    params.ScaleToRects(first->StoredExtent(), &secondExtent);
    CLineEquation chord;
    if (!chord.SetTwoPoints(first->m_start, second->m_end))
        return nullptr;
    // The joint may lie off the chord by less than the tolerance. For (0,0) to (5,1) to (10,0) it
    // lies 1 off the chord.
    if (std::fabs(chord.SideOfCDPoint(first->m_end)) >= params.m_pointTol)
        return nullptr;
    auto* joined = new (std::nothrow) CLine(first->m_start, second->m_end, &m_pen, &m_brush, m_layer);
    // The flag is only set, never cleared, and tells a failed allocation from a refusal, since
    // both return null.
    if (!joined && outOfMemory)
        *outOfMemory = TRUE;
    return joined;
}

// Two points settle a piece of a line, so the other arguments are ignored. Coinciding points give
// null rather than a line without length.
CShape* CLine::MakePieceBetween(const CDPoint& from, int, double, const CDPoint& to, int, double)
{
    if (from.Equals(to))
        return nullptr;
    return new (std::nothrow) CLine(from, to, &m_pen, &m_brush, m_layer);
}

BOOL CLine::TurnAt(const CDPoint& point, double incoming, BOOL towardsStart, double* turn, BOOL checkEnds) const
{
    const CDPoint& end = towardsStart ? m_start : m_end;
    if (m_degenerate || (checkEnds && point.Distance(end) < kGeomTolerance))
        return FALSE;
    // The turn is brought into the range from 0 up to but not including a full turn: direction 0.5
    // with incoming 1.5 gives -1, then about 5.28. On FALSE the turn is not written.
    double diff = point.AngleTo(end) - incoming;
    while (diff < 0.0)
        diff += kTwoPi;
    while (diff >= kTwoPi)
        diff -= kTwoPi;
    if (turn)
        *turn = diff;
    return TRUE;
}

// ---- explode -------------------------------------------------------------------------------------

int CLine::ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes)
{
    // -1 says the line was not exploded and stays as it is, unlike a count of dashes made.
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !lineTypes)
        return -1;
    const CLineType* type = lineTypes->FindById(m_pen.m_style);
    if (!type)
        return -1;
    CShapePen plain;
    plain.Set(kPenStylePlain, m_pen.m_width, m_pen.m_pitch, m_pen.m_colour, 0, 0);
    int made = 0;
    // The dashes come from the same walk that drawing uses. One that cannot be allocated is left
    // out and not counted.
    const bool walked = WalkDashes(m_start, m_end, m_pen, *type, [&](const CDPoint& a, const CDPoint& b) {
        if (auto* dash = new (std::nothrow) CLine(a, b, &plain, nullptr, m_layer)) {
            AddTo(out, dash);
            ++made;
        }
    });
    // A pattern that cannot be walked leaves the line as a plain pen would.
    return walked ? made : -1;
}

int CLine::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams*)
{
    if (!settings || !settings->lineStyles)
        return -1;
    return ExplodeDashes(out, settings->lineTypes);
}

// ---- boundary tracing --------------------------------------------------------------------------

BOOL CLine::CurvatureAt(const CDPoint& point, double, double reference, int way, double* turn, double* curvature,
                        BOOL checkEnds)
{
    if (m_degenerate)
        return FALSE;
    // Way 1 leads to the start and any other value to the end, the same coding as the direction in
    // TraceBoundaryPiece.
    const CDPoint& towards = way == 1 ? m_start : m_end;
    if (checkEnds && point.Distance(towards) < kGeomTolerance)
        return FALSE;
    if (turn)
        *turn = AngleDifference(reference, point.AngleTo(towards), 0);
    if (curvature)
        *curvature = 0.0;
    return TRUE;
}

// Walks from the point towards one end and looks for the shape on which the boundary goes on. TRUE
// means that point, dir and the optional outputs now describe that shape. A piece is made and
// handed over even when the result is FALSE, so a caller that passes piece owns it in both cases.
BOOL CLine::TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                               CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                               CIntersectParams* params, BOOL fromEnd, POSITION* position)
{
    if (piece)
        *piece = nullptr;
    if (next)
        *next = nullptr;
    if (!point || !dir)
        return FALSE;
    const CDPoint p = *point;
    const BOOL towardsStart = *dir == 1;
    const CDPoint& farEnd = towardsStart ? m_start : m_end;
    const CDPoint& nearEnd = towardsStart ? m_end : m_start;
    // Turns are measured from the direction pointing back along the line, so going straight on is
    // half a turn and a smaller turn is a sharper one.
    const double back = farEnd.AngleTo(nearEnd);
    const double farFromP = p.Distance(farEnd);
    double bestDistance = farFromP;
    double bestTurn = kTraceNoTurnYet;
    double bestCurvature = DBL_MAX;
    CShape* found = nullptr;
    CDPoint foundAt;
    int foundWay = 0;
    double foundParam = 0.0;

    CIntersectParams local;
    if (params)
        local = *params;
    CDRect window;
    auto setWindow = [&](const CDPoint& to) {
        window.SetFromPoints(p, to);
        window.Inflate(kGeomTolerance, kGeomTolerance);
        local.m_window = &window;
    };
    setWindow(farEnd);

    const POSITION given = position ? *position : nullptr;
    // True while the loop is still ahead of the caller's list position. An accepted shape met in
    // that stretch moves the position back to itself; without a given position nothing is written.
    bool beforeGiven = given != nullptr;
    CShapeList* shapes = drawing ? &drawing->m_shapes : nullptr;
    for (POSITION pos = shapes ? shapes->GetHeadPosition() : nullptr; pos;) {
        if (pos == given)
            beforeGiven = false;
        const POSITION here = pos;
        CShape* shape = shapes->GetNextShape(pos);
        if (!shape || !shape->IsOnEditableLayer(&drawing->m_layers))
            continue;
        CDPointTypeListD hits;
        IntersectWithShapeExt(shape, &hits, &local, 0);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* hit = hits.GetNextNode(h);
            if (!hit || hit->type == kLineHitSame)
                continue;
            const CDPoint x = hit->GetPoint();
            const double w = x.Distance(p);
            // Skips the starting point itself, crossings beyond the best one, and those behind the
            // start. From 4 towards 10 the rest is 6 long: a crossing at 2 is 8 from the far end
            // and drops out, one at 7 stays.
            if (w < kGeomTolerance || w >= bestDistance + kGeomTolerance || x.Distance(farEnd) >= farFromP + kGeomTolerance)
                continue;
            // The other shape turns and bends by where along it the crossing lies.
            const double along = std::max(shape->ProjectPoint(x), 0.0);
            for (int way = 0; way < 2; ++way) {
                double t = 0.0, k = 0.0;
                if (!shape->CurvatureAt(x, along, back, way, &t, &k, TRUE))
                    continue;
                // A turn close to none or to a full one means doubling back beside the line. The
                // bend decides: curving by more than the tolerance it counts as the sharpest turn,
                // otherwise as the last choice.
                if (t < kTraceTurnTolerance || t > kTraceFullTurnNear)
                    t = k > kGeomTolerance ? 0.0 : kTwoPi;
                bool accept = false;
                bool nearer = false;
                if (x.Distance(farEnd) >= kGeomTolerance) {
                    // Inside the line only a crossing that turns off to the right or goes straight
                    // on can carry the boundary.
                    if (t >= kTraceTurnMax)
                        continue;
                    // Nearly straight is set to exactly half a turn, so that the equality test
                    // below can work.
                    if (t > kTraceStraightFrom)
                        t = kPi;
                    nearer = w <= bestDistance - kGeomTolerance;
                    if (nearer) {
                        // Straight on along a shape that does not bend away: not a corner.
                        if (t == kPi && k >= 0.0)
                            continue;
                        accept = true;
                    }
                }
                // At the same spot, or at the far end, the smaller turn wins, and between equal
                // turns the smaller curvature. A crossing that is clearly nearer needs no such
                // comparison.
                if (!nearer)
                    accept = t <= bestTurn - kTraceTurnTolerance ||
                             (t < bestTurn + kTraceTurnTolerance && k < bestCurvature);
                if (!accept)
                    continue;
                found = shape;
                foundAt = x;
                foundWay = way;
                foundParam = along;
                bestDistance = w;
                bestTurn = t;
                bestCurvature = k;
                // Later shapes need searching only up to this crossing. The window's small margin
                // keeps others at the same spot in the contest.
                setWindow(x);
                if (beforeGiven)
                    *position = here;
            }
        }
    }

    const CDPoint from = fromEnd ? nearEnd : p;
    const CDPoint to = found ? foundAt : farEnd;
    CShapePen pen(m_pen);
    if (!m_pen.IsNone() && !m_pen.IsPlain()) {
        // The phase is taken where the piece begins, as in NewPiece. For a piece running against
        // the line it is then mirrored, with the remainder keeping phase 0 at 0 instead of
        // kDashPhaseSteps.
        pen.m_phase = DashPhaseAt(m_pen, from.Distance(m_start));
        if (towardsStart) {
            // The piece runs against the line: the same reversal as ReverseDirection.
            pen.m_phase = static_cast<BYTE>((kDashPhaseSteps - pen.m_phase) % kDashPhaseSteps);
            pen.m_reversed = pen.m_reversed ? 0 : 1;
        }
    }
    CShape* made = new (std::nothrow) CLine(from, to, &pen, &m_brush, m_layer);
    if (piece)
        *piece = made;
    else
        delete made;

    if (found) {
        *dir = foundWay;
        *point = foundAt;
        if (param)
            *param = foundParam;
        if (pieceIndex)
            *pieceIndex = 0;
        if (incoming)
            *incoming = back;
        if (turn)
            *turn = bestTurn;
        if (next)
            *next = found;
        return made != nullptr;
    }
    // With nothing to turn on to, a dead end sends the trace back: the same line, the opposite
    // direction, starting from the far end with a full turn. The result is still FALSE, so the
    // caller has to look at next to see it.
    if (deadEnd) {
        *dir = towardsStart ? 0 : 1;
        *point = farEnd;
        if (next)
            *next = this;
        if (turn)
            *turn = kTwoPi;
    }
    return FALSE;
}
