// Cutting an arc: Delete Part between the crossings round a pick, trimming back to the first or
// last crossing, the merge across a deleted node, pieces between two points and the explosion
// of a dashed arc into its dashes. Pieces are new arcs about the same centre, in the same
// direction, with the arc's pen, brush, kind and layer; a piece that starts inside a dashed arc
// starts with the dash phase there, so the pattern stays where it was.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

namespace {

// Takes ownership of shape either way: it goes into the list, or is deleted when there is no list.
// Callers can therefore hand over the result of a nothrow new without testing it, since deleting
// null does nothing.
void AddTo(CShapeList* list, CShape* shape)
{
    if (list && shape)
        list->AddShape(shape);
    else
        delete shape;
}

} // namespace

// Visits crossings shape by shape in list order, not in order along the arc, so a visitor that
// wants the first or last one has to compare parameters itself. The arc may stand in the list too
// and is skipped.
template <typename Visit>
void CArc::ForEachCrossing(CShapeList* shapes, CIntersectParams* params, Visit&& visit)
{
    if (!shapes)
        return;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* shape = shapes->GetNextShape(pos);
        if (!shape || shape == this)
            continue;
        CDPointTypeListD hits;
        IntersectWithShape(shape, &hits, params);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* node = hits.GetNextNode(h);
            // The ends of an identical arc cut nothing.
            if (node && node->type != kArcHitSame)
                visit(node->GetPoint());
        }
        hits.DeleteAll();
    }
}

CArc* CArc::NewPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart) const
{
    CShapePen pen(m_pen);
    if (phaseAtStart && pen.IsPatterned())
        pen.m_phase = DashPhaseAt(m_pen, TravelledAngle(Centre().AngleTo(from)) * m_radius);
    return new (std::nothrow) CArc(Centre(), from, to, Direction(), &pen, &m_brush, m_kind, m_layer);
}

// Radians travelled from the arc's start in its own direction, directly comparable with m_sweep.
double CArc::ParameterOf(const CDPoint& point) const { return TravelledAngle(Centre().AngleTo(point)); }

// Narrows the interval lo..hi round the pick and adds what remains on either side; the arc itself
// is left as it is. With a sweep of 3.0, crossings at 0.5, 1.0 and 2.0 and a pick at 1.4, lo
// climbs to 1.0 and hi drops to 2.0, giving pieces 0 to 1.0 and 2.0 to 3.0. Without an inner
// crossing the result is FALSE and nothing is added.
int CArc::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL)
{
    if (m_degenerate)
        return FALSE;
    const double p = ParameterOf(pick);
    const CDPoint start = Start();
    double lo = 0.0;
    double hi = m_sweep;
    CDPoint low = start;
    CDPoint high = m_end;
    // The intersection code writes its status into the parameters, so it works on a copy and the
    // caller's m_result stays untouched.
    CIntersectParams local;
    if (params)
        local = *params;
    ForEachCrossing(shapes, &local, [&](const CDPoint& x) {
        if (x.Distance(start) < kGeomTolerance || x.Distance(m_end) < kGeomTolerance)
            return;
        const double t = ParameterOf(x);
        // A crossing exactly at the pick counts as the upper bound; the strict comparison below
        // keeps it from becoming the lower one as well.
        if (p <= t && t < hi) {
            hi = t;
            high = x;
        } else if (lo < t && t < p) {
            lo = t;
            low = x;
        }
    });
    BOOL added = FALSE;
    if (!low.Equals(start)) {
        AddTo(results, NewPiece(start, low, FALSE));
        added = TRUE;
    }
    // This piece starts inside the arc and needs its own dash phase, whereas the one before starts
    // where the arc does and keeps the pen's phase.
    if (!high.Equals(m_end)) {
        AddTo(results, NewPiece(high, m_end, TRUE));
        added = TRUE;
    }
    return added;
}

// Keeps the stretch from the first inner crossing to the end: crossings at 1.2 and 0.4 of a sweep
// of 2.0 give the piece 0.4 to 2.0. Crossings at the arc's ends do not cut but are counted; the
// counters are only added to, so the caller must set them beforehand.
BOOL CArc::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                               int* hitsAtEnd)
{
    if (m_degenerate)
        return FALSE;
    const CDPoint start = Start();
    double best = m_sweep;
    CDPoint cut = m_end;
    ForEachCrossing(shapes, params, [&](const CDPoint& x) {
        if (x.Distance(start) < kGeomTolerance) {
            if (hitsAtStart)
                ++*hitsAtStart;
        } else if (x.Distance(m_end) < kGeomTolerance) {
            if (hitsAtEnd)
                ++*hitsAtEnd;
        } else if (const double t = ParameterOf(x); t < best) {
            best = t;
            cut = x;
        }
    });
    if (cut.Equals(m_end))
        return FALSE;
    AddTo(results, NewPiece(cut, m_end, TRUE));
    return TRUE;
}

// The mirror case: the largest parameter wins and the stretch from the start to the last inner
// crossing is kept. The piece begins at the arc's own start, so its dash phase needs no change.
BOOL CArc::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                             int* hitsAtEnd)
{
    if (m_degenerate)
        return FALSE;
    const CDPoint start = Start();
    double best = 0.0;
    CDPoint cut = start;
    ForEachCrossing(shapes, params, [&](const CDPoint& x) {
        if (x.Distance(start) < kGeomTolerance) {
            if (hitsAtStart)
                ++*hitsAtStart;
        } else if (x.Distance(m_end) < kGeomTolerance) {
            if (hitsAtEnd)
                ++*hitsAtEnd;
        } else if (const double t = ParameterOf(x); t > best) {
            best = t;
            cut = x;
        }
    });
    if (cut.Equals(start))
        return FALSE;
    AddTo(results, NewPiece(start, cut, FALSE));
    return TRUE;
}

// Merges only when this arc's end is the other shape's start. The new arc is fitted through this
// start, the shared node and the other's end, so it need not follow either old shape. A return of
// 1 with a null *merged means the joined shape was degenerate or could not be allocated.
int CArc::ExtendTo(CShape* other, const CDPoint& point, int order, CShape** merged)
{
    if (merged)
        *merged = nullptr;
    if (!other)
        return 0;
    // Paths and poly-curves know how to take an arc in.
    if (IsShapeKind(other, "CPolyCurve") || IsShapeKind(other, "CPath"))
        return other->ExtendTo(this, point, order ? 0 : 1, merged);
    if (!dynamic_cast<CLine*>(other) && !dynamic_cast<CArc*>(other) && !IsShapeKind(other, "CCurve"))
        return 0;
    CDPoint otherStart;
    CDPoint otherEnd;
    if (!other->GetStartPoint(&otherStart) || !other->GetEndPoint(&otherEnd) || !m_end.Equals(otherStart))
        return 0;
    std::unique_ptr<CShape> joined;
    auto arc = std::make_unique<CArc>(Direction(), &m_pen, &m_brush, kArcOpen, m_layer);
    if (arc->FromTwoPoints(Start(), m_end, otherEnd)) {
        joined = std::move(arc);
    } else {
        // The three points on one line: the merge is straight.
        joined.reset(new (std::nothrow) CLine(Start(), otherEnd, &m_pen, &m_brush, m_layer));
    }
    if (joined && joined->IsDegenerate())
        joined.reset();
    if (merged)
        *merged = joined.release();
    return 1;
}

// The parameters are fractions of the sweep. On a sweep of 3.0, going from 0.75 to 0.25 expects
// -1.5, but a piece in the arc's direction sweeps about 4.78; the difference of 6.28 exceeds half
// a turn and the piece is dropped.
CShape* CArc::MakePieceBetween(const CDPoint& from, int, double fromParam, const CDPoint& to, int, double toParam)
{
    if (from.Equals(to))
        return nullptr;
    std::unique_ptr<CArc> piece(new (std::nothrow) CArc(Centre(), from, to, Direction(), &m_pen, &m_brush, m_kind,
                                                        m_layer));
    if (!piece)
        return nullptr;
    piece->Normalise(TRUE, nullptr);
    // A piece that runs round the other way is not the stretch between the two parameters.
    if (std::fabs((toParam - fromParam) * m_sweep - piece->m_sweep) > kPi)
        return nullptr;
    return piece.release();
}

// Returns the number of dashes made, or -1 when the arc is not to be replaced by dashes.
int CArc::ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes)
{
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !lineTypes)
        return -1;
    const CLineType* type = lineTypes->FindById(m_pen.m_style);
    if (!type)
        return -1;
    // Each dash gets a solid pen, or the pattern would be applied again inside it.
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    plain.m_phase = 0;
    plain.m_reversed = 0;
    CShapeBrush empty;
    empty.SetNone();
    int made = 0;
    // The walk reports lengths along the arc; dividing by the radius turns them into the angles
    // PointAt takes, so a dash from 5 to 8 on a radius of 10 runs from 0.5 to 0.8 radians.
    const bool walked = WalkDashLengths(GetLength(), m_pen, *type, [&](double from, double to) {
        auto* dash = new (std::nothrow) CArc(Centre(), PointAt(from / m_radius), PointAt(to / m_radius), Direction(),
                                             &plain, &empty, kArcOpen, m_layer);
        if (dash) {
            AddTo(out, dash);
            ++made;
        }
    });
    // A pattern that cannot be walked leaves the arc as a plain pen would.
    return walked ? made : -1;
}

int CArc::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!settings)
        return -1;
    if (m_closing) {
        // One level means splitting the outline without breaking its parts into dashes as well.
        // The change is made on a copy to leave the caller's settings alone.
        CExplodeSettings copy(*settings);
        if (copy.kind == kExplodeOneLevel)
            copy.lineStyles = FALSE;
        return m_closing->Explode(out, &copy, params);
    }
    if (!settings->lineStyles)
        return -1;
    return ExplodeDashes(out, settings->lineTypes);
}
